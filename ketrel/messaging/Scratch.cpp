/*
 * Passes the scratch text to or from an archive, as its direction says.
 */
#include "Scratch.h"

IMPLEMENT_SERIAL(CScratch, CObject, 1)

void CScratch::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strText;
    else
        ar >> m_strText;
}

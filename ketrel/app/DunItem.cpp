// The saved dial-up list's record; see DunItem.h.
#include "DunItem.h"

// Writes and reads a record through an archive, one table of flag addresses giving both directions
// the same order.
IMPLEMENT_SERIAL(CDunItem, CObject, 1)

CDunItem::CDunItem() : m_bUsePrefix1(0), m_bUseAreaCode(0), m_bSavePassword(1) {}

void CDunItem::Serialize(CArchive& ar)
{
    int* const flags[] = {&m_bUsePrefix1, &m_bUseAreaCode, &m_bSavePassword};
    if (ar.IsStoring()) {
        ar << m_strName;
        // Only the low byte survives: 256 would load as 0.
        for (int* flag : flags)
            ar << static_cast<BYTE>(*flag);
    } else {
        ar >> m_strName;
        for (int* flag : flags) {
            BYTE value;
            ar >> value;
            *flag = value;
        }
    }
}

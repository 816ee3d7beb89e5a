// The contact record and its bytes in "wab.dat".
#include "ContactStruct.h"

#include "RecordBytes.h"

// Stores and loads one contact as a bare sequence of values, without names or a field count, so
// both branches must keep the same order; m_reserved is not stored.
IMPLEMENT_SERIAL(CContactStruct, CObject, 1)

CContactStruct::CContactStruct() : m_id(-1), m_reserved(0), m_syncState(SYNC_CLEAN) {}

void CContactStruct::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CRecordBytes bytes(ar);
        bytes << m_id << m_syncState << m_entryId;
        for (const CString& field : m_fields)
            bytes << field;
        bytes.Flush();
    } else {
        ar >> m_id >> m_syncState >> m_entryId;
        for (CString& field : m_fields)
            ar >> field;
    }
}

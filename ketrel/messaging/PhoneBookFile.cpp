// The phone book's file: two object arrays, no header.
#include "PhoneBookFile.h"

#include "ContactStruct.h"

// The relative name is handed to CDataFile, which does the reading and writing.
CPhoneBookFile::CPhoneBookFile() : m_file("wab.dat") {}

// The arrays own their records, but RemoveAll drops only the pointers, so each record is deleted
// first.
void CPhoneBookFile::DeleteAll(CObArray& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete records[i];
    records.RemoveAll();
}

BOOL CPhoneBookFile::Load(CObArray& contacts, CObArray& syncBase)
{
    DeleteAll(contacts);
    DeleteAll(syncBase);
    BOOL ok = m_file.LoadArchive([&](CArchive& ar) {
        // No count or tag separates the arrays here, so Save must write them in this same order.
        CDataFile::ReadRecords(ar, contacts, RUNTIME_CLASS(CContactStruct));
        CDataFile::ReadRecords(ar, syncBase, RUNTIME_CLASS(CContactStruct));
    });
    // Records read before the failure are freed, so the caller finds both arrays empty.
    if (!ok) {
        DeleteAll(contacts);
        DeleteAll(syncBase);
    }
    return ok;
}

BOOL CPhoneBookFile::Save(const CObArray& contacts, const CObArray& syncBase)
{
    return m_file.SaveArchive([&](CArchive& ar) {
        CDataFile::WriteRecords(ar, contacts);
        CDataFile::WriteRecords(ar, syncBase);
    });
}

// "wab.dat" in the program folder: the phone book's contacts and the
// snapshots of contacts changed since the last synchronisation with Outlook,
// two arrays of CContactStruct that the phone book owns.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "DataFile.h"

class CPhoneBookFile {
public:
    CPhoneBookFile();

    // Frees and empties both arrays, then reads them; FALSE (both empty)
    // when the file cannot be read. A file that could not be read is kept
    // and moved aside at the next save, never written over.
    BOOL Load(CObArray& contacts, CObArray& syncBase);
    BOOL Save(const CObArray& contacts, const CObArray& syncBase);

    static void DeleteAll(CObArray& records);

private:
    CDataFile m_file;
};

// The real dial-up layer behind the connection manager's seam: the program
// hands this to its manager, tests hand their own; and behind CUtility's
// dial-up entry persistence, which the program puts in place at start.
#pragma once

#include "IDunLayer.h"
#include "app/DialupEntries.h"

class CDunLayerBinding : public IDunLayer {
public:
    int StartRasDisconnect() override;
    BOOL DunFindActiveConnection(CString& strEntry, CString& strNumber, DWORD& dwRasState) override;
    int VyxDunIsAlive(int* pnState) override;
};

class CDialupEntriesBinding : public IDialupEntries {
public:
    int CreateEntry(LPCSTR lpszName, BOOL bUseCountryAndArea, LPCSTR lpszCountryCode, LPCSTR lpszAreaCode,
                    LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword, LPCSTR lpszDomain) override;
    int SetEntry(LPCSTR lpszName, BOOL bUseCountryAndArea, LPCSTR lpszCountryCode, LPCSTR lpszAreaCode,
                 LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword, LPCSTR lpszDomain) override;
    int GetEntry(LPCSTR lpszName, DunEntryFields* pFields) override;
    int EnumEntries(int* pnCount) override;
    int GetNextEntryName(LPSTR lpszName) override;
    BOOL IsSafeEntryName(LPCSTR lpszName) override;
    BOOL WriteModemSetup(int nProfile, LPCSTR lpszName, LPCSTR lpszUserName, LPCSTR lpszPassword,
                         LPCSTR lpszNumber) override;
};

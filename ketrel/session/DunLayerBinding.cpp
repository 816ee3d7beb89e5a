/*
 * Passes the calls of two interfaces, the connection manager's dial-up layer and the dial-up entry
 * store, on to the global dial-up functions. Results go back unchanged, so their meaning is set by
 * those functions. Neither class keeps state of its own. Only the search for an active connection
 * does work here, turning C buffers and an int into the caller's CString and DWORD types.
 */
#include "DunLayerBinding.h"

#include "DunLayer.h"

int CDunLayerBinding::StartRasDisconnect()
{
    // The leading :: is needed: a bare name would find this method first, and it would call itself
    // without end.
    return ::StartRasDisconnect();
}

BOOL CDunLayerBinding::DunFindActiveConnection(CString& strEntry, CString& strNumber, DWORD& dwRasState)
{
    // Each buffer holds the longest text RAS allows plus its terminating zero.
    char entry[RAS_MaxEntryName + 1] = "";
    char number[RAS_MaxPhoneNumber + 1] = "";
    int state = 0;
    // Leaves before the copies, so on FALSE the caller's three arguments keep their old values.
    if (!::DunFindActiveConnection(entry, number, &state))
        return FALSE;
    strEntry = entry;
    strNumber = number;
    dwRasState = static_cast<DWORD>(state);
    return TRUE;
}

int CDunLayerBinding::VyxDunIsAlive(int* pnState)
{
    return ::VyxDunIsAlive(pnState);
}

int CDialupEntriesBinding::CreateEntry(LPCSTR lpszName, BOOL bUseCountryAndArea, LPCSTR lpszCountryCode,
                                       LPCSTR lpszAreaCode, LPCSTR lpszPhoneNumber, LPCSTR lpszUserName,
                                       LPCSTR lpszPassword, LPCSTR lpszDomain)
{
    // The strings all have one type, so the compiler would not notice two of them swapped; keep
    // the order when changing the list.
    return ::DunCreateEntry(lpszName, bUseCountryAndArea, lpszCountryCode, lpszAreaCode, lpszPhoneNumber,
                            lpszUserName, lpszPassword, lpszDomain);
}

int CDialupEntriesBinding::SetEntry(LPCSTR lpszName, BOOL bUseCountryAndArea, LPCSTR lpszCountryCode,
                                    LPCSTR lpszAreaCode, LPCSTR lpszPhoneNumber, LPCSTR lpszUserName,
                                    LPCSTR lpszPassword, LPCSTR lpszDomain)
{
    return ::DunSetEntry(lpszName, bUseCountryAndArea, lpszCountryCode, lpszAreaCode, lpszPhoneNumber, lpszUserName,
                         lpszPassword, lpszDomain);
}

int CDialupEntriesBinding::GetEntry(LPCSTR lpszName, DunEntryFields* pFields)
{
    return ::DunGetEntry(lpszName, pFields);
}

int CDialupEntriesBinding::EnumEntries(int* pnCount)
{
    return ::DunEnumEntries(pnCount);
}

int CDialupEntriesBinding::GetNextEntryName(LPSTR lpszName)
{
    return ::DunGetNextEntryName(lpszName);
}

BOOL CDialupEntriesBinding::IsSafeEntryName(LPCSTR lpszName)
{
    return ::DunIsSafeEntryName(lpszName);
}

BOOL CDialupEntriesBinding::WriteModemSetup(int nProfile, LPCSTR lpszName, LPCSTR lpszUserName, LPCSTR lpszPassword,
                                            LPCSTR lpszNumber)
{
    return ::DunWriteModemSetup(nProfile, lpszName, lpszUserName, lpszPassword, lpszNumber);
}

// The dial-up layer: the program's only user of the remote-access service.
// It keeps the phone-book entries that dial through the modem, dials the
// one data connection, follows and hangs it up (in the background too)
// and reads its address. Free functions over one set of process state,
// called on the user-interface thread; the hang-up worker is the only
// other thread, and shares the connection handle under a lock.
#pragma once

#include <windows.h>

#include "ZjRas.h"
#include "app/DialupEntries.h"

// Connection manager window: the hang-up worker is done. wParam 0 when the
// connection went, kDunErrTimeout when it did not go in time,
// kDunErrNotInit when there was nothing to hang up.
#ifndef UM_DUN_DISCONNECT_DONE
#define UM_DUN_DISCONNECT_DONE (WM_USER + 99)
#endif

int DunInit(LPCSTR lpszDeviceName);
int InitDunConfig();
int DunCreateEntry(LPCSTR lpszName, BOOL bUseCountryAndArea, LPCSTR lpszCountryCode, LPCSTR lpszAreaCode,
                   LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword, LPCSTR lpszDomain);
int DunSetEntry(LPCSTR lpszName, BOOL bUseCountryAndArea, LPCSTR lpszCountryCode, LPCSTR lpszAreaCode,
                LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword, LPCSTR lpszDomain);
int DunGetEntry(LPCSTR lpszName, DunEntryFields* pFields);
int DunDeleteEntry(LPCSTR lpszName);
int DunEnumEntries(int* pnCount);
// lpszName holds RAS_MaxEntryName + 1 bytes.
int DunGetNextEntryName(LPSTR lpszName);
int DunEntryUsesModem(LPCSTR lpszName);
int DunBuildDialString(LPCSTR lpszName, BOOL bUsePrefix1, BOOL bUseAreaCode, LPSTR lpszOut, size_t nOutSize);
int DunDial(LPCSTR lpszName, BOOL bUsePrefix1, BOOL bUseAreaCode, BOOL bUsePassword, LPCSTR lpszPassword,
            LPCSTR lpszNumber, HWND hNotify);
// 1 when no connection is left, 0 when the 10000 ms ran out (or the
// program ended during the wait, which answers the window).
int DunHangUp();
// Waits, without answering the window, for the hang-up worker to end: the
// exit, before what the worker uses goes. FALSE when it did not end in time.
BOOL DunWaitForHangUpWorker(DWORD dwMilliseconds);
int StartRasDisconnect();
// TRUE while the hang-up worker is under way.
BOOL DunIsHangingUp();
// 1 alive (*pnState the RAS state), 0 gone, -1 not initialised, a hang-up
// under way or RAS could not answer.
int VyxDunIsAlive(int* pnState);
// Outputs hold RAS_MaxEntryName + 1 and RAS_MaxPhoneNumber + 1 bytes.
BOOL DunFindActiveConnection(LPSTR lpszName, LPSTR lpszNumber, int* pnState);
// lpszAddress holds RAS_MaxIpAddress + 1 bytes.
BOOL DunGetIpAddress(LPSTR lpszAddress);

// The entry's record (free it with DunFreeEntry) when it is a modem entry.
int DunReadModemEntry(LPCSTR lpszName, RASENTRY** ppEntry, DWORD* pnSize);
void DunFreeEntry(RASENTRY* pEntry);
void DunApplyRemoteAccessSettings(RASENTRY* pEntry, LPCSTR lpszConnection);
// The vehicle modem's own set-up of connection profile nProfile (1 the 1x
// entry, 2 the QNC entry); nothing in switch mode 2. FALSE, logged, when
// the modem refused it.
BOOL DunWriteModemSetup(int nProfile, LPCSTR lpszName, LPCSTR lpszUserName, LPCSTR lpszPassword,
                        LPCSTR lpszNumber);

// Texts that go into the phone-book file: nothing that could end a line
// or a section there. A name is also not empty, not blank at either end
// and no longer than RAS allows.
BOOL DunIsSafeText(LPCSTR lpszText);
// User names, passwords and domains reach the phone book only through the
// dial-up API, which stores them quoted: only a line break could harm.
BOOL DunIsSafeCredential(LPCSTR lpszText);
BOOL DunIsSafeEntryName(LPCSTR lpszName);
// The modem's own connection profile of a "**##n" dial string: 1 to 3.
BOOL DunIsProfileCode(LPCSTR lpszNumber, int* pnProfile);
// A RAS device (or entry, or connection) of this type and name is the modem.
BOOL DunIsModemDevice(LPCSTR lpszType, LPCSTR lpszName);

// The connection manager's window, which the hang-up worker tells when it
// is done; NULL while there is none.
void DunSetManagerWindow(HWND hWnd);
// WinInet's InternetSetOption; tests put a recorder in its place.
extern BOOL(WINAPI* g_pfnDunInternetSetOption)(LPVOID, DWORD, LPVOID, DWORD);

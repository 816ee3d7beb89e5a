// The remote-access calls and records the program uses, in the ANSI forms
// that Windows 95 to XP all accept: the records are the older, shorter
// layouts, which every later system still takes. Both the program and our
// stand-in rasapi32 are built from this one header, so they cannot drift.
// On x86-64 the records keep the same fields at their natural sizes.
#pragma once

#include <windows.h>

#include <stddef.h>

#ifdef ZJRAS_BUILD
#define ZJRASAPI extern "C" __declspec(dllexport)
#else
#define ZJRASAPI extern "C" __declspec(dllimport)
#endif

DECLARE_HANDLE(HRASCONN);

// Field widths (characters plus the terminating zero).
enum : int {
    RAS_MaxEntryName = 256,
    RAS_MaxDeviceType = 16,
    RAS_MaxDeviceName = 128,
    RAS_MaxPhoneNumber = 128,
    RAS_MaxCallbackNumber = 128,
    RAS_MaxAreaCode = 10,
    RAS_MaxIpAddress = 15,
    UNLEN = 256,
    PWLEN = 256,
    DNLEN = 15,
};

// Remote-access error codes; below 600 they are the Windows error codes.
const DWORD RASERR_INVALID_HANDLE = 6;
const DWORD RASERR_INVALID_NAME = 123;
const DWORD RASERR_ALREADY_EXISTS = 183;
const DWORD RASERR_BUFFER_TOO_SMALL = 603;
const DWORD RASERR_BUFFER_INVALID = 610;
const DWORD RASERR_PORT_DISCONNECTED = 619;
const DWORD RASERR_CANNOT_OPEN_PHONEBOOK = 621;
const DWORD RASERR_CANNOT_FIND_PHONEBOOK_ENTRY = 623;
const DWORD RASERR_INVALID_SIZE = 632;
const DWORD RASERR_NO_CONNECTION = 668;
const DWORD RASERR_AUTHENTICATION_FAILURE = 691;
const DWORD RASERR_PROJECTION_NOT_COMPLETE = 730;

// The dial states, in the order a call passes them.
enum RASCONNSTATE : DWORD {
    RASCS_OpenPort = 0,
    RASCS_PortOpened = 1,
    RASCS_ConnectDevice = 2,
    RASCS_DeviceConnected = 3,
    RASCS_AllDevicesConnected = 4,
    RASCS_Authenticate = 5,
    RASCS_AuthNotify = 6,
    RASCS_AuthRetry = 7,
    RASCS_AuthCallback = 8,
    RASCS_AuthChangePassword = 9,
    RASCS_AuthProject = 10,
    RASCS_AuthLinkSpeed = 11,
    RASCS_AuthAck = 12,
    RASCS_ReAuthenticate = 13,
    RASCS_Authenticated = 14,
    RASCS_PrepareForCallback = 15,
    RASCS_WaitForModemReset = 16,
    RASCS_WaitForCallback = 17,
    RASCS_Projected = 18,
    RASCS_Connected = 0x2000,
    RASCS_Disconnected = 0x2001,
};

// Entry options (dwfOptions) and their second word (dwfOptions2).
enum : DWORD {
    RASEO_UseCountryAndAreaCodes = 0x00000001,
    RASEO_SpecificNameServers = 0x00000004,
    RASEO_IpHeaderCompression = 0x00000008,
    RASEO_RemoteDefaultGateway = 0x00000010,
    RASEO_DisableLcpExtensions = 0x00000020,
    RASEO_ModemLights = 0x00000100,
    RASEO_NetworkLogon = 0x00002000,
    RASEO_SecureLocalFiles = 0x00010000,
    RASEO2_SecureFileAndPrint = 0x00000001,
    RASEO2_SecureClientForMSNet = 0x00000002,
    RASNP_NetBEUI = 0x00000001,
    RASNP_Ipx = 0x00000002,
    RASNP_Ip = 0x00000004,
    RASFP_Ppp = 0x00000001,
    RASP_PppIp = 0x8021,
};

// The notifier kind of RasDial that names a window: RAS posts the
// registered message "RasDialEvent" to it (wParam state, lParam error).
const DWORD RASDIAL_NOTIFIER_HWND = 0xFFFFFFFF;
#define RASDIALEVENT "RasDialEvent"

struct RASIPADDR {
    BYTE a, b, c, d;
};

struct RASDIALPARAMS {
    DWORD dwSize;
    CHAR szEntryName[RAS_MaxEntryName + 1];
    CHAR szPhoneNumber[RAS_MaxPhoneNumber + 1];
    CHAR szCallbackNumber[RAS_MaxCallbackNumber + 1];
    CHAR szUserName[UNLEN + 1];
    CHAR szPassword[PWLEN + 1];
    CHAR szDomain[DNLEN + 1];
};

struct RASCONN {
    DWORD dwSize;
    HRASCONN hrasconn;
    CHAR szEntryName[RAS_MaxEntryName + 1];
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
};

struct RASCONNSTATUS {
    DWORD dwSize;
    RASCONNSTATE rasconnstate;
    DWORD dwError;
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
};

struct RASPPPIP {
    DWORD dwSize;
    DWORD dwError;
    CHAR szIpAddress[RAS_MaxIpAddress + 1];
    CHAR szServerIpAddress[RAS_MaxIpAddress + 1];
};

struct RASENTRYNAME {
    DWORD dwSize;
    CHAR szEntryName[RAS_MaxEntryName + 1];
};

struct RASDEVINFO {
    DWORD dwSize;
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
};

// The entry record as far as the program reads or writes it; the spans it
// never touches are kept as reserved bytes so that every named field sits
// where RAS puts it. A record of more than kRasEntryOptions2End bytes
// carries dwfOptions2 (Windows XP); older systems stop before it.
struct RASENTRY {
    DWORD dwSize;
    DWORD dwfOptions;
    DWORD dwCountryID;
    DWORD dwCountryCode;
    CHAR szAreaCode[RAS_MaxAreaCode + 1];
    CHAR szLocalPhoneNumber[RAS_MaxPhoneNumber + 1];
    DWORD dwAlternateOffset;
    RASIPADDR ipaddr;
    RASIPADDR ipaddrDns;
    RASIPADDR ipaddrDnsAlt;
    RASIPADDR ipaddrWins;
    RASIPADDR ipaddrWinsAlt;
    DWORD dwFrameSize;
    DWORD dwfNetProtocols;
    DWORD dwFramingProtocol;
    BYTE reserved1[3 * MAX_PATH];
    CHAR szDeviceType[RAS_MaxDeviceType + 1];
    CHAR szDeviceName[RAS_MaxDeviceName + 1];
    BYTE reserved2[2088 - 1118];
    DWORD dwfOptions2;
    BYTE reserved3[2884 - 2092];
};

// The entry record of Windows 2000, which ends before dwfOptions2.
const DWORD kRasEntrySize2000 = 2088;
const DWORD kRasEntryOptions2End = 2092;

// The older layouts' sizes, which the 32-bit program hands to RAS.
#if !defined(_WIN64)
static_assert(sizeof(RASDIALPARAMS) == 1052, "RASDIALPARAMS keeps its older size");
static_assert(sizeof(RASCONN) == 412, "RASCONN keeps its older size");
static_assert(sizeof(RASCONNSTATUS) == 160, "RASCONNSTATUS keeps its older size");
static_assert(sizeof(RASPPPIP) == 40, "RASPPPIP keeps its older size");
static_assert(sizeof(RASENTRYNAME) == 264, "RASENTRYNAME keeps its older size");
static_assert(sizeof(RASDEVINFO) == 152, "RASDEVINFO keeps its older size");
#endif
static_assert(offsetof(RASENTRY, szDeviceType) == 972, "entry device type");
static_assert(offsetof(RASENTRY, dwfOptions2) == 2088, "entry second options");
static_assert(sizeof(RASENTRY) == 2884, "entry record of Windows XP");

ZJRASAPI DWORD WINAPI RasValidateEntryNameA(LPCSTR lpszPhonebook, LPCSTR lpszEntry);
ZJRASAPI DWORD WINAPI RasGetEntryPropertiesA(LPCSTR lpszPhonebook, LPCSTR lpszEntry, RASENTRY* lpRasEntry,
                                             LPDWORD lpdwEntryInfoSize, LPBYTE lpbDeviceInfo,
                                             LPDWORD lpdwDeviceInfoSize);
ZJRASAPI DWORD WINAPI RasSetEntryPropertiesA(LPCSTR lpszPhonebook, LPCSTR lpszEntry, RASENTRY* lpRasEntry,
                                             DWORD dwEntryInfoSize, LPBYTE lpbDeviceInfo,
                                             DWORD dwDeviceInfoSize);
ZJRASAPI DWORD WINAPI RasGetEntryDialParamsA(LPCSTR lpszPhonebook, RASDIALPARAMS* lpRasDialParams,
                                             LPBOOL lpfPassword);
ZJRASAPI DWORD WINAPI RasSetEntryDialParamsA(LPCSTR lpszPhonebook, RASDIALPARAMS* lpRasDialParams,
                                             BOOL fRemovePassword);
ZJRASAPI DWORD WINAPI RasDeleteEntryA(LPCSTR lpszPhonebook, LPCSTR lpszEntry);
ZJRASAPI DWORD WINAPI RasEnumEntriesA(LPCSTR lpszReserved, LPCSTR lpszPhonebook, RASENTRYNAME* lpRasEntryName,
                                      LPDWORD lpcb, LPDWORD lpcEntries);
ZJRASAPI DWORD WINAPI RasEnumDevicesA(RASDEVINFO* lpRasDevInfo, LPDWORD lpcb, LPDWORD lpcDevices);
ZJRASAPI DWORD WINAPI RasDialA(LPVOID lpRasDialExtensions, LPCSTR lpszPhonebook, RASDIALPARAMS* lpRasDialParams,
                               DWORD dwNotifierType, LPVOID lpvNotifier, HRASCONN* lphRasConn);
ZJRASAPI DWORD WINAPI RasHangUpA(HRASCONN hRasConn);
ZJRASAPI DWORD WINAPI RasGetConnectStatusA(HRASCONN hRasConn, RASCONNSTATUS* lpRasConnStatus);
ZJRASAPI DWORD WINAPI RasEnumConnectionsA(RASCONN* lpRasConn, LPDWORD lpcb, LPDWORD lpcConnections);
ZJRASAPI DWORD WINAPI RasGetProjectionInfoA(HRASCONN hRasConn, DWORD rasprojection, LPVOID lpProjection,
                                            LPDWORD lpcb);

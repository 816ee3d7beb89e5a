// The modem's network adapter as Windows sees it: present or not, and the
// IP address its driver's DHCP answer gave it. IP Helper is loaded from the
// system folder when needed (the program still starts where it is missing);
// the 9x family's virtual DHCP device knows adapters only by MAC address.
#include "Utility.h"

#include <iphlpapi.h>
#include <string.h>

#include "ModemAdapter.h"

// The log's source column names the class.
static const char kLogSource[] = "Utility";

DWORD(WINAPI* CUtility::s_pfnGetAdaptersInfo)(struct _IP_ADAPTER_INFO*, PULONG) = NULL;

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)

// Addresses that a not yet configured adapter shows.
static const char* const kNoAddress[] = {"0.0.0.0", "255.255.255.255", "10.0.0.1", "172.16.0.1", "192.168.0.1"};
static const int kMaxAdaptersForIp = 100;
static const int kMaxAdaptersForName = 20;
static const ULONG kMinListSize = 4096;

// The virtual DHCP device's reply: a count, then 44-byte entries whose
// first word is the offset of the adapter's MAC address in the reply.
static const DWORD kVdhcpReplySize = 1024;
static const DWORD kVdhcpEntrySize = 44;
static const DWORD kVdhcpMaxAdapters = 20;
static const DWORD kVdhcpMaxMacOffset = kVdhcpReplySize - 6;

// The adapter list of IP Helper, read once. The library comes from the
// system folder only, so that no planted copy beside the program is used.
class AdapterList {
public:
    enum Result { kRead, kNoLibrary, kNoFunction, kReadFailed };

    AdapterList() : m_hLibrary(NULL), m_pBuffer(NULL) {}
    ~AdapterList()
    {
        delete[] m_pBuffer;
        if (m_hLibrary)
            FreeLibrary(m_hLibrary);
    }

    // The list into a zeroed buffer of the size IP Helper asks for, or of
    // nMinSize when that is larger.
    Result Read(ULONG nMinSize)
    {
        DWORD(WINAPI * pfnGetAdaptersInfo)(PIP_ADAPTER_INFO, PULONG) = CUtility::s_pfnGetAdaptersInfo;
        if (!pfnGetAdaptersInfo) {
            m_hLibrary = AfxLoadSystemLibrary("iphlpapi.dll");
            if (!m_hLibrary)
                return kNoLibrary;
            pfnGetAdaptersInfo =
                (DWORD(WINAPI*)(PIP_ADAPTER_INFO, PULONG))(void*)GetProcAddress(m_hLibrary, "GetAdaptersInfo");
            if (!pfnGetAdaptersInfo) {
                FreeLibrary(m_hLibrary);
                m_hLibrary = NULL;
                return kNoFunction;
            }
        }
        ULONG nSize = 0;
        DWORD dwResult = pfnGetAdaptersInfo(NULL, &nSize);
        if (dwResult != ERROR_SUCCESS && dwResult != ERROR_BUFFER_OVERFLOW)
            nSize = 0;
        if (nSize < nMinSize)
            nSize = nMinSize;
        if (nSize < sizeof(IP_ADAPTER_INFO))
            return kReadFailed;
        m_pBuffer = new BYTE[nSize];
        memset(m_pBuffer, 0, nSize);
        if (pfnGetAdaptersInfo((PIP_ADAPTER_INFO)m_pBuffer, &nSize) != ERROR_SUCCESS)
            return kReadFailed;
        return kRead;
    }

    const IP_ADAPTER_INFO* First() const { return (const IP_ADAPTER_INFO*)m_pBuffer; }

private:
    AdapterList(const AdapterList&) = delete;
    AdapterList& operator=(const AdapterList&) = delete;

    HMODULE m_hLibrary;
    BYTE* m_pBuffer;
};

// A fixed text field of IP Helper, read no further than its array.
template <size_t N>
static CString FieldText(const char (&field)[N])
{
    return CString(field, (int)strnlen(field, N));
}

// Whether the text agrees with the expected one on all but its last
// character: the driver numbers further instances in that place
// ("LinkoraVesta2"). An expected text too short to leave one character to
// compare matches nothing, not every adapter.
static bool MatchesAdapterText(const CString& strText, LPCSTR lpszExpected, bool bIgnoreCase)
{
    int nCompared = lpszExpected ? (int)strlen(lpszExpected) - 1 : 0;
    if (nCompared < 1 || strText.GetLength() < nCompared)
        return false;
    CString start = strText.Left(nCompared);
    CString expected(lpszExpected, nCompared);
    return (bIgnoreCase ? start.CompareNoCase(expected) : start.Compare(expected)) == 0;
}

int CUtility::GetNdisIp(CString& strAddress)
{
    int nOsCode = GetOsCode();
    if (nOsCode == 95 || nOsCode == 4 || nOsCode == 351) {
        LOG("GetNdisIp not supported", 2);
        return 1;
    }

    AdapterList list;
    switch (list.Read(0)) {
    case AdapterList::kNoLibrary:
        LOG("Unable to load iphlpapi", 3);
        return 1;
    case AdapterList::kNoFunction:
        LOG("GetAdaptInfoProc Failed", 3);
        return 1;
    case AdapterList::kReadFailed:
        LOG("GetAdaptInfo Failed", 3);
        return 1;
    case AdapterList::kRead:
        break;
    }

    const IP_ADAPTER_INFO* pAdapter = list.First();
    for (int i = 0; pAdapter && i < kMaxAdaptersForIp; ++i, pAdapter = pAdapter->Next) {
        if (!MatchesAdapterText(FieldText(pAdapter->Description), kModemAdapterDescription, true) &&
            !MatchesAdapterText(FieldText(pAdapter->AdapterName), kModemAdapterName, true))
            continue;
        CString address = FieldText(pAdapter->IpAddressList.IpAddress.String);
        for (const char* none : kNoAddress) {
            if (address == none)
                return 0;
        }
        LOG("IP Obtained", 2);
        LOG(address, 2);
        strAddress = address;
        return 1;
    }
    LOG("Could not find LK!", 3);
    return 1;
}

BOOL CUtility::IsAdapterPresentByName(LPCSTR lpszDescription)
{
    AdapterList list;
    switch (list.Read(kMinListSize)) {
    case AdapterList::kNoLibrary:
        return FALSE;
    case AdapterList::kNoFunction:
        LOG("GetAdaptInfoProc Failed", 3);
        return FALSE;
    case AdapterList::kReadFailed:
        LOG("GetAdaptInfo Failed", 3);
        return FALSE;
    case AdapterList::kRead:
        break;
    }

    const IP_ADAPTER_INFO* pAdapter = list.First();
    for (int i = 0; pAdapter && i < kMaxAdaptersForName; ++i, pAdapter = pAdapter->Next) {
        CString description = FieldText(pAdapter->Description);
        LOG(description + ", " + FieldText(pAdapter->AdapterName), 1);
        if (MatchesAdapterText(description, lpszDescription, false))
            return TRUE;
    }
    return FALSE;
}

BOOL CUtility::IsAdapterPresentVxd(DWORD dwMacSuffix)
{
    HANDLE hDevice = CreateFileA("\\\\.\\VDHCP", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 NULL, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, NULL);
    if (hDevice == INVALID_HANDLE_VALUE) {
        LOG("VDhcp createfile failed", 3);
        return FALSE;
    }
    BYTE reply[kVdhcpReplySize] = {};
    DWORD nReturned = 0;
    BOOL bAsked = DeviceIoControl(hDevice, 1, reply, sizeof(reply), reply, sizeof(reply), &nReturned, NULL);
    BOOL bFound = bAsked && FindMacInVdhcpReply(reply, dwMacSuffix);
    CloseHandle(hDevice);
    if (!bAsked)
        LOG("VDhcp ioctl failed", 3);
    return bFound;
}

BOOL CUtility::FindMacInVdhcpReply(const BYTE* pReply, DWORD dwMacSuffix)
{
    DWORD nAdapters;
    memcpy(&nAdapters, pReply, sizeof(nAdapters));
    if (nAdapters == 0 || nAdapters > kVdhcpMaxAdapters) {
        LOG("VDhcp - no adapters found", 3);
        return FALSE;
    }
    for (DWORD i = 0; i < nAdapters; ++i) {
        DWORD dwOffset;
        memcpy(&dwOffset, pReply + sizeof(DWORD) + i * kVdhcpEntrySize, sizeof(dwOffset));
        if (dwOffset > kVdhcpMaxMacOffset) {
            LogMessage("%i > %i", kLogSource, 3, __LINE__, (int)dwOffset, (int)kVdhcpMaxMacOffset);
            continue;
        }
        if (MatchAdapterMac(pReply + dwOffset, dwMacSuffix))
            return TRUE;
    }
    return FALSE;
}

BOOL CUtility::MatchAdapterMac(const BYTE* pMac, DWORD dwMacSuffix)
{
    if (!pMac)
        return FALSE;
    // Six values do not fit the log's three; the bytes are formatted here.
    CString text;
    text.Format("MAC Compare: %x %x %x %x %x %x", pMac[0], pMac[1], pMac[2], pMac[3], pMac[4], pMac[5]);
    LOG(text, 1);
    if (memcmp(pMac, kModemMacOui, sizeof(kModemMacOui)) != 0)
        return FALSE;
    DWORD dwSuffix = ((DWORD)pMac[3] << 16) | ((DWORD)pMac[4] << 8) | pMac[5];
    return dwSuffix == (dwMacSuffix & 0x00FFFFFF);
}

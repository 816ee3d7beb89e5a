// The dial-up layer's phone-book side: set-up, the modem test, reading,
// creating, rewriting, deleting and listing the entries that dial through
// the modem, and the number to dial. See DunLayer.h.
#include "DunLayer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "AppData.h"
#include "DunState.h"
#include "Utility.h"
#include "VyxCdma1x.h"

const char kDunLogSource[] = "IF";
const char kDunWorkerLogSource[] = "ObjConnMgr";

namespace {

const int kLogMedium = 1;
const int kLogError = 3;
// Capacity of the enumeration buffer in InitDunConfig, in records. With more than 40 devices RAS
// reports the buffer as too small and lists nothing usable, so the modem counts as not found.
const DWORD kMaxDevices = 40;
// One name with its terminator. The name list is set to this block size in DunInit, and
// DunGetNextEntryName copies this many bytes to its caller, so the three have to change together.
const DWORD kNameBlock = RAS_MaxEntryName + 1;
const char kModemType[] = "modem";
const char kProfile1x[] = "**##1";
const char kProfileQnc[] = "**##2";

void Log(LPCSTR lpszText, int nLevel, int nLine, int nValue = 0, int nValue2 = 0)
{
    CUtility::LogMessage(lpszText, kDunLogSource, nLevel, nLine, nValue, nValue2);
}

// Outside text in a log line: its "%" must not be taken for a conversion.
CString LogSafe(LPCSTR lpszText)
{
    // Doubles each percent sign, so a device named "A%i" is logged as "A%%i" and uses up none of
    // the numbers passed along with the line.
    CString text(lpszText);
    text.Replace("%", "%%");
    return text;
}

// Copies as much as fits and terminates the result, cutting silently: "modem" into a 5-byte field
// becomes "mode". NULL gives an empty text. nSize must be at least 1, since 0 would wrap around in
// the subtraction, and source and destination must not overlap.
void CopyCut(char* pDest, size_t nSize, LPCSTR lpszSource)
{
    size_t n = lpszSource ? strlen(lpszSource) : 0;
    if (n >= nSize)
        n = nSize - 1;
    memcpy(pDest, lpszSource ? lpszSource : "", n);
    pDest[n] = '\0';
}

// A RAS text field that may fill its array without a terminator.
std::string FieldText(const char* pField, size_t nSize)
{
    return std::string(pField, strnlen(pField, nSize));
}

// NULL until the application data exists; callers check for that and then behave as if no carrier
// entries were configured.
const PriValues* Pri()
{
    return g_pAppData ? &g_pAppData->m_prefs.m_pri : NULL;
}

// 1 for the carrier's 1x entry, 2 for its QNC entry, else 0.
int CarrierProfile(LPCSTR lpszName)
{
    const PriValues* pri = Pri();
    if (!pri || !lpszName)
        return 0;
    // An unset carrier name is skipped, so an empty setting cannot match an empty entry name. If
    // both settings hold the same name, the 1x entry wins.
    if (!pri->m_str1xEntryName.IsEmpty() && pri->m_str1xEntryName == lpszName)
        return 1;
    if (!pri->m_strQncEntryName.IsEmpty() && pri->m_strQncEntryName == lpszName)
        return 2;
    return 0;
}

int MapWriteError(DWORD rc)
{
    switch (rc) {
    case 0: return kDunOk;
    case RASERR_BUFFER_INVALID: return kDunErrProps;
    case RASERR_CANNOT_OPEN_PHONEBOOK: return kDunErrPhoneBook;
    default: return kDunErrRas;
    }
}

int MapDialParamsError(DWORD rc)
{
    switch (rc) {
    case 0: return kDunOk;
    case RASERR_CANNOT_OPEN_PHONEBOOK: return kDunErrPhoneBook;
    case RASERR_BUFFER_INVALID:
    case RASERR_CANNOT_FIND_PHONEBOOK_ENTRY: return kDunErrProps;
    default: return kDunErrRas;
    }
}

// A zeroed record of the size RAS asks for (asked when the cache is
// empty), with that size in its first field. The allocation is never
// smaller than our record, so that no named field lies past its end.
RASENTRY* AllocEntryBuffer(DWORD* pnSize, BYTE** ppDeviceInfo, DWORD* pnDeviceInfoSize)
{
    DunState& d = Dun();
    // A cached device-info size of 0 counts as unknown, so RAS is asked again when a caller wants
    // device information.
    if (d.nEntrySize == 0 || (ppDeviceInfo && d.nDeviceInfoSize == 0)) {
        DWORD size = 0, deviceSize = 0;
        // With no record passed, RAS fills in the two sizes and reports an error while doing so.
        // The return value therefore says nothing useful; the sizes are judged below, where a size
        // left at 0 is turned down.
        RasGetEntryPropertiesA(NULL, "", NULL, &size, NULL, &deviceSize);
        d.nEntrySize = size;
        d.nDeviceInfoSize = deviceSize;
    }
    if (d.nEntrySize < kRasEntrySize2000)
        return NULL;
    // Whichever is larger: RAS may want more bytes than RASENTRY has, and the code touches named
    // fields that may lie beyond a smaller size RAS asked for.
    size_t allocated = d.nEntrySize > sizeof(RASENTRY) ? d.nEntrySize : sizeof(RASENTRY);
    RASENTRY* entry = static_cast<RASENTRY*>(calloc(1, allocated));
    if (!entry)
        return NULL;
    // RAS tells the record's layout from dwSize, so it gets the size RAS asked for and not the
    // possibly larger allocation.
    entry->dwSize = d.nEntrySize;
    *pnSize = d.nEntrySize;
    if (ppDeviceInfo) {
        *pnDeviceInfoSize = d.nDeviceInfoSize;
        *ppDeviceInfo = static_cast<BYTE*>(calloc(1, d.nDeviceInfoSize ? d.nDeviceInfoSize : 1));
    }
    return entry;
}

// Reads the entry's record, asking RAS for the size again once.
int ReadEntry(LPCSTR lpszName, RASENTRY** ppEntry, DWORD* pnSize, BOOL bWithDeviceInfo)
{
    // On success the caller owns the record and frees it. On failure *ppEntry is left as it was
    // and nothing stays allocated. An empty name reads RAS's default entry, which WriteNewEntry
    // builds on.
    DunState& d = Dun();
    for (int attempt = 0; attempt < 2; ++attempt) {
        BYTE* deviceInfo = NULL;
        DWORD deviceInfoSize = 0;
        RASENTRY* entry = AllocEntryBuffer(pnSize, bWithDeviceInfo ? &deviceInfo : NULL, &deviceInfoSize);
        DWORD size = *pnSize;
        DWORD rc = entry ? RasGetEntryPropertiesA(NULL, lpszName, entry, &size, deviceInfo,
                                                  bWithDeviceInfo ? &deviceInfoSize : NULL)
                         : RASERR_BUFFER_INVALID;
        // The device information has to be given room during the call, but its content is not
        // used, so it goes at once whatever the outcome.
        free(deviceInfo);
        if (rc == 0) {
            *ppEntry = entry;
            return kDunOk;
        }
        free(entry);
        // Clearing both cached sizes makes AllocEntryBuffer ask RAS again on the second pass. This
        // happens after any failure, so a name that does not exist is also looked up twice.
        d.nEntrySize = 0;
        d.nDeviceInfoSize = 0;
    }
    return kDunErrProps;
}

BOOL IsModemEntry(const RASENTRY* pEntry)
{
    return DunIsModemDevice(FieldText(pEntry->szDeviceType, sizeof pEntry->szDeviceType).c_str(),
                            FieldText(pEntry->szDeviceName, sizeof pEntry->szDeviceName).c_str());
}

int ValidateExisting(LPCSTR lpszName)
{
    DWORD rc = RasValidateEntryNameA(NULL, lpszName);
    // RAS answers 0 for a well-formed name that is not in the phone book and RASERR_ALREADY_EXISTS
    // for one that is. Both pass, so kDunOk does not prove that the entry exists; the read that
    // follows in DunReadModemEntry finds that out.
    if (rc == 0 || rc == RASERR_ALREADY_EXISTS)
        return kDunOk;
    return rc == RASERR_INVALID_NAME ? kDunErrName : kDunErrRas;
}

// The arguments of DunCreateEntry and DunSetEntry in one bundle. The pointers are borrowed from
// the caller and must outlast the call. Texts other than the name may be NULL and are read through
// Text().
struct EntryInput {
    LPCSTR lpszName;
    BOOL bUseCountryAndArea;
    LPCSTR lpszCountryCode;
    LPCSTR lpszAreaCode;
    LPCSTR lpszPhoneNumber;
    LPCSTR lpszUserName;
    LPCSTR lpszPassword;
    LPCSTR lpszDomain;
};

LPCSTR Text(LPCSTR lpsz)
{
    return lpsz ? lpsz : "";
}

// The layer is set up, and every text that goes into the phone book is
// safe there, before anything is written.
int CheckInput(const EntryInput& in)
{
    if (!Dun().HasDevice())
        return kDunErrNotInit;
    if (!DunIsSafeEntryName(in.lpszName))
        return kDunErrName;
    // These three follow the stricter phone-book rule, which also refuses "]", while the
    // credentials below may contain it. A refused text is reported as kDunErrRas, and just a bad
    // name gives kDunErrName.
    LPCSTR texts[] = {in.lpszCountryCode, in.lpszAreaCode, in.lpszPhoneNumber};
    for (LPCSTR text : texts)
        if (!DunIsSafeText(Text(text)))
            return kDunErrRas;
    LPCSTR credentials[] = {in.lpszUserName, in.lpszPassword, in.lpszDomain};
    for (LPCSTR text : credentials)
        if (!DunIsSafeCredential(Text(text)))
            return kDunErrRas;
    return kDunOk;
}

// What creation and rewriting both put into the record.
void FillEntry(RASENTRY* pEntry, const EntryInput& in)
{
    // The remote-access settings go in first, so the country, area code and number written below
    // win over anything set in those fields before.
    int profile = CarrierProfile(in.lpszName);
    const PriValues* pri = Pri();
    if (profile == 1 && pri && pri->m_bRemoteAccess)
        DunApplyRemoteAccessSettings(pEntry, pri->m_str1xEntryName);
    // An absent or non-numeric country code converts to 0 and is stored as 1, so "44" gives 44 and
    // "" gives 1. Code and ID get the same value.
    DWORD country = strtoul(Text(in.lpszCountryCode), NULL, 10);
    pEntry->dwCountryCode = pEntry->dwCountryID = country ? country : 1;
    CopyCut(pEntry->szAreaCode, sizeof pEntry->szAreaCode, *Text(in.lpszAreaCode) ? in.lpszAreaCode : " ");
    CopyCut(pEntry->szLocalPhoneNumber, sizeof pEntry->szLocalPhoneNumber,
            *Text(in.lpszPhoneNumber) ? in.lpszPhoneNumber : " ");
    // A carrier entry's phone-book number is its profile code, replacing the number just copied:
    // the 1x entry holds "**##1". The caller's real number goes into the modem's own set-up below,
    // from where DunGetEntry reads it back.
    if (profile)
        CopyCut(pEntry->szLocalPhoneNumber, sizeof pEntry->szLocalPhoneNumber,
                profile == 1 ? kProfile1x : kProfileQnc);
    if (profile)
        DunWriteModemSetup(profile, in.lpszName, Text(in.lpszUserName), Text(in.lpszPassword),
                           Text(in.lpszPhoneNumber));
}

BOOL UsesCountryAndArea(const EntryInput& in)
{
    // A number starting with "#" is dialled as it stands, so the country and area rules stay off
    // for it even if the caller asks for them. DunBuildDialString drops its prefixes for the same
    // reason.
    return in.bUseCountryAndArea && Text(in.lpszPhoneNumber)[0] != '#';
}

// pParams must already carry its dwSize and the entry name, and the entry must exist in the phone
// book. The password is gone from pParams afterwards, whether or not RAS took it.
int WriteDialParams(const EntryInput& in, RASDIALPARAMS* pParams)
{
    CopyCut(pParams->szUserName, sizeof pParams->szUserName, Text(in.lpszUserName));
    CopyCut(pParams->szPassword, sizeof pParams->szPassword, Text(in.lpszPassword));
    CopyCut(pParams->szDomain, sizeof pParams->szDomain, Text(in.lpszDomain));
    // FALSE tells RAS to store the password along with the user name; TRUE would remove the stored
    // one.
    DWORD rc = RasSetEntryDialParamsA(NULL, pParams, FALSE);
    SecureZeroMemory(pParams->szPassword, sizeof pParams->szPassword);
    return MapDialParamsError(rc);
}

int WriteNewEntry(const EntryInput& in)
{
    // Forces AllocEntryBuffer to ask RAS for the record size afresh before a new entry is built.
    Dun().nEntrySize = 0;
    RASENTRY* entry = NULL;
    DWORD size = 0;
    // The new entry starts from RAS's defaults.
    if (ReadEntry("", &entry, &size, FALSE) != kDunOk)
        return kDunErrProps;
    // A plain assignment, so the option bits of RAS's default entry are dropped; DunSetEntry, by
    // contrast, keeps the stored options and changes one bit.
    entry->dwfOptions = RASEO_ModemLights | RASEO_DisableLcpExtensions | RASEO_RemoteDefaultGateway |
                        RASEO_IpHeaderCompression;
    // A domain of one character, such as a single blank, does not count as a domain and leaves
    // network logon off.
    if (strlen(Text(in.lpszDomain)) > 1)
        entry->dwfOptions |= RASEO_NetworkLogon;
    if (UsesCountryAndArea(in))
        entry->dwfOptions |= RASEO_UseCountryAndAreaCodes;
    FillEntry(entry, in);
    entry->dwfNetProtocols = RASNP_Ip;
    entry->dwFramingProtocol = RASFP_Ppp;
    CopyCut(entry->szDeviceType, sizeof entry->szDeviceType, kModemType);
    CopyCut(entry->szDeviceName, sizeof entry->szDeviceName, Dun().szDeviceName);
    // The entry has to be written before its dial parameters, because RAS attaches those to an
    // existing phone-book entry. The size passed is the one RAS asked for, not the size allocated.
    DWORD rc = RasSetEntryPropertiesA(NULL, in.lpszName, entry, size, NULL, 0);
    free(entry);
    if (rc != 0)
        return MapWriteError(rc);
    RASDIALPARAMS params;
    memset(&params, 0, sizeof params);
    params.dwSize = sizeof params;
    CopyCut(params.szEntryName, sizeof params.szEntryName, in.lpszName);
    return WriteDialParams(in, &params);
}

}  // namespace

DunState::DunState()
    : nEntrySize(0), nDeviceInfoSize(0), hWorker(NULL), hManager(NULL), hConn(NULL), bWorkerRunning(FALSE)
{
    szDeviceName[0] = '\0';
    InitializeCriticalSection(&lock);
}

// The handle is a copy taken under the lock; the hang-up worker may change the shared one as soon
// as the lock is released.
HRASCONN DunState::GetConn()
{
    EnterCriticalSection(&lock);
    HRASCONN h = hConn;
    LeaveCriticalSection(&lock);
    return h;
}

void DunState::SetConn(HRASCONN h)
{
    EnterCriticalSection(&lock);
    hConn = h;
    LeaveCriticalSection(&lock);
}

BOOL DunState::IsWorkerRunning()
{
    EnterCriticalSection(&lock);
    BOOL running = bWorkerRunning;
    LeaveCriticalSection(&lock);
    return running;
}

// The one process-wide state, constructed on the first call, which also creates its lock.
// Everything in the layer reaches the device name, cached sizes, name list and connection through
// here.
DunState& Dun()
{
    static DunState state;
    return state;
}

BOOL DunIsSafeText(LPCSTR lpszText)
{
    if (!lpszText)
        return FALSE;
    // Read as unsigned so that accented characters, 0x80 and up, pass; as signed char they would
    // be negative and fall under the 0x20 test.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszText); *p; ++p)
        if (*p < 0x20 || *p == 0x7F || *p == ']')
            return FALSE;
    return TRUE;
}

BOOL DunIsSafeCredential(LPCSTR lpszText)
{
    if (!lpszText)
        return FALSE;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszText); *p; ++p)
        if (*p < 0x20 || *p == 0x7F)
            return FALSE;
    return TRUE;
}

BOOL DunIsSafeEntryName(LPCSTR lpszName)
{
    if (!lpszName || !*lpszName)
        return FALSE;
    size_t n = strlen(lpszName);
    // The empty name is already turned away above, so n is at least 1 and n - 1 is a valid index.
    return n <= RAS_MaxEntryName && lpszName[0] != ' ' && lpszName[n - 1] != ' ' && DunIsSafeText(lpszName);
}

// Codes 1, 2 and 3 are accepted; "**##0" and "**##4" are not. *pnProfile is written on success and
// otherwise keeps its value, so a caller's earlier 0 survives.
BOOL DunIsProfileCode(LPCSTR lpszNumber, int* pnProfile)
{
    int code = 0;
    if (!CUtility::ParseDialCode(lpszNumber, &code) || code < 1 || code > 3)
        return FALSE;
    *pnProfile = code;
    return TRUE;
}

BOOL DunIsModemDevice(LPCSTR lpszType, LPCSTR lpszName)
{
    // A device without a name would match every modem.
    if (!lpszType || !lpszName || !*lpszName || lstrcmpiA(lpszType, kModemType) != 0)
        return FALSE;
    size_t n = strnlen(lpszName, RAS_MaxDeviceName);
    // Compares, ignoring case, over the length of the given name alone, so it matches when it is
    // the beginning of the configured one: "Modem A" matches a configured "Modem A #2", but not
    // the other way round.
    return _strnicmp(lpszName, Dun().szDeviceName, n) == 0;
}

void DunSetManagerWindow(HWND hWnd)
{
    DunState& d = Dun();
    EnterCriticalSection(&d.lock);
    d.hManager = hWnd;
    LeaveCriticalSection(&d.lock);
}

// Has to run before the other calls: it stores the device name they test for and sets the block
// size the name list needs before DunEnumEntries fills it. It does not ask RAS whether the modem
// is there; InitDunConfig does that.
int DunInit(LPCSTR lpszDeviceName)
{
    DunState& d = Dun();
    CopyCut(d.szDeviceName, sizeof d.szDeviceName, lpszDeviceName);
    d.names.SetBlockSize(kNameBlock);
    d.SetConn(NULL);
    return kDunOk;
}

int InitDunConfig()
{
    DunState& d = Dun();
    Log(">>>>>>>>>>>>>>>>>>>>>>", kLogMedium, __LINE__);
    Log("> DUN CFG INIT - start", kLogMedium, __LINE__);
    Log("> MdmName: " + LogSafe(d.szDeviceName), kLogMedium, __LINE__);
    if (!d.HasDevice()) {
        Log("> EXIT - mdm name not defined", kLogError, __LINE__);
        return kDunErrNotInit;
    }
    std::vector<RASDEVINFO> devices(kMaxDevices);
    DWORD bytes = static_cast<DWORD>(devices.size() * sizeof(RASDEVINFO)), count = 0;
    // RAS reads the record size from the first element, so the others need no dwSize.
    devices[0].dwSize = sizeof(RASDEVINFO);
    Log("> RASDEVINFO size %i", kLogMedium, __LINE__, static_cast<int>(sizeof(RASDEVINFO)));
    Log("> SRDE size %i", kLogMedium, __LINE__, static_cast<int>(bytes));
    DWORD rc = RasEnumDevicesA(devices.data(), &bytes, &count);
    Log("> RasEnumDev rc %i", kLogMedium, __LINE__, static_cast<int>(rc));
    Log("> # of devices: %i", kLogMedium, __LINE__, static_cast<int>(count));
    // A failed enumeration skips the loop and ends as kDunErrNoModem, like a list without the
    // modem. The bound on i keeps the index inside the buffer.
    for (DWORD i = 0; rc == 0 && i < count && i < kMaxDevices; ++i) {
        std::string name = FieldText(devices[i].szDeviceName, sizeof devices[i].szDeviceName);
        Log("> Dev%i: " + LogSafe(name.c_str()) + " [%i]", kLogMedium, __LINE__, static_cast<int>(i),
            static_cast<int>(name.size()));
        if (DunIsModemDevice(FieldText(devices[i].szDeviceType, sizeof devices[i].szDeviceType).c_str(),
                             name.c_str())) {
            Log("> EXIT - mdm found", kLogMedium, __LINE__);
            return kDunOk;
        }
    }
    Log("> EXIT - mdm NOT found", kLogError, __LINE__);
    return kDunErrNoModem;
}

BOOL DunWriteModemSetup(int nProfile, LPCSTR lpszName, LPCSTR lpszUserName, LPCSTR lpszPassword,
                        LPCSTR lpszNumber)
{
    DWORD mode = 0;
    // In switch mode 2 there is nothing to write and the call counts as done. When the mode cannot
    // be read, the set-up is still attempted.
    if (VyxGetSwitchMode(&mode) == VYX_RC_OK && mode == 2)
        return TRUE;
    VYX_STRUCT_ZjVestaCnxSetup setup;
    memset(&setup, 0, sizeof setup);
    setup.dwSize = sizeof setup;
    setup.dwSetup = nProfile;
    setup.bFlag = 1;
    setup.bPacketData = nProfile == 1 ? 1 : 0;
    CopyCut(setup.szName, sizeof setup.szName, lpszName);
    CopyCut(setup.szUser, sizeof setup.szUser, lpszUserName);
    CopyCut(setup.szPassword, sizeof setup.szPassword, lpszPassword);
    CopyCut(setup.szDialString, sizeof setup.szDialString, lpszNumber);
    VYX_RCODE rc = VyxSetZjVestaCnxSetup(setup, 2 * CUtility::GetModemTimeout());
    SecureZeroMemory(setup.szPassword, sizeof setup.szPassword);
    if (rc == VYX_RC_OK)
        return TRUE;
    Log("VyxSetZjVestaCnxSetup Failed: %i", kLogError, __LINE__, static_cast<int>(rc));
    return FALSE;
}

// Hands out the record if the entry exists and dials through the modem. *ppEntry is NULL on every
// failure, so callers may pass it to DunFreeEntry without looking at the result.
int DunReadModemEntry(LPCSTR lpszName, RASENTRY** ppEntry, DWORD* pnSize)
{
    *ppEntry = NULL;
    if (!Dun().HasDevice())
        return kDunErrNotInit;
    int result = ValidateExisting(lpszName);
    if (result != kDunOk)
        return result;
    RASENTRY* entry = NULL;
    if (ReadEntry(lpszName, &entry, pnSize, FALSE) != kDunOk)
        return kDunErrProps;
    if (!IsModemEntry(entry)) {
        free(entry);
        return kDunErrNotModem;
    }
    *ppEntry = entry;
    return kDunOk;
}

// Counterpart of the calloc in AllocEntryBuffer, so records from DunReadModemEntry have to come
// back here. NULL is accepted.
void DunFreeEntry(RASENTRY* pEntry)
{
    free(pEntry);
}

int DunEntryUsesModem(LPCSTR lpszName)
{
    RASENTRY* entry = NULL;
    DWORD size = 0;
    int result = DunReadModemEntry(lpszName, &entry, &size);
    DunFreeEntry(entry);
    return result;
}

int DunCreateEntry(LPCSTR lpszName, BOOL bUseCountryAndArea, LPCSTR lpszCountryCode, LPCSTR lpszAreaCode,
                   LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword, LPCSTR lpszDomain)
{
    EntryInput in = {lpszName,        bUseCountryAndArea, lpszCountryCode, lpszAreaCode,
                     lpszPhoneNumber, lpszUserName,       lpszPassword,    lpszDomain};
    int result = CheckInput(in);
    if (result != kDunOk)
        return result;
    // Unlike the check for existing entries, RASERR_ALREADY_EXISTS is an error here; without it,
    // writing would overwrite the entry of that name.
    DWORD rc = RasValidateEntryNameA(NULL, lpszName);
    if (rc == RASERR_INVALID_NAME)
        return kDunErrName;
    if (rc == RASERR_ALREADY_EXISTS)
        return kDunErrExists;
    if (rc != 0)
        return kDunErrRas;
    return WriteNewEntry(in);
}

int DunSetEntry(LPCSTR lpszName, BOOL bUseCountryAndArea, LPCSTR lpszCountryCode, LPCSTR lpszAreaCode,
                LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword, LPCSTR lpszDomain)
{
    EntryInput in = {lpszName,        bUseCountryAndArea, lpszCountryCode, lpszAreaCode,
                     lpszPhoneNumber, lpszUserName,       lpszPassword,    lpszDomain};
    int result = CheckInput(in);
    if (result != kDunOk)
        return result;
    RASENTRY* entry = NULL;
    DWORD size = 0;
    result = DunReadModemEntry(lpszName, &entry, &size);
    if (result != kDunOk)
        return result;
    // An entry that dials one of the modem's own profiles keeps its code
    // unless it is given another code: the number callers hand back is the
    // one DunGetEntry read from the modem's record, and written here it
    // would drop the entry from the modem's list.
    std::string profileCode = FieldText(entry->szLocalPhoneNumber, sizeof entry->szLocalPhoneNumber);
    int profile = 0;
    // An entry holding "**##3" that is given "5550100" keeps "**##3"; given "**##2" it takes the
    // new code. Carrier entries are left out because FillEntry sets their code itself.
    BOOL bKeepCode = !CarrierProfile(lpszName) && DunIsProfileCode(profileCode.c_str(), &profile) &&
                     !DunIsProfileCode(Text(lpszPhoneNumber), &profile);
    FillEntry(entry, in);
    if (bKeepCode)
        CopyCut(entry->szLocalPhoneNumber, sizeof entry->szLocalPhoneNumber, profileCode.c_str());
    // The record comes from the phone book with its stored options, so the bit must be cleared as
    // well as set, or an entry could not lose the country and area rules again.
    if (UsesCountryAndArea(in))
        entry->dwfOptions |= RASEO_UseCountryAndAreaCodes;
    else
        entry->dwfOptions &= ~RASEO_UseCountryAndAreaCodes;
    RASDIALPARAMS params;
    memset(&params, 0, sizeof params);
    params.dwSize = sizeof params;
    CopyCut(params.szEntryName, sizeof params.szEntryName, lpszName);
    BOOL hasPassword = FALSE;
    // The stored parameters are read first so that fields other than user, password and domain go
    // back unchanged. If this fails, the phone-book entry is not rewritten.
    result = MapDialParamsError(RasGetEntryDialParamsA(NULL, &params, &hasPassword));
    if (result == kDunOk)
        result = MapWriteError(RasSetEntryPropertiesA(NULL, lpszName, entry, size, NULL, 0));
    DunFreeEntry(entry);
    if (result == kDunOk)
        result = WriteDialParams(in, &params);
    // Needed for the paths where WriteDialParams did not run: the read above may have put password
    // data into the structure.
    SecureZeroMemory(params.szPassword, sizeof params.szPassword);
    return result;
}

// Reads in two stages: first the phone-book record and dial parameters, then, for a modem profile,
// the modem's own set-up, which replaces several fields. *pFields must come in zeroed, because its
// number is looked at even when the phone-book stage filled nothing in.
int DunGetEntry(LPCSTR lpszName, DunEntryFields* pFields)
{
    if (!Dun().HasDevice())
        return kDunErrNotInit;
    RASENTRY* entry = NULL;
    DWORD size = 0;
    int result = DunReadModemEntry(lpszName, &entry, &size);
    if (result == kDunOk) {
        RASDIALPARAMS params;
        memset(&params, 0, sizeof params);
        params.dwSize = sizeof params;
        CopyCut(params.szEntryName, sizeof params.szEntryName, lpszName);
        BOOL hasPassword = FALSE;
        result = MapDialParamsError(RasGetEntryDialParamsA(NULL, &params, &hasPassword));
        if (result == kDunOk) {
            snprintf(pFields->szCountryCode, sizeof pFields->szCountryCode, "%ld",
                     static_cast<long>(entry->dwCountryCode));
            CopyCut(pFields->szAreaCode, sizeof pFields->szAreaCode,
                    FieldText(entry->szAreaCode, sizeof entry->szAreaCode).c_str());
            CopyCut(pFields->szPhoneNumber, sizeof pFields->szPhoneNumber,
                    FieldText(entry->szLocalPhoneNumber, sizeof entry->szLocalPhoneNumber).c_str());
            CopyCut(pFields->szUserName, sizeof pFields->szUserName,
                    FieldText(params.szUserName, sizeof params.szUserName).c_str());
            CopyCut(pFields->szPassword, sizeof pFields->szPassword,
                    FieldText(params.szPassword, sizeof params.szPassword).c_str());
            CopyCut(pFields->szDomain, sizeof pFields->szDomain,
                    FieldText(params.szDomain, sizeof params.szDomain).c_str());
        }
        SecureZeroMemory(params.szPassword, sizeof params.szPassword);
        DunFreeEntry(entry);
    }
    // The modem's own connections keep their number, user and password in
    // the modem; the phone book holds only their profile code.
    int profile = CarrierProfile(lpszName);
    if (!profile && !DunIsProfileCode(pFields->szPhoneNumber, &profile))
        return kDunErrRas;
    VYX_STRUCT_ZjVestaCnxSetup setup;
    memset(&setup, 0, sizeof setup);
    setup.dwSize = sizeof setup;
    setup.dwSetup = profile;
    VYX_RCODE rc = VyxGetZjVestaCnxSetup(&setup, 2 * CUtility::GetModemTimeout());
    // Without an answer from the modem, the fields keep what the phone book gave and the result of
    // that stage is returned; the modem's failure shows in the log alone.
    if (rc != VYX_RC_OK) {
        Log("VyxGetZjVestaCnxSetup Failed: %i", kLogError, __LINE__, static_cast<int>(rc));
        return result;
    }
    // Must come before the number is replaced: it keeps the phone book's number in szDomain. For a
    // 1x entry, szDomain becomes "**##1" and szPhoneNumber the dial string stored in the modem.
    CopyCut(pFields->szDomain, sizeof pFields->szDomain, pFields->szPhoneNumber);
    CopyCut(pFields->szPhoneNumber, sizeof pFields->szPhoneNumber,
            FieldText(setup.szDialString, sizeof setup.szDialString).c_str());
    CopyCut(pFields->szUserName, sizeof pFields->szUserName, FieldText(setup.szUser, sizeof setup.szUser).c_str());
    CopyCut(pFields->szPassword, sizeof pFields->szPassword,
            FieldText(setup.szPassword, sizeof setup.szPassword).c_str());
    SecureZeroMemory(setup.szPassword, sizeof setup.szPassword);
    return result;
}

int DunDeleteEntry(LPCSTR lpszName)
{
    if (!Dun().HasDevice())
        return kDunErrNotInit;
    DWORD rc = RasDeleteEntryA(NULL, lpszName);
    if (rc == 0)
        return kDunOk;
    // RAS errors other than an invalid name, a missing entry included, come back as kDunErrRas.
    return rc == RASERR_INVALID_NAME ? kDunErrName : kDunErrRas;
}

// Fills the shared name list, which DunGetNextEntryName then empties one name at a time. A new
// call discards names not yet fetched, and *pnCount is 0 on every failure.
int DunEnumEntries(int* pnCount)
{
    DunState& d = Dun();
    *pnCount = 0;
    if (!d.HasDevice())
        return kDunErrNotInit;
    d.names.FreeAll();
    std::vector<BYTE> buffer(sizeof(RASENTRYNAME));
    DWORD bytes = static_cast<DWORD>(buffer.size()), count = 0;
    reinterpret_cast<RASENTRYNAME*>(buffer.data())->dwSize = sizeof(RASENTRYNAME);
    DWORD rc = RasEnumEntriesA(NULL, NULL, reinterpret_cast<RASENTRYNAME*>(buffer.data()), &bytes, &count);
    // The first call has room for one record and mainly serves to learn the size. RAS may also
    // report success with a larger size than was given, so that case is repeated too.
    if (rc == RASERR_BUFFER_TOO_SMALL || (rc == 0 && bytes > buffer.size())) {
        buffer.assign(bytes, 0);
        reinterpret_cast<RASENTRYNAME*>(buffer.data())->dwSize = sizeof(RASENTRYNAME);
        rc = RasEnumEntriesA(NULL, NULL, reinterpret_cast<RASENTRYNAME*>(buffer.data()), &bytes, &count);
    }
    // If the phone book grew between the two calls, the second can fail again; it is not tried a
    // third time. The size comparison keeps the loop below from reading past the buffer.
    if (rc != 0 || count * sizeof(RASENTRYNAME) > buffer.size())
        return kDunErrEnum;
    std::vector<CString> names;
    const RASENTRYNAME* found = reinterpret_cast<const RASENTRYNAME*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        names.push_back(FieldText(found[i].szEntryName, sizeof found[i].szEntryName).c_str());
    const PriValues* pri = Pri();
    // With this setting the phone-book list is replaced by the carrier entries that are switched
    // on. They still go through the checks below, so a configured name without an entry does not
    // reach the list. An empty phone book skips this step.
    if (count > 0 && pri && g_pAppData->m_prefs.m_user.m_nShowDefaultConns == 1) {
        names.clear();
        if (pri->m_bCreate1x)
            names.push_back(pri->m_str1xEntryName);
        if (pri->m_bCreateQnc)
            names.push_back(pri->m_strQncEntryName);
    }
    for (const CString& name : names) {
        RASENTRY* entry = NULL;
        DWORD size = 0;
        // An entry that cannot be read is passed over and does not fail the listing.
        if (ReadEntry(name, &entry, &size, TRUE) != kDunOk)
            continue;
        if (IsModemEntry(entry)) {
            // The list works in blocks of fixed size, so the name is put into a full zeroed one;
            // passing the bare string would let bytes beyond its end be read.
            char block[kNameBlock] = {0};
            CopyCut(block, sizeof block, name);
            if (d.names.Append(block))
                ++*pnCount;
        }
        DunFreeEntry(entry);
    }
    return kDunOk;
}

// Removes the name it returns, so call it after DunEnumEntries until it answers kDunErrListEmpty.
// On failure lpszName is not touched.
int DunGetNextEntryName(LPSTR lpszName)
{
    DunState& d = Dun();
    if (!d.HasDevice())
        return kDunErrNotInit;
    char block[kNameBlock];
    if (!d.names.TakeFirst(block))
        return kDunErrListEmpty;
    block[kNameBlock - 1] = '\0';
    // Copies the full block however short the name is, so a buffer sized to the name would be
    // overrun.
    memcpy(lpszName, block, kNameBlock);
    return kDunOk;
}

int DunBuildDialString(LPCSTR lpszName, BOOL bUsePrefix1, BOOL bUseAreaCode, LPSTR lpszOut, size_t nOutSize)
{
    DunEntryFields fields;
    memset(&fields, 0, sizeof fields);
    int result = DunGetEntry(lpszName, &fields);
    // The password is not part of the dial string, so it is wiped before the result is even looked
    // at, covering the early return too.
    SecureZeroMemory(fields.szPassword, sizeof fields.szPassword);
    if (result != kDunOk)
        return result;
    if (fields.szPhoneNumber[0] == '#')
        bUsePrefix1 = bUseAreaCode = FALSE;
    std::string number;
    // A country code above 1 is dialled internationally and ignores both flags: "44", "20" and
    // "5550100" give "01144205550100". Otherwise the flags decide: with both set, "303" and
    // "5550100" give "13035550100"; with neither, the number stays as it is.
    if (strtol(fields.szCountryCode, NULL, 10) > 1)
        number = std::string("011") + fields.szCountryCode + fields.szAreaCode + fields.szPhoneNumber;
    else
        number = std::string(bUsePrefix1 ? "1" : "") + (bUseAreaCode ? fields.szAreaCode : "") + fields.szPhoneNumber;
    // A number longer than nOutSize - 1 characters is cut and still reported as kDunOk, so the
    // buffer must be large enough for prefix, codes and number together.
    CopyCut(lpszOut, nOutSize, number.c_str());
    return kDunOk;
}

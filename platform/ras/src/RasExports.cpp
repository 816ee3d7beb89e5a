// The exports of the stand-in rasapi32: the calls the program makes, with
// the answers Windows gives them. Records are accepted at the older sizes
// the program passes and at any later, longer size; a shorter one is
// refused with RASERR_INVALID_SIZE, as RAS does.
#define ZJRAS_BUILD
#include "ZjRas.h"

#include <string.h>

#include "Connections.h"
#include "PhoneBook.h"
#include "StandInSettings.h"

namespace {

// Shared by the device list, the status and the connection list, so that a caller can match the
// type between them.
const char kModemType[] = "modem";

void CopyText(char* dest, size_t size, const std::string& text)
{
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

// The devices in RAS's order: any others first, the modem last.
std::vector<std::pair<std::string, std::string>> Devices(const StandInSettings& s)
{
    std::vector<std::pair<std::string, std::string>> devices;
    // With extraDevices 2 the list is "WAN Miniport (PPTP) 1", "WAN Miniport (PPTP) 2" and then
    // the modem.
    for (DWORD i = 0; i < s.extraDevices; ++i)
        devices.emplace_back("vpn", "WAN Miniport (PPTP) " + std::to_string(i + 1));
    devices.emplace_back(kModemType, s.deviceName);
    return devices;
}

// Fills an array of records whose size the caller set in the first one.
template <class Record, class Fill>
DWORD FillArray(Record* pFirst, LPDWORD lpcb, LPDWORD lpcCount, size_t count, Fill fill)
{
    if (!lpcb || !lpcCount)
        return ERROR_INVALID_PARAMETER;
    // The first record must be there and carry its size even when there is nothing to list or the
    // caller only asks for the space needed.
    if (!pFirst || pFirst->dwSize < sizeof(Record))
        return RASERR_INVALID_SIZE;
    // Records are laid out at the caller's size, not this build's, so a longer record type still
    // finds each one where it expects it.
    DWORD stride = pFirst->dwSize;
    DWORD needed = static_cast<DWORD>(count) * stride;
    // A short buffer gets no records, only the size to come back with: 3 records of 400 bytes in
    // an 800-byte buffer return 1200 and a count of 0.
    if (*lpcb < needed) {
        *lpcb = needed;
        *lpcCount = 0;
        return RASERR_BUFFER_TOO_SMALL;
    }
    BYTE* at = reinterpret_cast<BYTE*>(pFirst);
    for (size_t i = 0; i < count; ++i, at += stride) {
        // This also wipes the size the caller set in the first record, which is why stride was
        // saved beforehand and is written back into each one.
        memset(at, 0, stride);
        Record* record = reinterpret_cast<Record*>(at);
        record->dwSize = stride;
        fill(i, record);
    }
    *lpcb = needed;
    *lpcCount = static_cast<DWORD>(count);
    return 0;
}

// The entry a dial-parameters record names, once the record is whole.
DWORD DialParamsEntry(const RASDIALPARAMS* pParams, std::string* pName)
{
    if (!pParams)
        return RASERR_BUFFER_INVALID;
    if (pParams->dwSize < sizeof(RASDIALPARAMS))
        return RASERR_INVALID_SIZE;
    pName->assign(pParams->szEntryName, strnlen(pParams->szEntryName, sizeof pParams->szEntryName));
    return 0;
}

}  // namespace

// The name is checked first, because Exists takes a string and lpszEntry may be NULL. An entry
// that differs only in case counts as existing.
ZJRASAPI DWORD WINAPI RasValidateEntryNameA(LPCSTR, LPCSTR lpszEntry)
{
    if (!CPhoneBook::IsValidName(lpszEntry))
        return RASERR_INVALID_NAME;
    return CPhoneBook().Exists(lpszEntry) ? RASERR_ALREADY_EXISTS : 0;
}

// Meant to be called twice: a NULL record or a short buffer returns the size to allocate, taken
// from the entrySize setting, and the second call fills the record. A NULL or empty name gives the
// defaults for a new entry.
ZJRASAPI DWORD WINAPI RasGetEntryPropertiesA(LPCSTR, LPCSTR lpszEntry, RASENTRY* lpRasEntry,
                                             LPDWORD lpdwEntryInfoSize, LPBYTE, LPDWORD lpdwDeviceInfoSize)
{
    if (!lpdwEntryInfoSize)
        return ERROR_INVALID_PARAMETER;
    DWORD needed = StandInSettings::Read().entrySize;
    // No device block is returned, so its size is reported as 0, also on the call that only asks
    // for sizes.
    if (lpdwDeviceInfoSize)
        *lpdwDeviceInfoSize = 0;
    if (!lpRasEntry || *lpdwEntryInfoSize < needed) {
        *lpdwEntryInfoSize = needed;
        return RASERR_BUFFER_TOO_SMALL;
    }
    // Read clears dwSize bytes, so a dwSize beyond the caller's buffer would overwrite whatever
    // follows it.
    if (lpRasEntry->dwSize < kRasEntrySize2000 || lpRasEntry->dwSize > *lpdwEntryInfoSize)
        return RASERR_INVALID_SIZE;
    return CPhoneBook().Read(lpszEntry ? lpszEntry : "", lpRasEntry) ? 0 : RASERR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

// Creates the entry or overwrites it. The size given beside the record must cover the record's own
// dwSize, as Write reads the fields in place.
ZJRASAPI DWORD WINAPI RasSetEntryPropertiesA(LPCSTR, LPCSTR lpszEntry, RASENTRY* lpRasEntry, DWORD dwEntryInfoSize,
                                             LPBYTE, DWORD)
{
    if (!CPhoneBook::IsValidName(lpszEntry))
        return RASERR_INVALID_NAME;
    if (!lpRasEntry || lpRasEntry->dwSize < kRasEntrySize2000 || dwEntryInfoSize < lpRasEntry->dwSize)
        return RASERR_BUFFER_INVALID;
    return CPhoneBook().Write(lpszEntry, *lpRasEntry, lpRasEntry->dwSize > kRasEntryOptions2End);
}

// The entry is chosen by the name inside the record, and the same record then receives the
// credentials.
ZJRASAPI DWORD WINAPI RasGetEntryDialParamsA(LPCSTR, RASDIALPARAMS* lpRasDialParams, LPBOOL lpfPassword)
{
    std::string name;
    DWORD rc = DialParamsEntry(lpRasDialParams, &name);
    return rc ? rc : CPhoneBook().ReadCredentials(name, lpRasDialParams, lpfPassword);
}

// Works only for an existing entry, so a new one needs RasSetEntryPropertiesA first.
ZJRASAPI DWORD WINAPI RasSetEntryDialParamsA(LPCSTR, RASDIALPARAMS* lpRasDialParams, BOOL fRemovePassword)
{
    std::string name;
    DWORD rc = DialParamsEntry(lpRasDialParams, &name);
    return rc ? rc : CPhoneBook().WriteCredentials(name, *lpRasDialParams, fRemovePassword != FALSE);
}

ZJRASAPI DWORD WINAPI RasDeleteEntryA(LPCSTR, LPCSTR lpszEntry)
{
    if (!CPhoneBook::IsValidName(lpszEntry))
        return RASERR_INVALID_NAME;
    return CPhoneBook().Delete(lpszEntry);
}

ZJRASAPI DWORD WINAPI RasEnumEntriesA(LPCSTR, LPCSTR, RASENTRYNAME* lpRasEntryName, LPDWORD lpcb, LPDWORD lpcEntries)
{
    // Names are read once, so the count and the records filled come from the same list.
    std::vector<std::string> names = CPhoneBook().Names();
    return FillArray(lpRasEntryName, lpcb, lpcEntries, names.size(), [&](size_t i, RASENTRYNAME* record) {
        CopyText(record->szEntryName, sizeof record->szEntryName, names[i]);
    });
}

ZJRASAPI DWORD WINAPI RasEnumDevicesA(RASDEVINFO* lpRasDevInfo, LPDWORD lpcb, LPDWORD lpcDevices)
{
    auto devices = Devices(StandInSettings::Read());
    return FillArray(lpRasDevInfo, lpcb, lpcDevices, devices.size(), [&](size_t i, RASDEVINFO* record) {
        CopyText(record->szDeviceType, sizeof record->szDeviceType, devices[i].first);
        CopyText(record->szDeviceName, sizeof record->szDeviceName, devices[i].second);
    });
}

// Checks the request here and leaves the dialling to a thread. A return of 0 means only that the
// dial has started; later failures reach the window as messages. Any failure after the first check
// leaves *lphRasConn NULL.
ZJRASAPI DWORD WINAPI RasDialA(LPVOID, LPCSTR, RASDIALPARAMS* lpRasDialParams, DWORD dwNotifierType,
                               LPVOID lpvNotifier, HRASCONN* lphRasConn)
{
    if (!lphRasConn || dwNotifierType != RASDIAL_NOTIFIER_HWND)
        return ERROR_INVALID_PARAMETER;
    *lphRasConn = NULL;
    if (!lpRasDialParams || lpRasDialParams->dwSize < sizeof(RASDIALPARAMS))
        return RASERR_INVALID_SIZE;
    std::string name(lpRasDialParams->szEntryName, strnlen(lpRasDialParams->szEntryName, RAS_MaxEntryName + 1));
    CPhoneBook book;
    RASENTRY entry;
    // Read needs the size to know how much to clear, and the full size brings dwfOptions2 with it.
    entry.dwSize = sizeof entry;
    if (!book.Exists(name) || !book.Read(name, &entry))
        return RASERR_CANNOT_FIND_PHONEBOOK_ENTRY;
    // This setting refuses the dial before a handle exists, while dialError lets it start and fail
    // on the dial thread.
    if (DWORD refused = StandInSettings::Read().dialRefused)
        return refused;
    std::string number(lpRasDialParams->szPhoneNumber,
                       strnlen(lpRasDialParams->szPhoneNumber, sizeof lpRasDialParams->szPhoneNumber));
    // A number in the record wins; otherwise the entry's local number is dialled, without its area
    // code.
    if (number.empty())
        number = entry.szLocalPhoneNumber;
    *lphRasConn = CConnections::Instance().Dial(name, number, static_cast<HWND>(lpvNotifier));
    return *lphRasConn ? 0 : ERROR_NOT_ENOUGH_MEMORY;
}

// Returns 0 as soon as the hang-up is signalled, so the handle may stay valid for a while until
// the dial thread has finished.
ZJRASAPI DWORD WINAPI RasHangUpA(HRASCONN hRasConn)
{
    return CConnections::Instance().HangUp(hRasConn) ? 0 : RASERR_INVALID_HANDLE;
}

ZJRASAPI DWORD WINAPI RasGetConnectStatusA(HRASCONN hRasConn, RASCONNSTATUS* lpRasConnStatus)
{
    if (!lpRasConnStatus)
        return ERROR_INVALID_PARAMETER;
    if (lpRasConnStatus->dwSize < sizeof(RASCONNSTATUS))
        return RASERR_INVALID_SIZE;
    CConnections::Status status;
    // Comes before the statusError setting, so an unknown handle is reported as such even while
    // that setting is in force.
    if (!CConnections::Instance().GetStatus(hRasConn, &status))
        return RASERR_INVALID_HANDLE;
    // Read anew on each call, so statusError can be changed during a connection, unlike the
    // settings Dial has kept.
    StandInSettings settings = StandInSettings::Read();
    if (settings.statusError)
        return settings.statusError;
    lpRasConnStatus->rasconnstate = status.state;
    lpRasConnStatus->dwError = status.error;
    CopyText(lpRasConnStatus->szDeviceType, sizeof lpRasConnStatus->szDeviceType, kModemType);
    CopyText(lpRasConnStatus->szDeviceName, sizeof lpRasConnStatus->szDeviceName, settings.deviceName);
    return 0;
}

ZJRASAPI DWORD WINAPI RasEnumConnectionsA(RASCONN* lpRasConn, LPDWORD lpcb, LPDWORD lpcConnections)
{
    // Lists connections that are still dialling, have failed or are being hung up as well, since
    // each stays until its thread removes it.
    auto list = CConnections::Instance().List();
    std::string device = StandInSettings::Read().deviceName;
    return FillArray(lpRasConn, lpcb, lpcConnections, list.size(), [&](size_t i, RASCONN* record) {
        record->hrasconn = list[i].first;
        CopyText(record->szEntryName, sizeof record->szEntryName, list[i].second);
        CopyText(record->szDeviceType, sizeof record->szDeviceType, kModemType);
        CopyText(record->szDeviceName, sizeof record->szDeviceName, device);
    });
}

ZJRASAPI DWORD WINAPI RasGetProjectionInfoA(HRASCONN hRasConn, DWORD rasprojection, LPVOID lpProjection,
                                            LPDWORD lpcb)
{
    CConnections::Status status;
    if (!CConnections::Instance().GetStatus(hRasConn, &status))
        return RASERR_INVALID_HANDLE;
    if (rasprojection != RASP_PppIp || !lpcb)
        return ERROR_INVALID_PARAMETER;
    RASPPPIP* ip = static_cast<RASPPPIP*>(lpProjection);
    // Answered before the state is looked at, so a caller can learn the size while the dial is
    // still under way.
    if (!ip || *lpcb < sizeof(RASPPPIP)) {
        *lpcb = sizeof(RASPPPIP);
        return RASERR_BUFFER_TOO_SMALL;
    }
    if (ip->dwSize < sizeof(RASPPPIP))
        return RASERR_INVALID_SIZE;
    // The address is given out only in the connected state; before it, and again after a drop, the
    // projection counts as not complete.
    if (status.state != RASCS_Connected)
        return RASERR_PROJECTION_NOT_COMPLETE;
    ip->dwError = 0;
    // The client's address comes from the settings kept at dial time, while the server's is the
    // same for every connection.
    CopyText(ip->szIpAddress, sizeof ip->szIpAddress, status.ipAddress);
    CopyText(ip->szServerIpAddress, sizeof ip->szServerIpAddress, "10.64.0.1");
    return 0;
}

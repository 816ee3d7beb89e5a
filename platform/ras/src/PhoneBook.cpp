// The stand-in's phone book; see PhoneBook.h.
#include "PhoneBook.h"

#include <shlobj.h>
#include <wincrypt.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char kShellFolders[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Starts with a backslash because Path appends it directly to the folder.
const char kPbkTail[] = "\\microsoft\\network\\Connections\\pbk\\rasphone.pbk";

// Cuts a text that is too long and terminates the result: with size 4, "modem" becomes "mod". The
// size must be at least 1, or size - 1 wraps around.
void CopyText(char* dest, size_t size, const std::string& text)
{
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

std::string Number(DWORD value)
{
    char text[16];
    snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
    return text;
}

// The longest result, four parts of three digits with three dots, is 15 characters and fills the
// buffer exactly with its terminator.
std::string Address(const RASIPADDR& a)
{
    char text[16];
    snprintf(text, sizeof text, "%u.%u.%u.%u", a.a, a.b, a.c, a.d);
    return text;
}

// All four parts must be there: "10.0.0" or the empty text of an absent key gives all zeros.
RASIPADDR ParseAddress(const std::string& text)
{
    unsigned v[4] = {0, 0, 0, 0};
    RASIPADDR a = {0, 0, 0, 0};
    if (sscanf(text.c_str(), "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]) == 4)
        a = {static_cast<BYTE>(v[0]), static_cast<BYTE>(v[1]), static_cast<BYTE>(v[2]), static_cast<BYTE>(v[3])};
    return a;
}

// Writes the high half of each byte first, so 0x4F becomes "4F". Encrypted bytes can hold line
// ends or zeros, which an INI value cannot carry.
std::string ToHex(const BYTE* data, DWORD size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (DWORD i = 0; i < size; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    return hex;
}

// Reverses ToHex pair by pair; an odd last digit is dropped, so "4F5" gives the single byte 0x4F.
std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(strtoul(hex.substr(i, 2).c_str(), NULL, 16));
    return bytes;
}

// Encrypts for the current Windows user, since no machine-wide flag is passed: although the phone
// book is shared, another account cannot decrypt the value. With UI forbidden the call fails
// instead of prompting. The system allocates the output, which must go back through LocalFree.
std::string Protect(const std::string& secret)
{
    DATA_BLOB in = {static_cast<DWORD>(secret.size()), reinterpret_cast<BYTE*>(const_cast<char*>(secret.data()))};
    DATA_BLOB out = {0, NULL};
    if (!CryptProtectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::string();
    std::string hex = ToHex(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return hex;
}

// Leaves *secret untouched when it returns false, which covers an absent password, damaged text
// and a value encrypted by another account.
bool Unprotect(const std::string& hex, std::string* secret)
{
    std::string bytes = FromHex(hex);
    DATA_BLOB in = {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(&bytes[0])};
    DATA_BLOB out = {0, NULL};
    // The emptiness test comes first, so an entry without a password is answered without a
    // decryption call.
    if (bytes.empty() || !CryptUnprotectData(&in, NULL, NULL, NULL, NULL, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return false;
    secret->assign(reinterpret_cast<char*>(out.pbData), out.cbData);
    // LocalFree does not clear memory, so the clear text is wiped before the block is released.
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return true;
}

}  // namespace

// Looks the folder up on each call and creates the directories below it as needed. An empty result
// makes Names, and through it Exists, report no entries.
std::string CPhoneBook::Path()
{
    char folder[MAX_PATH] = "";
    // One byte is held back for a terminator, because a registry string may be stored without one;
    // it is set below at the returned length.
    DWORD size = sizeof folder - 1, type = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kShellFolders, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::string();
    LONG rc = RegQueryValueExA(key, "Common AppData", NULL, &type, reinterpret_cast<BYTE*>(folder), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ) || size == 0)
        return std::string();
    folder[size < sizeof folder ? size : sizeof folder - 1] = '\0';
    // The loop below starts past the tail's leading backslash, so it creates "microsoft", then
    // "network", "Connections" and "pbk" under the folder. The file name has no backslash after it
    // and is left for the first write to create. A directory that already exists only makes its
    // call fail, which is ignored.
    std::string path = std::string(folder) + kPbkTail;
    // The folders exist on a system with dial-up networking installed.
    for (size_t at = strlen(folder) + 1; (at = path.find('\\', at)) != std::string::npos; ++at)
        CreateDirectoryA(path.substr(0, at).c_str(), NULL);
    return path;
}

// The name becomes a section header, so both brackets are refused: "[" here and "]" by IsSafeText.
// NULL is caught first, and callers rely on that before they turn the name into a string.
bool CPhoneBook::IsValidName(LPCSTR lpszName)
{
    if (!lpszName || !*lpszName || strlen(lpszName) > RAS_MaxEntryName || *lpszName == '.')
        return false;
    return IsSafeText(lpszName) && !strpbrk(lpszName, "\\/:*?\"<>|[");
}

bool CPhoneBook::IsSafeText(LPCSTR lpszText)
{
    // Read as unsigned, so that accented characters above 0x7F do not come out negative and count
    // as control characters. The text must not be NULL.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszText); *p; ++p)
        if (*p < 0x20 || *p == ']')
            return false;
    return true;
}

bool CPhoneBook::IsSafeCredential(LPCSTR lpszText)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(lpszText); *p; ++p)
        if (*p < 0x20)
            return false;
    return true;
}

// An absent key or section gives an empty text, which Read's conversions turn into 0 or an
// all-zero address. The system call takes off the quotes that Put adds.
std::string CPhoneBook::Get(const std::string& name, LPCSTR key) const
{
    char value[1024];
    GetPrivateProfileStringA(name.c_str(), key, "", value, sizeof value, Path().c_str());
    return value;
}

// Quoted, so that the blanks at either end survive: the reader strips
// them from unquoted values, and a blank is what RAS keeps for an empty
// area code or number.
bool CPhoneBook::Put(const std::string& name, LPCSTR key, const std::string& value)
{
    std::string quoted = "\"" + value + "\"";
    return WritePrivateProfileStringA(name.c_str(), key, quoted.c_str(), Path().c_str()) != FALSE;
}

std::vector<std::string> CPhoneBook::Names() const
{
    std::vector<std::string> names;
    std::string path = Path();
    if (path.empty())
        return names;
    std::vector<char> buffer(65536);
    DWORD n = GetPrivateProfileSectionNamesA(buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    // The buffer holds the names one after another, each with its terminator, and ends with an
    // empty one. For "Home" and "Work" the loop reads at 0, then at 5, and stops at 10.
    for (DWORD at = 0; at < n && buffer[at]; at += static_cast<DWORD>(strlen(&buffer[at])) + 1)
        names.push_back(&buffer[at]);
    return names;
}

// Ignores case, as the profile functions do for section names: "HOME" and "Home" are the same
// entry.
bool CPhoneBook::Exists(const std::string& name) const
{
    for (const std::string& found : Names())
        if (lstrcmpiA(found.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

// The caller must set dwSize first, as it decides how much is cleared and whether dwfOptions2 is
// filled. An unknown name returns false with the record already cleared.
bool CPhoneBook::Read(const std::string& name, RASENTRY* pEntry) const
{
    DWORD size = pEntry->dwSize;
    // Clears everything after dwSize, which is the first member and must keep the caller's value.
    memset(reinterpret_cast<BYTE*>(pEntry) + sizeof(DWORD), 0, size - sizeof(DWORD));
    if (name.empty()) {
        // A new entry starts from these.
        pEntry->dwfOptions = RASEO_RemoteDefaultGateway | RASEO_IpHeaderCompression | RASEO_ModemLights;
        pEntry->dwCountryID = pEntry->dwCountryCode = 1;
        pEntry->dwfNetProtocols = RASNP_Ip;
        pEntry->dwFramingProtocol = RASFP_Ppp;
        return true;
    }
    if (!Exists(name))
        return false;
    pEntry->dwfOptions = strtoul(Get(name, "Options").c_str(), NULL, 10);
    pEntry->dwCountryID = strtoul(Get(name, "CountryID").c_str(), NULL, 10);
    pEntry->dwCountryCode = strtoul(Get(name, "CountryCode").c_str(), NULL, 10);
    CopyText(pEntry->szAreaCode, sizeof pEntry->szAreaCode, Get(name, "AreaCode"));
    CopyText(pEntry->szLocalPhoneNumber, sizeof pEntry->szLocalPhoneNumber, Get(name, "PhoneNumber"));
    pEntry->ipaddrDns = ParseAddress(Get(name, "DnsAddress"));
    pEntry->ipaddrDnsAlt = ParseAddress(Get(name, "DnsAddressAlt"));
    pEntry->ipaddrWins = ParseAddress(Get(name, "WinsAddress"));
    pEntry->ipaddrWinsAlt = ParseAddress(Get(name, "WinsAddressAlt"));
    pEntry->dwfNetProtocols = strtoul(Get(name, "NetProtocols").c_str(), NULL, 10);
    pEntry->dwFramingProtocol = strtoul(Get(name, "FramingProtocol").c_str(), NULL, 10);
    CopyText(pEntry->szDeviceType, sizeof pEntry->szDeviceType, Get(name, "DeviceType"));
    CopyText(pEntry->szDeviceName, sizeof pEntry->szDeviceName, Get(name, "DeviceName"));
    // A shorter record may end before this field, and writing it would then run past the caller's
    // buffer. RasSetEntryPropertiesA applies the same limit when storing.
    if (size > kRasEntryOptions2End)
        pEntry->dwfOptions2 = strtoul(Get(name, "Options2").c_str(), NULL, 10);
    return true;
}

// Creates the entry or overwrites its keys; it does not ask whether the entry exists. The texts
// are checked before the first Put, so a refused one leaves the file as it was.
DWORD CPhoneBook::Write(const std::string& name, const RASENTRY& entry, bool withOptions2)
{
    // A field may fill its array with no terminator, so the length is bounded by the array.
    std::string area(entry.szAreaCode, strnlen(entry.szAreaCode, sizeof entry.szAreaCode));
    std::string phone(entry.szLocalPhoneNumber, strnlen(entry.szLocalPhoneNumber, sizeof entry.szLocalPhoneNumber));
    std::string type(entry.szDeviceType, strnlen(entry.szDeviceType, sizeof entry.szDeviceType));
    std::string device(entry.szDeviceName, strnlen(entry.szDeviceName, sizeof entry.szDeviceName));
    if (!IsSafeText(area.c_str()) || !IsSafeText(phone.c_str()) || !IsSafeText(type.c_str()) ||
        !IsSafeText(device.c_str()))
        return ERROR_INVALID_PARAMETER;
    // Stops at the first key that fails, and the keys before it stay written. Without withOptions2
    // an Options2 value already in the file is kept.
    bool ok = Put(name, "Options", Number(entry.dwfOptions)) && Put(name, "CountryID", Number(entry.dwCountryID)) &&
              Put(name, "CountryCode", Number(entry.dwCountryCode)) && Put(name, "AreaCode", area) &&
              Put(name, "PhoneNumber", phone) && Put(name, "DnsAddress", Address(entry.ipaddrDns)) &&
              Put(name, "DnsAddressAlt", Address(entry.ipaddrDnsAlt)) &&
              Put(name, "WinsAddress", Address(entry.ipaddrWins)) &&
              Put(name, "WinsAddressAlt", Address(entry.ipaddrWinsAlt)) &&
              Put(name, "NetProtocols", Number(entry.dwfNetProtocols)) &&
              Put(name, "FramingProtocol", Number(entry.dwFramingProtocol)) && Put(name, "DeviceType", type) &&
              Put(name, "DeviceName", device) && (!withOptions2 || Put(name, "Options2", Number(entry.dwfOptions2)));
    return ok ? 0 : RASERR_CANNOT_OPEN_PHONEBOOK;
}

// Fills only the user, domain and password of the record. If no password can be decrypted, its
// field is emptied and *pbPassword is FALSE, but the call still succeeds. pbPassword may be NULL.
DWORD CPhoneBook::ReadCredentials(const std::string& name, RASDIALPARAMS* pParams, BOOL* pbPassword) const
{
    if (!Exists(name))
        return RASERR_CANNOT_FIND_PHONEBOOK_ENTRY;
    CopyText(pParams->szUserName, sizeof pParams->szUserName, Get(name, "User"));
    CopyText(pParams->szDomain, sizeof pParams->szDomain, Get(name, "Domain"));
    std::string password;
    BOOL have = Unprotect(Get(name, "Password"), &password);
    CopyText(pParams->szPassword, sizeof pParams->szPassword, have ? password : std::string());
    // Must follow the copy into the caller's record, since it wipes this string in place.
    SecureZeroMemory(&password[0], password.size());
    if (pbPassword)
        *pbPassword = have;
    return 0;
}

DWORD CPhoneBook::WriteCredentials(const std::string& name, const RASDIALPARAMS& params, bool removePassword)
{
    // Put would create the missing section, and Names would then list an entry that has
    // credentials but no settings.
    if (!Exists(name))
        return RASERR_CANNOT_FIND_PHONEBOOK_ENTRY;
    std::string user(params.szUserName, strnlen(params.szUserName, sizeof params.szUserName));
    std::string domain(params.szDomain, strnlen(params.szDomain, sizeof params.szDomain));
    std::string password(params.szPassword, strnlen(params.szPassword, sizeof params.szPassword));
    // The password needs no such check, because it reaches the file as hex digits.
    if (!IsSafeCredential(user.c_str()) || !IsSafeCredential(domain.c_str()))
        return ERROR_INVALID_PARAMETER;
    // A removed password is stored as an empty value, which Unprotect later reports as none; the
    // password in the record is then ignored.
    std::string stored = removePassword ? std::string() : Protect(password);
    SecureZeroMemory(&password[0], password.size());
    if (!Put(name, "User", user) || !Put(name, "Domain", domain) || !Put(name, "Password", stored))
        return RASERR_CANNOT_OPEN_PHONEBOOK;
    return 0;
}

DWORD CPhoneBook::Delete(const std::string& name)
{
    if (!Exists(name))
        return RASERR_CANNOT_FIND_PHONEBOOK_ENTRY;
    // A NULL key removes the whole section, so the credentials go together with the settings.
    return WritePrivateProfileStringA(name.c_str(), NULL, NULL, Path().c_str()) ? 0 : RASERR_CANNOT_OPEN_PHONEBOOK;
}

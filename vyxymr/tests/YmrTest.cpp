// The fixture's library loading, call helpers and file helpers, and the
// table of settings the tests walk through.
#include "YmrTest.h"

#include <fstream>
#include <iterator>

#include "YmrBuildSettings.h"

// Drives the library through exports looked up by name at run time, so a test can name a setting
// by its getter or walk the rows below. A failed lookup records a test failure, and the call
// helpers then answer -1 or "<null>" instead of calling a null pointer. Settings text passes
// through one XOR step on its way to and from disk, which lets tests write and compare plain text.
// Reload unloads the library, so a function pointer fetched before it must be fetched again.
const YmrFieldRow kYmrFields[20] = {
    {"Ymr_GetYmrMode", "Ymr_SetYmrMode", false, "Connectivity", "Ymr_MODE", 0, "", 0, ""},
    {"Ymr_IsSplitTunnelingEnabled", "Ymr_SetIsSplitTunnelingEnabled", false, "Install",
     "Split_Tunneling", 0, "", 0, ""},
    {"Ymr_IsInstallBMEnabled", "Ymr_SetIsInstallBMEnabled", false, "Install", "Macara_Client", 0,
     "", 0, ""},
    {"Ymr_IsAutoConnectEnabled", "Ymr_SetIsAutoConnectEnabled", false, "Install", "Auto_Connect",
     0, "", 0, ""},
    {"Ymr_IsAutoConnectDefaultON", "Ymr_SetIsAutoConnectDefaultON", false, "Install",
     "Auto_Connect_Default", 0, "", 1, ""},
    {"Ymr_IsMSBindingsEnabled", "Ymr_SetIsMSBindingsEnabled", false, "Install", "MS_Bindings", 0,
     "", 0, ""},
    {"Ymr_GetCorpRealm", "Ymr_SetCorpRealm", true, "GUI_TEXT", "Corporate_Realm", 127, "", 0,
     "corp.example"},
    {"Ymr_GetSWUpdateServer", "Ymr_SetSWUpdateServer", true, "GUI_TEXT", "Software_update_server",
     127, "", 0, "http://update.example/zj"},
    {"Ymr_GetCorpSupportNum", "Ymr_SetCorpSupportNum", true, "GUI_TEXT",
     "Corporate_support_number", 25, "", 0, "1-800-555-0100"},
    {"Ymr_GetCorpSupportString", "Ymr_SetCorpSupportString", true, "GUI_TEXT",
     "Corporate_support_string", 127, "", 0, "Call the help desk"},
    {"Ymr_GetPrimaryHomeAgent", "Ymr_SetPrimaryHomeAgent", true, "MIP_Params",
     "Primary_Home_Agent", 15, YMR_DEFAULT_PRIMARY_HOME_AGENT, 0, "10.1.2.3"},
    {"Ymr_GetSecondaryHomeAgent", "Ymr_SetSecondaryHomeAgent", true, "MIP_Params",
     "Secondary_Home_Agent", 15, YMR_DEFAULT_SECONDARY_HOME_AGENT, 0, "10.1.2.4"},
    {"Ymr_GetHomeAgentSSD", "Ymr_SetHomeAgentSSD", true, "MIP_Params", "Home_Agent_Secret", 16,
     YMR_DEFAULT_HOME_AGENT_SECRET, 0, "s3cret"},
    {"Ymr_IsUseProxyServer", "Ymr_SetIsUseProxyServer", false, "DUN_SETTINGS", "Use_proxy_server",
     0, "", 0, ""},
    {"Ymr_GetPreferredDNS", "Ymr_SetPreferredDNS", true, "DUN_SETTINGS", "PREFERRED_DNS", 15, "", 0,
     "10.0.0.53"},
    {"Ymr_GetAlternateDNS", "Ymr_SetAlternateDNS", true, "DUN_SETTINGS", "ALTERNATE_DNS", 15, "", 0,
     "10.0.1.53"},
    {"Ymr_GetPreferredWINS", "Ymr_SetPreferredWINS", true, "DUN_SETTINGS", "PREFERRED_WINS", 15, "",
     0, "10.0.0.137"},
    {"Ymr_GetAlternateWINS", "Ymr_SetAlternateWINS", true, "DUN_SETTINGS", "ALTERNATE_WINS", 15, "",
     0, "10.0.1.137"},
    {"Ymr_GetProxyAddress", "Ymr_SetProxyAddress", true, "DUN_SETTINGS", "PROXY_ADDRESS", 127, "",
     0, "proxy.corp.example"},
    {"Ymr_GetProxyPort", "Ymr_SetProxyPort", true, "DUN_SETTINGS", "PROXY_PORT", 127, "", 0,
     "8080"},
};

// Four general exports, then the getter and setter of the 20 rows of kYmrFields in the same order:
// 4 + 2 * 20 = 44. A new setting needs both tables and both array bounds changed; a bound larger
// than the list would leave null pointers at the end.
const char* const kYmrExports[44] = {
    "Ymr_Init", "Ymr_Close", "Ymr_RemoveConfigFiles", "Ymr_CheckIsValidNAI",
    "Ymr_GetYmrMode", "Ymr_SetYmrMode",
    "Ymr_IsSplitTunnelingEnabled", "Ymr_SetIsSplitTunnelingEnabled",
    "Ymr_IsInstallBMEnabled", "Ymr_SetIsInstallBMEnabled",
    "Ymr_IsAutoConnectEnabled", "Ymr_SetIsAutoConnectEnabled",
    "Ymr_IsAutoConnectDefaultON", "Ymr_SetIsAutoConnectDefaultON",
    "Ymr_IsMSBindingsEnabled", "Ymr_SetIsMSBindingsEnabled",
    "Ymr_GetCorpRealm", "Ymr_SetCorpRealm",
    "Ymr_GetSWUpdateServer", "Ymr_SetSWUpdateServer",
    "Ymr_GetCorpSupportNum", "Ymr_SetCorpSupportNum",
    "Ymr_GetCorpSupportString", "Ymr_SetCorpSupportString",
    "Ymr_GetPrimaryHomeAgent", "Ymr_SetPrimaryHomeAgent",
    "Ymr_GetSecondaryHomeAgent", "Ymr_SetSecondaryHomeAgent",
    "Ymr_GetHomeAgentSSD", "Ymr_SetHomeAgentSSD",
    "Ymr_IsUseProxyServer", "Ymr_SetIsUseProxyServer",
    "Ymr_GetPreferredDNS", "Ymr_SetPreferredDNS",
    "Ymr_GetAlternateDNS", "Ymr_SetAlternateDNS",
    "Ymr_GetPreferredWINS", "Ymr_SetPreferredWINS",
    "Ymr_GetAlternateWINS", "Ymr_SetAlternateWINS",
    "Ymr_GetProxyAddress", "Ymr_SetProxyAddress",
    "Ymr_GetProxyPort", "Ymr_SetProxyPort",
};

void YmrTest::SetUp()
{
    // A fatal assertion inside Reload returns from Reload and not from here; GoogleTest then skips
    // the test body but still runs TearDown.
    Reload();
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temp);
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    static int s_count;
    // The process id keeps parallel runs apart and the counter keeps the tests of one process
    // apart: the second test of process 4120 gets "ymrtest-4120-2". The temp path already ends in
    // a backslash.
    m_folder = std::string(temp) + "ymrtest-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++s_count);
    ASSERT_TRUE(CreateDirectoryA(m_folder.c_str(), nullptr)) << m_folder;
}

void YmrTest::TearDown()
{
    if (m_dll)
        FreeLibrary(m_dll);
    m_dll = nullptr;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((m_folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // Passing over directories also skips the entries "." and "..".
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                Remove(m_folder + "\\" + found.cFileName);
        } while (FindNextFileA(search, &found));
        // An open search handle would keep the folder in use, and RemoveDirectoryA takes an empty
        // folder only, hence files first, then the handle, then the folder.
        FindClose(search);
    }
    RemoveDirectoryA(m_folder.c_str());
}

void YmrTest::Reload()
{
    // Loading a library that is still loaded would just raise its reference count and keep its
    // variables, so the old copy goes first.
    if (m_dll)
        FreeLibrary(m_dll);
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A truncated path comes back with length MAX_PATH, so the comparison must be strict.
    ASSERT_TRUE(length > 0 && length < MAX_PATH);
    std::string full(path, length);
    // The + 1 keeps the backslash: "C:\t\tests.exe" becomes "C:\t\VyxYmr.dll".
    full = full.substr(0, full.rfind('\\') + 1) + "VyxYmr.dll";
    m_dll = LoadLibraryA(full.c_str());
    ASSERT_NE(nullptr, m_dll) << full;
}

FARPROC YmrTest::Proc(const char* name)
{
    // The failure recorded below is not fatal, so callers still receive the null and must check
    // it.
    FARPROC proc = m_dll ? GetProcAddress(m_dll, name) : nullptr;
    if (!proc)
        ADD_FAILURE() << "VyxYmr.dll does not export " << name;
    return proc;
}

int YmrTest::Init(const std::string& path, int checkOnly)
{
    // decltype takes the signature from the header without linking to the function. The -1 stands
    // apart from the 0 and 1 that the tests expect of Init.
    auto init = Fn<decltype(&Ymr_Init)>("Ymr_Init");
    return init ? init(path.c_str(), checkOnly) : -1;
}

int YmrTest::Close()
{
    auto close = Fn<decltype(&Ymr_Close)>("Ymr_Close");
    return close ? close() : -1;
}

int YmrTest::GetValue(const char* getter)
{
    auto get = Fn<int(__cdecl*)(void)>(getter);
    return get ? get() : -1;
}

std::string YmrTest::GetText(const char* getter)
{
    auto get = Fn<const char*(__cdecl*)(void)>(getter);
    // The text is returned as a std::string, a copy that outlives later calls and a Reload. A null
    // has to be caught first because a std::string cannot be built from one.
    const char* text = get ? get() : nullptr;
    if (!text) {
        ADD_FAILURE() << getter << " answered no text";
        return "<null>";
    }
    return text;
}

int YmrTest::SetValue(const char* setter, int value)
{
    // The type is spelled out because the name is known only at run time. It must match the
    // export, calling convention included; the compiler cannot check it through the cast.
    auto set = Fn<int(__cdecl*)(int)>(setter);
    return set ? set(value) : -1;
}

int YmrTest::SetText(const char* setter, const char* text)
{
    auto set = Fn<int(__cdecl*)(const char*)>(setter);
    return set ? set(text) : -1;
}

int YmrTest::Get(const YmrFieldRow& row)
{
    return GetValue(row.getter);
}

std::string YmrTest::Read(const YmrFieldRow& row)
{
    return row.isText ? GetText(row.getter) : std::to_string(GetValue(row.getter));
}

const YmrFieldRow& YmrTest::RowOf(const char* getter)
{
    for (const YmrFieldRow& row : kYmrFields) {
        // Wrapping one side in std::string compares the characters, where two plain pointers would
        // compare addresses.
        if (std::string(row.getter) == getter)
            return row;
    }
    ADD_FAILURE() << "no setting has the getter " << getter;
    // A reference has to refer to something, so an unknown getter yields the first row after the
    // failure is recorded.
    return kYmrFields[0];
}

std::string YmrTest::PathOf(const char* name) const
{
    return m_folder + "\\" + name;
}

std::string YmrTest::Scrambled(std::string text)
{
    // XOR with the same key undoes itself, so this one function both scrambles and restores, and
    // the length stays the same.
    for (char& c : text)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ YMR_SCRAMBLE_KEY);
    return text;
}

void YmrTest::WriteRaw(const std::string& path, const std::string& bytes)
{
    // A read-only file could not be opened for writing, so an existing one is removed first; the
    // new file starts without that attribute.
    Remove(path);
    // Binary mode keeps "\r\n" and scrambled bytes exactly as given; text mode would put a "\r"
    // before each "\n" byte.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string YmrTest::ReadRaw(const std::string& path)
{
    // A missing file reads as an empty string, the same as an empty file; use Exists to tell them
    // apart.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void YmrTest::WriteSettings(const std::string& path, const std::string& text)
{
    WriteRaw(path, Scrambled(text));
}

std::string YmrTest::ReadSettings(const std::string& path)
{
    return Scrambled(ReadRaw(path));
}

bool YmrTest::Exists(const std::string& path)
{
    // Folders count as existing too.
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

DWORD YmrTest::Attributes(const std::string& path)
{
    // For a missing file this is INVALID_FILE_ATTRIBUTES, which has all bits set, so a test for a
    // single flag would succeed. Make sure the file exists before relying on a flag.
    return GetFileAttributesA(path.c_str());
}

void YmrTest::Remove(const std::string& path)
{
    if (!Exists(path))
        return;
    // DeleteFileA refuses a read-only file, so the attribute is cleared first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileA(path.c_str())) << path;
}

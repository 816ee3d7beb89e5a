// The stand-in's registration and settings for tests.
#include "OutlookTestSupport.h"

#include <shlobj.h>

#include <fstream>
#include <sstream>

#include "StandInPlaces.h"

namespace outlooktest {

namespace {

// Must stay equal to kOutlookSettingsKey in the store, or the settings written here would not
// reach the server.
const char kKey[] = "Software\\ZJ Outlook Stand-in";

// The folder of the running test program, with its closing backslash; a NULL module means the
// executable.
std::string TestFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string ContactsPath()
{
    return TestFolder() + "outlook-contacts.txt";
}

// Creates the key when it is missing, so callers need no setup of their own. Each caller closes
// the handle.
HKEY OpenKey()
{
    HKEY key = NULL;
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
    return key;
}

void SetString(const char* name, const std::string& value)
{
    HKEY key = OpenKey();
    RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    RegCloseKey(key);
}

// "Contacts File" is deliberately absent from this list: WriteItems calls this too, and the server
// must go on using the test's own file. Deleting a value that does not exist does no harm.
void ClearSettings()
{
    HKEY key = OpenKey();
    for (const char* name : {"Display", "Display Values", "Fail Dispid", "Fail After", "No Items"})
        RegDeleteValueA(key, name);
    RegCloseKey(key);
}

std::string InstalledServer()
{
    char programs[MAX_PATH] = "";
    SHGetFolderPathA(NULL, CSIDL_PROGRAM_FILES, NULL, SHGFP_TYPE_CURRENT, programs);
    // The two macros are joined to the backslashes at compile time, so they have to be string
    // literals.
    return std::string(programs) + "\\" ZJ_OUTLOOK_FOLDER "\\" ZJ_OUTLOOK_SERVER;
}

// Loads the server, calls one exported function that takes no arguments and frees the server
// again. A missing file or export gives E_FAIL.
HRESULT CallServer(const char* function)
{
    HMODULE module = LoadLibraryA(InstalledServer().c_str());
    if (!module)
        return E_FAIL;
    typedef HRESULT(STDAPICALLTYPE * Fn)();
    Fn fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, function)));
    HRESULT hr = fn ? fn() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '\t'))
        parts.push_back(part);
    // getline gives no last part when the line ends in a tab, so the empty field is added here:
    // "C", tab, "E1", tab makes three parts. Escapes are left as they stand in the file.
    if (!line.empty() && line.back() == '\t')
        parts.push_back("");
    return parts;
}

}  // namespace

bool Register()
{
    // The path is set before the server is loaded, and it stays set after Unregister.
    SetString("Contacts File", ContactsPath());
    ClearSettings();
    return SUCCEEDED(CallServer("DllRegisterServer"));
}

void Unregister()
{
    ClearSettings();
    CallServer("DllUnregisterServer");
}

bool WriteItems(const std::vector<Item>& items, unsigned nextId)
{
    ClearSettings();
    std::ofstream out(ContactsPath().c_str(), std::ios::binary | std::ios::trunc);
    out << "next " << nextId << "\n";
    for (const Item& item : items) {
        out << item.kind << '\t' << item.entryId;
        for (const std::string& field : item.fields)
            out << '\t' << field;
        out << "\n";
    }
    return out.good();
}

std::vector<Item> ReadItems()
{
    std::vector<Item> items;
    std::ifstream in(ContactsPath().c_str(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> parts = SplitTabs(line);
        // Also skips the "next" line, which has no tab and so gives a single part.
        if (parts.size() < 2 || (parts[0] != "C" && parts[0] != "D"))
            continue;
        Item item;
        item.kind = parts[0];
        item.entryId = parts[1];
        for (size_t i = 0; i < 13 && i + 2 < parts.size(); ++i)
            item.fields[i] = parts[i + 2];
        items.push_back(item);
    }
    return items;
}

void SetDisplay(const std::vector<std::string>& saveValues)
{
    if (saveValues.empty()) {
        // The store saves only when this value is exactly "save", and reads "Display Values" only
        // then, so older values can stay.
        SetString("Display", "cancel");
        return;
    }
    std::string joined;
    // The bar goes between values and not before the first, so {"", "Jones"} becomes "|Jones",
    // which DisplaySaves splits back by position. A value must not contain a bar itself.
    for (size_t i = 0; i < saveValues.size(); ++i)
        joined += (i ? "|" : "") + saveValues[i];
    SetString("Display", "save");
    SetString("Display Values", joined);
}

void FailCall(long dispid, unsigned after)
{
    HKEY key = OpenKey();
    DWORD id = (DWORD)dispid;
    DWORD n = after;
    RegSetValueExA(key, "Fail Dispid", 0, REG_DWORD, (const BYTE*)&id, sizeof(id));
    RegSetValueExA(key, "Fail After", 0, REG_DWORD, (const BYTE*)&n, sizeof(n));
    RegCloseKey(key);
}

void SetFolderWithoutItems(bool none)
{
    HKEY key = OpenKey();
    // Zero is written instead of deleting the value; the store treats zero and a missing value
    // alike.
    DWORD value = none ? 1 : 0;
    RegSetValueExA(key, "No Items", 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    RegCloseKey(key);
}

bool FaultPending()
{
    HKEY key = OpenKey();
    DWORD type = 0;
    // Asks only whether the value exists, without reading it. ShouldFail deletes it when the fault
    // fires, so its absence means that the fault was used up or never set.
    bool pending = RegQueryValueExA(key, "Fail Dispid", NULL, &type, NULL, NULL) == ERROR_SUCCESS;
    RegCloseKey(key);
    return pending;
}

}  // namespace outlooktest

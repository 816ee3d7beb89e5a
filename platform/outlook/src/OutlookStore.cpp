// The contacts file: a line "next <n>" and then one line per item, kind
// ("C" contact, "D" distribution list), entry id and the thirteen fields,
// separated by tabs; backslash, tab and line breaks in a field are escaped.
#include "OutlookStore.h"

#include <stdio.h>

#include <fstream>
#include <sstream>

const char kOutlookSettingsKey[] = "Software\\ZJ Outlook Stand-in";

namespace {

// Holds the critical section for the length of a scope, so every return path leaves it. The
// section may be entered again by the thread that owns it.
class Lock {
public:
    explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~Lock() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION& m_cs;
};

// After this no field holds a raw tab or line break, so in the file a tab only separates and a
// line feed only ends a record. The backslash is doubled so that Unescape can tell a real one from
// an escape.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // A backslash takes the next character with it. An unlisted one stands for itself, which
        // also turns a doubled backslash back into one; a lone backslash at the end of the text is
        // kept.
        if (c == '\\' && i + 1 < text.size()) {
            char n = text[++i];
            out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits on raw tabs first and unescapes each part afterwards, so an escaped tab inside a field
// does not split it. Empty parts are kept, and an empty line gives one empty part.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        parts.push_back(Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos)
            return parts;
        start = tab + 1;
    }
}

bool ReadSetting(const char* name, std::string& value)
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOutlookSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[4096];
    // One byte is held back for the terminator added below, since a registry string may be stored
    // without one. A value longer than 4095 bytes makes the query fail, and the caller's value is
    // then left as it was.
    DWORD size = sizeof(buffer) - 1;
    DWORD type = 0;
    bool ok = RegQueryValueExA(key, name, NULL, &type, (BYTE*)buffer, &size) == ERROR_SUCCESS && type == REG_SZ;
    RegCloseKey(key);
    if (ok) {
        buffer[size < sizeof(buffer) ? size : sizeof(buffer) - 1] = '\0';
        value = buffer;
    }
    return ok;
}

// Accepts only a REG_DWORD. When the value is missing the caller's variable keeps its content, so
// callers set their default first.
bool ReadDword(HKEY key, const char* name, DWORD& value)
{
    DWORD size = sizeof(value);
    DWORD type = 0;
    return RegQueryValueExA(key, name, NULL, &type, (BYTE*)&value, &size) == ERROR_SUCCESS && type == REG_DWORD;
}

}  // namespace

OutlookStore& OutlookStore::Get()
{
    // Created on first use and never deleted, so no destructor runs while the process or module is
    // closing.
    static OutlookStore* s_store = new OutlookStore();
    return *s_store;
}

OutlookStore::OutlookStore()
{
    // Must come before Reload, which enters this critical section.
    InitializeCriticalSection(&m_lock);
    Reload();
}

std::wstring OutlookStore::Widen(const std::string& text)
{
    // The first call only measures and the second converts. The length is passed explicitly, so no
    // terminating zero is counted; empty text gives n = 0 and an empty result.
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), NULL, 0);
    std::wstring wide(n, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), (int)text.size(), &wide[0], n);
    return wide;
}

std::string OutlookStore::Narrow(const wchar_t* text, int length)
{
    if (!text)
        return std::string();
    // A negative length means zero-terminated text; a BSTR caller can pass its own length instead.
    if (length < 0)
        length = lstrlenW(text);
    int n = WideCharToMultiByte(CP_ACP, 0, text, length, NULL, 0, NULL, NULL);
    std::string narrow(n, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, text, length, &narrow[0], n, NULL, NULL);
    return narrow;
}

std::string OutlookStore::FilePath()
{
    std::string path;
    if (ReadSetting("Contacts File", path) && !path.empty())
        return path;
    char module[MAX_PATH] = "";
    HMODULE self = NULL;
    // Looks the module up by an address inside it, which gives this server and not the host
    // program. The reference count is left unchanged, so there is no handle to free.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&kOutlookSettingsKey, &self);
    GetModuleFileNameA(self, module, MAX_PATH);
    path = module;
    return path.substr(0, path.find_last_of('\\') + 1) + "outlook-contacts.txt";
}

// Replaces the records in memory with those of the file. A file that cannot be opened leaves an
// empty store whose next id is 1.
void OutlookStore::Reload()
{
    Lock lock(m_lock);
    m_records.clear();
    m_nextId = 1;
    std::ifstream in(FilePath().c_str(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The stream is binary, so the carriage return of a file with Windows line ends has to be
        // dropped here, or it would end up in the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 5, "next ") == 0) {
            m_nextId = (unsigned)strtoul(line.c_str() + 5, NULL, 10);
            continue;
        }
        std::vector<std::string> parts = SplitTabs(line);
        // Lines of another kind are not kept in memory, so the next WriteFile drops them from the
        // file.
        if (parts.size() < 2 || (parts[0] != "C" && parts[0] != "D"))
            continue;
        OutlookRecord record;
        record.bDistList = parts[0] == "D";
        record.entryId = parts[1];
        // Field i sits in part i + 2, after kind and entry id. Missing fields stay empty and
        // surplus parts are ignored.
        for (int i = 0; i < kOutlookFields && i + 2 < (int)parts.size(); ++i)
            record.fields[i] = parts[i + 2];
        m_records.push_back(record);
    }
}

// Writes the whole store to a temporary file and then moves it over the real one, so readers do
// not meet a half-written file. Callers hold the lock.
bool OutlookStore::WriteFile()
{
    std::ostringstream out;
    out << "next " << m_nextId << "\n";
    for (const OutlookRecord& record : m_records) {
        out << (record.bDistList ? "D" : "C") << '\t' << Escape(record.entryId);
        for (const std::string& field : record.fields)
            out << '\t' << Escape(field);
        out << "\n";
    }
    std::string path = FilePath();
    std::string temp = path + ".tmp";
    {
        // The inner scope closes the stream before the move; Windows would not rename the file
        // while it is open here.
        std::ofstream file(temp.c_str(), std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.good())
            return false;
    }
    return MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

std::vector<std::string> OutlookStore::EntryIds()
{
    Lock lock(m_lock);
    std::vector<std::string> ids;
    for (const OutlookRecord& record : m_records)
        ids.push_back(record.entryId);
    return ids;
}

bool OutlookStore::Find(const std::string& entryId, OutlookRecord& record)
{
    Lock lock(m_lock);
    for (const OutlookRecord& r : m_records) {
        // An empty id matches nothing, because it marks an item that has not been saved yet.
        if (!entryId.empty() && r.entryId == entryId) {
            record = r;
            return true;
        }
    }
    return false;
}

bool OutlookStore::Save(OutlookRecord& record)
{
    Lock lock(m_lock);
    if (record.entryId.empty()) {
        char id[32];
        // With m_nextId at 100 the id is "00000000ZJ00000100". The counter moves on before
        // WriteFile runs, so the file already says "next 101". The id also goes back to the caller
        // through record, so a second save updates instead of adding.
        sprintf(id, "00000000ZJ%08u", m_nextId++);
        record.entryId = id;
        m_records.push_back(record);
        return WriteFile();
    }
    for (OutlookRecord& r : m_records) {
        if (r.entryId == record.entryId) {
            r = record;
            return WriteFile();
        }
    }
    // An id that is no longer in the store, such as one removed meanwhile, is not added again.
    return false;
}

bool OutlookStore::Remove(const std::string& entryId)
{
    Lock lock(m_lock);
    for (size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].entryId == entryId) {
            m_records.erase(m_records.begin() + i);
            return WriteFile();
        }
    }
    return false;
}

bool OutlookStore::DisplaySaves(std::string (&values)[kOutlookFields])
{
    std::string mode;
    if (!ReadSetting("Display", mode) || mode != "save")
        return false;
    std::string text;
    ReadSetting("Display Values", text);
    size_t start = 0;
    for (int i = 0; i < kOutlookFields; ++i) {
        size_t bar = text.find('|', start);
        // For "|Jones" the first bar is at 0, so field 0 is empty and start becomes 1; field 1 is
        // "Jones" and start becomes 7, one past the size of 6. That marks the text as used up, and
        // the remaining fields are empty.
        values[i] = start <= text.size() ? text.substr(start, bar == std::string::npos ? std::string::npos : bar - start)
                                         : std::string();
        start = bar == std::string::npos ? text.size() + 1 : bar + 1;
    }
    return true;
}

bool OutlookStore::FolderWithoutItems()
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOutlookSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD value = 0;
    bool none = ReadDword(key, "No Items", value) && value != 0;
    RegCloseKey(key);
    return none;
}

// Only calls with the chosen dispatch id are counted. The lock covers reading and writing the
// count, so two threads in this process cannot both use up the same fault.
bool OutlookStore::ShouldFail(LONG dispid)
{
    Lock lock(m_lock);
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOutlookSettingsKey, 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return false;
    DWORD failDispid = 0;
    DWORD after = 0;
    bool fail = false;
    if (ReadDword(key, "Fail Dispid", failDispid) && (LONG)failDispid == dispid) {
        ReadDword(key, "Fail After", after);
        // With "Fail After" at 1, the first matching call stores 0 and passes; the second finds 0,
        // deletes both values and fails. A missing "Fail After" counts as 0.
        if (after == 0) {
            RegDeleteValueA(key, "Fail Dispid");
            RegDeleteValueA(key, "Fail After");
            fail = true;
        } else {
            --after;
            RegSetValueExA(key, "Fail After", 0, REG_DWORD, (const BYTE*)&after, sizeof(after));
        }
    }
    RegCloseKey(key);
    return fail;
}

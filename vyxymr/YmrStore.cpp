// Opening, saving and removing ymr.cfg. A save goes to "<file>~" and is moved
// over the file, so a crash mid-write leaves the old settings whole; a file
// that could not be loaded is never replaced by a text that lacks its keys.
#include "YmrStore.h"

#include <cstring>

#include "YmrScramble.h"

namespace {

const char kFileName[] = "ymr.cfg";

// Keeps room for the "2" of the plain copy's name (and the "~" of the save).
bool CopyPath(char (&to)[MAX_PATH], const char* from)
{
    size_t length = strlen(from);
    if (length + 2 > MAX_PATH)
        return false;
    memcpy(to, from, length + 1);
    return true;
}

// ymr.cfg in the Windows folder, as the system reports that folder.
bool DefaultPath(char (&path)[MAX_PATH])
{
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    std::string full(folder, length);
    if (full.back() != '\\')
        full += '\\';
    full += kFileName;
    return CopyPath(path, full.c_str());
}

bool FileExists(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Changes only the read-only bit; the file's other attributes stay.
void SetReadOnly(const char* path, bool readOnly)
{
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    DWORD wanted = readOnly ? attributes | FILE_ATTRIBUTE_READONLY
                            : attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (wanted != attributes)
        SetFileAttributesA(path, wanted ? wanted : FILE_ATTRIBUTE_NORMAL);
}

bool DeleteWritable(const char* path)
{
    SetReadOnly(path, false);
    return DeleteFileA(path) != 0;
}

void DeletePlainCopy(const char* path)
{
    std::string plainCopy = std::string(path) + "2";
    if (FileExists(plainCopy.c_str()))
        DeleteWritable(plainCopy.c_str());
}

bool ReadWholeFile(const char* path, std::string& bytes)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart <= static_cast<LONGLONG>(YMR_MAX_TEXT);
    if (ok && size.QuadPart > 0) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        ok = ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) &&
             read == bytes.size();
    }
    CloseHandle(file);
    return ok;
}

bool WriteWholeFile(const char* path, const std::string& bytes)
{
    SetReadOnly(path, false);
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size() && FlushFileBuffers(file);
    return CloseHandle(file) && ok;
}

}  // namespace

YmrStore::YmrStore(const YmrDefaults& defaults, unsigned char scrambleKey)
    : m_config(defaults), m_key(scrambleKey), m_state(YMR_CLOSED), m_path(), m_hasText(false)
{
}

int YmrStore::Init(const char* path, int checkOnly)
{
    char file[MAX_PATH];
    if (!(path && *path ? CopyPath(file, path) : DefaultPath(file)))
        return 0;
    DeletePlainCopy(file);
    if (!FileExists(file)) {
        Discard();
        if (!checkOnly) {
            m_state = YMR_NEW_FILE;
            memcpy(m_path, file, sizeof m_path);
        }
        return 0;
    }
    if (checkOnly)
        return 1;
    Discard();
    std::string text;
    if (!ReadWholeFile(file, text)) {
        m_config.Load(nullptr, 0);
        return 0;
    }
    YmrScramble(&text[0], text.size(), m_key);
    if (!YmrIsSettingsText(text.data(), text.size())) {
        m_config.Load(nullptr, 0);
        return 0;
    }
    SetReadOnly(file, false);
    m_state = YMR_LOADED;
    memcpy(m_path, file, sizeof m_path);
    m_text.swap(text);
    m_hasText = true;
    m_config.Load(m_text.data(), m_text.size());
    return 1;
}

int YmrStore::Close()
{
    if (m_state == YMR_CLOSED)
        return 1;
    bool saved = !m_hasText || SaveFile();
    // Protect the file when it is ours: not one that appeared in place of a
    // missing file while the store was open.
    if (m_state == YMR_LOADED || (m_hasText && saved))
        SetReadOnly(m_path, true);
    if (!saved)
        return 0;
    Discard();
    return 1;
}

int YmrStore::RemoveConfigFiles()
{
    char file[MAX_PATH];
    if (!DefaultPath(file) || !FileExists(file))
        return 0;
    bool removed = DeleteWritable(file);
    DeletePlainCopy(file);
    Discard();
    return removed ? 1 : 0;
}

int YmrStore::SetValue(YmrField field, int value)
{
    if (!WriteKey(field, YmrConfig::FileText(field, value)))
        return 0;
    return m_config.SetValue(field, value);
}

int YmrStore::SetText(YmrField field, const char* text)
{
    if (!text || !WriteKey(field, text))
        return 0;
    return m_config.SetText(field, text);
}

bool YmrStore::WriteKey(YmrField field, const char* value)
{
    if (m_state == YMR_CLOSED)
        return false;
    const YmrFieldInfo& info = YmrFieldInfoOf(field);
    if (!YmrWriteProfileString(m_text, info.section, info.key, value))
        return false;
    m_hasText = true;
    return true;
}

// A new file is moved into place only while no file of that name exists, so
// a file that appeared since Init is not replaced by our few keys.
bool YmrStore::SaveFile()
{
    std::string bytes(m_text);
    YmrScramble(&bytes[0], bytes.size(), m_key);
    std::string temp = std::string(m_path) + "~";
    if (!WriteWholeFile(temp.c_str(), bytes)) {
        DeleteFileA(temp.c_str());
        return false;
    }
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    DWORD kept = GetFileAttributesA(m_path);
    if (m_state == YMR_LOADED) {
        flags |= MOVEFILE_REPLACE_EXISTING;
        SetReadOnly(m_path, false);
    }
    if (!MoveFileExA(temp.c_str(), m_path, flags)) {
        DeleteFileA(temp.c_str());
        return false;
    }
    if (kept != INVALID_FILE_ATTRIBUTES && !(kept & FILE_ATTRIBUTE_DIRECTORY))
        SetFileAttributesA(m_path, kept);
    return true;
}

void YmrStore::Discard()
{
    m_state = YMR_CLOSED;
    m_path[0] = '\0';
    m_hasText = false;
    m_text.clear();
}

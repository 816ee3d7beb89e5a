// The messaging tests' data folder and application data.
#include "MessagingTestEnv.h"
#include "ProgramParts.h"

#include <windows.h>

#include "UiTest.h"
#include "app/AppData.h"
#include "messaging/ContactStruct.h"

namespace {

// Open and Close delete just these names and their ".bad" copies, so a test that makes another
// file there must delete it itself.
const char* const kDataFiles[] = {"NQInbox.sms", "NQOutbox.sms", "wab.dat", "cl.dat", "sms_trigger.txt"};

// The folder has to end in a backslash, since names are appended as they are. Missing files are
// ignored, and "wab.dat" also covers "wab.dat.1.bad" to "wab.dat.3.bad".
void RemoveDataFiles(const std::string& folder)
{
    for (const char* name : kDataFiles) {
        DeleteFileA((folder + name).c_str());
        DeleteFileA((folder + name + ".bad").c_str());
        for (int i = 1; i < 4; ++i)
            DeleteFileA((folder + name + "." + std::to_string(i) + ".bad").c_str());
    }
}

}  // namespace

void DataFolder::Open()
{
    folder = uitest::ProgramFolder() + "messagingtest\\";
    CreateDirectoryA(folder.c_str(), NULL);
    // Clears what a run that stopped before Close may have left behind.
    RemoveDataFiles(folder);
    UseProgramParts();
    g_pAppData = new CAppData;
    g_pAppData->m_strAppDir = folder.c_str();
}

void DataFolder::Close()
{
    delete g_pAppData;
    g_pAppData = NULL;
    RemoveDataFiles(folder);
}

std::string DataFolder::Read(const std::string& name)
{
    std::string data;
    EXPECT_TRUE(uitest::ReadWholeFile(folder + name, data)) << name;
    return data;
}

// Replaces the whole file. Empty data leaves a file of zero bytes and still returns true, as 0
// bytes written equals the size.
bool DataFolder::Write(const std::string& name, const std::string& data)
{
    HANDLE file = CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, data.data(), (DWORD)data.size(), &written, NULL) && written == data.size();
    CloseHandle(file);
    return ok;
}

bool DataFolder::Exists(const std::string& name)
{
    return GetFileAttributesA((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Le32(unsigned value)
{
    // Lowest byte first: 0x0102 becomes 02 01 00 00.
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += (char)((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Le16(unsigned value)
{
    return Le32(value).substr(0, 2);
}

std::string ClassRecord(unsigned schema, const std::string& name)
{
    // ClassRecord(1, "CSMSMessage") gives FF FF, 01 00, 0B 00 and the eleven letters.
    return Le16(0xFFFF) + Le16(schema) + Le16((unsigned)name.size()) + name;
}

std::string ArString(const std::string& text)
{
    // 254 characters still take a one-byte length; 255 gives FF, then FF 00.
    if (text.size() < 255)
        return std::string(1, (char)text.size()) + text;
    return "\xFF" + Le16((unsigned)text.size()) + text;
}

// The contact is allocated with new, so the caller or the array it is put in must see to its
// deletion.
CContactStruct* MakeContact(const char* first, const char* last, int field, const char* value, int state,
                            const char* entryId)
{
    CContactStruct* p = new CContactStruct;
    p->m_fields[CContactStruct::kFirstName] = first;
    p->m_fields[CContactStruct::kLastName] = last;
    if (field >= 0)
        p->m_fields[field] = value;
    p->m_syncState = state;
    p->m_entryId = entryId;
    return p;
}

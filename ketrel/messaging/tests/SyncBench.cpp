// A synchronisation of 1,000 contacts against the Outlook stand-in: how
// long it takes and how often "wab.dat" is written, with nothing pending
// and with ten contacts created while Outlook was off (goal: one write of
// the file per synchronisation, plus one for each change Outlook takes).
// Works in a folder of its own under %TEMP%. Run by syncbench.sh.
#include <afxwin.h>

#include <stdio.h>

#include <string>

#include "ProgramParts.h"
#include "app/AppData.h"
#include "messaging/OutlookSync.h"
#include "messaging/PhoneBook.h"

static CWinApp theApp("SyncBench");

namespace {

const int kContacts = 1000;
const int kPending = 10;
const char kSettingsKey[] = "Software\\ZJ Outlook Stand-in";

class SilentUser : public IOutlookSyncUi {
    void ShowUnavailable() override {}
    BOOL AskDisable(BOOL) override { return FALSE; }
    int ResolveConflict(const CContactStruct&, const CContactStruct&) override { return IDYES; }
    void ReportGone(const CStringArray&) override {}
    void ReportSaveFailed() override {}
    void ProgressStart(int) override {}
    void ProgressStep() override {}
    void ProgressEnd() override {}
};

std::string Folder()
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "zjsyncbench\\";
    CreateDirectoryA(folder.c_str(), NULL);
    return folder;
}

// The stand-in as installed in the prefix (syncbench.sh installs it),
// pointed at the benchmark's contacts file.
bool PointStandIn(const std::string& contactsFile)
{
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(L"Outlook.Application", &clsid)))
        return false;
    HKEY key = NULL;
    RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL);
    RegSetValueExA(key, "Contacts File", 0, REG_SZ, (const BYTE*)contactsFile.c_str(), (DWORD)contactsFile.size() + 1);
    for (const char* name : {"Display", "Display Values", "Fail Dispid", "Fail After"})
        RegDeleteValueA(key, name);
    RegCloseKey(key);
    return true;
}

void WriteOutlookContacts(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "wb");
    fprintf(file, "next %d\n", kContacts + 1);
    for (int i = 0; i < kContacts; ++i)
        fprintf(file, "C\tEID%06d\tFirst%d\tLast%04d\t\t\t\t\t555%07d\t\t\t\tu%d@example.com\t\t\n", i, i,
                (i * 7919) % kContacts, i, i);
    fclose(file);
}

void Run(const char* title, int pending)
{
    CPhoneBook book;
    for (int i = 0; i < pending; ++i) {
        CContactStruct* p = new CContactStruct;
        p->m_fields[0].Format("New%d", i);
        p->m_fields[6].Format("777%07d", i);
        p->SetSyncState(CContactStruct::SYNC_NEW);
        book.m_contacts.Add(p);
    }
    book.SaveFile();
    SilentUser user;
    LONG saves = CPhoneBook::s_nSaves;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int result = COutlookSync(user).Sync(book);
    QueryPerformanceCounter(&end);
    printf("%-34s result %d, %d contacts, %.3f s, %ld write(s) of wab.dat\n", title, result, book.GetCount(),
           (double)(end.QuadPart - start.QuadPart) / frequency.QuadPart, CPhoneBook::s_nSaves - saves);
}

}  // namespace

int main()
{
    std::string folder = Folder();
    std::string contacts = folder + "outlook-contacts.txt";
    if (!PointStandIn(contacts)) {
        printf("the Outlook stand-in is not installed\n");
        return 1;
    }
    OleInitialize(NULL);
    UseProgramParts();
    g_pAppData = new CAppData;
    g_pAppData->m_strAppDir = folder.c_str();

    WriteOutlookContacts(contacts);
    Run("1,000 contacts, nothing pending:", 0);
    WriteOutlookContacts(contacts);
    Run("1,000 contacts, 10 new pending:", kPending);

    delete g_pAppData;
    g_pAppData = NULL;
    OleUninitialize();
    DeleteFileA((folder + "wab.dat").c_str());
    DeleteFileA(contacts.c_str());
    RemoveDirectoryA(folder.c_str());
    return 0;
}

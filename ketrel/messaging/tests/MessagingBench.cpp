// How long the data files take to load and save through their stores,
// against a plain read and write of the same bytes: 10,000 messages,
// contacts and call-log records. Prints one line per file and the ratios;
// the goal is at most 3 times the plain figure. Run by bench.sh.
#include <afxwin.h>

#include <stdio.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/AppData.h"
#include "messaging/ContactStruct.h"
#include "messaging/LogItem.h"
#include "messaging/CallLogRecord.h"
#include "messaging/DataFile.h"
#include "messaging/LogList.h"
#include "messaging/PhoneBookFile.h"
#include "messaging/SMSBox.h"
#include "ProgramParts.h"

// The program fills each of three stores with the same number of records, times its save and then
// its load, and passes both times to Report. Report times a plain write and read of the very bytes
// the store produced and prints the ratios. All files go to a folder beside the program, which the
// stores find through g_pAppData, so that must be set before the first store is used and deleted
// after the last one is gone.
static CWinApp theApp("MessagingBench");

namespace {

const int kRecords = 10000;
const int kRounds = 5;

// The best of the rounds is taken, not the average, because other activity on the machine can only
// add time. The work runs five times, so it must be repeatable.
double Seconds(const std::function<void()>& work)
{
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        work();
        QueryPerformanceCounter(&end);
        best = std::min(best, (double)(end.QuadPart - start.QuadPart) / frequency.QuadPart);
    }
    return best;
}

std::string ReadAll(const CString& path)
{
    std::string data;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    char buffer[65536];
    DWORD got;
    // A file that can't be opened gives an empty string, and the loop ends at the first read that
    // fails or returns no bytes.
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0)
        data.append(buffer, got);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return data;
}

void WriteAll(const CString& path, const std::string& data)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written;
    WriteFile(file, data.data(), (DWORD)data.size(), &written, NULL);
    // The flush is part of the timed work. Without it the plain write could end in the system's
    // cache and look too fast beside a store's save, which flushes too.
    FlushFileBuffers(file);
    CloseHandle(file);
}

// The second line parts a save: the same bytes through the store's own
// file steps (temporary file, flush, move into place) alone, and what
// remains, turning the records into bytes.
void Report(const char* name, const CString& path, double load, double save)
{
    std::string bytes = ReadAll(path);
    CString raw = path + ".raw";
    // The write has to come before the read, which needs the file it leaves behind.
    double rawWrite = Seconds([&] { WriteAll(raw, bytes); });
    double rawRead = Seconds([&] { ReadAll(raw); });
    DeleteFileA(raw);
    CDataFile copy(CString(name) + ".copy");
    double fileSteps = Seconds([&] { copy.Save(bytes); });
    DeleteFileA(copy.GetPath());
    printf("%-12s %8u bytes  load %7.2f ms (raw %6.2f) ratio %5.2f   save %7.2f ms (raw %6.2f) ratio %5.2f\n", name,
           (unsigned)bytes.size(), load * 1000, rawRead * 1000, load / rawRead, save * 1000, rawWrite * 1000,
           save / rawWrite);
    // The time for turning records into bytes is a difference: a save of 30 ms with 12 ms of file
    // steps leaves 18 ms. The two are measured separately, so for a very quick store it can even
    // come out slightly negative.
    printf("%-12s   of the save: temporary file and move %6.2f ms (ratio %5.2f), records to bytes %6.2f ms\n", "",
           fileSteps * 1000, fileSteps / rawWrite, (save - fileSteps) * 1000);
}

}  // namespace

int main()
{
    char module[MAX_PATH];
    GetModuleFileNameA(NULL, module, MAX_PATH);
    CString folder(module);
    // The + 1 keeps the backslash. Without any backslash in the path, ReverseFind gives -1,
    // Left(0) is empty and the folder is relative to the current one.
    folder = folder.Left(folder.ReverseFind('\\') + 1) + "messagingbench\\";
    CreateDirectoryA(folder, NULL);
    UseProgramParts();
    g_pAppData = new CAppData;
    g_pAppData->m_strAppDir = folder;
    // With this feature off, AddCallLogEntry would keep nothing and the last block would time an
    // empty log.
    g_pAppData->m_prefs.m_pri.m_bCallLog = 1;

    {
        CSMSBox box("NQInbox.sms");
        CSMSMessage message;
        message.m_strText = "A message of a typical length, a line or two that someone typed on a phone.";
        message.m_strFrom = "2065550100";
        message.m_strCallback = "2065550100";
        for (int i = 0; i < kRecords; ++i) {
            message.m_nMsgId = i + 1;
            box.AddOrUpdate(message, 0);
        }
        // The save is timed first because the load reads the file it writes; the other two blocks
        // keep the same order.
        double save = Seconds([&] { box.Save(); });
        double load = Seconds([&] { box.Load(); });
        Report("NQInbox.sms", folder + "NQInbox.sms", load, save);
    }
    {
        CObArray contacts, syncBase;
        for (int i = 0; i < kRecords; ++i) {
            CContactStruct* contact = new CContactStruct;
            contact->m_fields[0].Format("First%d", i);
            contact->m_fields[1] = "Lastname";
            contact->m_fields[6] = "2065550100";
            contact->m_fields[10] = "someone@example.net";
            contacts.Add(contact);
        }
        CPhoneBookFile file;
        double save = Seconds([&] { file.Save(contacts, syncBase); });
        double load = Seconds([&] { file.Load(contacts, syncBase); });
        Report("wab.dat", folder + "wab.dat", load, save);
        // A CObArray holds bare pointers and doesn't delete the objects behind them, so the
        // contacts must be released before the array goes out of scope.
        CPhoneBookFile::DeleteAll(contacts);
    }
    {
        CLogList log;
        CallLogRecord record;
        record.dwCallType = 2;
        record.dwDirection = 1;
        record.bCompleted = 1;
        record.strOutgoingNumber = "2065550100";
        record.strName = "Someone";
        // Values 2 and 3 would cut the list to 50 or 100 calls and make the timing meaningless.
        g_pAppData->m_prefs.m_user.m_nCallLog = 1;
        for (int i = 0; i < kRecords; ++i)
            log.AddCallLogEntry(record);
        double save = Seconds([&] { log.Save(); });
        double load = Seconds([&] { log.Load(); });
        Report("cl.dat", folder + "cl.dat", load, save);
    }
    delete g_pAppData;
    g_pAppData = NULL;
    return 0;
}

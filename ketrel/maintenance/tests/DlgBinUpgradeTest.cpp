// The upgrade dialog run modally as the main window runs it, driven from a
// second thread as a user would: choose, ask, run, try to close, done; and
// a failed run. Every state is photographed.
#include <gtest/gtest.h>

#include <thread>

#include "DlgBinUpgrade.h"
#include "UiTest.h"
#include "UpgradeTestEnv.h"
#include "session/ProcNotif.h"

namespace {

bool Visible(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    return control && IsWindowVisible(control);
}

std::string Text(HWND dialog, int id)
{
    return uitest::GetText(GetDlgItem(dialog, id));
}

struct OwnedBoxSearch {
    HWND owner;
    HWND found;
};

// Takes the first visible window of class #32770, the Windows dialog and message box class, that
// the owner owns. Returning FALSE stops the enumeration, which makes EnumWindows return FALSE as
// well, so the caller goes by found.
BOOL CALLBACK FindOwnedBox(HWND window, LPARAM param)
{
    OwnedBoxSearch* s = (OwnedBoxSearch*)param;
    char name[16] = {0};
    GetClassNameA(window, name, sizeof name);
    if (window != s->owner && GetWindow(window, GW_OWNER) == s->owner && IsWindowVisible(window) &&
        strcmp(name, "#32770") == 0) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// A dialog box owned by the window, other than the window itself.
HWND OwnedBox(HWND owner, DWORD timeoutMs = 10000)
{
    HWND found = NULL;
    DWORD start = GetTickCount();
    // Unsigned tick subtraction holds across the counter's wrap. When time runs out the result is
    // NULL, which the caller has to check.
    while (!found && GetTickCount() - start < timeoutMs) {
        OwnedBoxSearch search{owner, NULL};
        EnumWindows(FindOwnedBox, (LPARAM)&search);
        found = search.found;
        if (!found)
            Sleep(20);
    }
    return found;
}

// Posted, not sent: the handler may open a modal box, and a sent message would hold the driving
// thread until that box was closed. The click may not have taken effect on return, so scripts wait
// for what it should show.
void Click(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// Each test runs the real modal loop on the test's thread and hands a script to a second one.
// Problems are collected as text and checked by the test's thread after both have ended.
class UpgradeDialogTest : public UpgradeTest {
protected:
    // Runs the dialog on this thread while the script drives it; what the
    // script found wrong, one line each.
    std::string Run(CDlgBinUpgrade& dlg, const std::function<void(HWND, std::string&)>& script,
                    INT_PTR* result)
    {
        std::string problems;
        // The driver has to start before DoModal, which does not return until the dialog closes.
        // It finds the dialog by its title, which depends on the kind: 0 is firmware, anything
        // else PRL.
        std::thread driver([&] {
            HWND dialog = uitest::WaitForWindow(dlg.m_nKind == 0 ? "Firmware Upgrade" : "PRL Upgrade", 10000);
            if (!dialog) {
                problems += "no dialog\n";
                return;
            }
            // The script has to close the dialog before it ends, as nothing else here does and
            // DoModal would go on waiting.
            script(dialog, problems);
        });
        *result = dlg.DoModal();
        // After the join the driver no longer writes problems, so it can be returned without a
        // lock.
        driver.join();
        return problems;
    }
};

TEST_F(UpgradeDialogTest, FirmwareUpgradeFromChoiceToDone)
{
    OpenSession();
    // The image must be big enough for the upload to outlast both attempts to close; a refusal can
    // be seen only while it runs.
    std::string path = WriteFile("dialog.bin", Image(100 * 1024));
    CDlgBinUpgrade dlg;
    dlg.SetUpgradeKind(0);
    dlg.m_strPortName = comName.c_str();
    dlg.m_dwFinalPauseMs = 0;
    INT_PTR result = 0;
    std::string problems = Run(dlg, [&](HWND dialog, std::string& p) {
        if (Visible(dialog, IDC_BIN_YES) || Visible(dialog, IDC_BIN_NO))
            p += "Yes and No shown while choosing\n";
        if (Text(dialog, IDC_BIN_STATUS) != "Select a file and press OK to begin upgrade")
            p += "choosing: " + Text(dialog, IDC_BIN_STATUS) + "\n";
        SetWindowTextA(GetDlgItem(dialog, IDC_BIN_PATH), path.c_str());
        if (!uitest::Photograph("upgrade-choosing", dialog))
            p += "no picture of choosing\n";

        // From here the dialog passes through asking, uploading and done, and each wait looks for
        // the sign of its stage: the Yes button, the status text, then OK renamed to Done.
        Click(dialog, IDC_BIN_OK);
        if (!uitest::WaitUntil([&] { return Visible(dialog, IDC_BIN_YES); }, 30000))
            p += "never asked\n";
        std::string question = Text(dialog, IDC_BIN_STATUS);
        if (question != "Do you want to overwrite version R1_5_1_1LK_QRNX 2004/01/05 with R1_5_1_2LK?")
            p += "asking: " + question + "\n";
        if (IsWindowEnabled(GetDlgItem(dialog, IDC_BIN_OK)))
            p += "OK enabled while asking\n";
        uitest::Photograph("upgrade-asking", dialog);

        Click(dialog, IDC_BIN_YES);
        if (!uitest::WaitUntil([&] { return Text(dialog, IDC_BIN_STATUS) == "Uploading firmware"; }, 30000))
            p += "never uploading: " + Text(dialog, IDC_BIN_STATUS) + "\n";
        uitest::Photograph("upgrade-running", dialog);

        // The close box and the session-loss closer's IDCANCEL are refused.
        for (int attempt = 0; attempt < 2; attempt++) {
            if (attempt == 0)
                PostMessageA(dialog, WM_CLOSE, 0, 0);
            else
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            HWND box = OwnedBox(dialog);
            if (!box) {
                p += "no refusal box\n";
                continue;
            }
            if (uitest::StaticTexts(box).find("Upgrade in progress, please wait until it finishes.") ==
                std::string::npos)
                p += "refusal says: " + uitest::StaticTexts(box) + "\n";
            if (attempt == 0)
                uitest::Photograph("upgrade-close-refused", box);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            // Without this wait the second attempt could find the first box still closing and take
            // it for its own.
            uitest::WaitForWindowGone(box);
        }
        if (!IsWindow(dialog))
            p += "closed while running\n";

        if (!uitest::WaitUntil([&] { return Text(dialog, IDC_BIN_OK) == "Done"; }, 60000))
            p += "never done: " + Text(dialog, IDC_BIN_STATUS) + "\n";
        if (Text(dialog, IDC_BIN_STATUS) != "Modem successfully upgraded")
            p += "done: " + Text(dialog, IDC_BIN_STATUS) + "\n";
        uitest::Photograph("upgrade-done", dialog);
        Click(dialog, IDC_BIN_OK);
    }, &result);
    EXPECT_EQ("", problems);
    // Even a successful upgrade ends with IDCANCEL, so the result does not tell success from
    // failure; the status text does.
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_FALSE(CDlgBinUpgrade::IsUpgradeRunning());
}

TEST_F(UpgradeDialogTest, AFailedFirmwareUpgradeShowsTheStepAndCancel)
{
    OpenSession();
    // The simulated modem refuses this one step, and the status has to name it: setting the start
    // address.
    Set({"boot.fault.step", "STA", "boot.fault.kind", "refuse"});
    std::string path = WriteFile("failing.bin", Image(4000));
    CDlgBinUpgrade dlg;
    dlg.SetUpgradeKind(0);
    dlg.m_strPortName = comName.c_str();
    dlg.m_dwWaitCap = 1;
    INT_PTR result = 0;
    std::string problems = Run(dlg, [&](HWND dialog, std::string& p) {
        SetWindowTextA(GetDlgItem(dialog, IDC_BIN_PATH), path.c_str());
        Click(dialog, IDC_BIN_OK);
        uitest::WaitUntil([&] { return Visible(dialog, IDC_BIN_YES); }, 30000);
        Click(dialog, IDC_BIN_YES);
        // A visible Cancel together with an enabled OK marks the end of the attempt, since OK is
        // disabled while the dialog asks.
        if (!uitest::WaitUntil([&] { return Visible(dialog, IDC_BIN_CANCEL) && IsWindowEnabled(GetDlgItem(dialog, IDC_BIN_OK)); },
                               60000))
            p += "never failed\n";
        if (Text(dialog, IDC_BIN_STATUS) != "Failed to set start address")
            p += "failed: " + Text(dialog, IDC_BIN_STATUS) + "\n";
        uitest::Photograph("upgrade-failed", dialog);
        Click(dialog, IDC_BIN_CANCEL);
    }, &result);
    EXPECT_EQ("", problems);
    EXPECT_EQ(IDCANCEL, result);
}

TEST_F(UpgradeDialogTest, FileChecks)
{
    struct Row {
        int kind;
        std::string path;
        const char* status;
    };
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. The last two bytes hold the version, high byte first: 0x012C is 300.
    std::string prl = WriteFile("three.prl", std::string("\x00\x40\x01\x2C", 4));
    // A wrong extension, a name with nothing before the dot and an empty path end in the same
    // text.
    const Row rows[] = {
        {0, "C:\\FW\\image.bin.txt", "Unable to read version information from file.  File maybe corrupted."},
        {0, ".bin", "Unable to read version information from file.  File maybe corrupted."},
        {0, "", "Unable to read version information from file.  File maybe corrupted."},
        {1, prl, "Do you want to upload PRL version 300?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        CDlgBinUpgrade dlg;
        dlg.SetUpgradeKind(row.kind);
        INT_PTR result = 0;
        std::string status;
        std::string problems = Run(dlg, [&](HWND dialog, std::string& p) {
            SetWindowTextA(GetDlgItem(dialog, IDC_BIN_PATH), row.path.c_str());
            Click(dialog, IDC_BIN_OK);
            if (!uitest::WaitUntil([&] { return Text(dialog, IDC_BIN_STATUS) == row.status; }, 5000))
                p += "status: " + Text(dialog, IDC_BIN_STATUS) + "\n";
            // Only the PRL row gets as far as the question. No takes the question away and leaves
            // the dialog open, so the Cancel below closes it as in the other rows.
            if (Visible(dialog, IDC_BIN_YES)) {
                Click(dialog, IDC_BIN_NO);
                uitest::WaitUntil([&] { return !Visible(dialog, IDC_BIN_YES); }, 30000);
                if (Text(dialog, IDC_BIN_STATUS) != "PRL not updated")
                    p += "no: " + Text(dialog, IDC_BIN_STATUS) + "\n";
            }
            Click(dialog, IDC_BIN_CANCEL);
        }, &result);
        EXPECT_EQ("", problems);
    }
}

}  // namespace

namespace {

// The main window's prompt is not there: the service code the dialog
// asked for must do.
class CNoPromptHost : public IPrlUpgradeHost {
public:
    bool PromptMslUnlock() override
    {
        prompts++;
        return false;
    }
    void OnModemReset() override {}
    int prompts = 0;
};

TEST_F(UpgradeDialogTest, LockedPrlUpgradeAsksForTheServiceCodeOnce)
{
    OpenSession();
    Set({"prl.locked", "1"});
    std::string path = WriteFile("dialog.prl", std::string("\x00\x40\x01\x2C", 4) + std::string(200, '\x13'));
    CNoPromptHost host;
    CDlgBinUpgrade dlg;
    dlg.SetUpgradeKind(1);
    // The dialog is given a plain pointer, so the host is declared first and outlives it.
    dlg.m_pPrlHost = &host;
    INT_PTR result = 0;
    std::string problems = Run(dlg, [&](HWND dialog, std::string& p) {
        SetWindowTextA(GetDlgItem(dialog, IDC_BIN_PATH), path.c_str());
        Click(dialog, IDC_BIN_OK);
        uitest::WaitUntil([&] { return Visible(dialog, IDC_BIN_YES); }, 30000);
        uitest::Photograph("upgrade-prl-asking", dialog);
        Click(dialog, IDC_BIN_YES);
        // The code prompt is a window of its own, found by its title; it is not the host's prompt,
        // whose count must stay 0.
        HWND prompt = uitest::WaitForWindow("Authentication", 10000);
        if (!prompt) {
            p += "no code prompt\n";
            return;
        }
        if (uitest::StaticTexts(prompt).find("Please enter the service programming code") == std::string::npos)
            p += "prompt says: " + uitest::StaticTexts(prompt) + "\n";
        SetWindowTextA(GetDlgItem(prompt, IDC_CODE_ENTRY), "000000");
        uitest::Photograph("upgrade-prl-code", prompt);
        PostMessageA(prompt, WM_COMMAND, IDOK, 0);
        if (!uitest::WaitUntil([&] { return Text(dialog, IDC_BIN_OK) == "Done"; }, 30000))
            p += "never done: " + Text(dialog, IDC_BIN_STATUS) + "\n";
        uitest::Photograph("upgrade-prl-done", dialog);
        Click(dialog, IDC_BIN_OK);
    }, &result);
    EXPECT_EQ("", problems);
    EXPECT_EQ(0, host.prompts);
    // Read back from the modem: 0x012C from the file's third and fourth bytes.
    EXPECT_EQ("300", Get("prl.version"));
}

}  // namespace

namespace {

// The main window's notification pump without its window: what the dialog
// asks of it reaches the modem as library calls.
class CPumpInPlace {
public:
    // The global is set for this object's lifetime. The destructor clears it before the pump
    // member goes, so nothing finds a destroyed pump through it.
    CPumpInPlace() { g_pProcNotif = &pump; }
    ~CPumpInPlace() { g_pProcNotif = NULL; }
    ProcNotif pump;
};

// The main window's prompt, answered with the modem's code.
class CUnlockingHost : public IPrlUpgradeHost {
public:
    bool PromptMslUnlock() override { return VyxPstMSLUnlock(0, 1000) == VYX_RC_OK; }
    void OnModemReset() override {}
};

// Where the first line holding this text is, from this line on; the log's
// size when none does.
size_t FindLine(const std::vector<std::string>& log, const char* text, size_t from = 0)
{
    // A start at or past the end returns the log's size too. Searches can therefore be chained:
    // once one line is missing, a search from there also comes out as not found.
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].find(text) != std::string::npos)
            return i;
    return log.size();
}

// The library's session can hold notifications the modem no longer sends
// after a flash or a new list, whatever the attempt came to: after each
// one, every kind is switched off and on again.
TEST_F(UpgradeDialogTest, EveryAttemptRestartsTheNotifications)
{
    struct Row {
        const char* name;
        int kind;
        std::vector<std::string> control;  // what the modem is told first
        const char* lastCall;              // the attempt's last call, or ""
        const char* status;
    };
    // One attempt that succeeds and two that fail, one at the PRL write and one at the boot
    // command. The refused write leaves Uploading PRL as the status.
    const Row rows[] = {
        {"PRL written", 1, {}, "VyxResetModem(", "Modem successfully upgraded"},
        {"PRL refused", 1, {"fail", "VyxSetPRL", "1"}, "VyxSetPRL(", "Uploading PRL"},
        {"no boot loader", 0, {"set", "at.fault.command", "AT!BOOT", "at.fault.kind", "error"}, "",
         "Error Initializing loader"},
    };
    OpenSession();
    std::string prl = WriteFile("restart.prl", std::string("\x00\x40\x01\x2C", 4) + std::string(40, '\x11'));
    std::string image = WriteFile("restart.bin", Image(4000));
    CPumpInPlace pump;
    CUnlockingHost host;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one session, so a fault left from the row before would spoil the next
        // one.
        ASSERT_TRUE(Control().ClearFaults());
        if (!row.control.empty()) {
            ASSERT_TRUE(Control().Command(row.control));
        }
        CDlgBinUpgrade dlg;
        dlg.SetUpgradeKind(row.kind);
        dlg.m_strPortName = comName.c_str();
        dlg.m_dwWaitCap = 1;
        dlg.m_dwFinalPauseMs = 0;
        dlg.m_pPrlHost = &host;
        std::vector<std::string> log;
        INT_PTR result = 0;
        std::string problems = Run(dlg, [&](HWND dialog, std::string& p) {
            SetWindowTextA(GetDlgItem(dialog, IDC_BIN_PATH), (row.kind == 0 ? image : prl).c_str());
            Click(dialog, IDC_BIN_OK);
            if (!uitest::WaitUntil([&] { return Visible(dialog, IDC_BIN_YES); }, 30000))
                p += "never asked: " + Text(dialog, IDC_BIN_STATUS) + "\n";
            // Cleared after the question and before Yes, so the log holds the attempt's calls and
            // not those made in order to ask.
            Control().ClearLog();
            Click(dialog, IDC_BIN_YES);
            // The OK button comes back once the attempt is over.
            if (!uitest::WaitUntil([&] { return !Visible(dialog, IDC_BIN_YES) && IsWindowEnabled(GetDlgItem(dialog, IDC_BIN_OK)); },
                                   60000))
                p += "never over: " + Text(dialog, IDC_BIN_STATUS) + "\n";
            if (Text(dialog, IDC_BIN_STATUS) != row.status)
                p += "status: " + Text(dialog, IDC_BIN_STATUS) + "\n";
            // Taken before the dialog is closed: the restart has to belong to the attempt and not
            // to the closing.
            log = Control().Log();
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }, &result);
        EXPECT_EQ("", problems);
        // Each search starts where the one before ended, which checks the order: the attempt's
        // last call, stop, enable, notify. Without a last call the search starts at index 0; a
        // call not found gives the log's size and fails the check below.
        size_t last = *row.lastCall ? FindLine(log, row.lastCall) : 0;
        ASSERT_LT(last, log.size()) << row.lastCall;
        size_t stop = FindLine(log, "VyxStopAllZjNotif(", last);
        EXPECT_LT(stop, log.size()) << "the notifications are switched off";
        size_t enable = FindLine(log, "VyxEnableZjNotif(", stop);
        EXPECT_LT(enable, log.size()) << "and on again";
        EXPECT_LT(FindLine(log, "VyxNotify(", enable), log.size());
    }
}

}  // namespace

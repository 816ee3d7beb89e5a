// The Modem Configuration dialog in the main window's own modem session:
// a changed current NAM saved and closed ends in the commit, the modem's
// reset, and the session reading the other NAM's roaming-indicator table
// as it opens again, read back from the program's log and the modem's
// call log.
#include "SessionTestEnv.h"

#include <atomic>

#include "PropertySheet.h"

namespace {

const char kDialog[] = "Modem Configuration";

// The lines of the modem's call log from the first call of this name on.
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> names = CallNames(lines);
    auto at = std::find(names.begin(), names.end(), name);
    return std::vector<std::string>(lines.begin() + (at - names.begin()), lines.end());
}

bool Has(const std::vector<std::string>& lines, const std::string& part)
{
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

}  // namespace

TEST_F(ModemSession, ACurrentNamChangedAndSavedIsTheNamTheSessionReadsAfterTheReset)
{
    // NAM 2 activated too, so the session that reads it has nothing to
    // ask of the user.
    ASSERT_TRUE(Modem().Set("nam1.mdn", "2065550199"));
    ASSERT_TRUE(Modem().Set("nam1.imsiS2", "123"));
    ASSERT_TRUE(Modem().Set("nam1.activationDate", "2004/02/01"));
    ASSERT_TRUE(InstallModemEntry("COM3"));
    Start();
    ASSERT_TRUE(WaitOpen());
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bDunInitPending; }));
    ASSERT_TRUE(Modem().ClearLog());
    ASSERT_EQ("0", Modem().Get("pst.currentNam"));

    // The modem's control is the user's until the dialog is gone.
    std::atomic<bool> bDone(false);
    std::thread user([&] {
        HWND code = uitest::WaitForOwnWindow("Authentication", "#32770", NULL, kOpenMs);
        if (!code)
            return;
        SetDlgItemTextA(code, IDC_CODE_ENTRY, "000000");
        PostMessageA(code, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        HWND dlg = uitest::WaitForOwnWindow(kDialog, "#32770", NULL, kOpenMs);
        if (!dlg)
            return;
        HWND page = uitest::sheet::ShowPage(dlg, "Modem Settings");
        std::vector<std::string> captions = uitest::sheet::Captions(dlg);
        if (std::find(captions.begin(), captions.end(), "Modem Settings") != captions.end()) {
            // NAM 2 chosen as the current NAM, as a user does.
            uitest::sheet::Choose(page, 1252, 1);
        } else {
            // Without its page the current NAM is changed inside the
            // session as the page's write would, with a change of another
            // page to save.
            Modem().Set("pst.currentNam", "1");
            page = uitest::sheet::ShowPage(dlg, "Sounds");
            uitest::sheet::Choose(page, IDC_SND_KEY_BEEP, 5);
        }
        RedrawWindow(dlg, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        uitest::Photograph("config-current-nam-2", dlg);
        SendMessageA(GetDlgItem(dlg, IDC_CFG_SAVE), BM_CLICK, 0, 0);
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDC_CFG_CLOSE, BN_CLICKED), 0);
        bDone = uitest::WaitForWindowGone(dlg, kOpenMs);
    });
    m_dlg->PostMessage(WM_COMMAND, ID_ADV_MODEM_CONFIG, 0);
    // The reset's notification makes the session read the modem again.
    bool bReadAgain = PumpUntil(
        [&] {
            return bDone && Has(From(Modem().Log(), "VyxResetModem"), "eri_nam2") && m_dlg->m_bApiOpen &&
                   State() == CObjConnMgr::StateIdle;
        },
        3 * kOpenMs);
    user.join();
    ASSERT_TRUE(bDone);
    EXPECT_TRUE(bReadAgain);

    std::vector<std::string> lines = Modem().Log();
    std::vector<std::string> names = CallNames(lines);
    EXPECT_EQ(2u, Count(names, "VyxPstLock"));
    EXPECT_TRUE(Has(lines, "VyxPstLock(1, 0")) << "committed";
    EXPECT_TRUE(Has(lines, "VyxPstLock(1, 1"));
    EXPECT_EQ(1u, Count(names, "VyxResetModem"));
    std::vector<std::string> after = From(lines, "VyxResetModem");
    EXPECT_TRUE(Has(after, "VyxPstGetCurrentNam"));
    EXPECT_TRUE(Has(after, "VyxGetActivationStatus"));
    EXPECT_TRUE(Has(after, "\"eri_nam2\"")) << "the other NAM's roaming indicators";
    EXPECT_FALSE(Has(after, "\"eri_nam1\""));
    std::string log = NewLog();
    EXPECT_NE(std::string::npos, log.find("Api ResetCard"));
    EXPECT_NE(std::string::npos, log.find("VYX_NOTIFY_Reset"));
    EXPECT_NE(std::string::npos, log.find("Calling InitERI()", log.find("Api ResetCard")));
    EXPECT_EQ("1", Modem().Get("pst.currentNam"));
}

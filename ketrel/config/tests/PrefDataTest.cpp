// The Data option page and its Advanced Data Settings dialog: the page's
// decisions without windows against a recording link to the connection
// manager and the network configuration, then the page and the dialog
// under Wine on a simulated modem, opened by the main window's Options
// command.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "config/DlgPref.h"
#include "config/PrefDataModel.h"
#include "config/PrefDialogModel.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;
using Strings = std::vector<std::string>;

// The model tests follow one order: SetLink and SetDataFlags, then Fill, then a member changed and
// its bit given to Mark, then Save, after which the preferences and the recorded calls are
// compared. Fill comes after the flags because they decide what it asks of the link, and Save acts
// on the marked bits. The window tests instead change the live preferences and the modem before
// Run opens the dialog, and read the controls from the user's lambdas. Those live values are
// shared between tests, so whoever changes them puts them back.
const char k1x[] = "ZJ 1X (High-Speed)";
const char kQnc[] = "ZJ Quick Net Connect";

// Actions go into one list in the order they are made, so comparing the whole list checks the
// order, the arguments and that nothing else was called.
class RecordingLink : public IPrefDataLink {
public:
    void ResetIdleTimer() override { calls.push_back("idle timer"); }
    void EnableAutoConnectSession(BOOL b) override { calls.push_back("auto-connect session " + std::to_string(b)); }
    void SetOptimisation(BOOL b) override { calls.push_back("optimisation " + std::to_string(b)); }
    // A plain query that leaves no entry, so the expected lists hold only what the model did about
    // the call.
    PrefDataCall DataCall() override { return call; }
    void SennetNotify(BOOL b) override { calls.push_back("sennet " + std::to_string(b)); }
    void SetCompressionActive(BOOL b, BOOL packet, LPCSTR entry) override
    {
        // The entry name is quoted so that an empty one still shows: a packet call gives
        // "compression 1 1 ''".
        calls.push_back("compression " + std::to_string(b) + " " + std::to_string(packet) + " '" + entry + "'");
    }
    int GetMsBindings(LPCSTR name) override
    {
        // This query is recorded, unlike DataCall, because a test has to show that the adapter was
        // not asked.
        calls.push_back(std::string("get bindings ") + name);
        return bindings;
    }
    int SetMsBindings(LPCSTR name, int mode) override
    {
        calls.push_back(std::string("set bindings ") + name + " " + std::to_string(mode));
        return setResult;
    }
    PrefDataCall call;
    int bindings = 1;
    // 0 stands for a write that worked; with 1 the model must leave the preference as it was.
    int setResult = 0;
    Strings calls;
};

// Switches the optional rows on, so a test turns off just the one it is about. Tests that compare
// calls for other rows set nBindings to 0, or Fill would add a "get bindings" entry.
PrefDataFlags AllRows()
{
    PrefDataFlags flags;
    flags.bAutoConnect = TRUE;
    flags.bOptimisationClient = TRUE;
    flags.bCompression = TRUE;
    flags.bCompressionInstalled = TRUE;
    flags.nBindings = 1;
    flags.bAdvancedData = TRUE;
    flags.str1xName = k1x;
    flags.strQncName = kQnc;
    return flags;
}

// Fills a local copy, so a test can change and save it without writing to the live m_user.
UserPrefs Defaults()
{
    UserPrefs prefs;
    g_pAppData->m_prefs.GetDefaults(prefs);
    return prefs;
}

// Even the tests that open no window need the base, since Defaults reads g_pAppData.
class PrefData : public MainWindowTest {};

// The carrier flag decides first: with it off the row is hidden even with "TRUE" and the debug
// switch on. With it on, carrier 1 shows the row even for "FALSE", while carrier 5 needs the debug
// switch or a value other than "FALSE".
TEST_F(PrefData, AlwaysOnRowByCarrierValueAndDebugSwitch)
{
    const struct {
        int carrier;
        BOOL autoConnectFlag;
        const char* value;
        BOOL debug;
        BOOL shown;
    } rows[] = {
        {1, TRUE, "FALSE", FALSE, TRUE},  {1, FALSE, "TRUE", TRUE, FALSE}, {5, TRUE, "FALSE", FALSE, FALSE},
        {5, TRUE, "FALSE", TRUE, TRUE},   {5, TRUE, "TRUE", FALSE, TRUE},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.carrier) + " " + r.value + " debug " + std::to_string(r.debug));
        CPrefDataModel model;
        RecordingLink link;
        model.SetLink(&link);
        PrefDataFlags flags = AllRows();
        flags.bAutoConnect = r.autoConnectFlag;
        flags.bDebugSwitch = r.debug;
        model.SetDataFlags(flags);
        UserPrefs prefs = Defaults();
        prefs.m_strAutoConnect = r.value;
        model.Fill(prefs, FALSE, 1000);
        EXPECT_EQ(r.shown, model.ShowsAlwaysOn(r.carrier));
        // The tick follows the value alone, whether or not the row is shown: in the second case
        // the row is hidden and m_bAlwaysOn is still set.
        EXPECT_EQ(strcmp(r.value, "FALSE") != 0, model.m_bAlwaysOn);
    }
}

// The box and the preference are the inverse of the adapter's mode. With the adapter at 0 the box
// is ticked; unticking writes mode 1 and the preference becomes 0. With the adapter at 1, ticking
// writes mode 0 and the preference becomes 1.
TEST_F(PrefData, BindingsBoxFromTheAdapterAndThePreferenceFollowsOnlyAWrite)
{
    const struct {
        int adapter;       // what VyxGetMSBindings answers
        int writeResult;   // what VyxSetMSBindings answers
        const char* write; // the call the untick or tick makes
        int pref;          // "DisableMSBindings" after Save (was 7)
    } rows[] = {
        {0, 0, "set bindings ZJ 1X (High-Speed) 1", 0},
        {0, 1, "set bindings ZJ 1X (High-Speed) 1", 7},
        {1, 0, "set bindings ZJ 1X (High-Speed) 0", 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.write);
        CPrefDataModel model;
        RecordingLink link;
        link.bindings = r.adapter;
        link.setResult = r.writeResult;
        model.SetLink(&link);
        model.SetDataFlags(AllRows());
        UserPrefs prefs = Defaults();
        // 7 is neither of the values Save can store here, so finding it afterwards proves that the
        // preference was not touched.
        prefs.m_nDisableMsBindings = 7;
        model.Fill(prefs, FALSE, 1000);
        EXPECT_EQ(r.adapter == 0, model.m_bNoBindings) << "ticked while the bindings are off";
        model.m_bNoBindings = !model.m_bNoBindings;
        // Setting the member does not mark it as changed; the bit tells Save to act on it.
        model.Mark(CPrefDataModel::kBindings);
        PrefApplyContext context;
        EXPECT_TRUE(model.Save(prefs, context)) << "a failed change is only logged";
        // The get comes from Fill and the set from Save, so saving does not ask the adapter again.
        EXPECT_EQ((Strings{"get bindings ZJ 1X (High-Speed)", r.write}), link.calls);
        EXPECT_EQ(r.pref, prefs.m_nDisableMsBindings);
        // The changed bits are cleared after a failed write as well, so the change is not left
        // pending in the model.
        EXPECT_EQ(0u, model.m_dwChanged);
    }
    // A carrier without the bindings row never asks the adapter.
    CPrefDataModel model;
    RecordingLink link;
    model.SetLink(&link);
    PrefDataFlags flags = AllRows();
    flags.nBindings = 0;
    model.SetDataFlags(flags);
    model.Fill(Defaults(), FALSE, 1000);
    EXPECT_TRUE(link.calls.empty());
}

// Sennet sets the optimisation in each case, but notifies only a connected call on one of the two
// known entries. Macara stores its preference without a call and otherwise passes the call on,
// with an empty name for a packet call and the entry's name for a dial-up, whatever that entry is.
TEST_F(PrefData, OptimisationClientsTellTheCallOnlyWhenOneIsUp)
{
    struct Row {
        const char* name;
        DWORD bits;
        PrefDataCall call;
        Strings calls;
    };
    PrefDataCall none;
    PrefDataCall packet;
    packet.bUp = TRUE;
    packet.nKind = 0;
    packet.bConnected = TRUE;
    // Written in another case than k1x, and the Sennet row still expects its notification.
    packet.strEntry = "zj 1x (high-speed)";
    PrefDataCall dialUp = packet;
    dialUp.nKind = 1;
    dialUp.strEntry = kQnc;
    // A connected dial-up whose entry is neither k1x nor kQnc.
    PrefDataCall other = dialUp;
    other.strEntry = "Office";
    // Up but not yet connected, with an entry that would otherwise match, so only bConnected can
    // hold the notification back.
    PrefDataCall dialling = dialUp;
    dialling.bConnected = FALSE;
    const Row rows[] = {
        {"Sennet, no call", CPrefDataModel::kSennet, none, {"optimisation 1"}},
        {"Sennet, the 1X packet call", CPrefDataModel::kSennet, packet, {"optimisation 1", "sennet 1"}},
        {"Sennet, a Quick Net Connect dial-up", CPrefDataModel::kSennet, dialUp, {"optimisation 1", "sennet 1"}},
        {"Sennet, another entry", CPrefDataModel::kSennet, other, {"optimisation 1"}},
        {"Sennet, still dialling", CPrefDataModel::kSennet, dialling, {"optimisation 1"}},
        {"Macara, no call", CPrefDataModel::kMacara, none, {}},
        {"Macara, packet call", CPrefDataModel::kMacara, packet, {"compression 1 1 ''"}},
        {"Macara, dial-up", CPrefDataModel::kMacara, other, {"compression 1 0 'Office'"}},
        {"Always On", CPrefDataModel::kAlwaysOn, none, {"idle timer", "auto-connect session 1"}},
        {"the idle time only", CPrefDataModel::kAdvanced, packet, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CPrefDataModel model;
        RecordingLink link;
        link.call = r.call;
        model.SetLink(&link);
        PrefDataFlags flags = AllRows();
        flags.nBindings = 0;
        model.SetDataFlags(flags);
        UserPrefs prefs = Defaults();
        // The three start switched off, so a value that is on after Save was written by it.
        prefs.m_nSennet = 0;
        prefs.m_nMacara = 0;
        prefs.m_strAutoConnect = "FALSE";
        model.Fill(prefs, FALSE, 1000);
        // All three are switched on but only the row's bit is marked. In the Sennet rows m_nSennet
        // becomes 1 while m_nMacara stays 0, which shows that Save goes by the bits and not by the
        // members.
        model.m_bSennet = model.m_bMacara = model.m_bAlwaysOn = TRUE;
        model.m_nAutoConnectTimer = 3;
        model.Mark(r.bits);
        PrefApplyContext context;
        model.Save(prefs, context);
        EXPECT_EQ(r.calls, link.calls);
        EXPECT_EQ(r.bits == CPrefDataModel::kSennet ? 1 : 0, prefs.m_nSennet);
        EXPECT_EQ(r.bits == CPrefDataModel::kMacara ? 1 : 0, prefs.m_nMacara);
        EXPECT_EQ(r.bits == CPrefDataModel::kAlwaysOn ? "TRUE" : "FALSE", std::string(prefs.m_strAutoConnect));
        EXPECT_EQ(0, prefs.m_nAutoConnectTimer) << "the idle time is not saved";
    }
}

// PromptCode reports that no code was given. The restore test hands its answer straight to
// RestoreDefaults, so the IDYES here does not decide its cases.
class NoUi : public IPrefUi {
public:
    int Ask(UINT, UINT) override { return IDYES; }
    void Inform(const CString&) override {}
    BOOL PromptCode(UINT, UINT, BOOL, BOOL, int, CString&) override { return FALSE; }
};

// Fills the dialog model's need for a main window and does nothing: no call is active and no sync
// starts. The restore test looks only at the page and its preferences.
class NoMain : public IPrefMainWindow {
public:
    BOOL IsCallActive() override { return FALSE; }
    BOOL PostOutlookSync() override { return FALSE; }
    void SetTimeFromNetwork() override {}
    void SetApplyIndicators(BOOL, BOOL) override {}
    void RefreshAfterApply() override {}
    void ResetConnState() override {}
    void SetContinuousDtmf(BOOL) override {}
    void VoiceMailCleared() override {}
    void StartUpdateCheck() override {}
    bool LockPhone() override { return false; }
};

TEST_F(PrefData, RestoringEveryPageSavesTheDataDefaults)
{
    UserPrefs saved = g_pAppData->m_prefs.m_user;
    // The dialog model works on g_pAppData's own preferences, so the test has to change the live
    // ones through this reference and keep a copy to put back.
    UserPrefs& user = g_pAppData->m_prefs.m_user;
    user = Defaults();
    // Each of these four differs from the default expected after the restore, so a field that was
    // not restored would show.
    user.m_strAutoConnect = "FALSE";
    user.m_nCscDiscon = 5;
    user.m_nSennet = 0;
    user.m_nShowDefaultConns = 0;
    const struct {
        int answer;
        // Both answers are expected to mark all twelve bits, 0xFFF, because the page handed to
        // RestoreDefaults is the Data page itself.
        DWORD mask;
    } rows[] = {{IDYES, 0xFFF}, {IDNO, 0xFFF}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.answer);
        NoMain main;
        NoUi ui;
        RecordingLink link;
        CPrefDataModel data(&link);
        PrefDataFlags flags = AllRows();
        flags.nBindings = 0;
        data.SetDataFlags(flags);
        CPrefDialogModel dialog(g_pAppData->m_prefs, main, ui);
        dialog.AddPage(&data);
        dialog.InitPages();
        dialog.Open();
        // Shows that the page really opened on the changed preferences, in the second round too.
        EXPECT_FALSE(data.m_bAlwaysOn);
        dialog.RestoreDefaults(r.answer, CPrefDataModel::IDD);
        EXPECT_EQ(r.mask, data.m_dwChanged);
        PrefApplyContext context;
        // Saved into a copy, so the live preferences keep their changed values for the next round.
        UserPrefs applied = user;
        data.Save(applied, context);
        EXPECT_EQ("TRUE", std::string(applied.m_strAutoConnect));
        EXPECT_EQ(0, applied.m_nCscDiscon);
        EXPECT_EQ(1, applied.m_nSennet);
        EXPECT_EQ(1, applied.m_nShowDefaultConns);
    }
    // The test uses only EXPECT checks, so a failed one does not skip this restore.
    g_pAppData->m_prefs.m_user = saved;
}

// The windows, opened by the main window's Options command.
HWND Sheet(HWND dialog)
{
    // Takes the first direct child of the dialog class, which is the property sheet the pages live
    // in.
    return FindWindowExA(dialog, NULL, "#32770", NULL);
}

// Gives the page shown at this moment, so ask again after a change of page.
HWND Page(HWND dialog)
{
    return (HWND)SendMessageA(Sheet(dialog), PSM_GETCURRENTPAGEHWND, 0, 0);
}

// A control that does not exist counts as hidden, because IsWindowVisible is false for a null
// window. A hidden parent also makes its controls count as hidden.
bool Visible(HWND window, int id)
{
    return IsWindowVisible(GetDlgItem(window, id)) != FALSE;
}

// An id that is missing gives an empty string, and text beyond 255 characters is cut.
std::string TextOf(HWND window, int id)
{
    char text[256] = "";
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

class DataPageWindow : public MainWindowTest {
protected:
    // Saves first, then sets a known start: default preferences and carrier 1, with the bindings
    // row and DMU off. The service flag and the debug switch live outside the preferences, so they
    // are saved separately.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_savedUser = g_pAppData->m_prefs.m_user;
        m_savedPri = g_pAppData->m_prefs.m_pri;
        m_bSavedInService = g_pConnMgr.load()->m_bInService;
        m_bSavedDebug = s_dlg->m_bDebugSwitch;
        g_pAppData->m_prefs.GetDefaults(g_pAppData->m_prefs.m_user);
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        pri.m_nCarrierId = 1;
        pri.m_bAutoConnectAllowed = 1;
        pri.m_bIs95Data = 1;
        pri.m_bMsBindings = 0;
        pri.m_bMobileIp = 1;
        pri.m_bDmu = 0;
        pri.m_str1xEntryName = k1x;
    }
    void TearDown() override
    {
        g_pAppData->m_prefs.m_user = m_savedUser;
        g_pAppData->m_prefs.m_pri = m_savedPri;
        g_pConnMgr.load()->m_bInService = m_bSavedInService;
        s_dlg->m_bDebugSwitch = m_bSavedDebug;
        MainWindowTest::TearDown();
    }
    // Takes the caption because a run may go from Options to the advanced dialog and back, each
    // visit being an answer of its own.
    static Answer Window(const char* caption, std::function<void(HWND)> look, int button = IDCANCEL,
                         bool stays = false)
    {
        Answer a;
        a.caption = caption;
        a.look = std::move(look);
        a.button = button;
        a.stays = stays;
        return a;
    }
    static Answer Box(int button, const char* photo)
    {
        Answer box;
        box.caption = AfxGetAppName();
        box.button = button;
        box.photo = photo;
        return box;
    }
    // The Options dialog on its Data page; the page's Advanced button
    // clicked when the answers go on to its dialog.
    Strings Run(std::vector<Answer> answers)
    {
        User user(std::move(answers));
        Control().ClearLog();
        s_dlg->m_pMainMenu->EnableMenuItem(ID_TOOLS_OPTIONS, MF_BYCOMMAND | MF_ENABLED);
        Command(ID_TOOLS_OPTIONS, CPrefDataModel::IDD);
        return user.Finish();
    }
    // Posted and not sent: the click opens a modal dialog, and a sent message would hold the
    // user's thread until that closed, with nobody left to answer it.
    static void ClickAdvanced(HWND options)
    {
        HWND page = Page(options);
        PostMessageA(page, WM_COMMAND, MAKEWPARAM(1428, BN_CLICKED), (LPARAM)GetDlgItem(page, 1428));
    }
    // The space before the name and the bracket after it keep longer names that contain this one
    // from being counted.
    size_t Count(const char* call)
    {
        size_t n = 0;
        for (const std::string& line : Control().Log())
            if (line.find(std::string(" ") + call + "(") != std::string::npos)
                ++n;
        return n;
    }

    UserPrefs m_savedUser;
    PriValues m_savedPri;
    BYTE m_bSavedInService = 0;
    BOOL m_bSavedDebug = FALSE;
};

TEST_F(DataPageWindow, RowsByCarrier)
{
    const struct {
        const char* name;
        int carrier;
        const char* autoConnect;
        BOOL debug;
        BOOL alwaysOn;
        const char* caption;
    } rows[] = {
        {"data-page", 1, "TRUE", FALSE, TRUE, "&Auto Connect ZJ 1X (High-Speed) connection"},
        {"data-page-carrier5", 5, "FALSE", FALSE, FALSE, ""},
        {"data-page-carrier5-debug", 5, "FALSE", TRUE, TRUE, "&Auto Connect ZJ 1X (High-Speed)(sm) connection"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Set before Run, since the page takes its rows from these values as it opens.
        g_pAppData->m_prefs.m_pri.m_nCarrierId = r.carrier;
        g_pAppData->m_prefs.m_user.m_strAutoConnect = r.autoConnect;
        s_dlg->m_bDebugSwitch = r.debug;
        bool alwaysOn = false, inactivity = false, advanced = false;
        std::string caption, selected;
        Strings seen = Run({Window("Options", [&](HWND dlg) {
            HWND page = Page(dlg);
            alwaysOn = Visible(page, 1429);
            caption = TextOf(page, 1429);
            inactivity = Visible(page, 1138);
            advanced = Visible(page, 1428);
            uitest::Photograph(r.name, dlg);
        })});
        // One window only: cancelling an unchanged page raises no question.
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(r.alwaysOn != 0, alwaysOn);
        // For a hidden row the table has no caption to compare.
        if (r.alwaysOn)
            EXPECT_EQ(r.caption, caption);
        EXPECT_TRUE(inactivity);
        EXPECT_TRUE(advanced);
    }
}

TEST_F(DataPageWindow, AdvancedDataSettingsWithoutDmuHasOnlyItsButtons)
{
    Strings hidden;
    bool ok = false, cancel = false;
    // Options gets no button and stays open beneath the advanced dialog. The last answer finds it
    // again and closes it.
    Run({Window("Options", ClickAdvanced, 0, true),
         Window("Advanced Data Settings",
                [&](HWND dlg) {
                    // Ids are collected in this order, so the comparison below passes only if all
                    // seven are hidden.
                    for (int id : {1404, 1238, 1434, 1442, 1441, 1432, 1433})
                        if (!Visible(dlg, id))
                            hidden.push_back(std::to_string(id));
                    ok = Visible(dlg, IDOK);
                    cancel = Visible(dlg, IDCANCEL);
                    uitest::Photograph("advanced-data-settings-no-dmu", dlg);
                }),
         Window("Options", nullptr)});
    EXPECT_EQ((Strings{"1404", "1238", "1434", "1442", "1441", "1432", "1433"}), hidden);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(cancel);
    // Without DMU the modem is not even asked for the authenticator.
    EXPECT_EQ(0u, Count("VyxGetDMUMnAuth"));
}

// Out of service, accepting the warning brings a notice and no reset; in service it resets once;
// cancelling the warning does neither. The field must change only in the second case.
TEST_F(DataPageWindow, MnAuthenticatorShownSignedAndItsReset)
{
    g_pAppData->m_prefs.m_pri.m_bDmu = 1;
    const struct {
        const char* name;
        BYTE inService;
        int answer;          // to the warning
        const char* notice;  // the box after it, or nullptr
        size_t resets;
    } rows[] = {
        {"out of service", 0, IDOK, "Please try again when service is available", 0},
        {"in service", 1, IDOK, nullptr, 1},
        {"cancelled", 1, IDCANCEL, nullptr, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // 4294967295 is 0xFFFFFFFF, which the dialog shows as the signed 32-bit value -1. It is
        // set again for each case because a reset replaces it.
        ASSERT_TRUE(Control().Set("dmu.mnAuth", "4294967295"));
        g_pConnMgr.load()->m_bInService = r.inService;
        std::string shown, after;
        std::vector<Answer> answers = {
            Window("Options", ClickAdvanced, 0, true),
            Window("Advanced Data Settings",
                   [&](HWND dlg) {
                       shown = TextOf(dlg, 1432);
                       uitest::Photograph("advanced-data-settings-dmu", dlg);
                       // Posted so that the user's thread is free to answer the warning the click
                       // brings up.
                       PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(1433, BN_CLICKED), (LPARAM)GetDlgItem(dlg, 1433));
                   },
                   0, true),
            Box(r.answer, "advanced-data-settings-reset-warning")};
        // The advanced dialog is still open after the warning, and after the notice when there is
        // one, so these boxes are not the end of the run.
        answers.back().stays = true;
        if (r.notice) {
            answers.push_back(Box(IDOK, "advanced-data-settings-no-service"));
            answers.back().stays = true;
        }
        // The advanced dialog is visited again to read the field after the warning has been dealt
        // with, then closed with OK, which leads back to Options.
        answers.push_back(Window("Advanced Data Settings", [&](HWND dlg) { after = TextOf(dlg, 1432); }, IDOK, true));
        answers.push_back(Window("Options", nullptr));
        Strings seen = Run(answers);
        EXPECT_EQ("-1", shown);
        // Run took a copy of the list, so its size still holds: six windows with the notice, five
        // without. Matching sizes also make the indexes 2 and 3 below valid.
        ASSERT_EQ(answers.size(), seen.size());
        EXPECT_NE(std::string::npos, seen[2].find("reset the MN Authenticator"));
        if (r.notice)
            EXPECT_NE(std::string::npos, seen[3].find(r.notice));
        EXPECT_EQ(r.resets, Count("VyxResetDMUMnAuth"));
        // The simulated modem's reset gives the next value of its sequence.
        EXPECT_EQ(r.resets ? "-1103502900" : "-1", after) << "shown again after a reset";
    }
}

}  // namespace

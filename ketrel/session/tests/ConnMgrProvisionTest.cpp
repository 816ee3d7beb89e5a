// Leaving emergency mode before an ordinary call, the Mobile IP error the
// user sees after a failed data call, and the steps and end of an
// over-the-air programming call, against the simulated modem.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "ConnTestEnv.h"
#include "FakeMipStore.h"
#include "app/AppData.h"
#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "resource.h"
#include "session/ObjConnVoice.h"

namespace {

// The number must match the one the manager posts its connection errors under, because
// TakeConnectErrors filters on exactly this value and would otherwise find nothing.
const UINT kConnectError = WM_USER + 61;

// Base for all fixtures here. It puts a fake Mobile IP store under the manager, so a test sets
// what the modem "knows" by writing fields of mip and reads back what the manager stored there.
class ProvisionTest : public ConnMgrModemTest {
protected:
    void SetUp() override
    {
        ConnMgrModemTest::SetUp();
        // The manager gets the address of a member of this fixture, so the store lives only as
        // long as the fixture does.
        m_mgr.SetMipStore(&mip);
    }

    // Returns a reference into the global application data. Assignments through it change the live
    // settings, not a copy.
    PriValues& Pri() { return g_pAppData->m_prefs.m_pri; }

    // Searches the modem's call log since the last ClearLog. The added "(" keeps a name from
    // matching a longer one that merely begins with it.
    bool ModemCalled(const std::string& function)
    {
        std::vector<std::string> log = Control().Log();
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& line) { return line.find(function + "(") != std::string::npos; });
    }

    // The connection errors posted to the main window: wParam, lParam.
    std::vector<std::pair<WPARAM, LPARAM>> TakeConnectErrors()
    {
        std::vector<std::pair<WPARAM, LPARAM>> posted;
        MSG msg;
        // Equal lower and upper filter values pick out this one message. Removing what is found
        // empties the queue, so posts of one case are not counted in the next, and PeekMessageA
        // returns at once when nothing is left. It must run on the thread that owns the window.
        while (PeekMessageA(&msg, host.display, kConnectError, kConnectError, PM_REMOVE))
            posted.emplace_back(msg.wParam, msg.lParam);
        return posted;
    }

    CFakeMipStore mip;
};

TEST_F(ProvisionTest, EmergencyModeIsLeftOnlyForOrdinaryCallsAndOnlyWhenTheUserAgrees)
{
    const struct {
        const char* name;
        // Goes into the manager's own flag. The simulated modem is set to emergency mode in every
        // case, whatever this says.
        BYTE mode;
        const char* number;
        int carrier;
        int answer;
        bool fail;
        BOOL result;
        size_t boxes;
        // Whether the modem's mode ends as "0". It differs from the result: "not in emergency
        // mode" and "emergency call" succeed with the mode untouched.
        bool modeLeft;
    } cases[] = {
        {"not in emergency mode", 0, "5551234", 0, IDOK, false, TRUE, 0, false},
        {"emergency call", 1, "911", 0, IDOK, false, TRUE, 0, false},
        {"user stays", 1, "5551234", 0, IDCANCEL, false, FALSE, 1, false},
        {"user leaves", 1, "5551234", 0, IDOK, false, TRUE, 1, true},
        {"carrier five leaves at once", 1, "5551234", 5, IDCANCEL, false, TRUE, 0, true},
        {"modem refuses", 1, "5551234", 0, IDOK, true, FALSE, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to "1" even where the manager believes otherwise, so that an unwanted exit would
        // show up as "0" below.
        ASSERT_TRUE(Control().Set("e911.mode", "1"));
        ASSERT_TRUE(Control().ClearLog());
        if (c.fail) {
            // The 9 given here is the error code that turns up in the log line checked after the
            // loop.
            ASSERT_TRUE(Control().Fail("VyxSetE911Mode", 9, 1));
        }
        Pri().m_nCarrierId = c.carrier;
        m_mgr.m_bE911Mode = c.mode;
        host.boxes.clear();
        host.boxAnswer = c.answer;

        EXPECT_EQ(c.result, m_mgr.ExitE911ModeIfNeeded(c.number));
        // Fatal on purpose, since the next check indexes the first box.
        ASSERT_EQ(c.boxes, host.boxes.size());
        if (c.boxes) {
            // Boxes are recorded as caption, text and flags joined by "|", so the leading bar
            // means an empty caption. MB_DEFBUTTON2 makes Cancel the default: pressing Enter by
            // reflex keeps the phone in emergency mode.
            EXPECT_EQ("|Exit Emergency mode?|" + std::to_string(MB_OKCANCEL | MB_DEFBUTTON2), host.boxes[0]);
        }
        EXPECT_EQ(c.modeLeft ? "0" : "1", Control().Get("e911.mode"));
        // A refused request is still a request: in the "modem refuses" case the call is in the log
        // although the mode stays "1".
        EXPECT_EQ(c.modeLeft || c.fail, ModemCalled("VyxSetE911Mode"));
        Control().ClearFaults();
    }
    EXPECT_TRUE(env.Logged("E911 Mode exiting"));
    EXPECT_TRUE(env.Logged("Set E911Mode failed! (9)"));
    // Reads the boxes left by the last table row, so "modem refuses" must stay last. Its two boxes
    // are the question and then this failure message.
    EXPECT_NE(std::string::npos, host.boxes.back().find("could not leave emergency mode"));
}

TEST_F(ProvisionTest, MobileIpErrorsEachTakeTheirWayToTheUser)
{
    const std::string k5000 = std::string("Error 5000:\r\nData connection failed|2|0");
    const struct {
        const char* name;
        bool known;
        // When the error is posted, id comes back as wParam and code in the high word of lParam.
        // The extended code shows in the box text, as in "Error 89-4".
        WORD id, code, extended;
        // Matters where the store knows no error: 7 yields the 5000 text, 3 yields nothing.
        DWORD endReason;
        BYTE remoteAccess, ymrReady;
        BOOL iota;
        int warnNetLost;
        // What the user gets: a status message, a box, a connection error
        // box text, or a connection error posted with its string id.
        std::string status;
        std::string boxStart;
        std::string connectError;
        // Zero means that no message may be posted.
        WPARAM postedId;
        // The flag is 1 before each case. Errors 67, 89 and 70 clear it; it survives an unknown
        // error, 5000 and an error during provisioning.
        BYTE autoConnectAfter;
    } cases[] = {
        {"unknown, other end", false, 0, 0, 0, 3, 0, 0, FALSE, 0, "", "", "", 0, 1},
        {"unknown, data disabled", false, 0, 0, 0, 7, 0, 0, FALSE, 0, k5000, "", "", 0, 1},
        {"5000", true, 1308, 5000, 0, 0, 0, 0, FALSE, 1, k5000, "", "", 0, 1},
        {"67, remote access ready", true, 1310, 67, 0, 0, 1, 1, FALSE, 0, "", "Connection Error|Your User Name", "", 0, 0},
        {"67, remote access not ready", true, 1310, 67, 0, 0, 1, 0, FALSE, 0, "", "", "", 1310, 0},
        {"89", true, 1311, 89, 4, 0, 0, 0, FALSE, 0, "", "",
         "Activation error.  Please try again. If this problem persists, you may need to contact your service "
         "provider.\r\n\r\nError 89-4|" + std::to_string(MB_ICONEXCLAMATION),
         0, 0},
        {"89 with remote access", true, 1311, 89, 4, 0, 1, 0, FALSE, 0, "", "", "", 1311, 0},
        {"70", true, 1317, 70, 0, 0, 0, 0, FALSE, 1, "", "", "", 1317, 0},
        {"during provisioning", true, 1317, 70, 0, 0, 0, 0, TRUE, 0, "", "", "", 0, 1},
    };
    Pri().m_bMobileIp = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mip.known = c.known;
        mip.messageId = c.id;
        mip.errCode = c.code;
        mip.extended = c.extended;
        m_mgr.m_nEndReason = c.endReason;
        Pri().m_bRemoteAccess = c.remoteAccess;
        g_pAppData->m_bYmrReady = c.ymrReady;
        g_pAppData->m_prefs.m_user.m_nWarnNetLost = c.warnNetLost;
        // The last two rows carry the same error 70. With a provisioning session running it is
        // neither shown nor posted, and automatic connection stays on.
        host.iotaSession = c.iota;
        host.boxAnswer = IDCANCEL;
        host.timedTexts.clear();
        host.boxes.clear();
        host.connectErrors.clear();
        // -1 marks both modes as untouched, which the checks at the end of the loop rely on.
        host.viewMode = host.paneMode = -1;
        m_mgr.m_bAutoConnectSession = 1;

        m_mgr.DisplayMIPError();
        EXPECT_EQ(c.status.empty() ? 0u : 1u, host.timedTexts.size());
        if (!c.status.empty() && !host.timedTexts.empty()) {
            EXPECT_EQ(c.status, host.timedTexts[0]);
        }
        ASSERT_EQ(c.boxStart.empty() ? 0u : 1u, host.boxes.size());
        if (!c.boxStart.empty()) {
            // Position 0 makes this a prefix test, so the wording after the start is left open.
            EXPECT_EQ(0u, host.boxes[0].find(c.boxStart)) << host.boxes[0];
            EXPECT_NE(std::string::npos, host.boxes[0].find("(Error 67)"));
            EXPECT_NE(std::string::npos,
                      host.boxes[0].find("|" + std::to_string(MB_RETRYCANCEL | MB_ICONEXCLAMATION)));
        }
        EXPECT_EQ(c.connectError.empty() ? 0u : 1u, host.connectErrors.size());
        // The size check above does not stop the test, so the list is tested for being empty
        // before it is indexed.
        if (!c.connectError.empty() && !host.connectErrors.empty()) {
            EXPECT_EQ(c.connectError, host.connectErrors[0]);
        }
        std::vector<std::pair<WPARAM, LPARAM>> posted = TakeConnectErrors();
        ASSERT_EQ(c.postedId ? 1u : 0u, posted.size());
        if (c.postedId) {
            EXPECT_EQ(c.postedId, posted[0].first);
            // For error 67 the expected value is 0x00430030: 67 is 0x43 in the high word, 0x30 the
            // low word.
            EXPECT_EQ(MAKELPARAM(0x30, c.code), posted[0].second);
        }
        EXPECT_EQ(c.autoConnectAfter, m_mgr.m_bAutoConnectSession);
        EXPECT_EQ(c.warnNetLost ? 1 : -1, host.viewMode);
        EXPECT_EQ(c.warnNetLost ? 1 : -1, host.paneMode);
    }
    EXPECT_TRUE(env.Logged("MIP ErrCode (5000)"));

    // A modem without Mobile IP has nothing to tell.
    Pri().m_bMobileIp = 0;
    mip.known = true;
    host.timedTexts.clear();
    m_mgr.DisplayMIPError();
    EXPECT_TRUE(host.timedTexts.empty());
    EXPECT_TRUE(TakeConnectErrors().empty());
}

TEST_F(ProvisionTest, EachProgrammingStepHasItsStatusText)
{
    const struct {
        // Steps 1 to 8 have texts. The values 0, 9 and -1 lie just outside and must give an empty
        // string.
        int step;
        int success;
        const char* text;
    } cases[] = {
        {1, 1, "SPL unlocked OK!"},  {2, 1, "AKeyEx OK"},        {3, 1, "SSD updt OK!"},
        {4, 0, "NAM dwnld FAILED!"}, {5, 1, "MDN dwnld OK!"},    {6, 1, "IMSI dwnld OK!"},
        {7, 1, "PRL dwnld OK!"},     {8, 1, "Commit OK!"},       {0, 1, ""},
        {9, 1, ""},                  {-1, 1, ""},
    };
    CObjConnVoice* pVoice = m_mgr.GetVoiceObj();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Both flags are cleared for each step, so what is checked afterwards comes from this one
        // call.
        pVoice->m_bProvisioningFailed = 0;
        pVoice->m_bProvisioningCommitted = 0;
        EXPECT_STREQ(c.text, m_mgr.FormatOtaspStatus(c.step, c.success));
        EXPECT_EQ(c.success ? 0 : 1, pVoice->m_bProvisioningFailed);
        // Only the commit step sets this flag; success in an earlier step is not enough.
        EXPECT_EQ(c.step == 8 ? 1 : 0, pVoice->m_bProvisioningCommitted);
    }
    // The loop ended with the flag at 0, so this shows that a failed commit does not set it.
    EXPECT_STREQ("Commit FAILED!", m_mgr.FormatOtaspStatus(8, 0));
    EXPECT_EQ(0, pVoice->m_bProvisioningCommitted);
    EXPECT_TRUE(env.Logged("Unknown e.OTA(9"));
}

// A provisioning call placed on the simulated modem: its step reports go
// through the manager as the call-notification handler hands them on.
class OtaspCallTest : public ProvisionTest {
protected:
    void SetUp() override
    {
        ProvisionTest::SetUp();
        ASSERT_TRUE(Control().Set("timing.otaspStepMs", "10"));
        ASSERT_TRUE(Control().Set("timing.resetMs", "200"));
        CObjConnVoice* pVoice = m_mgr.GetVoiceObj();
        pVoice->m_bProvisioningCall = 1;
        // Cleared so that the outcome reported at the end of the call comes from its own steps.
        pVoice->m_bProvisioningFailed = pVoice->m_bProvisioningCommitted = 0;
    }

    // Places the call and feeds each step to the manager; the status
    // lines the voice object shows, newest first, once it ended.
    std::vector<std::string> RunCall()
    {
        std::vector<std::pair<DWORD, DWORD>> steps;
        std::mutex lock;
        CNotificationRecorder& recorder = CNotificationRecorder::Instance();
        // Emptied before the call is placed, so a disconnect recorded earlier cannot be taken for
        // this call's end.
        recorder.Clear();
        // The hook holds references to locals of this function and must be removed before it
        // returns. It only collects step and result under the lock, since notifications may arrive
        // on another thread.
        recorder.SetHook([&](const DWORD* record) {
            if (record[0] == VYX_NOTIFY_Otasp) {
                std::lock_guard<std::mutex> hold(lock);
                steps.emplace_back(record[2], record[3]);
            }
        });
        EXPECT_EQ(VYX_RC_OK, VyxSetCallOriginateCmd(0, "*228", 1000));
        EXPECT_TRUE(recorder.WaitFor(VYX_NOTIFY_CallDisconnected, 10000));
        recorder.SetHook(nullptr);
        CObjConnVoice* pVoice = m_mgr.GetVoiceObj();
        std::lock_guard<std::mutex> hold(lock);
        // The steps are replayed in order on the test's thread. Formatting also sets the failed
        // and committed flags, so this must come before the end of the call is handled.
        for (const auto& step : steps)
            pVoice->PushStatusLine(m_mgr.FormatOtaspStatus((int)step.first, (int)step.second));
        // Adds the overall result as the newest line, which moves the last step's text to the
        // second line.
        m_mgr.OnOtaspCallEnded();
        return {std::string(pVoice->GetStatusLine1()), std::string(pVoice->GetStatusLine2())};
    }
};

TEST_F(OtaspCallTest, AllStepsCommittedCloseTheSessionForTheModemsReset)
{
    std::vector<std::string> lines = RunCall();
    EXPECT_EQ("Programming OK!", lines[0]);
    EXPECT_EQ("Commit OK!", lines[1]);
    ASSERT_FALSE(host.timedTexts.empty());
    EXPECT_EQ("Programming OK!\r\nCommit OK!|2|0", host.timedTexts.back());
    EXPECT_EQ(1, host.sessionCloses);
    EXPECT_EQ(1, host.connectoidRepairs);
    EXPECT_TRUE(env.Logged("Ketrel Reset (OTASP)"));
}

TEST_F(OtaspCallTest, AFailedStepEndsTheCallWithoutClosingTheSession)
{
    ASSERT_TRUE(Control().Set("otasp.failStep", "4"));
    std::vector<std::string> lines = RunCall();
    EXPECT_EQ("Programming FAILED!", lines[0]);
    // Step 4 is the last one shown, so no step after the failed one was reported.
    EXPECT_EQ("NAM dwnld FAILED!", lines[1]);
    EXPECT_EQ(0, host.sessionCloses);
    // The repair count is the same as after a successful call; only the session close depends on
    // the commit.
    EXPECT_EQ(1, host.connectoidRepairs);
    EXPECT_EQ(-1, host.paneMode) << "a modem with voice keeps its pane";
    Pri().m_bVoice = 0;
    m_mgr.OnOtaspCallEnded();
    EXPECT_EQ(1, host.paneMode);
}

// Carrier five's Simple IP identity after programming: the modem's number
// at the realm, with the default password, both settings of the machine.
class SipIdentityTest : public ProvisionTest {
protected:
    void SetUp() override
    {
        ProvisionTest::SetUp();
        Pri().m_nCarrierId = 5;
        m_mgr.GetVoiceObj()->m_bProvisioningCall = 1;
        // Recognisable old values let the tests tell an identity left alone from one written anew.
        ASSERT_TRUE(Control().Set("nam0.sipUserId", "old@example"));
        ASSERT_TRUE(Control().Set("nam0.sipPassword", "old-pw"));
    }
    // The settings live in the machine's registry and outlast the process. They are deleted here
    // because the test without a realm depends on finding none.
    void TearDown() override
    {
        HKEY hKey;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, PriKey().c_str(), 0, KEY_SET_VALUE, &hKey) == ERROR_SUCCESS) {
            RegDeleteValueA(hKey, "SIP Realm");
            RegDeleteValueA(hKey, "SIP Default Password");
            RegCloseKey(hKey);
        }
        ProvisionTest::TearDown();
    }
    static std::string PriKey() { return std::string(kRegPrefBase) + "\\PRI"; }
    // A failed assertion leaves only this helper, not the calling test, which goes on to its own
    // checks.
    static void SetSetting(const char* name, const char* value)
    {
        ASSERT_TRUE(CRegHelper(0).SetString(PriKey().c_str(), name, value));
    }
};

TEST_F(SipIdentityTest, ComesFromTheNumberAndTheCarrierSettings)
{
    SetSetting("SIP Realm", "vesta.example");
    SetSetting("SIP Default Password", "setting-pw");
    // Built from the number the simulated modem reports, so the test does not depend on a
    // particular one.
    const std::string user = Control().Get("nam0.mdn") + "@vesta.example";

    m_mgr.OnOtaspCallEnded();
    EXPECT_EQ(user, Control().Get("nam0.sipUserId"));
    EXPECT_EQ("setting-pw", Control().Get("nam0.sipPassword"));
    EXPECT_FALSE(env.Logged("setting-pw")) << "the password never reaches the log";

    // With DMU the user name goes to the modem alone and into profile 1.
    Pri().m_bDmu = 1;
    // Put back to the old value, or the second run could pass on what the first one wrote.
    ASSERT_TRUE(Control().Set("nam0.sipUserId", "old@example"));
    m_mgr.OnOtaspCallEnded();
    EXPECT_EQ(user, Control().Get("nam0.sipUserId"));
    EXPECT_EQ(user, std::string(mip.profiles[1].strNai));
    EXPECT_TRUE(env.Logged("Set SipUserId: " + user));
    EXPECT_TRUE(env.Logged("Set NAI 1 = SIP UID"));
}

TEST_F(SipIdentityTest, StaysWithoutRealmSettingOrNumberButTheCleanUpRuns)
{
    m_mgr.OnOtaspCallEnded();
    EXPECT_EQ("old@example", Control().Get("nam0.sipUserId"));
    EXPECT_EQ("old-pw", Control().Get("nam0.sipPassword"));
    EXPECT_EQ(1, host.connectoidRepairs);

    SetSetting("SIP Realm", "vesta.example");
    // The realm now exists, so the number that cannot be read is the only thing left to stop the
    // change.
    ASSERT_TRUE(Control().Fail("VyxGetPhoneNumber", 4, 1));
    m_mgr.OnOtaspCallEnded();
    EXPECT_EQ("old@example", Control().Get("nam0.sipUserId"));
    EXPECT_TRUE(env.Logged("Get PhoneNumber failed! (4)"));
    // The count adds up both runs: the clean-up also ran after the failed read.
    EXPECT_EQ(2, host.connectoidRepairs);
}

}  // namespace

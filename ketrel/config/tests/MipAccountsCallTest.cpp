// A Mobile IP data call on the 1X entry from the main window against the
// simulated modem: the password asked before the modem is told to connect,
// Cancel not dialling; in remote-access mode 1 the account asked at every
// call and forgotten when the call ends.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "UiTest.h"
#include "YmrFile.h"
#include "app/AppData.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/MainWndConnHost.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

using commandstest::Answer;
using commandstest::MainWindowTest;
using commandstest::User;

class MipDataCall : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PriValues& pri = g_pAppData->m_prefs.m_pri;
        m_saved = pri;
        pri.m_bMobileIp = 1;
        pri.m_nMethod1x = 1;
        pri.m_bTamselConnection = 0;
        pri.m_bDmu = 0;
        pri.m_bCallGuard = 0;
        pri.m_bDataProvisioning = 0;
        m_nSavedWarn = g_pAppData->m_prefs.m_user.m_nWarn1xRttUse;
        g_pAppData->m_prefs.m_user.m_nWarn1xRttUse = 0;
        CObjConnMgr* pMgr = s_dlg->m_pConnMgr;
        // The main window's own side and the connection objects, as an open
        // session installs them.
        pMgr->Init();
        pMgr->SetHost(&m_host);
        pMgr->m_bInService = 1;
        pMgr->m_nPrev = 6;
        pMgr->m_nRoaming = 0;
        pMgr->m_nSavedSwitchMode = 2;
        // The modem stays connecting: the call is ended before it is up.
        ASSERT_TRUE(Control().Set("timing.zjConnectMs", "600000"));
        ASSERT_TRUE(Control().Set("mip1.nai", "ann@carrier.example"));
        ASSERT_TRUE(Control().Set("mip1.enabled", "1"));
        ASSERT_TRUE(Control().Set("mip.activeProfile", "1"));
        g_pAppData->m_datMIP->SetModemTimeout(1000);
        g_pAppData->m_datMIP->Load(false);
        ASSERT_FALSE(g_pAppData->m_datMIP->HasSharedSecret(1));
        ASSERT_TRUE(s_dlg->m_pConnMgr->m_bZjFirstPass);
    }
    void TearDown() override
    {
        s_dlg->m_pConnMgr->DataCall_End("", TRUE);
        s_dlg->m_pConnMgr->SetHost(NULL);
        g_pAppData->m_prefs.m_pri = m_saved;
        g_pAppData->m_prefs.m_user.m_nWarn1xRttUse = m_nSavedWarn;
        g_pAppData->m_Ymr.Init("", 1);
        RemoveYmrFile();
        g_pAppData->m_datMIP->Reset();
        MainWindowTest::TearDown();
    }
    // Starts the call as the Connect button does while the user answers.
    BOOL Call(std::vector<Answer> answers)
    {
        EXPECT_TRUE(Control().ClearLog());
        User user(answers);
        BOOL bStarted = s_dlg->m_pConnMgr->DataCall_Start(g_pAppData->m_prefs.m_pri.m_str1xEntryName, "", TRUE, FALSE);
        m_seen = user.Finish();
        return bStarted;
    }
    bool Dialled()
    {
        for (const std::string& line : Control().Log())
            if (line.find("VyxZjConnect") != std::string::npos)
                return true;
        return false;
    }
    std::string Session()
    {
        std::string reply;
        EXPECT_TRUE(Control().Command({"sessionpassword", "1"}, &reply)) << reply;
        return reply;
    }
    CMainWndConnHost m_host{s_dlg};
    PriValues m_saved;
    int m_nSavedWarn = 0;
    std::vector<std::string> m_seen;
};

TEST_F(MipDataCall, ThePasswordIsAskedBeforeTheModemDialsAndCancelDoesNotDial)
{
    Answer cancel;
    cancel.caption = "Password Prompt";
    cancel.button = IDCANCEL;
    cancel.photo = "config-mip-password-call";
    EXPECT_FALSE(Call({cancel})) << Log();
    ASSERT_EQ(1u, m_seen.size());
    EXPECT_FALSE(Dialled());
    EXPECT_EQ("none", Session());

    Answer given;
    given.caption = "Password Prompt";
    given.button = IDC_MIPPW_OK;
    given.look = [](HWND w) { SetDlgItemTextA(w, IDC_MIPPW_PASSWORD, "typed-pw"); };
    EXPECT_TRUE(Call({given}));
    EXPECT_TRUE(Dialled());
    EXPECT_EQ("given:typed-pw", Session());
    EXPECT_EQ("", Control().Get("mip1.aaaSecret")) << "not remembered";
}

TEST_F(MipDataCall, RemoteAccessModeOneAsksAtEachCallAndForgetsWhenItEnds)
{
    YmrSettings settings;
    settings.mode = 1;
    settings.realm = "corp.example";
    ASSERT_TRUE(WriteYmrFile(settings));
    ASSERT_EQ(1, g_pAppData->m_Ymr.InitDll());
    ASSERT_EQ(1, g_pAppData->m_Ymr.Init(NULL, 0));
    g_pAppData->m_prefs.m_pri.m_bRemoteAccess = 1;
    g_pAppData->m_bYmrReady = 1;

    Answer logon;
    logon.caption = "corp.example";
    logon.photo = "config-ymr-logon-call";
    logon.look = [](HWND w) {
        SetDlgItemTextA(w, IDC_YMR_USER, "bob");
        SetDlgItemTextA(w, IDC_YMR_PASSWORD, "pw-1");
    };
    EXPECT_TRUE(Call({logon}));
    EXPECT_TRUE(Dialled());
    EXPECT_EQ("bob@corp.example", Control().Get("mip1.nai"));
    EXPECT_EQ("given:pw-1", Session());
    EXPECT_EQ("", Control().Get("mip1.aaaSecret"));

    // The call ends. This program has no notification pump to bring the
    // modem's end of call, so the user hangs up and the host is told what a
    // call object tells it once the connection is gone: the account goes.
    CObjConnMgr* pMgr = s_dlg->m_pConnMgr;
    pMgr->DataCall_End("", TRUE);
    m_host.ClearYmrCredentials();
    pMgr->SetConnState(CObjConnMgr::StateIdle, CObjConnMgr::KindNone, NULL);
    pMgr->m_nRequestedKind = -1;
    EXPECT_EQ("", Control().Get("mip1.nai"));
    EXPECT_EQ("", Control().Get("mip1.aaaSecret"));

    // The next call asks again; Cancel does not dial.
    Answer again;
    again.caption = "corp.example";
    again.button = IDCANCEL;
    EXPECT_FALSE(Call({again}));
    EXPECT_EQ(1u, m_seen.size());
    EXPECT_FALSE(Dialled());
    g_pAppData->m_bYmrReady = 0;
}

}  // namespace

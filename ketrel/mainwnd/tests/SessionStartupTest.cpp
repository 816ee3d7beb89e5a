// What the session opening finds and offers: the roaming-indicator file of
// the modem's NAM, the remote-access account prompt of carrier 2, the update
// programs in Bin\ and the vehicle-modem image in ZJBin\, and a call that is
// already up in the modem when the program starts.
#include "SessionTestEnv.h"

#include <atomic>
#include <functional>

#include "app/ProductInfo.h"
#include "session/DatERI.h"

namespace {

// A roaming-indicator file as the carriers ship them: three call prompts,
// indicator 1 "Roaming", the pad byte and the CRC.
const char kEriFile[] = "010206cb0010020543616c6c3f0020020000300004526f616d01040207526f616d696e67460a";
// The same with a bit of its version changed, inside the bits the CRC
// covers.
const char kDamagedEriFile[] = "010306cb0010020543616c6c3f0020020000300004526f616d01040207526f616d696e67460a";

const char kUpdateToolSetting[] = "Update Tool";

std::string PriKey()
{
    return std::string(kRegPrefBase) + "\\" + kRegPri;
}

void SetUpdateToolSetting(DWORD value)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, PriKey().c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, kUpdateToolSetting, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

std::string Here(const std::string& relative)
{
    return uitest::ProgramFolder() + relative;
}

void RemoveFolder(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Here(folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileA(Here(folder + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(Here(folder).c_str());
}

class SessionStartup : public ModemSession {
protected:
    // What a test leaves in the machine's settings and the program folder
    // is gone before and after each.
    void SetUp() override
    {
        RemoveUpdates();
        ModemSession::SetUp();
    }
    void TearDown() override
    {
        ModemSession::TearDown();
        RemoveUpdates();
    }
    static void RemoveUpdates()
    {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, PriKey().c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, kUpdateToolSetting);
            RegCloseKey(key);
        }
        RemoveFolder("Bin\\");
        RemoveFolder("ZJBin\\");
    }

    void StartWithCallUp(const std::function<void()>& callUp, int nKind, const char* photo);
    static DWORD CallBits();

};

TEST_F(SessionStartup, TheRoamingIndicatorsOfTheNamLoadAtOpenWhenTheCarrierOffersThem)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Set("file.eri_nam1", kEriFile));
    Start();
    ASSERT_TRUE(WaitOpen());
    CObjConnMgr* pMgr = g_pConnMgr;
    ASSERT_NE(nullptr, pMgr);
    ASSERT_NE(nullptr, pMgr->m_pEri);
    EXPECT_EQ(1, pMgr->m_pEri->GetIndicatorCount());
    std::string log = NewLog();
    // Before the roaming state is read, so the display finds its text.
    EXPECT_LT(log.find("Calling InitERI()"), log.find("VyxGetRoamingStatus(): "));

    // Loaded again (as a change of NAM asks): the feature off, the other
    // NAM's file missing, a damaged file.
    PriValues& pri = g_pAppData->m_prefs.m_pri;
    const struct {
        const char* name;
        BYTE feature;
        const char* nam;
        const char* file;
        BOOL loaded;
        size_t calls;
        const char* logged;
    } rows[] = {
        {"the feature off", 0, "0", kEriFile, FALSE, 0, nullptr},
        {"NAM 2 without a file", 1, "1", kEriFile, FALSE, 2, "ERI init failed!"},
        {"a damaged file", 1, "0", kDamagedEriFile, FALSE, 3, "Failure to parse ERI"},
        {"the file of NAM 1", 1, "0", kEriFile, TRUE, 3, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pri.m_bEri = row.feature;
        ASSERT_TRUE(Modem().Set("pst.currentNam", row.nam));
        ASSERT_TRUE(Modem().Set("file.eri_nam1", row.file));
        ASSERT_TRUE(Modem().ClearLog());
        m_logBefore.clear();
        uitest::ReadWholeFile(LogPath(), m_logBefore);
        EXPECT_EQ(row.loaded, m_dlg->LoadEriTable());
        EXPECT_EQ(row.calls, Calls().size());
        if (row.feature) {
            EXPECT_EQ(row.loaded != FALSE, pMgr->m_pEri != nullptr);
        }
        if (row.logged) {
            EXPECT_NE(std::string::npos, NewLog().find(row.logged));
        }
    }
}

TEST_F(SessionStartup, CarrierTwoWithRemoteAccessAsksForTheAccountOnce)
{
    YmrSettings settings;
    settings.mode = 2;
    settings.realm = "corp.example";
    ASSERT_TRUE(WriteYmrFile(settings));
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Set("carrier.id", "2"));
    // A second prompt would run its loop inside this thread's pumping, so
    // the user answers every account window (captioned with the realm)
    // until the start is over.
    std::atomic<int> nAsked(0);
    std::atomic<bool> bStop(false);
    std::atomic<bool> bDone(false);
    std::thread user([&] {
        while (!bStop) {
            HWND window = uitest::WaitForOwnWindow("corp.example", "#32770", NULL, 200);
            if (!window)
                continue;
            if (++nAsked == 1)
                uitest::Photograph("mainwnd-remote-access-account", window);
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            uitest::WaitForWindowGone(window, kOpenMs);
        }
        bDone = true;
    });
    Start();
    bool bOpen = WaitOpen() && PumpUntil([&] { return m_dlg->m_bDunInitPending; }, kOpenMs);
    // Until the first dial-up set-up has ended, whichever way, the prompt
    // must not come again.
    std::string log;
    bool bDunDone = bOpen && PumpUntil([&] {
        log = NewLog();
        return log.find("InitDUN() success") != std::string::npos || log.find("InitDUN fail #1") != std::string::npos;
    }, kOpenMs);
    // Looking at the windows asks their thread, this one, for their texts:
    // it goes on answering until the user has stopped.
    bStop = true;
    PumpUntil([&] { return bDone.load(); }, kOpenMs);
    user.join();
    ASSERT_TRUE(bOpen);
    ASSERT_TRUE(bDunDone) << log;
    EXPECT_TRUE(g_pAppData->m_bYmrReady);
    EXPECT_EQ(1, nAsked.load());
    // Auto-connect was held while the prompt was up, and is allowed again.
    EXPECT_TRUE(g_pConnMgr.load()->m_bAutoConnectEnabled);
}

// A modem that is not activated opens its session, but no dial-up
// connection is set up for it and Connect is not offered.
TEST_F(SessionStartup, AModemNotActivatedGetsNoDialUpSetUp)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    ASSERT_TRUE(Modem().Set("nam0.activationDate", ""));
    // No activation the carrier offers: no wizard comes up.
    ASSERT_TRUE(Modem().Set("pri.activationMask", "0"));
    Start();
    ASSERT_TRUE(WaitOpen());
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bDunInitPending; }, kOpenMs));
    std::string log;
    ASSERT_TRUE(PumpUntil([&] {
        log += NewLog();
        return log.find("Not Activated - Do not init DUN") != std::string::npos;
    }, kOpenMs)) << log;
    EXPECT_NE(std::string::npos, log.find("VyxGetActivationStatus(): 0"));
    CObjConnMgr* pMgr = g_pConnMgr.load();
    EXPECT_EQ(0, pMgr->m_bActivated);
    EXPECT_NE(1, pMgr->m_nDunSetupState);
    EXPECT_EQ(std::string::npos, log.find("InitDUN() success"));
}

TEST_F(SessionStartup, TheUpdateProgramsAreOfferedOnlyWhenTheMachineSwitchesThemOn)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    // An image whose release and build date differ from the vehicle
    // modem's, and an update program with newer firmware than the card's.
    CreateDirectoryA(Here("ZJBin").c_str(), NULL);
    ASSERT_TRUE(uitest::WriteWholeFile(Here("ZJBin\\zjvesta.bin"), std::string(400, '\0')));
    CreateDirectoryA(Here("Bin").c_str(), NULL);
    ASSERT_TRUE(CopyFileA(Here("updaters\\UpdaterFirmwareNew.exe").c_str(),
                          Here("Bin\\UpdaterFirmwareNew.exe").c_str(), FALSE));
    SetUpdateToolSetting(1);
    // The image goes first; cancelled, the session goes on with the rest of
    // the start-up actions.
    bool bImage = false;
    std::thread user = Answer("ZJ Firmware Upgrade", IDCANCEL, "mainwnd-startup-firmware-update", &bImage);
    Start();
    bool bOpen = WaitOpen() && PumpUntil([&] { return m_dlg->m_bDunInitPending; }, kOpenMs);
    user.join();
    ASSERT_TRUE(bOpen);
    EXPECT_TRUE(bImage);
    EXPECT_EQ(nullptr, m_dlg->m_pFwUpdateDlg);
    EXPECT_EQ(0, g_pConnMgr.load()->m_bStartupDlgOpen);
    EXPECT_EQ(Here("Bin\\UpdaterFirmwareNew.exe"), std::string(m_dlg->m_strUpdateToolPath));

    // Without the image the update program is offered; declined, nothing
    // is started and the program stays.
    RemoveFolder("ZJBin\\");
    bool bUpdater = false;
    user = Answer("Radio Firmware Upgrade", IDCANCEL, "mainwnd-startup-update-tool", &bUpdater);
    m_dlg->m_bDunInitPending = false;
    ASSERT_TRUE(m_dlg->CloseModemSession());
    bOpen = WaitOpen() && PumpUntil([&] { return m_dlg->m_bDunInitPending; }, kOpenMs);
    user.join();
    ASSERT_TRUE(bOpen);
    EXPECT_TRUE(bUpdater);
    EXPECT_FALSE(m_dlg->m_bUpdaterStarted);

    // Switched off, nothing is looked for.
    SetUpdateToolSetting(0);
    ASSERT_TRUE(Modem().ClearLog());
    m_dlg->m_bDunInitPending = false;
    ASSERT_TRUE(m_dlg->CloseModemSession());
    ASSERT_TRUE(WaitOpen() && PumpUntil([&] { return m_dlg->m_bDunInitPending; }, kOpenMs));
    EXPECT_EQ(0u, Count(Calls(), "VyxGetFirmwareVersion"));
}

// A call made in a session of the test's own, closed again before the
// program starts: the modem keeps the call, and the program's opening
// takes it over without dialling or ending anything.
void SessionStartup::StartWithCallUp(const std::function<void()>& callUp, int nKind, const char* photo)
{
    ASSERT_TRUE(InstallModemEntry("COM3"));
    VYX_OPEN_BLOCK block = ModemOpenBlock(m_modem.Port());
    ASSERT_EQ(VYX_RC_OK, VyxApiOpenEx(VYX_OPEN_KIND, &block));
    callUp();
    ASSERT_EQ(VYX_RC_OK, VyxApiClose());
    ASSERT_TRUE(Modem().ClearLog());
    Start();
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bApiOpen && State() == CObjConnMgr::StateInUse; }, kOpenMs));
    EXPECT_EQ(nKind, g_pConnMgr.load()->m_nCallKind);
    std::vector<std::string> names = Calls();
    for (const char* call : {"VyxSetCallOriginateCmd", "VyxSetCallDisconnectCmd", "VyxZjConnect", "VyxZjDisconnect"})
        EXPECT_EQ(0u, Count(names, call)) << call;
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->m_bDunInitPending; }, kOpenMs));
    EXPECT_TRUE(uitest::Photograph(photo, m_dlg->GetSafeHwnd()));
}

DWORD SessionStartup::CallBits()
{
    DWORD state = 0;
    return VyxGetCallConnectionState(&state, 1000) == VYX_RC_OK ? state : 0u;
}

TEST_F(SessionStartup, AVoiceCallAlreadyUpIsTakenOverAtOpen)
{
    StartWithCallUp(
        [&] {
            ASSERT_EQ(VYX_RC_OK, VyxSetCallOriginateCmd(0, "5551234", 1000));
            ASSERT_TRUE(PumpUntil([] { return (CallBits() & 0x02) != 0; }, kOpenMs));
        },
        CObjConnMgr::KindVoice, "mainwnd-session-voice-call-up");
}

TEST_F(SessionStartup, TheModemsOwnDataCallAlreadyUpIsTakenOverAtOpen)
{
    StartWithCallUp(
        [&] {
            VYX_ZJ_CONNECT request = {12, 1, 0};
            ASSERT_EQ(VYX_RC_OK, VyxZjConnect(request, 1000));
            ASSERT_TRUE(PumpUntil([] { return (CallBits() & 0x04) != 0; }, kOpenMs));
        },
        CObjConnMgr::KindPacket, "mainwnd-session-data-call-up");
}

}  // namespace

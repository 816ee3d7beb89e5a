// The main window: captioned with the application title (a second copy of
// the program finds it by that caption), host of the notification pump's
// window and of the 500 ms timer, and the exit path of the program. It
// stays off-screen, behind the splash, until the first open attempt has
// finished the start-up; its children paint pieces of the three skin
// bitmaps that it scales to its client area.
#include "DlgKetrel.h"
#include "DestroyAndDelete.h"

#include "DlgCompact.h"
#include "DlgSplash.h"
#include "MainWindowLink.h"
#include "MainWndDataHost.h"
#include "MemDC.h"
#include "PaneHost.h"
#include "SkinArea.h"
#include "SkinButton.h"
#include "SkinMenuButton.h"
#include "DisplayShared.h"
#include "SkinPiece.h"
#include "StatusDisplay.h"
#include "app/AppData.h"
#include "app/PaletteBitmap.h"
#include "app/ProductInfo.h"
#include "app/ShuttingDown.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "maintenance/DebugCapture.h"
#include "messaging/PhoneBookLookup.h"
#include "resource.h"
#include "session/DunLayer.h"
#include "session/DunLayerBinding.h"
#include "session/ModemCallbackGate.h"
#include "session/ObjConnMgr.h"
#include "session/ProcNotif.h"

#include <ctime>

// The log's source column names the class.
static const char kLogSource[] = "DlgKetrel";

#define LOG(text, level) CUtility::LogMessage(text, kLogSource, level, __LINE__)

std::atomic<CDlgKetrel*> g_pDlgKetrel(NULL);

namespace {

const int kLogLow = 0;
// The maker's adapter manager, told that the connection manager started.
const char kAdapterManagerClass[] = "KELVARIN_V2";
const char kAdapterManagerTitle[] = "Corvane - Kelvarin";
const int kCarrierWithAdapterManager = 2;
const int kOffScreen = -1000;

const UINT kSkinResources[CDlgKetrel::kSkinBitmaps] = {IDB_SKIN_BACKGROUND, IDB_SKIN_SECOND, IDB_SKIN_THIRD};

// The menu buttons: placeholder and popup of the main menu, and whether the
// button starts enabled (Advanced waits for a debug code).
struct MenuButtonPlace {
    UINT nPlaceholder;
    int nPopup;
    bool bEnabled;
};
const MenuButtonPlace kMenuButtonPlaces[CDlgKetrel::kMenuButtons] = {
    {IDC_PH_MENU_VIEW, 0, true},
    {IDC_PH_MENU_TOOLS, 1, true},
    {IDC_PH_MENU_HELP, 2, true},
    {IDC_PH_MENU_ADVANCED, 3, false},
};

// What the shell broadcasts to the top-level windows when it starts anew.
const UINT s_umTaskbarCreated = ::RegisterWindowMessageA("TaskbarCreated");

CPaletteBitmap* CarrierLogo()
{
    return g_pAppData && g_pAppData->m_pProductInfo ? g_pAppData->m_pProductInfo->GetCarrierLogo() : NULL;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgKetrel, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_TIMER()
    ON_MESSAGE(UM_OPENMODEM, OnOpenModem)
    ON_MESSAGE(UM_MODEMSTATE, OnModemStateRead)
    ON_WM_CLOSE()
    ON_WM_ENDSESSION()
    ON_MESSAGE(UM_TRAYICON, OnTrayNotify)
    ON_REGISTERED_MESSAGE(s_umTaskbarCreated, OnTaskbarCreated)
    ON_MESSAGE(UM_CONNECT_ERROR, OnConnectError)
    ON_WM_HELPINFO()
    ON_MESSAGE(UM_NOOP, NoOpHandler2)
    ON_COMMAND(ID_SERVICE_FACTORY_DEFAULTS, OnRestoreFactoryDefaults)
    ON_COMMAND(ID_TOOLS_SOFTWARE_UPDATES, OnSoftwareUpdates)
    ON_COMMAND(ID_ADV_ERI_UPGRADE, OnEriUpgrade)
    ON_COMMAND(ID_TOOLS_DISPLAY_GPS, OnDisplayGps)
    ON_COMMAND(ID_CONFIG_DIGITAL, OnDigitalConfig)
    ON_COMMAND(ID_CONFIG_ANALOG, OnAnalogConfig)
    ON_COMMAND(ID_TOOLS_DISPLAY_IO, OnDisplayIo)
    ON_COMMAND(ID_CONFIG_GPS, OnGpsConfig)
    ON_COMMAND(ID_ADV_DEVICE_DEBUG, OnDeviceDebug)
    ON_COMMAND(ID_ADV_LOOPBACK, OnLoopbackTest)
    ON_MESSAGE(UM_VIF_CHECK_RESULT, OnUpdateCheckResult)
    ON_MESSAGE(UM_UPDATE_DL_DONE, OnUpdateDownloadDone)
    ON_MESSAGE(UM_CLOSE_CALL_LOG, OnCloseCallLog)
    ON_MESSAGE(UM_CLOSE_UPDATE_DL, OnCloseUpdateDownload)
    ON_MESSAGE(UM_CLOSE_DEBUG_TOOL, OnCloseDebugTool)
    ON_MESSAGE(UM_CLOSE_PROTO_STATS, OnCloseProtoStats)
    ON_MESSAGE(UM_PSA_READFILE_COMPLETED, OnPsaReadFileCompleted)
    ON_MESSAGE(UM_PSA_POSTFILE_COMPLETED, OnPsaPostFileCompleted)
    ON_MESSAGE(UM_PSA_NOTIFY, OnPsaNotify)
    ON_MESSAGE(UM_PSA_RESET, OnPsaReset)
    ON_MESSAGE(UM_PSA_DISPLAY, OnPsaDisplay)
    ON_MESSAGE(UM_PSA_DISPLAY_CONFIRM, OnPsaDisplayConfirm)
    ON_COMMAND(ID_TOOLS_DATA_PROVISIONING, OnDataProvisioning)
END_MESSAGE_MAP()

CDlgKetrel::CDlgKetrel(CWnd* pParent)
    : CDialog(IDD, pParent), m_nViewMode(1), m_iotaHost(this), m_bScratchPadShown(false), m_pSkinArea(NULL), m_pBtnExit(NULL),
      m_pBtnMinimize(NULL), m_pBtnViewToggle(NULL), m_pMainMenu(NULL), m_pSplash(NULL), m_pStatusDisplay(NULL),
      m_pIndicatorBar(NULL), m_pSignalPanel(NULL), m_pCompact(NULL), m_pDebugToolDlg(NULL),
      m_bStartupDone(false), m_bApiOpen(false), m_bDunInitPending(false), m_nHeartbeatTicks(0),
      m_bNoModemWarned(false), m_bMenusDisabled(false), m_bDebugSwitch(FALSE), m_bAdvancedItems(false),
      m_bUpdaterStarted(false), m_bDebugFileOpen(false), m_nDunRetries(0), m_pConnMgr(NULL),
      m_bOpenAttemptRunning(false), m_bOpenCalled(false), m_bStateReadRunning(false), m_bExitDone(false), m_nOpenTicks(0),
      m_dwLastSave(0), m_bSaveStarted(false), m_pNotifHost(NULL), m_pConnHost(NULL), m_pDataHost(NULL), m_pMessagingHost(NULL)
{
    m_IOTAHelper.SetHost(&m_iotaHost);
    for (CSkinMenuButton*& pButton : m_pMenuButtons)
        pButton = NULL;
    for (CPaletteBitmap*& pBitmap : m_pSkinBitmaps)
        pBitmap = NULL;
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    // The log serves records from the moment the main window object exists.
    IAppMainWindow::Set(&MainWindowLink());
    g_pDlgKetrel = this;
}

CDlgKetrel::~CDlgKetrel()
{
    // The modem library's thread reads the pointer: a callback under way
    // may still hold this window.
    CDlgKetrel* pSelf = this;
    g_pDlgKetrel.compare_exchange_strong(pSelf, NULL);
    CModemCallbackGate::WaitForCallbacks();
    m_IOTAHelper.PSAClose();
    m_IOTAHelper.SetHost(NULL);
    DunSetManagerWindow(NULL);
    // Normally gone with the exit steps; the notification pump is left to
    // start-up, which made it.
    RemoveSessionHosts();
    DestroyCommandWindows();
    IMessagingHost::Set(NULL);
    IContactLookup::Set(NULL);
    delete m_pMessagingHost;
    delete m_pConnMgr;
    DeleteDisplayWindows();
    DestroyAndDelete(m_pPaneHost);
    DestroyAndDelete(m_pBtnExit);
    DestroyAndDelete(m_pBtnMinimize);
    DestroyAndDelete(m_pBtnViewToggle);
    for (CSkinMenuButton*& pButton : m_pMenuButtons)
        DestroyAndDelete(pButton);
    DestroyAndDelete(m_pSkinArea);
    if (m_pMainMenu)
        m_pMainMenu->DestroyMenu();
    delete m_pMainMenu;
    for (CPaletteBitmap*& pBitmap : m_pSkinBitmaps) {
        delete pBitmap;
        pBitmap = NULL;
    }
    // Normally gone since the start-up finished; a window torn down
    // earlier takes its splash with it.
    delete m_pSplash;
}

BOOL CDlgKetrel::OnInitDialog()
{
    CDialog::OnInitDialog();
    NotifyAdapterManager();
    DebugCaptureRing::Instance();
    g_pDlgKetrel = this;
    if (!m_pSplash) {
        m_pSplash = new CDlgSplash;
        LOG("Creating splash screen", kLogLow);
        m_pSplash->Show(this, (UINT)-1);
    }
    if (ProcNotif* pPump = g_pProcNotif)
        pPump->Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_NOTIFY_PUMP);
    CreateChildWindows();
    // With logging on, the log reaches a hidden Modem Debug window from the
    // start, ready for when the user opens it.
    if (g_pAppData && g_pAppData->m_prefs.m_global.m_bLog == 1)
        OpenDebugToolDlg(FALSE);
    m_pMessagingHost = new CMainWndDataHost(this);
    IMessagingHost::Set(m_pMessagingHost);
    IContactLookup::Set(&PhoneBookLookup());
    // The external I/O is there from the start, so its status notifications
    // reach the I/O log before any of its views is opened.
    ExtIo();
    SetWindowPos(&wndNoTopMost, kOffScreen, kOffScreen, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    CreateMainMenu();
    if (m_pCompact)
        m_pCompact->BuildContextMenu(m_pMainMenu);
    // A saved "Always on top" holds from the start, with its check mark.
    ApplyTopMost();
    MarkUpdateCheckDue();
    // No modem session yet: the timer opens it.
    m_pConnMgr = new (std::nothrow) CObjConnMgr;
    if (m_pConnMgr) {
        m_pConnMgr->Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_CONN_MANAGER);
        static CDunLayerBinding dunLayer;
        m_pConnMgr->SetDunLayer(&dunLayer);
        m_pConnMgr->SetConnState(CObjConnMgr::StateNoSession, CObjConnMgr::KindNone, NULL);
        DunSetManagerWindow(m_pConnMgr->GetSafeHwnd());
    }
    if (g_pAppData)
        g_pAppData->StartWindowTimer(&g_pAppData->m_nMainTimerId, kTimerPeriodMs, this);
    // The pane host has put the focus on the control the dialog manager
    // would choose; it need not look for it again.
    return FALSE;
}

void CDlgKetrel::NotifyAdapterManager()
{
    if (!g_pAppData || g_pAppData->m_prefs.m_pri.m_nCarrierId != kCarrierWithAdapterManager)
        return;
    if (HWND hManager = ::FindWindowA(kAdapterManagerClass, kAdapterManagerTitle))
        ::PostMessageA(hManager, UM_NICMGR_NOTIFY, 0, 0);
}

bool CDlgKetrel::IsUpdateCheckDue(long long nNow, long long nLastCheck)
{
    return (nNow - nLastCheck) / kSecondsPerDay > kUpdateCheckDays;
}

void CDlgKetrel::MarkUpdateCheckDue()
{
    if (!g_pAppData)
        return;
    CPreferences& prefs = g_pAppData->m_prefs;
    if (!prefs.m_pri.m_bWebUpdate || !prefs.m_user.m_nAutoUpdateCheck)
        return;
    if (IsUpdateCheckDue((long long)time(NULL), prefs.m_global.m_nLastUpdateCheck)) {
        prefs.m_global.m_nUpdateCheckReqd = 1;
        prefs.SaveGlobalPrefs();
    }
}

void CDlgKetrel::CreateChildWindows()
{
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    CString strFiles[kSkinBitmaps];
    BrandedSkinFiles(false, strFiles);
    LoadWindowSkin(this, kSkinResources, strFiles, m_pSkinBitmaps);
    if (CPaletteBitmap* pLogo = CarrierLogo()) {
        CRect rcLogo = ControlClientRect(this, IDC_PH_CARRIER_LOGO);
        pLogo->ConvertForDevice((WORD)rcLogo.Width(), (WORD)rcLogo.Height());
    }
    CreateDisplayWindows();
    m_pSkinArea = new CSkinArea(this, m_pSkinBitmaps[0], ControlClientRect(this, IDC_PH_TITLE));
    m_pSkinArea->CreateAt(this, ControlClientRect(this, IDC_PH_TITLE), IDC_SKIN_AREA);
    CSkinButton::CreateTitleButtons(this, m_pSkinBitmaps, &m_pBtnExit, &m_pBtnMinimize, &m_pBtnViewToggle);
    CreateScratchPad();
    CreatePaneHost();
    ModifyStyle(0, WS_SYSMENU | WS_MINIMIZEBOX);
    SetTitle();
}

void CDlgKetrel::CreateScratchPad()
{
    if (!m_dlgScratchPad.Create(CDlgScratchPad::IDD, this))
        return;
    CRect rcPad = ControlClientRect(this, IDC_PH_SCRATCH_PAD);
    m_dlgScratchPad.MoveWindow(&rcPad, FALSE);
    m_dlgScratchPad.SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CDlgKetrel::SetTitle()
{
    // The product name and the program's: the caption a second copy of the
    // program looks for.
    CString strTitle = CUtility::GetAppTitle();
    SetWindowText(strTitle);
    SaveWindowName(strTitle);
}

void CDlgKetrel::CreateMainMenu()
{
    m_pMainMenu = new CMenu;
    if (!m_pMainMenu->LoadMenu(IDR_MAIN_MENU))
        return;
    for (int i = 0; i < kMenuButtons; i++)
        CreateMenuButton(i, kMenuButtonPlaces[i].nPlaceholder, kMenuButtonPlaces[i].nPopup, true);
}

void CDlgKetrel::CreateMenuButton(int nSlot, UINT nPlaceholder, int nPopup, bool bVisible)
{
    CRect rcPlace = ControlClientRect(this, nPlaceholder);
    HMENU hPopup = ::GetSubMenu(m_pMainMenu->GetSafeHmenu(), nPopup);
    CSkinMenuButton* pButton = new CSkinMenuButton(m_pSkinBitmaps[0], m_pSkinBitmaps[1], m_pSkinBitmaps[2], rcPlace,
                                                   hPopup, IDC_MENU_BUTTONS);
    m_pMenuButtons[nSlot] = pButton;
    if (!pButton->CreateAt(this, rcPlace))
        return;
    if (!bVisible)
        pButton->ShowWindow(SW_HIDE);
    pButton->SetEnabled(kMenuButtonPlaces[nSlot].bEnabled);
}

BOOL CDlgKetrel::FinishStartup()
{
    OpenModemApi();
    // The first attempt's waits answer the window: the program may have
    // ended in them, and the rest of the start-up is not wanted then.
    bool bEnded = IsShuttingDown();
    if (!bEnded)
        LoadTrayIcons();
    // The splash's close waits out its time answering messages, and a
    // timer tick may finish the start-up meanwhile: it sees no splash.
    if (CDlgSplash* pSplash = m_pSplash) {
        m_pSplash = NULL;
        LOG("Closing splash screen", kLogLow);
        pSplash->Close();
        delete pSplash;
    }
    if (bEnded || IsShuttingDown())
        return FALSE;
    if (m_pConnMgr && m_pConnMgr->GetConnState() == CObjConnMgr::StateFirmwareUnsuited)
        ShowWindow(SW_HIDE);
    PlaceAtStartup();
    SetForegroundWindow();
    if (g_pAppData)
        ApplyDebugCode(g_pAppData->m_prefs.m_global.m_strDebug);
    UpdateMenus();
    m_bStartupDone = true;
    return TRUE;
}

CPoint CDlgKetrel::StartupPosition(bool bRestore, CPoint ptSaved, const CRect& rcWork, const CRect& rcDesktop,
                                   CSize szWindow)
{
    if (bRestore && rcWork.PtInRect(ptSaved))
        return ptSaved;
    return CPoint(rcDesktop.left + (rcDesktop.Width() - szWindow.cx) / 2,
                  rcDesktop.top + (rcDesktop.Height() - szWindow.cy) / 2);
}

void CDlgKetrel::PlaceAtStartup()
{
    CRect rcWork, rcDesktop, rcWindow;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    ::GetWindowRect(::GetDesktopWindow(), &rcDesktop);
    GetWindowRect(&rcWindow);
    bool bRestore = false;
    CPoint ptSaved(0, 0);
    if (g_pAppData) {
        bRestore = g_pAppData->m_prefs.m_user.m_nRestorePrev != 0;
        ptSaved = CPoint(g_pAppData->m_prefs.m_global.m_nXCoord, g_pAppData->m_prefs.m_global.m_nYCoord);
    }
    CPoint place = StartupPosition(bRestore, ptSaved, rcWork, rcDesktop, rcWindow.Size());
    SetWindowPos(NULL, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgKetrel::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
        CRect rcClient;
        GetClientRect(&rcClient);
        int x = (rcClient.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
        int y = (rcClient.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
        dc.DrawIcon(x, y, m_hIcon);
        return;
    }
    CPaintDC paintDC(this);
    {
        CMemDC dc(&paintDC);
        CRect rcClient;
        GetClientRect(&rcClient);
        CDC bitmapDC;
        if (m_pSkinBitmaps[0] && m_pSkinBitmaps[0]->GetBitmap() && bitmapDC.CreateCompatibleDC(&dc)) {
            m_pSkinBitmaps[0]->SelectInto(&dc, &bitmapDC);
            dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &bitmapDC, 0, 0, SRCCOPY);
            m_pSkinBitmaps[0]->Deselect();
        }
        PaintCarrierLogo(&dc);
    }
}

void CDlgKetrel::PaintCarrierLogo(CDC* pDC)
{
    CPaletteBitmap* pLogo = CarrierLogo();
    if (!pLogo || !pLogo->GetBitmap())
        return;
    BITMAP info;
    if (!pLogo->GetBitmap()->GetBitmap(&info))
        return;
    CRect rcPlace = ControlClientRect(this, IDC_PH_CARRIER_LOGO);
    int x = rcPlace.right - info.bmWidth;
    int y = rcPlace.bottom - rcPlace.Height() / 2 - info.bmHeight / 2;
    CDC logoDC;
    if (!logoDC.CreateCompatibleDC(pDC))
        return;
    pLogo->SelectInto(pDC, &logoDC);
    pDC->BitBlt(x, y, info.bmWidth, info.bmHeight, &logoDC, 0, 0, SRCCOPY);
    pLogo->Deselect();
}

HCURSOR CDlgKetrel::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

LRESULT CDlgKetrel::OnTaskbarCreated(WPARAM, LPARAM)
{
    m_trayIcons.ShellRestarted();
    return 0;
}

LRESULT CDlgKetrel::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != kTrayIconId || lParam != WM_LBUTTONDOWN)
        return 0;
    CWnd* pView = this;
    if (m_nViewMode == 2 && m_pCompact)
        pView = m_pCompact;
    pView->ShowWindow(SW_RESTORE);
    pView->SetForegroundWindow();
    return 0;
}

// The focus goes where the dialog manager would put it, the first tab stop
// or else the first shown child, but straight to that control: handed to
// the window itself, the dialog manager looks for it over every child, some
// sixty of them, most of them hidden placeholders. Only the scratch pad,
// above the other children, and the data pane hold tab stops.
void CDlgKetrel::TakeFocus()
{
    HWND hStop = NULL;
    CWnd* const holders[] = {&m_dlgScratchPad, GetDataPane()};
    for (CWnd* pHolder : holders) {
        if (hStop || !pHolder || !pHolder->GetSafeHwnd())
            continue;
        if ((pHolder->GetExStyle() & WS_EX_CONTROLPARENT) &&
            (pHolder->GetStyle() & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE)
            hStop = ::GetNextDlgTabItem(pHolder->GetSafeHwnd(), NULL, FALSE);
    }
    if (!hStop)
        hStop = ::GetNextDlgGroupItem(m_hWnd, NULL, FALSE);
    if (!hStop) {
        SetFocus();
        return;
    }
    // As the dialog manager gives an edit the focus: with its text selected.
    if (::SendMessageA(hStop, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageA(hStop, EM_SETSEL, 0, -1);
    ::SetFocus(hStop);
}

void CDlgKetrel::ShowScratchPad(bool bShow)
{
    // The flag follows what is shown: a locked modem shows no pad.
    if (bShow && IsModemLocked())
        return;
    m_bScratchPadShown = bShow;
    if (bShow) {
        m_dlgScratchPad.ShowWindow(SW_SHOW);
        if (CEdit* pEdit = m_dlgScratchPad.GetEdit()) {
            pEdit->SetFocus();
            int nEnd = pEdit->GetWindowTextLength();
            pEdit->SetSel(nEnd, nEnd);
            pEdit->SendMessage(EM_SCROLLCARET, 0, 0);
        }
    } else {
        m_dlgScratchPad.ShowWindow(SW_HIDE);
        // Taking the focus activates the window on the way, without the
        // search that an activation starts for the focus.
        TakeFocus();
        SetActiveWindow();
    }
    if (m_pStatusDisplay && m_pStatusDisplay->GetSafeHwnd())
        m_pStatusDisplay->ShowWindow(bShow ? SW_HIDE : SW_SHOW);
    ShowSignalPanel(!bShow);
    ShowIndicatorBar(!bShow);
}

// The compact window carries the main window's own title, so a second copy
// of the program may find it first when it looks for the running one: its
// request to come forward is passed on to the main window.
#include "DlgCompact.h"

#include "DlgKetrel.h"
#include "SkinArea.h"
#include "SkinButton.h"
#include "DisplayShared.h"
#include "SkinPiece.h"
#include "app/AppData.h"
#include "app/PaletteBitmap.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// In the order of the m_pSkinBitmaps slots, and of the file names that BrandedSkinFiles fills in.
const UINT kSkinResources[CDlgCompact::kSkinBitmaps] = {IDB_COMPACT_BACKGROUND, IDB_COMPACT_SECOND,
                                                        IDB_COMPACT_THIRD};
// The main menu's items that the context menu copies; 0 a separator.
const UINT kCopiedItems[] = {ID_VIEW_ALWAYS_ON_TOP, ID_VIEW_DOCKING, ID_VIEW_TOGGLE_COMPACT, 0, ID_TOOLS_SMS,
                             ID_TOOLS_CALL_LOG, 0, ID_HELP_TOPICS, 0};
const UINT kAppExit = 57665;
const DWORD kHelpDialogId = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCompact, CDialog)
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgCompact::CDlgCompact(CWnd* pParent)
    : CDialog(IDD, pParent), m_pSkinArea(NULL), m_pBtnExit(NULL), m_pBtnMinimize(NULL), m_pBtnViewToggle(NULL),
      m_pContextMenu(NULL), m_pMainMenu(NULL)
{
    // The destructor deletes every slot, even if the window was never made, so none may be left
    // unset.
    for (CPaletteBitmap*& pBitmap : m_pSkinBitmaps)
        pBitmap = NULL;
}

// The order matters: the buttons and the skin area were given the bitmaps to draw with and OnPaint
// uses the first, so the bitmaps go only after the windows.
CDlgCompact::~CDlgCompact()
{
    CSkinButton** buttons[] = {&m_pBtnExit, &m_pBtnMinimize, &m_pBtnViewToggle};
    for (CSkinButton** ppButton : buttons) {
        if (*ppButton && (*ppButton)->GetSafeHwnd())
            (*ppButton)->DestroyWindow();
        delete *ppButton;
    }
    if (m_pSkinArea && m_pSkinArea->GetSafeHwnd())
        m_pSkinArea->DestroyWindow();
    delete m_pSkinArea;
    // Destroyed while this object is still whole; left to the base destructor, the window would
    // outlive the bitmaps and the overrides of this class.
    if (GetSafeHwnd())
        DestroyWindow();
    for (CPaletteBitmap* pBitmap : m_pSkinBitmaps)
        delete pBitmap;
    // m_pMainMenu is not deleted here: it is borrowed from the main window, which destroys it.
    if (m_pContextMenu)
        m_pContextMenu->DestroyMenu();
    delete m_pContextMenu;
}

BOOL CDlgCompact::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CDlgKetrel* pMain = g_pDlgKetrel) {
        SetIcon(pMain->m_hIcon, TRUE);
        SetIcon(pMain->m_hIcon, FALSE);
    }
    CString strFiles[kSkinBitmaps];
    BrandedSkinFiles(true, strFiles);
    LoadWindowSkin(this, kSkinResources, strFiles, m_pSkinBitmaps);
    CRect rcTitle = ControlClientRect(this, IDC_PH_TITLE);
    m_pSkinArea = new CSkinArea(this, m_pSkinBitmaps[0], rcTitle);
    m_pSkinArea->CreateAt(this, rcTitle, IDC_SKIN_AREA);
    CSkinButton::CreateTitleButtons(this, m_pSkinBitmaps, &m_pBtnExit, &m_pBtnMinimize, &m_pBtnViewToggle);
    // Without a caption the window still needs these styles for its taskbar button to minimise it
    // and to offer the system menu.
    ModifyStyle(0, WS_MINIMIZEBOX | WS_SYSMENU);
    SetWindowText(CUtility::GetAppTitle());
    RestorePlace();
    return TRUE;
}

void CDlgCompact::RestorePlace()
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_user.m_nRestorePrev)
        return;
    GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    // A saved place of (0, 0) becomes (1, 0), in the preferences as well, since global is a
    // reference; (0, 40) is used as it stands.
    if (global.m_nXCoordComp == 0 && global.m_nYCoordComp == 0)
        global.m_nXCoordComp = 1;
    // Moves the window but keeps it hidden; showing it is left to others.
    SetWindowPos(NULL, global.m_nXCoordComp, global.m_nYCoordComp, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

// The menu pointer is kept for SyncContextMenu, so the main menu must outlive this window's use of
// it. A failed CreatePopupMenu is not tried again, as m_pContextMenu is then set; OnContextMenu
// checks the handle for that case.
void CDlgCompact::BuildContextMenu(CMenu* pMainMenu)
{
    if (m_pContextMenu || !pMainMenu)
        return;
    m_pMainMenu = pMainMenu;
    m_pContextMenu = new CMenu;
    if (!m_pContextMenu->CreatePopupMenu())
        return;
    for (UINT nId : kCopiedItems) {
        if (nId == 0) {
            m_pContextMenu->AppendMenu(MF_SEPARATOR, 0, (LPCSTR)NULL);
            continue;
        }
        CString strText;
        // Searching by command also finds items inside the main menu's popups.
        pMainMenu->GetMenuString(nId, strText, MF_BYCOMMAND);
        m_pContextMenu->AppendMenu(MF_STRING, nId, strText);
        m_copiedIds.push_back(nId);
    }
    CString strClose;
    strClose.LoadString(IDS_CLOSE_ITEM);
    m_pContextMenu->AppendMenu(MF_STRING, kAppExit, strClose);
}

void CDlgCompact::SyncContextMenu()
{
    if (!m_pContextMenu || !m_pMainMenu)
        return;
    for (DWORD dwId : m_copiedIds) {
        UINT nState = m_pMainMenu->GetMenuState(dwId, MF_BYCOMMAND);
        // GetMenuState gives -1 for an item the main menu lacks. With all its bits set it would
        // pass for checked and greyed; 0 makes it unchecked and enabled.
        if (nState == (UINT)-1)
            nState = 0;
        m_pContextMenu->CheckMenuItem(dwId, MF_BYCOMMAND | (nState & MF_CHECKED ? MF_CHECKED : MF_UNCHECKED));
        // Either flag greys the copy, so an item that is only MF_DISABLED in the main menu appears
        // grey here.
        m_pContextMenu->EnableMenuItem(dwId, MF_BYCOMMAND | (nState & (MF_GRAYED | MF_DISABLED) ? MF_GRAYED
                                                                                                 : MF_ENABLED));
    }
    CString strSms;
    UINT nLimit = 0;
    if (g_pAppData && g_pAppData->m_pProductInfo)
        g_pAppData->m_pProductInfo->GetSmsServiceName(strSms, nLimit);
    m_pContextMenu->ModifyMenu(ID_TOOLS_SMS, MF_BYCOMMAND | MF_STRING, ID_TOOLS_SMS, strSms + "...");
}

void CDlgCompact::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_pContextMenu || !m_pContextMenu->GetSafeHmenu())
        return;
    SyncContextMenu();
    // The owner gets the WM_COMMAND of the chosen item, so the copied ids run the main window's
    // own handlers.
    CWnd* pOwner = g_pDlgKetrel.load();
    m_pContextMenu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, pOwner ? pOwner : this);
}

// Posts rather than sends, so this window's handler has returned before the main window acts,
// which may mean switching the view or exiting. Without a main window the message is dropped.
void CDlgCompact::ToMainWindow(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CDlgKetrel* pMain = g_pDlgKetrel)
        pMain->PostMessage(message, wParam, lParam);
}

LRESULT CDlgCompact::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The title buttons' control ids arrive here as message numbers, not inside a WM_COMMAND, and
    // go on to the main window under the same numbers.
    case IDC_BTN_EXIT:
    case IDC_BTN_MINIMIZE:
    case IDC_BTN_VIEW_TOGGLE:
    case UM_SHOW_INSTANCE:
        ToMainWindow(message, wParam, lParam);
        return 0;
    case WM_QUERYNEWPALETTE:
        // Repaints everything with the palette now in force, then lets the base class handle the
        // message too.
        Invalidate(TRUE);
        break;
    case WM_HELP:
        if (CUtility* pUtility = g_pUtility)
            pUtility->ShowHelpTopic(kHelpDialogId, TRUE);
        return TRUE;
    default:
        break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgCompact::OnPaint()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    PaintSkinPiece(this, m_pSkinBitmaps[0], rcClient);
}

// The base handler is not called: it would end in OnCancel, which is empty here. The exit command
// goes to the main window instead, and this window stays until that acts.
void CDlgCompact::OnClose()
{
    ToMainWindow(WM_COMMAND, kAppExit, 0);
}

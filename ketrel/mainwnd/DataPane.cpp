// See DataPane.h. The pane never changes its own state: the connection
// manager answers a Connect with UpdateState calls as the call goes on, so
// the button, the lists and the Connection Manager dialog's button always
// say what the manager knows.
#include "DataPane.h"

#include "DlgKetrel.h"
#include "maintenance/DlgDialTest.h"
#include "SkinButton.h"
#include "SkinPiece.h"
#include "app/AppData.h"
#include "app/PaletteBitmap.h"
#include "app/Utility.h"
#include "resource.h"
#include "session/CarrierEntries.h"
#include "app/DunItem2.h"
#include "session/DunLayer.h"
#include "session/IMipStore.h"
#include "session/ObjConnMgr.h"

namespace {

// Turns the user's choice of connection, number and account into calls on the connection manager,
// and shows the state that comes back through UpdateState. OnConnectionSelected decides whether
// the number field or the account list applies, and OnConnect then reads the number only if that
// field is enabled. The manager is fetched through Manager() at each use and may be null, in which
// case handlers do nothing or show an empty state. Most methods that touch controls first test for
// a window, so they can be called before the pane is created.
const COLORREF kPaneColour = RGB(214, 211, 206);
// The switch mode in which the modem makes no data calls of ours.
const int kSwitchModeNoData = 4;
// The number an entry dials holds at most this many characters.
const int kMaxNumber = 100;
const UINT kConnMgrImages[3] = {IDB_CONNMGR_DISABLED, IDB_CONNMGR_NORMAL, IDB_CONNMGR_PRESSED};
const UINT_PTR kConnectTool = IDC_DATA_CONNECT;

CObjConnMgr* Manager()
{
    return g_pConnMgr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDataPane, CDialog)
    ON_BN_CLICKED(IDC_DATA_CONNECT, OnConnect)
    ON_BN_CLICKED(IDC_DATA_CALL_TEST, OnCallTest)
    ON_CBN_SELCHANGE(IDC_DATA_CONNECTION, OnConnectionSelected)
    ON_CBN_SELCHANGE(IDC_DATA_ACCOUNT, OnMipProfileChanged)
    ON_CBN_DROPDOWN(IDC_DATA_CONNECTION, OnListDropDown)
    ON_CBN_DROPDOWN(IDC_DATA_ACCOUNT, OnListDropDown)
    ON_CBN_CLOSEUP(IDC_DATA_CONNECTION, OnListCloseUp)
    ON_CBN_CLOSEUP(IDC_DATA_ACCOUNT, OnListCloseUp)
    ON_EN_CHANGE(IDC_DATA_NUMBER, OnNumberChanged)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDataPane::CDataPane()
    : CDialog(IDD, NULL), m_pBackground(NULL), m_bBackgroundGiven(false), m_nState(StateIdle), m_pBtnConnMgr(NULL)
{
    for (CPaletteBitmap*& pImage : m_pConnMgrImages)
        pImage = NULL;
}

CDataPane::~CDataPane()
{
    // The button works with the pictures deleted below, so its window and object go first.
    if (m_pBtnConnMgr && m_pBtnConnMgr->GetSafeHwnd())
        m_pBtnConnMgr->DestroyWindow();
    delete m_pBtnConnMgr;
    for (CPaletteBitmap*& pImage : m_pConnMgrImages) {
        delete pImage;
        pImage = NULL;
    }
}

void CDataPane::SetBackground(CPaletteBitmap* pImage)
{
    m_pBackground = pImage;
    m_bBackgroundGiven = true;
}

BOOL CDataPane::OnInitDialog()
{
    // SetBackground has to be called before the dialog is created. The flag is tested and not the
    // pointer, so a null picture given on purpose still lets the set-up run.
    if (!m_bBackgroundGiven)
        return FALSE;
    CDialog::OnInitDialog();
    m_tip.Create(this);
    CreateConnMgrButton();
    m_nState = StateIdle;
    // Starts with the account list hidden and the number field empty and disabled, until a
    // connection is selected.
    ShowAccountList(FALSE);
    m_brush.CreateSolidBrush(kPaneColour);
    return TRUE;
}

// The Connection Manager button shows its three pictures whole, fitted to
// the placeholder it replaces.
void CDataPane::CreateConnMgrButton()
{
    CRect rcPlace = ControlClientRect(this, IDC_DATA_CONNMGR_PH);
    CWnd* pPlaceholder = GetDlgItem(IDC_DATA_CONNMGR_PH);
    if (!pPlaceholder)
        return;
    CRect rcClient;
    pPlaceholder->GetClientRect(&rcClient);
    for (int i = 0; i < 3; i++) {
        // The pane owns these pictures and the button is only given pointers to them, so they have
        // to live as long as the button does.
        m_pConnMgrImages[i] = new CPaletteBitmap;
        m_pConnMgrImages[i]->Load(kConnMgrImages[i], FALSE);
        m_pConnMgrImages[i]->ConvertForDevice((WORD)rcClient.Width(), (WORD)rcClient.Height());
    }
    m_pBtnConnMgr = new CSkinButton(m_pConnMgrImages[0], m_pConnMgrImages[1], m_pConnMgrImages[2],
                                    CRect(0, 0, rcClient.Width(), rcClient.Height()), IDC_BTN_CONNMGR);
    if (m_pBtnConnMgr->CreateAt(this, rcPlace))
        m_pBtnConnMgr->SetTooltip(IDS_TIP_CONNECTION_MANAGER);
}

LRESULT CDataPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The skin button reports with its control id as the message number and the mouse message in
    // wParam. The release of the left button becomes the menu command, posted to the main window;
    // its other reports are swallowed.
    if (message == IDC_BTN_CONNMGR) {
        if (wParam == WM_LBUTTONUP)
            if (CWnd* pMain = GetParent())
                pMain->PostMessage(WM_COMMAND, ID_TOOLS_CONNECTION_MANAGER, 0);
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDataPane::Enable(UINT nId, BOOL bEnable)
{
    if (CWnd* pControl = GetDlgItem(nId))
        pControl->EnableWindow(bEnable);
}

void CDataPane::Show(UINT nId, BOOL bShow)
{
    if (CWnd* pControl = GetDlgItem(nId))
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDataPane::OnConnect()
{
    SetFocus();
    CObjConnMgr* pMgr = Manager();
    if (!pMgr)
        return;
    CDlgKetrel* pMain = g_pDlgKetrel;
    switch (m_nState) {
    case StateIdle: {
        CString strName, strNumber;
        GetDlgItemText(IDC_DATA_CONNECTION, strName);
        CWnd* pNumber = GetDlgItem(IDC_DATA_NUMBER);
        // A disabled number field means the chosen entry needs no typed number: strNumber then
        // stays empty and the blank check below is skipped.
        bool bNumberUsed = pNumber && pNumber->IsWindowEnabled();
        if (bNumberUsed)
            pNumber->GetWindowText(strNumber);
        if (strName.IsEmpty()) {
            GetDlgItem(IDC_DATA_CONNECTION)->SetFocus();
            if (pMain)
                pMain->ShowMessageBoxId(IDS_SELECT_CONNECTION, "", MB_OK);
            return;
        }
        if (bNumberUsed && strNumber.IsEmpty()) {
            pNumber->SetFocus();
            if (pMain)
                pMain->ShowMessageBoxId(IDS_NUMBER_BLANK, "", MB_OK);
            return;
        }
        pMgr->DataCall_Start(strName, strNumber, TRUE, FALSE);
        break;
    }
    // Cancel during set-up and Disconnect on a running call are the same request to the manager.
    case StateConnecting:
    case StateConnected:
        pMgr->DataCall_End("", TRUE);
        break;
    }
}

// Gives text only while the manager has a call in use. The call kind picks the source: the dial-up
// layer for a RAS packet call, the NDIS address for a packet call. Another kind, or a failed
// look-up, gives an empty string, so a bare "IP = " is never returned.
CString CDataPane::AddressLine()
{
    CObjConnMgr* pMgr = Manager();
    if (!pMgr || pMgr->GetConnState() != CObjConnMgr::StateInUse)
        return CString();
    CString strAddress;
    if (pMgr->m_nCallKind == CObjConnMgr::KindRasPacket) {
        char szAddress[RAS_MaxIpAddress + 1] = "";
        if (DunGetIpAddress(szAddress))
            strAddress = szAddress;
    } else if (pMgr->m_nCallKind == CObjConnMgr::KindPacket) {
        CUtility::GetNdisIp(strAddress);
    }
    return strAddress.IsEmpty() ? CString() : "IP = " + strAddress;
}

void CDataPane::SetAddressTip(const CString& strLine)
{
    // Kept before the checks, so GetAddressTip returns the last text even when there is no tip
    // window to show it.
    m_strAddressTip = strLine;
    if (!m_tip.GetSafeHwnd())
        return;
    CWnd* pConnect = GetDlgItem(IDC_DATA_CONNECT);
    if (!pConnect)
        return;
    // The tool belongs to the button: the moves over it reach the tip as
    // the button's, in its own coordinates.
    m_tip.DelTool(pConnect, kConnectTool);
    // The old tool is already removed here, so an empty line leaves Connect without a tip.
    if (strLine.IsEmpty())
        return;
    CRect rcButton;
    pConnect->GetClientRect(&rcButton);
    m_tip.AddTool(pConnect, strLine, &rcButton, kConnectTool);
}

void CDataPane::UpdateState(int nState, BOOL bEnable, BOOL bDialUpPending)
{
    if (!GetSafeHwnd())
        return;
    // The lists can be used only while idle and enabled, so the entry cannot be changed under a
    // call.
    BOOL bLists = nState == StateIdle && bEnable;
    Enable(IDC_DATA_CONNECTION, bLists);
    Enable(IDC_DATA_ACCOUNT, bLists);
    static const UINT kButtonTexts[] = {IDS_CONNECT, IDS_CANCEL, IDS_DISCONNECT};
    CString strButton;
    // The state indexes the table of texts, so a value outside 0 to 2 leaves the button without
    // text instead of reading past the table.
    if (nState >= StateIdle && nState <= StateConnected)
        strButton.LoadString(kButtonTexts[nState]);
    CString strAddress = nState == StateConnected ? AddressLine() : CString();
    m_nState = nState;
    SetDlgItemText(IDC_DATA_CONNECT, strButton);
    // A TRUE here is only a request: EnableConnect can still keep the button off.
    EnableConnect(bEnable);
    SetAddressTip(strAddress);
    Show(IDC_DATA_DIALUP_PENDING, bDialUpPending);
}

void CDataPane::EnableConnect(BOOL bEnable)
{
    CObjConnMgr* pMgr = Manager();
    // All four conditions have to hold before a request to enable takes effect; without a manager
    // the button is disabled.
    BOOL bReady = pMgr && pMgr->m_bActivated && pMgr->m_bNamValid && pMgr->m_nSwitchMode != kSwitchModeNoData;
    if (GetSafeHwnd())
        Enable(IDC_DATA_CONNECT, bEnable && bReady);
}

void CDataPane::SetDialUpReady(BOOL bEnable, BOOL bFailed)
{
    if (!GetSafeHwnd())
        return;
    // Connect goes through EnableConnect, so the modem's state can still hold it back, while the
    // lists and the Connection Manager button follow bEnable alone.
    EnableConnect(bEnable);
    Enable(IDC_DATA_CONNECTION, bEnable);
    Show(IDC_DATA_DIALUP_PENDING, FALSE);
    Show(IDC_DATA_DIALUP_FAILED, bFailed);
    if (m_pBtnConnMgr && m_pBtnConnMgr->GetSafeHwnd())
        m_pBtnConnMgr->SetEnabled(bEnable != FALSE);
    Enable(IDC_DATA_ACCOUNT, bEnable);
}

void CDataPane::SetDialUpStatusText(LPCSTR lpszText)
{
    if (!GetSafeHwnd())
        return;
    // The dial-up retries state it on every tick; a static redraws on every
    // text it is given.
    CString strNow;
    GetDlgItemText(IDC_DATA_DIALUP_FAILED, strNow);
    // A null text is compared as an empty one.
    if (strNow != (lpszText ? lpszText : ""))
        SetDlgItemText(IDC_DATA_DIALUP_FAILED, lpszText);
}

int CDataPane::CountEnabledProfiles()
{
    CObjConnMgr* pMgr = Manager();
    IMipStore* pMip = pMgr ? pMgr->GetMipStore() : NULL;
    if (!pMip)
        return 0;
    int nEnabled = 0;
    // With GetNumProfiles at 4, profiles 1, 2 and 3 are looked at. One that cannot be read is not
    // counted.
    for (int i = 1; i < pMip->GetNumProfiles(); i++) {
        MipAccount account;
        if (pMip->GetProfile(i, account) && account.wEnabled == 1)
            nEnabled++;
    }
    return nEnabled;
}

void CDataPane::OnConnectionSelected()
{
    if (!GetSafeHwnd() || !g_pAppData)
        return;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    CString strName;
    GetDlgItemText(IDC_DATA_CONNECTION, strName);
    if (pri.m_bMobileIp) {
        // The account list is worth showing only when there is a choice: the 1x entry with two or
        // more enabled profiles. With one profile the code falls through and the number field is
        // shown or hidden as usual.
        if (strName.CompareNoCase(pri.m_str1xEntryName) == 0 && CountEnabledProfiles() >= 2) {
            ShowAccountList(TRUE);
            return;
        }
        ShowAccountList(FALSE);
        EnableDialNumber(FALSE);
    }
    // No selection and the two entries named in the preferences take no number, so the field is
    // emptied and disabled, and OnConnect will not ask for one.
    if (strName.IsEmpty() || strName.CompareNoCase(pri.m_str1xEntryName) == 0 ||
        strName.CompareNoCase(pri.m_strQncEntryName) == 0) {
        EnableDialNumber(FALSE);
        return;
    }
    const CObArray& entries = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < entries.GetSize(); i++) {
        const CDunItem2* pItem = static_cast<const CDunItem2*>(entries[i]);
        if (!pItem || pItem->m_strName.CompareNoCase(strName) != 0)
            continue;
        char szNumber[kMaxNumber + 1] = "";
        // An entry on the software modem gets no prepared number: the field is enabled but empty,
        // and OnConnect refuses to dial until something is typed.
        if (pItem->m_strDeviceName != kSoftwareModemDevice)
            DunBuildDialString(pItem->m_strName, pItem->m_bUsePrefix1, pItem->m_bUseAreaCode, szNumber,
                               sizeof szNumber);
        EnableDialNumber(TRUE);
        SetDlgItemText(IDC_DATA_NUMBER, szNumber);
        return;
    }
    // A name that is not in the entry list is treated like one that takes no number.
    EnableDialNumber(FALSE);
}

void CDataPane::ShowAccountList(BOOL bShow)
{
    if (!GetSafeHwnd())
        return;
    // The number and the account list exclude each other. Both are hidden when bShow is FALSE and
    // m_bIs95Data is off.
    BOOL bNumber = g_pAppData && g_pAppData->m_prefs.m_pri.m_bIs95Data && !bShow;
    Show(IDC_DATA_NUMBER, bNumber);
    Show(IDC_DATA_NUMBER_LABEL, bNumber);
    Show(IDC_DATA_ACCOUNT, bShow);
    Show(IDC_DATA_ACCOUNT_LABEL, bShow);
    // Leaves the number disabled, so a caller that wants it usable has to call
    // EnableDialNumber(TRUE) afterwards, as OnConnectionSelected does.
    if (!bShow)
        EnableDialNumber(FALSE);
}

void CDataPane::EnableDialNumber(BOOL bEnable)
{
    if (!GetSafeHwnd())
        return;
    // Emptied so that the number of one entry does not stay behind for the next.
    if (!bEnable)
        SetDlgItemText(IDC_DATA_NUMBER, "");
    Enable(IDC_DATA_NUMBER, bEnable);
    Enable(IDC_DATA_NUMBER_LABEL, bEnable);
}

BOOL CDataPane::SelectConnection(LPCSTR lpszName)
{
    CComboBox* pList = ConnectionList();
    if (!pList)
        return FALSE;
    int nIndex = pList->FindStringExact(-1, lpszName);
    if (nIndex == CB_ERR)
        return FALSE;
    // SetCurSel sends no selection message, so OnConnectionSelected does not run from here; a
    // caller that needs the fields updated has to call it.
    pList->SetCurSel(nIndex);
    return TRUE;
}

void CDataPane::FillMipProfiles()
{
    CComboBox* pList = (CComboBox*)GetDlgItem(IDC_DATA_ACCOUNT);
    if (!pList)
        return;
    CObjConnMgr* pMgr = Manager();
    IMipStore* pMip = pMgr ? pMgr->GetMipStore() : NULL;
    MipAccount active;
    // -1 matches no profile in the loop, so nSelect stays CB_ERR and the list ends up with no
    // selection.
    int nActive = pMip && pMip->GetActiveProfile(active) ? active.nProfile : -1;
    pList->ResetContent();
    int nSelect = CB_ERR;
    for (int i = 1; pMip && i < pMip->GetNumProfiles(); i++) {
        MipAccount account;
        if (!pMip->GetProfile(i, account) || account.wEnabled != 1)
            continue;
        int nItem = pList->AddString(account.strNai);
        // Disabled profiles are left out, so a row's position does not give its profile number.
        // With only 1 and 3 enabled there are two rows, and the 3 is found again through the item
        // data.
        pList->SetItemData(nItem, (DWORD_PTR)i);
        if (i == nActive)
            nSelect = nItem;
    }
    pList->SetCurSel(nSelect);
    // The number of enabled profiles may have changed, and with it whether the account list is
    // shown at all.
    OnConnectionSelected();
}

void CDataPane::OnMipProfileChanged()
{
    CComboBox* pList = (CComboBox*)GetDlgItem(IDC_DATA_ACCOUNT);
    int nItem = pList ? pList->GetCurSel() : CB_ERR;
    if (nItem == CB_ERR)
        return;
    CObjConnMgr* pMgr = Manager();
    IMipStore* pMip = pMgr ? pMgr->GetMipStore() : NULL;
    // When the store refuses the profile, or there is no store, refilling puts the list back to
    // what is really active.
    if (!pMip || !pMip->SetActiveProfile((int)pList->GetItemData(nItem)))
        FillMipProfiles();
}

// No automatic connection starts while the user picks from a list.
void CDataPane::OnListDropDown()
{
    if (CObjConnMgr* pMgr = Manager())
        pMgr->EnableAutoConnect(FALSE);
}

void CDataPane::OnListCloseUp()
{
    // Windows sends the close-up also when the user leaves the list without a choice, so the hold
    // set by OnListDropDown is released then too.
    if (CObjConnMgr* pMgr = Manager())
        pMgr->EnableAutoConnect(TRUE);
}

void CDataPane::OnNumberChanged()
{
    if (CObjConnMgr* pMgr = Manager())
        pMgr->ResetIdleTimer();
}

void CDataPane::OnPaint()
{
    CWnd* pMain = GetParent();
    PaintSkinPiece(this, m_pBackground, pMain ? ControlClientRect(pMain, IDC_PH_PANE) : CRect());
}

HBRUSH CDataPane::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // A null window gives 0 and goes on to the default handling.
    switch (pWnd ? pWnd->GetDlgCtrlID() : 0) {
    case IDC_DATA_NUMBER_LABEL:
    case IDC_DATA_ACCOUNT_LABEL:
    case IDC_DATA_DIALUP_PENDING:
    case IDC_DATA_DIALUP_FAILED:
        // The background colour fills behind the letters and the brush fills the rest of the
        // control, so both need the same colour. The brush stays owned by the pane.
        pDC->SetBkColor(kPaneColour);
        return (HBRUSH)m_brush.GetSafeHandle();
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// The tip of Connect shows over the button also while it is disabled: a
// move over it is handed to the tip as the button's own.
BOOL CDataPane::PreTranslateMessage(MSG* pMsg)
{
    if (m_tip.GetSafeHwnd()) {
        // Only this copy is changed; the original message goes on to the main window as it came.
        MSG relayed = *pMsg;
        CWnd* pConnect = GetDlgItem(IDC_DATA_CONNECT);
        if (pMsg->message == WM_MOUSEMOVE && pMsg->hwnd == m_hWnd && pConnect) {
            CRect rcButton;
            pConnect->GetWindowRect(&rcButton);
            ScreenToClient(&rcButton);
            CPoint point((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
            // Windows sends moves over a disabled child to its parent, in the parent's
            // coordinates. With the button at (100, 40), a move at (110, 45) is relayed as (10, 5)
            // of the button.
            if (rcButton.PtInRect(point)) {
                relayed.hwnd = pConnect->GetSafeHwnd();
                relayed.lParam = MAKELPARAM(point.x - rcButton.left, point.y - rcButton.top);
            }
        }
        m_tip.RelayEvent(&relayed);
        m_tip.Activate(TRUE);
    }
    CWnd* pMain = GetParent();
    // The main window's handling takes the place of the pane's own; CDialog's runs only when there
    // is no parent.
    return pMain ? pMain->PreTranslateMessage(pMsg) : CDialog::PreTranslateMessage(pMsg);
}

void CDataPane::OnCallTest()
{
    CDlgDialTest dlg(this);
    dlg.m_pressKey = [](char ch, UINT nKeyMessage) {
        // Looked up at each key and not captured, so a key pressed when there is no main window is
        // dropped.
        if (CDlgKetrel* pMain = g_pDlgKetrel)
            pMain->PressVoicePaneKey((BYTE)ch, nKeyMessage);
    };
    dlg.DoModal();
}

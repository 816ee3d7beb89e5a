// The main menu kept in step with the carrier's features, the session and
// the modem lock: items the carrier does not offer are taken out, the rest
// greyed while they cannot be used. The decisions are CMenuRules'; this
// file only reads the facts and carries the steps out on the menu.
#include "DlgKetrel.h"

#include "MenuRules.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

// Positions in the main menu, counted from 0, so popups moved or added in the resource need these
// changed too.
enum { kToolsPopup = 1, kAdvancedPopup = 3 };

// The items the advanced code adds to Advanced: command, text, and the
// command it goes before (0: at the end).
struct AddedItem {
    UINT nId;
    UINT nText;
    bool bEllipsis;
    UINT nBefore;
};
// Table order is menu order for the items appended at the end.
const AddedItem kAdvancedItems[] = {
    {ID_ADV_FIRMWARE_UPGRADE, IDS_FIRMWARE_UPGRADE, true, ID_ADV_PRL_UPGRADE},
    {ID_ADV_LAUNCH_MIP, IDS_LAUNCH_MIP, false, 0},
    {ID_ADV_IOTA_URL, IDS_IOTA_URL_DIALOG, true, 0},
};

// GetMenuState answers -1 for an unknown command and also searches nested popups. A null menu
// counts as not having the item, so callers may pass a popup that was not found.
bool HasCommand(CMenu* pMenu, UINT nId)
{
    return pMenu && pMenu->GetMenuState(nId, MF_BYCOMMAND) != (UINT)-1;
}

// ModifyMenu replaces the item's state along with its text, so a greyed item becomes enabled
// again. Greying has to come after this.
void SetItemText(CMenu* pMenu, UINT nId, const CString& strText)
{
    if (HasCommand(pMenu, nId))
        pMenu->ModifyMenu(nId, MF_BYCOMMAND | MF_STRING, nId, strText);
}

// A separator after another, or first or last, goes; nested popups too.
void TidySeparators(CMenu* pMenu)
{
    if (!pMenu)
        return;
    // Starting with true makes a leading separator count as a repeated one. For separator, A,
    // separator, separator, B, separator, the loop leaves A, separator, B, separator, and the
    // check after it takes the last.
    bool bPreviousSeparator = true;
    for (UINT i = 0; i < pMenu->GetMenuItemCount();) {
        bool bSeparator = (pMenu->GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) != 0;
        if (bSeparator && bPreviousSeparator) {
            pMenu->DeleteMenu(i, MF_BYPOSITION);
            // The index stays put, because the next item has moved into the deleted one's
            // position.
            continue;
        }
        // GetSubMenu gives NULL for a plain item, which ends the recursion at the test above.
        TidySeparators(pMenu->GetSubMenu(i));
        bPreviousSeparator = bSeparator;
        i++;
    }
    // The loop leaves no two separators in a row, so one deletion at the end is enough. An emptied
    // menu gives -1 and is skipped.
    int nLast = pMenu->GetMenuItemCount() - 1;
    if (nLast >= 0 && (pMenu->GetMenuState(nLast, MF_BYPOSITION) & MF_SEPARATOR))
        pMenu->DeleteMenu(nLast, MF_BYPOSITION);
}

}  // namespace

// Goes by position and so reaches the popup's direct items whatever their commands are; items
// inside nested popups keep their own state.
void CDlgKetrel::EnableAllMenuItems(CMenu* pPopup, BOOL bEnable)
{
    if (!pPopup)
        return;
    for (UINT i = 0; i < pPopup->GetMenuItemCount(); i++)
        pPopup->EnableMenuItem(i, MF_BYPOSITION | (bEnable ? MF_ENABLED : MF_GRAYED));
}

// Gathers the facts, has CMenuRules::Plan turn them into steps and carries these out in the order
// given. It may run again at any time: deleting an absent item does nothing, and items are added
// only when missing.
void CDlgKetrel::UpdateMenus()
{
    if (!m_pMainMenu || !m_pMainMenu->GetSafeHmenu() || !g_pAppData)
        return;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    MenuFacts facts;
    facts.bPhoneBook = pri.m_bPhoneBook != 0;
    facts.bCallLog = pri.m_bCallLog != 0;
    CUtility* pUtility = g_pUtility;
    // Locked only when the secure configuration is on and the user is no administrator.
    facts.bConfigLocked = pUtility && pUtility->m_bSecureConfiguration && !CUtility::IsAdministrator();
    facts.wActivationMask = pri.m_wActivationMask;
    facts.bVoice = pri.m_bVoice != 0;
    facts.bSpeedDial = pri.m_bSpeedDial != 0;
    // Only the value 1 counts here, while the flags around it accept any nonzero value.
    facts.bContactsLabel = pri.m_bContactsLabel == 1;
    facts.bSoftwareUpdate = pri.m_bWebUpdate != 0;
    facts.bProvisioning = pri.m_bDataProvisioning != 0;
    facts.bEri = pri.m_bEri != 0;
    facts.bBranding = pri.m_bBranding != 0;
    facts.nCarrierId = pri.m_nCarrierId;
    // Without a connection manager these facts keep the values MenuFacts starts with.
    if (m_pConnMgr) {
        facts.nConnState = m_pConnMgr->GetConnState();
        facts.bReady = m_pConnMgr->m_bActivated && m_pConnMgr->m_bNamValid;
        facts.bLocked = m_pConnMgr->IsModemLocked() != FALSE;
        facts.bVoiceActive = m_pConnMgr->IsVoiceActive() != FALSE;
    }
    // IsProvisioningFree is asked only when the carrier offers provisioning at all.
    facts.bProvisioningFree = facts.bProvisioning && IsProvisioningFree();
    facts.bAdvancedItems = m_bAdvancedItems;
    facts.bMenusDisabled = m_bMenusDisabled;

    HidePaneConnMgrButton();
    CMenu* pTools = m_pMainMenu->GetSubMenu(kToolsPopup);
    CMenu* pAdvanced = m_pMainMenu->GetSubMenu(kAdvancedPopup);
    for (const MenuStep& step : CMenuRules::Plan(facts)) {
        switch (step.kind) {
        // The item may be in either popup, so both are tried. No step brings back an item removed
        // this way, except the unlock and advanced items, which have steps of their own.
        case MenuStep::Remove:
            if (pTools)
                pTools->DeleteMenu(step.nId, MF_BYCOMMAND);
            if (pAdvanced)
                pAdvanced->DeleteMenu(step.nId, MF_BYCOMMAND);
            break;
        case MenuStep::SmsText: {
            CString strName;
            UINT nLimit = 0;
            if (g_pAppData->m_pProductInfo)
                g_pAppData->m_pProductInfo->GetSmsServiceName(strName, nLimit);
            SetItemText(pTools, step.nId, strName + "...");
            break;
        }
        case MenuStep::ContactsText:
            SetItemText(pTools, step.nId, LoadText(IDS_CONTACTS) + "...");
            break;
        case MenuStep::AboutText: {
            CString strText;
            strText.Format(LoadText(IDS_ABOUT_FMT), "...");
            // Searched from the main menu, as a lookup by command reaches into every popup.
            SetItemText(m_pMainMenu, step.nId, strText);
            break;
        }
        // Sets every item of the popup, so a step for a single item takes effect only if it comes
        // later in the plan.
        case MenuStep::Tools:
            EnableAllMenuItems(pTools, step.bOn);
            break;
        case MenuStep::Advanced:
            EnableAllMenuItems(pAdvanced, step.bOn);
            break;
        case MenuStep::Item:
            if (pTools)
                pTools->EnableMenuItem(step.nId, MF_BYCOMMAND | (step.bOn ? MF_ENABLED : MF_GRAYED));
            break;
        case MenuStep::Connect:
            EnableConnectControls(FALSE, FALSE);
            break;
        // Uses m_pConnMgr untested: Plan must give this step only when the facts came from a
        // connection manager.
        case MenuStep::ConnectReady:
            EnableConnectControls(m_pConnMgr->m_bActivated, m_pConnMgr->m_bNamValid);
            break;
        case MenuStep::UnlockItem:
            if (!pTools)
                break;
            if (!step.bOn) {
                pTools->DeleteMenu(step.nId, MF_BYCOMMAND);
            } else if (!HasCommand(pTools, step.nId)) {
                // Made only when absent, so repeated updates add no second one. It goes before
                // Options, or to the end if Options was taken out.
                CString strText;
                strText.Format(LoadText(IDS_UNLOCK_FMT), (LPCSTR)DeviceWord(TRUE));
                if (HasCommand(pTools, ID_TOOLS_OPTIONS))
                    pTools->InsertMenu(ID_TOOLS_OPTIONS, MF_BYCOMMAND | MF_STRING, step.nId, strText);
                else
                    pTools->AppendMenu(MF_STRING, step.nId, strText);
            }
            break;
        case MenuStep::StateChanged:
            // Posted rather than sent, so the display handles it after this update instead of in
            // the middle of it.
            if (HWND hDisplay = GetStatusDisplayWnd())
                ::PostMessageA(hDisplay, UM_STATECHANGED, 0, 0);
            break;
        case MenuStep::AdvancedItems:
            if (!pAdvanced)
                break;
            for (const AddedItem& item : kAdvancedItems) {
                if (!step.bOn) {
                    pAdvanced->DeleteMenu(item.nId, MF_BYCOMMAND);
                    continue;
                }
                if (HasCommand(pAdvanced, item.nId))
                    continue;
                CString strText = LoadText(item.nText) + (item.bEllipsis ? "..." : "");
                // The firmware item goes before the PRL item; if that one has been removed, it is
                // appended like the others.
                if (item.nBefore && HasCommand(pAdvanced, item.nBefore))
                    pAdvanced->InsertMenu(item.nBefore, MF_BYCOMMAND | MF_STRING, item.nId, strText);
                else
                    pAdvanced->AppendMenu(MF_STRING, item.nId, strText);
            }
            break;
        // Removals can leave separators without neighbours, so this belongs after them. Only the
        // popups are tidied, not the menu bar itself.
        case MenuStep::Tidy:
            for (UINT i = 0; i < m_pMainMenu->GetMenuItemCount(); i++)
                TidySeparators(m_pMainMenu->GetSubMenu(i));
            break;
        }
    }
}

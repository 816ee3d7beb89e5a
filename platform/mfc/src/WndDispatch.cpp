// How a message finds its handler: WindowProc gives it to the message map
// (commands and notifications go through OnCommand and OnNotify, which first
// let the sending control handle its own notification), and whatever no
// entry takes goes to the window's original procedure.
#include <afxwin.h>

#include "WindowState.h"

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& msg = AfxWindowThreadState().lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// The entry of a window message in one map: by number, a registered
// message by its variable, any WM_CTLCOLORxxx by the WM_CTLCOLOR entry.
static const AFX_MSGMAP_ENTRY* FindWindowMessage(const AFX_MSGMAP_ENTRY* lpEntry, UINT message)
{
    if (message >= 0xC000) {
        for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
            if (lpEntry->nMessage == AFX_REGISTERED_MESSAGE && *(const UINT*)lpEntry->nSig == message)
                return lpEntry;
        }
        return NULL;
    }
    const AFX_MSGMAP_ENTRY* lpFound = CCmdTarget::FindMessageEntry(lpEntry, message, 0, 0);
    if (lpFound == NULL && message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        lpFound = CCmdTarget::FindMessageEntry(lpEntry, WM_CTLCOLOR, 0, 0);
    return lpFound;
}

const AFX_MSGMAP_ENTRY* AfxFindWindowMessage(const AFX_MSGMAP* pMap, UINT message)
{
    const AFX_MSGMAP_ENTRY* lpEntry = NULL;
    for (; pMap != NULL && lpEntry == NULL; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL)
        lpEntry = FindWindowMessage(pMap->lpEntries, message);
    return lpEntry;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR == NULL || pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        const AFX_MSGMAP_ENTRY* lpEntry = AfxFindWindowMessage(GetMessageMap(), message);
        if (lpEntry == NULL)
            return FALSE;
        AFX_MSGCALL call{};
        call.nMsg = message;
        call.wParam = wParam;
        call.lParam = lParam;
        lResult = lpEntry->pfn(this, call);
    }
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

// Gives a control's notification to the control's own object, when it has
// one; TRUE when its map took it.
static BOOL ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
    return pChild != NULL && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl == NULL) {
        // A menu item or an accelerator.
        if (nID == 0)
            return FALSE;
        nCode = CN_COMMAND;
    } else {
        if (ReflectToChild(hWndCtrl, WM_COMMAND, wParam, lParam, NULL))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    if (ReflectToChild(hWndCtrl, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    UINT nID = (UINT)::GetDlgCtrlID(hWndCtrl);
    AFX_NOTIFY notify = {pResult, pNMHDR};
    return OnCmdMsg(nID, (int)MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, NULL);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only this object's own map: a reflected notification is not routed
    // on to owners or the application.
    if (message == WM_COMMAND) {
        int nCode = HIWORD(wParam);
        if (CWnd::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)) {
            if (pResult != NULL)
                *pResult = 1;
            return TRUE;
        }
    } else if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        LRESULT lIgnored = 0;
        AFX_NOTIFY notify = {pResult != NULL ? pResult : &lIgnored, pNMHDR};
        return CWnd::OnCmdMsg(0, (int)MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, NULL);
    }
    return FALSE;
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
    return pWnd != NULL && pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    const MSG& msg = AfxWindowThreadState().lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// The main window's message boxes: the application title stands in for an
// empty caption, the compact window owns them in compact view, and no
// connection starts on its own while one is up. The connection-error and
// delivery boxes are shown after their sender has returned; their texts
// wait in queues of this window and the posted message names one by its
// ticket, so nothing outside the program can make the window show or free
// what it did not hand out.
#include "DlgKetrel.h"

#include "AutoConnectHold.h"
#include "DlgCompact.h"
#include "app/AppData.h"
#include "app/ProductInfo.h"
#include "app/ShuttingDown.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

enum { kViewFull = 1, kViewCompact = 2 };
const int kCarrierYmr = 2;
// An error the remote-access support cannot help with.
const WORD kErrDataDisabled = 5000;

}  // namespace

int CDlgKetrel::ShowMessageBox(CString strText, CString strCaption, UINT nStyle)
{
    CAutoConnectHold hold(m_pConnMgr);
    if (strCaption.IsEmpty() && g_pAppData && g_pAppData->m_pProductInfo)
        strCaption = g_pAppData->m_pProductInfo->GetWindowTitle();
    return ::MessageBoxA(BoxOwner()->GetSafeHwnd(), strText, strCaption, nStyle);
}

// In compact view the main window is hidden: the compact window owns the
// boxes, so that it cannot be used while one is up.
CWnd* CDlgKetrel::BoxOwner()
{
    if (m_nViewMode == kViewCompact && m_pCompact && m_pCompact->GetSafeHwnd())
        return m_pCompact;
    return this;
}

int CDlgKetrel::ShowMessageBoxId(UINT nStringId, CString strCaption, UINT nStyle)
{
    return ShowMessageBox(LoadText(nStringId), strCaption, nStyle);
}

void CDlgKetrel::PostConnectError(CString strText, UINT nStyle)
{
    UINT nTicket = m_connectErrors.Put(strText, nStyle);
    PostMessage(UM_CONNECT_ERROR, 0, (LPARAM)nTicket);
}

LRESULT CDlgKetrel::OnConnectError(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0) {
        if (!m_connectErrors.MarkDue((UINT)lParam))
            return 0;
    } else {
        UINT nTicket = m_connectErrors.Put(ProviderErrorText((UINT)wParam, HIWORD(lParam)), LOWORD(lParam));
        m_connectErrors.MarkDue(nTicket);
    }
    m_connectErrors.ShowDue([this](const CString& strText, UINT nStyle) { ShowMessageBox(strText, "", nStyle); });
    return 0;
}

CString CDlgKetrel::ProviderErrorText(UINT nStringId, WORD wError)
{
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    CString strProvider = LoadText(pri.m_nCarrierId == kCarrierYmr ? IDS_PROVIDER_CARRIER_2 : IDS_CARRIER_NAME);
    if (g_pAppData->m_bYmrReady && wError != kErrDataDisabled && pri.m_bRemoteAccess)
        strProvider = CString(g_pAppData->m_Ymr.GetCorpSupportString()) + " at " +
                      g_pAppData->m_Ymr.GetCorpSupportNum();
    CString strText;
    strText.Format(LoadText(IDS_ERROR_FMT), (int)wError);
    // The provider goes in as text: a string named by a posted number is
    // never used as a format.
    CString strReason = LoadText(nStringId);
    strReason.Replace("%s", strProvider);
    return strText + "\r\n\r\n" + strReason;
}

void CDlgKetrel::QueueDelivery(const CString& strText, const CTime& time)
{
    CString strBox = CUtility::FormatDateTime(time, TRUE) + "\r\n" + strText;
    UINT nTicket = m_deliveries.Put(strBox, MB_OK);
    PostMessage(UM_SMS_DELIVERED, (WPARAM)nTicket, 0);
}

void CDlgKetrel::OnSmsDelivered(UINT nTicket)
{
    if (!m_deliveries.MarkDue(nTicket))
        return;
    if (IsShuttingDown() || g_pDlgKetrel.load() != this)
        return;
    m_deliveries.ShowDue([this](const CString& strText, UINT nStyle) {
        SetViewMode(kViewFull);
        ShowMessageBox(strText, LoadText(IDS_DELIVERY_ACK), nStyle);
    });
}

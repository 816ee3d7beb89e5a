// The "Display" page; see PPPrefScreen.h.
#include "PPPrefScreen.h"

#include "DlgPref.h"
#include "app/AppData.h"
#include "resource.h"

// Nine check boxes are bound to the model's ticks before the page has a window. OnInitDialog then
// lets the owner fill the model, hides or captions rows by the carrier's values, lays the rows out
// and finally shows the model.
CPPPrefScreen::CPPPrefScreen() : CPPPrefPage(IDD, m_values)
{
    for (int i = 0; i < 9; ++i)
        BindCheck(CPrefScreenModel::kBoxes[i].nId, CPrefScreenModel::kBoxes[i].dwBit, m_values.m_bTicked[i]);
}

BOOL CPPPrefScreen::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    const PriValues* pPri = g_pAppData ? &g_pAppData->m_prefs.m_pri : nullptr;
    BOOL bCallGuard = pPri && pPri->m_bCallGuard;
    // Carrier 2 without voice hides 1268 when the guard value is exactly 1; a value of 2 would
    // keep it shown.
    if (pPri && pPri->m_nCarrierId == 2 && pPri->m_bCallGuard == 1 && !pPri->m_bVoice)
        bCallGuard = FALSE;
    ShowControl(1268, bCallGuard);

    CString suffix;
    if (pPri && pPri->m_nCarrierId == 5 && pPri->m_bTextBranding == 1)
        suffix.LoadString(IDS_PREF_SERVICE_MARK);
    CString format, caption;
    format.LoadString(IDS_PREF_WARN_1X_FMT);
    caption.Format(format, (LPCSTR)((pPri ? pPri->m_str1xConnectoid : CString()) + suffix));
    SetDlgItemText(1258, caption);
    format.LoadString(IDS_PREF_WARN_QNC_FMT);
    caption.Format(format, (LPCSTR)((pPri ? pPri->m_strQncConnectoid : CString()) + suffix));
    SetDlgItemText(1408, caption);
    ShowControl(1258, pPri && pPri->m_bDataWarn1x);
    ShowControl(1408, pPri && pPri->m_bDataWarnQnc);
    ShowControl(1259, pPri && pPri->m_bVoiceWarning);
    ShowControl(1374, FALSE);

    // GetWindowRect answers in screen coordinates, so the top of 1258 is converted to the page's
    // own before it places the rows.
    CRect first;
    GetDlgItem(1258)->GetWindowRect(&first);
    ScreenToClient(&first);
    m_pRows.reset(new CCtrlGroupList(this, first.top, 4));
    for (UINT id : {1258u, 1408u, 1259u, 1048u, 1268u})
        m_pRows->AddKey(GetDlgItem(id));
    m_pRows->Layout();
    ShowModel();
    return TRUE;
}

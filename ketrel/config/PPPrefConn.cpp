// The "General" page; see PPPrefConn.h.
#include "PPPrefConn.h"

#include "DlgPref.h"
#include "resource.h"

namespace {

enum : UINT {
    kAnswerList = 1139, kAnswerLabel = 1381,
    kCallLogList = 1028, kCallLogLabel = 1382,
    kNamList = 1029, kNamLabel = 1419,
    kSystemList = 1030, kSystemLabel = 1420,
    kTtyList = 1031, kTtyLabel = 1383,
    kLaunch = 1320, kUpdateTime = 1266, kOutlook = 1267,
};

// Emptying the list first lets a second fill replace the entries instead of adding to them.
void FillTexts(CWnd* pPage, UINT nId, const std::vector<CString>& texts)
{
    CComboBox* pList = static_cast<CComboBox*>(pPage->GetDlgItem(nId));
    if (!pList)
        return;
    pList->ResetContent();
    for (const CString& text : texts)
        pList->AddString(text);
}

}  // namespace

// The bindings keep the addresses of these fields, so they stay valid as long as the page does.
// The answer list is bound to m_nAnswerPos rather than to the model, because its position is not
// the state it stands for.
CPPPrefConn::CPPPrefConn() : CPPPrefPage(IDD, m_values)
{
    BindList(kAnswerList, CPrefConnModel::kAnswer, m_nAnswerPos);
    BindList(kCallLogList, CPrefConnModel::kCallLog, m_values.m_nCallLog);
    BindList(kNamList, CPrefConnModel::kNam, m_values.m_nNam);
    BindList(kSystemList, CPrefConnModel::kSystem, m_values.m_nSystem);
    BindList(kTtyList, CPrefConnModel::kTty, m_values.m_nTty);
    BindCheck(kLaunch, CPrefConnModel::kLaunch, m_values.m_bLaunch);
    BindCheck(kUpdateTime, CPrefConnModel::kUpdateTime, m_values.m_bUpdateTime);
    BindCheck(kOutlook, CPrefConnModel::kOutlook, m_values.m_bOutlook);
}

// Calls CPropertyPage directly, passing over CPPPrefPage's version, which would show the model at
// once. Here the model must be filled first, then the lists, and only then can ShowModel select
// entries: a selection in an empty list does not take.
BOOL CPPPrefConn::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    ShowControl(kNamList, m_values.m_bShowNam);
    ShowControl(kNamLabel, m_values.m_bShowNam);
    ShowControl(kAnswerList, FALSE);
    ShowControl(kAnswerLabel, FALSE);
    ShowControl(kLaunch, FALSE);
    FillTexts(this, kSystemList, m_values.m_systemItems);
    ShowControl(kOutlook, m_values.m_bShowOutlook);
    FillList(kTtyList, IDS_PREF_TTY_OFF, IDS_PREF_TTY_FULL);
    FillTexts(this, kNamList, m_values.m_namItems);
    std::vector<CString> answers;
    for (int state : m_values.m_answerStates) {
        CString text;
        // The strings must follow the state numbers: state 2 is read from IDS_PREF_ANSWER_VOICE +
        // 2.
        text.LoadString(IDS_PREF_ANSWER_VOICE + state);
        answers.push_back(text);
    }
    FillTexts(this, kAnswerList, answers);
    if (m_values.m_bShowCallLog)
        FillList(kCallLogList, IDS_PREF_CALL_LOG_NONE, IDS_PREF_CALL_LOG_NONE + 3);
    ShowControl(kCallLogList, m_values.m_bShowCallLog);
    ShowControl(kCallLogLabel, m_values.m_bShowCallLog);
    ShowControl(kTtyList, m_values.m_bShowTty);
    ShowControl(kTtyLabel, m_values.m_bShowTty);
    if (!m_values.m_bShowNam)
        GetDlgItem(kNamList)->EnableWindow(FALSE);
    if (!m_values.m_bShowTty)
        GetDlgItem(kTtyList)->EnableWindow(FALSE);

    // Each list row is keyed by its label with the list as member; a check box is a row of its
    // own. Layout comes after the controls have been shown or hidden.
    m_pRows.reset(new CCtrlGroupList(this, 10, 4));
    const UINT kListRows[][2] = {{kAnswerList, kAnswerLabel}, {kCallLogList, kCallLogLabel}, {kNamList, kNamLabel},
                                 {kSystemList, kSystemLabel}, {kTtyList, kTtyLabel}};
    for (const auto& row : kListRows) {
        m_pRows->AddKey(GetDlgItem(row[1]));
        m_pRows->AddMember(GetDlgItem(row[1]), GetDlgItem(row[0]));
    }
    for (UINT id : {kOutlook, kUpdateTime, kLaunch})
        m_pRows->AddKey(GetDlgItem(id));
    m_pRows->Layout();
    ShowModel();
    return TRUE;
}

// Turns the model's answer state into a list position before the bindings are shown. With states
// {0, 2, 3} and an answer of 2 the position is 1. A state not on offer leaves -1, which shows no
// selection.
void CPPPrefConn::ShowModel()
{
    m_nAnswerPos = -1;
    for (size_t i = 0; i < m_values.m_answerStates.size(); ++i)
        if (m_values.m_answerStates[i] == m_values.m_nAnswer)
            m_nAnswerPos = (int)i;
    CPPPrefPage::ShowModel();
}

// The way back: by now OnCommand has stored the new position in m_nAnswerPos. With states {0, 2,
// 3}, position 2 gives state 3. A position outside the list, such as -1 for no selection, gives
// -1.
void CPPPrefConn::OnBoundChanged(UINT nId)
{
    if (nId == kAnswerList)
        m_values.m_nAnswer = m_nAnswerPos >= 0 && m_nAnswerPos < (int)m_values.m_answerStates.size()
                                 ? m_values.m_answerStates[m_nAnswerPos]
                                 : -1;
}

// Runs each time the page comes to the front, so the lists follow a call that began or ended
// meanwhile. With two NAM items or fewer the NAM list keeps the state it had. Without an owner no
// call is assumed.
BOOL CPPPrefConn::OnSetActive()
{
    BOOL bCall = m_pOwner && m_pOwner->IsCallActive();
    if (m_values.m_namItems.size() > 2)
        GetDlgItem(kNamList)->EnableWindow(m_values.m_bShowNam && !bCall);
    GetDlgItem(kSystemList)->EnableWindow(!bCall);
    return CPropertyPage::OnSetActive();
}

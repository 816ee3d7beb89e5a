// The "Voice" page; see PPPrefVoice.h.
#include "PPPrefVoice.h"

#include "DlgPref.h"
#include "resource.h"

namespace {

// Binds the call settings' lists and check boxes to the model. OnInitDialog fills the lists first,
// then has the owner load the model and shows it, since a selection needs its item to be there.
enum : UINT {
    kAutoAnswer = 1203, kAutoRetry = 1029, kAnyKey = 1228, kHyphenation = 1194, kLength = 1028, kLevel = 1030,
    kMute = 1197, kMinuteAlert = 1195, kServiceAlert = 1196, kPrefix1 = 1198,
};

}  // namespace

CPPPrefVoice::CPPPrefVoice() : CPPPrefPage(IDD, m_values)
{
    BindList(kAutoAnswer, CPrefVoiceModel::kAutoAnswer, m_values.m_nAutoAnswer);
    BindList(kAutoRetry, CPrefVoiceModel::kAutoRetry, m_values.m_nAutoRetry);
    BindCheck(kAnyKey, CPrefVoiceModel::kAnyKey, m_values.m_bAnyKey);
    BindCheck(kHyphenation, CPrefVoiceModel::kHyphenation, m_values.m_bHyphenation);
    BindList(kLength, CPrefVoiceModel::kDtmfLength, m_values.m_nDtmfLength);
    BindList(kLevel, CPrefVoiceModel::kToneLevel, m_values.m_nToneLevel);
    BindCheck(kMute, CPrefVoiceModel::kMute, m_values.m_bMute);
    BindCheck(kMinuteAlert, CPrefVoiceModel::kMinuteAlert, m_values.m_bMinuteAlert);
    BindCheck(kServiceAlert, CPrefVoiceModel::kServiceAlert, m_values.m_bServiceAlert);
    BindCheck(kPrefix1, CPrefVoiceModel::kPrefix1, m_values.m_bPrefix1);
}

BOOL CPPPrefVoice::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The last id is reckoned from the first, so the strings of a list must keep consecutive ids.
    FillList(kAutoRetry, IDS_PREF_RETRY_OFF, IDS_PREF_RETRY_OFF + 4);
    FillList(kLength, IDS_PREF_DTMF_SHORT, IDS_PREF_DTMF_SHORT + 3);
    FillList(kAutoAnswer, IDS_PREF_ANSWER_OFF, IDS_PREF_ANSWER_OFF + 3);
    CComboBox* pLevel = static_cast<CComboBox*>(GetDlgItem(kLevel));
    pLevel->ResetContent();
    // Item index and level are the same number, 0 to 6. The two ends carry a word after the
    // number, while level 3 is plain "3".
    for (int level = 0; level <= 6; ++level) {
        CString item, word;
        if (level == 0 || level == 6) {
            word.LoadString(level == 0 ? IDS_PREF_LEVEL_LOW : IDS_PREF_LEVEL_HIGH);
            item.Format("%i - %s", level, (LPCSTR)word);
        } else {
            item.Format("%i", level);
        }
        pLevel->AddString(item);
    }
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    ShowModel();
    return TRUE;
}

void CPPPrefVoice::OnOK()
{
    // Posted and not sent, so this handler returns before the dialog acts on the OK. The base
    // class's OnOK is not called.
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_COMMAND, IDOK, 0);
}

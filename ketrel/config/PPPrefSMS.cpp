// The "Messaging" page; see PPPrefSMS.h.
#include "PPPrefSMS.h"

#include "DlgPref.h"
#include "app/ShuttingDown.h"
#include "resource.h"

namespace {

enum : UINT {
    kExpiryList = 1054, kVoiceMailEdit = 1260, kVoiceMailChange = 1261, kClearIndicator = 1403,
    kVoiceMailGroup = 1417, kOverride = 1265, kCallBackEdit = 1264, kCallBackChange = 1321,
    kOutboxList = 1238, kOutboxLabel = 1369, kEnhanced = 1363, kOutgoingGroup = 1368,
};

}  // namespace

// The two Change buttons and the Clear button have no binding; their clicks arrive in
// OnPageCommand.
CPPPrefSMS::CPPPrefSMS() : CPPPrefPage(IDD, m_values)
{
    BindList(kExpiryList, CPrefSmsModel::kExpiry, m_values.m_nExpiry);
    BindText(kVoiceMailEdit, CPrefSmsModel::kVoiceMail, m_values.m_strVoiceMail);
    BindCheck(kOverride, CPrefSmsModel::kOverride, m_values.m_bOverride);
    // The callback edit enables Apply rather than marking the page.
    BindText(kCallBackEdit, 0, m_values.m_strCallBack);
    BindList(kOutboxList, CPrefSmsModel::kSaveOutgoing, m_values.m_nSaveOutgoing);
    BindCheck(kEnhanced, CPrefSmsModel::kEnhanced, m_values.m_bEnhanced);
}

void CPPPrefSMS::EnableCallBackChange()
{
    GetDlgItem(kCallBackChange)->EnableWindow(m_values.m_bOverride);
}

// The model is filled before the controls are set from it, and ShowModel runs last, when both
// lists have their entries to select from.
BOOL CPPPrefSMS::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_pOwner)
        m_pOwner->InitPageModel(m_values);
    const PrefFlags flags = m_pOwner ? m_pOwner->Flags() : PrefFlags();
    EnableCallBackChange();
    // The user cannot type in either edit; the numbers change through the Change buttons, and
    // ShowModel then puts the new text in.
    static_cast<CEdit*>(GetDlgItem(kCallBackEdit))->SetReadOnly(TRUE);
    static_cast<CEdit*>(GetDlgItem(kVoiceMailEdit))->SetReadOnly(TRUE);
    ShowControl(kEnhanced, flags.bEnhancedAck);
    // Both ends of a run count, so + 5 gives six entries here and + 2 gives three below.
    FillList(kExpiryList, IDS_PREF_EXPIRY_NEVER, IDS_PREF_EXPIRY_NEVER + 5);
    FillList(kOutboxList, IDS_PREF_OUTBOX_AUTO, IDS_PREF_OUTBOX_AUTO + 2);
    if (!flags.bVoice)
        for (UINT id : {kVoiceMailGroup, kVoiceMailEdit, kVoiceMailChange, kClearIndicator})
            ShowControl(id, FALSE);
    if (!flags.bOutgoingOptions)
        for (UINT id : {kOutgoingGroup, kOutboxLabel, kOverride, kCallBackEdit, kCallBackChange, kEnhanced, kOutboxList})
            ShowControl(id, FALSE);
    // These three stay hidden whatever the flags say.
    for (UINT id : {kOverride, kCallBackEdit, kCallBackChange})
        ShowControl(id, FALSE);
    ShowModel();
    return TRUE;
}

// ShowModel does not touch the Change button, so it is matched to the override field again
// whenever the page comes to the front.
BOOL CPPPrefSMS::OnSetActive()
{
    EnableCallBackChange();
    return CPropertyPage::OnSetActive();
}

// OnCommand has already stored the check box in m_bOverride, so the button follows the new state.
void CPPPrefSMS::OnBoundChanged(UINT nId)
{
    if (nId == kOverride)
        EnableCallBackChange();
}

// TRUE means the click was dealt with, even if nothing changed; FALSE lets the base class have it.
// Without an owner there is no Ui or Main to work with, so each click is passed on.
BOOL CPPPrefSMS::OnPageCommand(UINT nId, UINT)
{
    if (!m_pOwner)
        return FALSE;
    switch (nId) {
    case kCallBackChange:
        // The shutdown test comes after the change call, so the controls are not refilled once the
        // program is closing.
        if (m_values.ChangeCallBack(m_pOwner->Ui()) && !IsShuttingDown())
            ShowModel();
        return TRUE;
    case kVoiceMailChange:
        if (m_values.ChangeVoiceMail(m_pOwner->Ui()) && !IsShuttingDown())
            ShowModel();
        return TRUE;
    case kClearIndicator:
        m_values.ClearIndicator(m_pOwner->Main(), m_pOwner->Timeout());
        return TRUE;
    default:
        return FALSE;
    }
}

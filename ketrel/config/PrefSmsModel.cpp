// The Messaging page's decisions; see PrefSmsModel.h.
#include "PrefSmsModel.h"

#include "VyxCdma1x.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Moves the messaging options between the preferences and the page, and runs the prompts that edit
// its two numbers. A prompt changes only the page's copy and marks its bit; the preference follows
// when Save runs. Clearing the voice-mail indicator bypasses that path and acts on the modem
// directly.
const char kLogSource[] = "PPPrefSMS";

CString Text(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// Turns a stored index outside 0 to nLast into -1, no selection: with nLast 2, a 3 gives -1.
int InRange(int nValue, int nLast)
{
    return nValue >= 0 && nValue <= nLast ? nValue : -1;
}

}  // namespace

void CPrefSmsModel::Fill(const UserPrefs& prefs, BOOL, DWORD)
{
    m_bOverride = prefs.m_nOverrideCallback != 0;
    m_bEnhanced = prefs.m_nEnhancedDelAcks != 0;
    m_strCallBack = prefs.m_strCallBack;
    m_strVoiceMail = prefs.m_strVoiceMail;
    m_nSaveOutgoing = InRange(prefs.m_nSaveOutgoing, 2);
    m_nExpiry = InRange(prefs.m_nSmsInboxExpiry, 5);
}

BOOL CPrefSmsModel::Save(UserPrefs& prefs, PrefApplyContext&)
{
    if (IsMarked(kVoiceMail))
        prefs.m_strVoiceMail = m_strVoiceMail;
    if (IsMarked(kOverride))
        prefs.m_nOverrideCallback = m_bOverride ? 1 : 0;
    if (IsMarked(kEnhanced))
        prefs.m_nEnhancedDelAcks = m_bEnhanced ? 1 : 0;
    if (IsMarked(kCallBack))
        prefs.m_strCallBack = m_strCallBack;
    // With no selection the stored value stays as it was, even when the page is fully marked.
    if (IsMarked(kSaveOutgoing) && m_nSaveOutgoing >= 0)
        prefs.m_nSaveOutgoing = m_nSaveOutgoing;
    if (IsMarked(kExpiry) && m_nExpiry >= 0)
        prefs.m_nSmsInboxExpiry = m_nExpiry;
    m_dwChanged = 0;
    return TRUE;
}

BOOL CPrefSmsModel::IsDigitsOnly(LPCSTR lpszText)
{
    // An empty text passes, so the callback number can be cleared; a plus sign or a space is
    // refused. The pointer must not be null.
    for (const char* p = lpszText; *p; ++p)
        if (*p < '0' || *p > '9')
            return FALSE;
    return TRUE;
}

BOOL CPrefSmsModel::ChangeCallBack(IPrefUi& ui)
{
    // Editing a copy leaves the number untouched on Cancel. It lives outside the loop, so a
    // refused entry is offered again for correction.
    CString strEntry = m_strCallBack;
    for (;;) {
        if (!ui.PromptCode(IDS_PREF_CALLBACK_CAPTION, IDS_PREF_CALLBACK_PROMPT, FALSE, FALSE, kMaxCallBack,
                           strEntry))
            return FALSE;
        CString strRefusal;
        if (!IsDigitsOnly(strEntry)) {
            // The entry goes in as a message argument, never as a format.
            strRefusal = Text(IDS_PREF_CALLBACK_INVALID);
            strRefusal.Replace("%1", strEntry);
        } else if (strEntry.GetLength() > kMaxCallBack) {
            strRefusal.Format(Text(IDS_PREF_MAX_LENGTH), (int)kMaxCallBack);
        } else {
            m_strCallBack = strEntry;
            Mark(kCallBack);
            return TRUE;
        }
        ui.Inform(strRefusal);
    }
}

BOOL CPrefSmsModel::ChangeVoiceMail(IPrefUi& ui)
{
    CString strEntry = m_strVoiceMail;
    for (;;) {
        if (!ui.PromptCode(IDS_PREF_VOICEMAIL_CAPTION, IDS_PREF_VOICEMAIL_PROMPT, FALSE, FALSE, 0, strEntry))
            return FALSE;
        if (CUtility::IsValidDialString(strEntry, FALSE)) {
            m_strVoiceMail = strEntry;
            Mark(kVoiceMail);
            return TRUE;
        }
        CString strRefusal = Text(IDS_PREF_DTMF_INVALID);
        int nAt = strRefusal.Find("%s");
        // Spliced by hand so that the entry is never read as a format. Mid skips the two
        // characters of the placeholder: "Bad %s!" with "x" gives "Bad x!". Without a placeholder
        // the message is shown unchanged.
        if (nAt >= 0)
            strRefusal = strRefusal.Left(nAt) + strEntry + strRefusal.Mid(nAt + 2);
        ui.Inform(strRefusal);
    }
}

BOOL CPrefSmsModel::ClearIndicator(IPrefMainWindow& main, DWORD dwTimeout)
{
    VYX_RCODE rc = VyxClearVoicemail(dwTimeout);
    if (rc != 0) {
        CUtility::LogMessage("VyxClearVMN Failed (%i)!", kLogSource, 3, __LINE__, (int)rc);
        return FALSE;
    }
    CUtility::LogMessage("MWI/VMN Cleared", kLogSource, 1, __LINE__);
    // Told only after the modem has cleared its indicator, so a failure leaves the window's counts
    // and icon as they were.
    main.VoiceMailCleared();
    return TRUE;
}

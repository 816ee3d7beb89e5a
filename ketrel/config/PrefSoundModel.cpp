// The Sounds page's decisions; see PrefSoundModel.h.
#include "PrefSoundModel.h"

#include "VyxCdma1x.h"
#include "app/Utility.h"

namespace {

// Carries the sound switches and file names between the preferences and the page, while the
// speaker volume lives in the modem. Init reads that volume, Fill overrides it only from defaults,
// and Save sends it back. VolumeChanged compares the two, which lets the dialog notice a volume
// that differs without any changed bit.
const int kLogError = 3;
const char kLogSource[] = "PPPrefSound";

}  // namespace

void CPrefSoundModel::Init(const PrefFlags& flags, DWORD dwTimeout)
{
    m_bShowVoiceRows = flags.bVoice;
    WORD wVolume = 0;
    // A failed read leaves m_nVolume at its earlier value.
    if (VyxGetSpeakerVolume(&wVolume, dwTimeout) == 0)
        m_nVolume = wVolume;
    else
        CUtility::LogMessage("Speaker Level Get Failed", kLogSource, kLogError, __LINE__);
}

void CPrefSoundModel::Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD)
{
    m_bEnable = prefs.m_nSoundEnable != 0;
    m_bOn[CallAlert] = prefs.m_nCallAlert != 0;
    m_bOn[IncomingCall] = prefs.m_nIncomingCall != 0;
    m_bOn[NewSms] = prefs.m_nIncomingSms != 0;
    m_bOn[NewVoiceMail] = prefs.m_nVoiceMailSound != 0;
    m_strFile[CallAlert] = prefs.m_strFnCallAlert;
    m_strFile[IncomingCall] = prefs.m_strFnIncomingCall;
    m_strFile[NewSms] = prefs.m_strFnSms;
    m_strFile[NewVoiceMail] = prefs.m_strFnVoiceMail;
    if (bFromDefaults)
        m_nVolume = prefs.m_nVolume;
}

BOOL CPrefSoundModel::Save(UserPrefs& prefs, PrefApplyContext& context)
{
    // Written without looking at the changed bits, and before the modem call, so a volume failure
    // does not hold these back.
    prefs.m_nCallAlert = m_bOn[CallAlert] ? 1 : 0;
    prefs.m_nIncomingCall = m_bOn[IncomingCall] ? 1 : 0;
    prefs.m_nIncomingSms = m_bOn[NewSms] ? 1 : 0;
    prefs.m_nVoiceMailSound = m_bOn[NewVoiceMail] ? 1 : 0;
    prefs.m_nSoundEnable = m_bEnable ? 1 : 0;
    prefs.m_strFnCallAlert = m_strFile[CallAlert];
    prefs.m_strFnIncomingCall = m_strFile[IncomingCall];
    prefs.m_strFnSms = m_strFile[NewSms];
    prefs.m_strFnVoiceMail = m_strFile[NewVoiceMail];
    WORD wVolume = (WORD)m_nVolume;
    // A negative volume is not sent; -1 as a WORD would be 65535. Skipping the write still counts
    // as success.
    if (m_nVolume >= 0 && wVolume <= kMaxVolume) {
        VYX_RCODE rc = VyxSetSpeakerVolume(wVolume, 3 * context.dwTimeout);
        if (rc != 0) {
            CUtility::LogMessage("Set SpeakerVolume Failed (%i)", "DlgPref", kLogError, __LINE__, (int)rc);
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CPrefSoundModel::VolumeChanged(DWORD dwTimeout)
{
    WORD wVolume = 0;
    if (VyxGetSpeakerVolume(&wVolume, dwTimeout) != 0) {
        CUtility::LogMessage("Speaker Level Get Failed", kLogSource, kLogError, __LINE__);
        // An unreadable volume counts as unchanged, so it does not by itself make OK apply.
        return FALSE;
    }
    return wVolume != (WORD)m_nVolume;
}

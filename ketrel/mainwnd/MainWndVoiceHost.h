// The keypad's logic as the running program answers it: the connection
// manager, the main window (scratch pad, voice mail, phone book), the
// status display, the carrier values and the modem library.
#pragma once

#include "IVoiceKeysHost.h"

class CDlgKetrel;
class CPaneHost;

class CMainWndVoiceHost : public IVoiceKeysHost {
public:
    // Neither pointer is owned or tested, so both objects have to outlive this one and neither may
    // be null.
    CMainWndVoiceHost(CDlgKetrel* pDlg, CPaneHost* pHost) : m_pDlg(pDlg), m_pPaneHost(pHost) {}

    bool IsSessionReady() override;
    void ResetIdleTimer() override;
    // The reference may point into the connection manager, so it must not be kept beyond the
    // manager's life.
    CString& DialString() override;
    bool IsPowerSave() override;
    bool IsContinuousDtmf() override;
    bool IsInVoiceCall() override;
    DWORD CallStateBits() override;
    bool IsModemLocked() override;
    bool IsCallActive() override;
    bool IsLinkDialing() override;
    void ContinueLinkDialing() override;
    void VoiceCallStart(LPCSTR lpszNumber) override;
    void VoiceCallEnd() override;
    void DialVoice(LPCSTR lpszNumber, LPCSTR lpszLabel) override;
    bool IsRinging() override;
    // Gives -1 when there is no incoming-call object to ask.
    int RingingCallType() override;
    bool IsRingingCallAlert() override;
    void StopRinging() override;
    void EndRinging() override;
    bool IsMicMuted() override;
    void SetMicMute(bool bMuted) override;
    void RequestRedraw() override;

    bool IsKeyGuardOn() override;
    bool IsScratchPadShown() override;
    void ToggleScratchPad() override;
    void AppendScratchPad(char ch) override;
    void ClearScratchPad() override;
    bool IsProvisioningActive() override;
    void EndProvisioning() override;
    CString VoiceMailNumber() override;
    void OpenPhoneBook() override;
    void ReleaseTalkKey() override;

    void ClearMessage() override;
    bool IsAlertShown() override;
    bool GetPageCallback(CString& strNumber) override;
    void ShowLevel(UINT nTextId, int nLevel) override;
    void RepaintStatus() override;

    bool MatchEmergencyNumber(LPCSTR lpszDial, CString& strMatch) override;
    bool IsStar2Code(LPCSTR lpszDial, CString& strCode) override;
    int EditionCode() override;
    bool IsSpeedDialOn() override;
    bool IsAnyKeyAnswer() override;
    // Writable: assigning to the result changes the user's preference itself.
    int& RingerSwitch() override;
    bool IsSoundOn() override;
    void ShowSilentRinger(bool bOn) override;
    UINT ApiTimeout() override;

    // This method and the rest of the group return the library's code unchanged, so the caller has
    // to check for failure. They do not test for a session; that is what IsSessionReady is for.
    VYX_RCODE KeyPressed(char key) override { return VyxSetKeyPressed(key); }
    VYX_RCODE KeyReleased() override { return VyxSetKeyReleased(); }
    VYX_RCODE DtmfStart(char key, DWORD dwTimeout) override { return VyxSetKeyDtmfStart(key, dwTimeout); }
    VYX_RCODE DtmfStop() override { return VyxSetKeyDtmfStop(); }
    VYX_RCODE DtmfKey(char key, DWORD dwTimeout) override { return VyxSetDTMFKey(key, dwTimeout); }
    // pwVolume has to point to a valid WORD, and its content should be used only if the returned
    // code reports success.
    VYX_RCODE GetSpeakerVolume(WORD* pwVolume, DWORD dwTimeout) override
    {
        return VyxGetSpeakerVolume(pwVolume, dwTimeout);
    }
    VYX_RCODE SetSpeakerVolume(WORD wVolume, DWORD dwTimeout) override
    {
        return VyxSetSpeakerVolume(wVolume, dwTimeout);
    }
    VYX_RCODE GetToneLevel(WORD* pwLevel, DWORD dwTimeout) override { return VyxGetToneLevel(pwLevel, dwTimeout); }
    VYX_RCODE SetToneLevel(WORD wLevel, DWORD dwTimeout) override { return VyxSetToneLevel(wLevel, dwTimeout); }
    VYX_RCODE SetMicMuteStatus(WORD wMuted, DWORD dwTimeout) override
    {
        return VyxSetMICMuteStatus(wMuted, dwTimeout);
    }

private:
    CDlgKetrel* m_pDlg;
    CPaneHost* m_pPaneHost;
    // The dial string while no manager exists.
    CString m_strNoDial;
    // Target for RingerSwitch while there is no application data. It starts at 0 and keeps
    // whatever was last written to it.
    int m_nNoRinger = 0;
};

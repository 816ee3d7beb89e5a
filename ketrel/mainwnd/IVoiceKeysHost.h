// What the keypad's logic asks of the program around it: the connection
// manager's call state and dial string, the main window's scratch pad and
// provisioning session, the status display, the carrier values and the
// modem's keypad and audio calls. The program's side is CMainWndVoiceHost;
// tests pass their own.
#pragma once

#include <afx.h>

#include "VyxCdma1x.h"

class IVoiceKeysHost {
public:
    virtual ~IVoiceKeysHost() {}

    // Connection manager.
    virtual bool IsSessionReady() = 0;
    virtual void ResetIdleTimer() = 0;
    virtual CString& DialString() = 0;
    virtual bool IsPowerSave() = 0;
    // The modem's DTMF mode is continuous (tones last while a key is held).
    virtual bool IsContinuousDtmf() = 0;
    // Manager state 3 with a voice call, or its voice-mode flag.
    virtual bool IsInVoiceCall() = 0;
    virtual DWORD CallStateBits() = 0;
    virtual bool IsModemLocked() = 0;
    virtual bool IsCallActive() = 0;
    virtual bool IsLinkDialing() = 0;
    virtual void ContinueLinkDialing() = 0;
    virtual void VoiceCallStart(LPCSTR lpszNumber) = 0;
    virtual void VoiceCallEnd() = 0;
    virtual void DialVoice(LPCSTR lpszNumber, LPCSTR lpszLabel) = 0;
    // The incoming call: ringing, its call type, whether it is a call alert.
    virtual bool IsRinging() = 0;
    virtual int RingingCallType() = 0;
    virtual bool IsRingingCallAlert() = 0;
    virtual void StopRinging() = 0;
    virtual void EndRinging() = 0;
    // The voice call object.
    virtual bool IsMicMuted() = 0;
    virtual void SetMicMute(bool bMuted) = 0;
    virtual void RequestRedraw() = 0;

    // Main window.
    virtual bool IsKeyGuardOn() = 0;
    virtual bool IsScratchPadShown() = 0;
    virtual void ToggleScratchPad() = 0;
    virtual void AppendScratchPad(char ch) = 0;
    virtual void ClearScratchPad() = 0;
    virtual bool IsProvisioningActive() = 0;
    virtual void EndProvisioning() = 0;
    virtual CString VoiceMailNumber() = 0;
    virtual void OpenPhoneBook() = 0;
    // Shows the Talk key released again.
    virtual void ReleaseTalkKey() = 0;

    // Status display.
    virtual void ClearMessage() = 0;
    virtual bool IsAlertShown() = 0;
    virtual bool GetPageCallback(CString& strNumber) = 0;
    // A level message: the text, 6 steps, nLevel of them filled.
    virtual void ShowLevel(UINT nTextId, int nLevel) = 0;
    virtual void RepaintStatus() = 0;

    // Carrier values and preferences.
    virtual bool MatchEmergencyNumber(LPCSTR lpszDial, CString& strMatch) = 0;
    virtual bool IsStar2Code(LPCSTR lpszDial, CString& strCode) = 0;
    virtual int EditionCode() = 0;
    virtual bool IsSpeedDialOn() = 0;
    virtual bool IsAnyKeyAnswer() = 0;
    // The ringer switch (1 on), in memory only, and the sound switch.
    virtual int& RingerSwitch() = 0;
    virtual bool IsSoundOn() = 0;
    virtual void ShowSilentRinger(bool bOn) = 0;
    virtual UINT ApiTimeout() = 0;

    // The modem's keypad and audio.
    virtual VYX_RCODE KeyPressed(char key) = 0;
    virtual VYX_RCODE KeyReleased() = 0;
    virtual VYX_RCODE DtmfStart(char key, DWORD dwTimeout) = 0;
    virtual VYX_RCODE DtmfStop() = 0;
    virtual VYX_RCODE DtmfKey(char key, DWORD dwTimeout) = 0;
    virtual VYX_RCODE GetSpeakerVolume(WORD* pwVolume, DWORD dwTimeout) = 0;
    virtual VYX_RCODE SetSpeakerVolume(WORD wVolume, DWORD dwTimeout) = 0;
    virtual VYX_RCODE GetToneLevel(WORD* pwLevel, DWORD dwTimeout) = 0;
    virtual VYX_RCODE SetToneLevel(WORD wLevel, DWORD dwTimeout) = 0;
    virtual VYX_RCODE SetMicMuteStatus(WORD wMuted, DWORD dwTimeout) = 0;
};

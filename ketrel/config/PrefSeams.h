// What the options pages reach outside themselves, so that their decisions
// run without the main window or a message box: the main window's services
// and the questions and notices shown to the user.
#pragma once

#include <afx.h>

class IPrefMainWindow {
public:
    virtual ~IPrefMainWindow() {}
    virtual BOOL IsCallActive() = 0;
    // Asks the phone book window to start the Outlook synchronisation;
    // FALSE when there is no phone book window.
    virtual BOOL PostOutlookSync() = 0;
    virtual void SetTimeFromNetwork() = 0;
    // The indicator strip's auto-answer and sound-off bits.
    virtual void SetApplyIndicators(BOOL bAutoAnswer, BOOL bIncomingSoundOff) = 0;
    // Redraws the status display and applies "Always on top".
    virtual void RefreshAfterApply() = 0;
    // After a modem reset: no connection, no call.
    virtual void ResetConnState() = 0;
    virtual void SetContinuousDtmf(BOOL bContinuous) = 0;
    // The modem's voice-mail indicator was cleared: counts and icon.
    virtual void VoiceMailCleared() = 0;
    virtual void StartUpdateCheck() = 0;
    virtual bool LockPhone() = 0;
};

class IPrefUi {
public:
    virtual ~IPrefUi() {}
    // A message box with a string of the program's table (a "%s" in it
    // takes the device word); answers IDYES, IDNO, IDCANCEL or IDOK.
    virtual int Ask(UINT nStringId, UINT nType) = 0;
    // A notice with the information icon; the text is shown as it is.
    virtual void Inform(const CString& strText) = 0;
    // The code prompt: caption, prompt, masked, digits only, limit (0
    // none), starting entry; FALSE on Cancel.
    virtual BOOL PromptCode(UINT nCaptionId, UINT nPromptId, BOOL bMasked, BOOL bDigitsOnly, int nMaxChars,
                            CString& strEntry) = 0;
};

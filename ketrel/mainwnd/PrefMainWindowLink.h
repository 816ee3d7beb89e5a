// What the Options dialog reaches of the main window: calls, the phone
// book's Outlook synchronisation, the clock, the indicator strip, the
// connection state after a modem reset, the voice-mail icon, the update
// check and the lock.
#pragma once

#include <functional>

#include "config/PrefSeams.h"

class CDlgKetrel;

class CPrefMainWindowLink : public IPrefMainWindow {
public:
    explicit CPrefMainWindowLink(CDlgKetrel& dlg) : m_dlg(dlg) {}

    BOOL IsCallActive() override;
    BOOL PostOutlookSync() override;
    void SetTimeFromNetwork() override;
    void SetApplyIndicators(BOOL bAutoAnswer, BOOL bIncomingSoundOff) override;
    void RefreshAfterApply() override;
    void ResetConnState() override;
    void SetContinuousDtmf(BOOL bContinuous) override;
    void VoiceMailCleared() override;
    void StartUpdateCheck() override;
    bool LockPhone() override;

    // Tests see the clock setting here instead of the machine's clock.
    static std::function<void()> s_clockSeam;

private:
    CDlgKetrel& m_dlg;
};

// The over-the-air provisioning driver that the main window holds: whether
// a provisioning session runs or is being ended, and what it last said.
// The session itself sets these as it goes; the status display and the
// signal panel read them.
#pragma once

#include <afxwin.h>

class CQeIOTAHelper {
public:
    bool IsSessionActive() const { return m_bSessionActive; }
    bool IsTerminating() const { return m_bTerminating; }
    // "Terminating provisioning..." while the session is being ended, else
    // the session's last status text.
    CString GetStatusText() const;

    void SetSessionState(bool bActive, bool bTerminating);
    void SetStatusText(const CString& strText) { m_strStatusText = strText; }

private:
    bool m_bSessionActive = false;
    bool m_bTerminating = false;
    CString m_strStatusText;
};

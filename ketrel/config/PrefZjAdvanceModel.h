// The vehicle modem's Advanced page without its window: device name,
// secured configuration, I/O log file, the library's UDP link to the modem,
// power-off timer and service alert. It saves on every apply; a value whose
// read failed goes back to the modem only once the user typed it or the
// defaults were restored, so a failed read never blanks the modem's own.
#pragma once

#include "PrefPage.h"

class CPrefZjAdvanceModel : public CPrefPage {
public:
    enum { IDD = 1598 };
    enum { kMaxName = 33, kMaxAddress = 15, kMaxPort = 9999, kMaxTimer = 240 };
    // The edits whose values the modem may not have given.
    enum Field { DeviceName, Address, RemotePort, LocalPort, Timer, kFields };

    UINT PageId() const override { return IDD; }
    // The page's own reads as its window is made.
    void Init(const PrefFlags& flags, DWORD dwTimeout) override;
    // From defaults: every value; at open: the service alert from the modem.
    void Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout) override;
    // Stops at the first step that fails; the steps before it stay done.
    BOOL Save(UserPrefs& prefs, PrefApplyContext& context) override;
    // Restored defaults not yet written make OK apply.
    BOOL NeedsApply() override { return m_bDefaultsPending; }

    // The user typed in this field.
    void Edited(Field field) { m_bEdited[field] = TRUE; }
    // The message that refuses the values, empty when they are valid.
    CString Validate() const;

    BOOL CanEditSecured() const { return m_flags.bAdministrator; }
    BOOL CanEditLink() const { return m_bStartupRead && !m_bSwitchMode2; }
    BOOL CanEditTimer() const { return m_bTimerRead; }

    CString m_strDeviceName;
    BOOL m_bSecured = FALSE;
    CString m_strLogFile;
    CString m_strAddress;
    CString m_strRemotePort;
    CString m_strLocalPort;
    CString m_strTimer;
    BOOL m_bServiceAlert = FALSE;

private:
    BOOL Writes(BOOL bRead, Field first, Field last) const;

    PrefFlags m_flags;
    BOOL m_bNameRead = FALSE;
    BOOL m_bStartupRead = FALSE;
    BOOL m_bTimerRead = FALSE;
    BOOL m_bSwitchMode2 = FALSE;
    BOOL m_bDefaults = FALSE;
    BOOL m_bDefaultsPending = FALSE;
    BOOL m_bEdited[kFields] = {};
};

// The standard refusals of an edit's value: a text longer than its limit, a
// number that is none or out of its range. Empty when the value is valid.
namespace prefcheck {
CString MaxChars(const CString& strValue, int nMax);
// The number in *pValue when it is valid.
CString UIntRange(const CString& strValue, UINT nMin, UINT nMax, UINT* pValue = nullptr);
}  // namespace prefcheck

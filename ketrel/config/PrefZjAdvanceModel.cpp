// The Advanced page's decisions; see PrefZjAdvanceModel.h.
#include "PrefZjAdvanceModel.h"

#include <stdlib.h>
#include <string.h>

#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"
#include "maintenance/QEExtIo.h"

namespace {

const int kLogError = 3;
const char kLogSource[] = "PPZjAdvance";
const DWORD kSwitchModeLink = 2;

// The device-name block's text: what stands before its zero, never past the
// block's end.
CString NameOf(const VYX_ZJ_TEXT40& block)
{
    return CString(block.szText, (int)strnlen(block.szText, sizeof block.szText));
}

CString Number(UINT nValue)
{
    CString text;
    text.Format("%u", nValue);
    return text;
}

}  // namespace

namespace prefcheck {

CString MaxChars(const CString& strValue, int nMax)
{
    CString text;
    if (strValue.GetLength() > nMax)
        text.Format("Please enter no more than %d characters.", nMax);
    return text;
}

// Works on a trimmed copy, so blanks around the number are accepted. On refusal *pValue is left as
// it was, and a null pValue just asks for the check.
CString UIntRange(const CString& strValue, UINT nMin, UINT nMax, UINT* pValue)
{
    CString trimmed = strValue;
    trimmed.TrimLeft();
    trimmed.TrimRight();
    const char* digits = trimmed;
    char* end = nullptr;
    unsigned long long value = 0;
    // Ten digits are enough for every 32-bit value and keep strtoull far from overflow. Longer
    // text is refused even if its extra digits are leading zeros, and an empty text is refused
    // too.
    BOOL bNumber = !trimmed.IsEmpty() && trimmed.GetLength() <= 10;
    // Only digits pass, so a sign, a decimal point or a 0x prefix is refused, where strtoull alone
    // would accept "-1" and wrap it.
    for (const char* c = digits; bNumber && *c; ++c)
        bNumber = *c >= '0' && *c <= '9';
    if (bNumber) {
        value = strtoull(digits, &end, 10);
        // Ten digits can still exceed 32 bits: 4294967295 passes, 4294967296 does not, so the cast
        // to UINT below loses nothing.
        bNumber = value <= 0xFFFFFFFFull;
    }
    CString text;
    if (!bNumber)
        return CString("Please enter a positive integer.");
    if (value < nMin || value > nMax) {
        text.Format("Please enter an integer between %u and %u.", nMin, nMax);
        return text;
    }
    if (pValue)
        *pValue = (UINT)value;
    return text;
}

}  // namespace prefcheck

// The reads are independent: one that fails does not stop those after it. The three read flags set
// here later decide, in Writes, which blocks Save may send back, and in the CanEdit methods
// whether link and timer are open to the user.
void CPrefZjAdvanceModel::Init(const PrefFlags& flags, DWORD dwTimeout)
{
    m_flags = flags;
    VYX_ZJ_TEXT40 name;
    memset(&name, 0, sizeof name);
    name.dwSize = sizeof name;
    VYX_RCODE rc = VyxGetZjDeviceName(&name, dwTimeout);
    m_bNameRead = rc == 0;
    if (m_bNameRead)
        m_strDeviceName = NameOf(name);
    else
        CUtility::LogMessage("VyxGetZjDeviceName Failed: %i", kLogSource, kLogError, __LINE__, (int)rc);

    m_bSecured = flags.bSecureConfig ? 1 : 0;
    m_strLogFile = CQEExtIo::GetInstance()->GetLogFile();

    ZjStartupSettings startup;
    memset(&startup, 0, sizeof startup);
    startup.dwSize = sizeof startup;
    m_bStartupRead = CUtility::LoadStartupConfig(&startup);
    if (m_bStartupRead) {
        m_strAddress = CString(startup.szRemoteIp, (int)strnlen(startup.szRemoteIp, sizeof startup.szRemoteIp));
        m_strRemotePort = Number(startup.dwRemotePort);
        m_strLocalPort = Number(startup.dwLocalPort);
    }

    DWORD dwMinutes = 0;
    rc = VyxGetZjIgnitionSense(&dwMinutes, dwTimeout);
    m_bTimerRead = rc == 0;
    if (m_bTimerRead)
        m_strTimer = Number(dwMinutes);
    else
        CUtility::LogMessage("VyxGetZjIgnitionSense Failed: %i", kLogSource, kLogError, __LINE__, (int)rc);

    WORD wAlert = 0;
    rc = VyxPstGetServiceAreaAlert(&wAlert, dwTimeout);
    if (rc == 0) {
        m_bServiceAlert = wAlert != 0;
    } else {
        // Without a modem reading the stored user preference stands in, and without application
        // data the alert counts as off.
        m_bServiceAlert = g_pAppData && g_pAppData->m_prefs.m_user.m_nServiceAlert != 0;
        CUtility::LogMessage("Get ServiceAlert Failed(%i)", kLogSource, kLogError, __LINE__, (int)rc);
    }

    DWORD dwMode = 0;
    // A failed read counts as not being in mode 2, so the link fields then depend on
    // m_bStartupRead alone.
    m_bSwitchMode2 = VyxGetSwitchMode(&dwMode) == 0 && dwMode == kSwitchModeLink;
}

void CPrefZjAdvanceModel::Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD dwTimeout)
{
    // At open everything but the service alert stays as Init left it, and a failed read leaves
    // that too.
    if (!bFromDefaults) {
        WORD wAlert = 0;
        VYX_RCODE rc = VyxPstGetServiceAreaAlert(&wAlert, dwTimeout);
        if (rc == 0)
            m_bServiceAlert = wAlert != 0;
        else
            CUtility::LogMessage("Get ServiceAlert failed(%i)!", "DlgPref", kLogError, __LINE__, (int)rc);
        return;
    }
    m_strDeviceName = prefs.m_strDeviceName;
    m_bSecured = prefs.m_nSecuredConfig != 0;
    m_strLogFile = prefs.m_strIoLogFile;
    m_strTimer = Number((UINT)prefs.m_nPowerOffTimer);
    m_bServiceAlert = prefs.m_nZjServiceAlert != 0;
    m_strAddress = prefs.m_strRemoteIp;
    m_strRemotePort = Number((UINT)prefs.m_nRemotePort);
    m_strLocalPort = Number((UINT)prefs.m_nLocalPort);
    // The two flags part ways in Save: m_bDefaultsPending is cleared there, while m_bDefaults
    // stays set, so from now on Validate checks every field and Writes allows every block.
    m_bDefaults = TRUE;
    m_bDefaultsPending = TRUE;
}

CString CPrefZjAdvanceModel::Validate() const
{
    // Only what the user typed or restored is checked: a value as the modem
    // or the start-up configuration gave it goes back as it came, and a
    // value the user cannot correct (switch mode 2 locks the link) must not
    // refuse every Apply of the dialog.
    auto checks = [this](Field field) { return m_bEdited[field] || m_bDefaults; };
    CString error;
    // The first refusal is the one reported: each later check runs only while error is empty. A
    // typed port of 10000 gives the message for 0 to 9999.
    if (checks(DeviceName))
        error = prefcheck::MaxChars(m_strDeviceName, kMaxName);
    if (error.IsEmpty() && checks(Address))
        error = prefcheck::MaxChars(m_strAddress, kMaxAddress);
    if (error.IsEmpty() && checks(RemotePort))
        error = prefcheck::UIntRange(m_strRemotePort, 0, kMaxPort);
    if (error.IsEmpty() && checks(LocalPort))
        error = prefcheck::UIntRange(m_strLocalPort, 0, kMaxPort);
    if (error.IsEmpty() && checks(Timer))
        error = prefcheck::UIntRange(m_strTimer, 0, kMaxTimer);
    return error;
}

BOOL CPrefZjAdvanceModel::Writes(BOOL bRead, Field first, Field last) const
{
    if (bRead || m_bDefaults)
        return TRUE;
    // The range relies on the order of Field. Address to LocalPort also covers RemotePort, so
    // typing in one of the three is enough to send their shared block.
    for (int f = first; f <= last; ++f)
        if (m_bEdited[f])
            return TRUE;
    return FALSE;
}

BOOL CPrefZjAdvanceModel::Save(UserPrefs& prefs, PrefApplyContext& context)
{
    // Reports success without writing, so the page does not count as failed for a user who may not
    // change secured settings.
    if (m_flags.bSecureConfig && !m_flags.bAdministrator)
        return TRUE;
    CString error = Validate();
    if (!error.IsEmpty()) {
        if (context.pUi)
            context.pUi->Inform(error);
        return FALSE;
    }
    // A box of an earlier page may have let the program's end begin: the
    // modem's session is then closed.
    if (IsShuttingDown())
        return FALSE;
    // Cleared only past the checks above, so defaults that Validate refuses stay pending for
    // NeedsApply.
    m_bDefaultsPending = FALSE;
    CUtility* pUtility = g_pUtility;
    if (!pUtility || !pUtility->SetSecureConfiguration(m_bSecured == 1))
        return FALSE;

    if (Writes(m_bNameRead, DeviceName, DeviceName)) {
        VYX_ZJ_TEXT40 name;
        memset(&name, 0, sizeof name);
        name.dwSize = sizeof name;
        lstrcpynA(name.szText, m_strDeviceName, sizeof name.szText);
        VYX_RCODE rc = VyxSetZjDeviceName(name, context.dwTimeout);
        if (rc != 0) {
            CUtility::LogMessage("VyxSetZjDeviceName Failed: %i", kLogSource, kLogError, __LINE__, (int)rc);
            return FALSE;
        }
        // A written name is as good as a read one: later applies send it without needing an edit
        // or defaults.
        m_bNameRead = TRUE;
    }

    BOOL bLogFile = CQEExtIo::GetInstance()->SetLogFile(m_strLogFile);
    // Its failure is told in a box; the program may have begun to close.
    if (!bLogFile || IsShuttingDown())
        return FALSE;

    prefs.m_nServiceAlert = m_bServiceAlert ? 1 : 0;
    VYX_RCODE rc = VyxPstSetServiceAreaAlert(m_bServiceAlert ? 1 : 0, 3 * context.dwTimeout);
    if (rc != 0) {
        CUtility::LogMessage("Set ServiceAlert Failed(%i)", kLogSource, kLogError, __LINE__, (int)rc);
        return FALSE;
    }

    if (Writes(m_bStartupRead, Address, LocalPort)) {
        ZjStartupSettings startup;
        memset(&startup, 0, sizeof startup);
        startup.dwSize = sizeof startup;
        lstrcpynA(startup.szRemoteIp, m_strAddress, sizeof startup.szRemoteIp);
        UINT nPort = 0;
        prefcheck::UIntRange(m_strRemotePort, 0, kMaxPort, &nPort);
        startup.dwRemotePort = nPort;
        prefcheck::UIntRange(m_strLocalPort, 0, kMaxPort, &nPort);
        startup.dwLocalPort = nPort;
        if (!CUtility::SetStartupConfig(startup))
            return FALSE;
        // From here CanEditLink opens the fields too, unless switch mode 2 holds them.
        m_bStartupRead = TRUE;
    }

    // Leaving an unread, untouched timer alone counts as success; the steps before it are done by
    // now.
    if (!Writes(m_bTimerRead, Timer, Timer))
        return TRUE;
    UINT nMinutes = 0;
    prefcheck::UIntRange(m_strTimer, 0, kMaxTimer, &nMinutes);
    rc = VyxSetZjIgnitionSense(nMinutes, context.dwTimeout);
    if (rc != 0) {
        CUtility::LogMessage("VyxSetZjIgnitionSense Failed: %i", kLogSource, kLogError, __LINE__, (int)rc);
        return FALSE;
    }
    m_bTimerRead = TRUE;
    return TRUE;
}

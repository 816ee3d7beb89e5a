// The Network page's decisions; see PrefZjFallbackModel.h.
#include "PrefZjFallbackModel.h"

#include <string.h>

#include "PrefZjAdvanceModel.h"
#include "VyxCdma1x.h"
#include "app/ShuttingDown.h"
#include "app/Utility.h"

namespace {

const int kLogError = 3;
const char kLogSource[] = "PPPrefZjFallback";

CString Number(DWORD dwValue)
{
    CString text;
    // The cast matches %u, which takes an unsigned int, while DWORD is an unsigned long.
    text.Format("%u", (unsigned)dwValue);
    return text;
}

}  // namespace

// When the read fails the members keep their initial values, and the interval's "0" is below
// kMinInterval, so they are not a block that Validate would accept.
void CPrefZjFallbackModel::Init(const PrefFlags& flags, DWORD dwTimeout)
{
    m_flags = flags;
    VYX_ZJ_NETCONF conf;
    memset(&conf, 0, sizeof conf);
    conf.dwSize = sizeof conf;
    VYX_RCODE rc = VyxGetZjNetworkConf(&conf, dwTimeout);
    if (rc == 0) {
        m_strInterval = Number(conf.dwFallbackInterval);
        m_strInactivity = Number(conf.dwInactivityInterval);
        m_nRecovery = (int)conf.dwRecoveryAction;
        m_nOperatingMode = (int)conf.dwOperatingMode;
        m_nBarred = (int)conf.dwBarredServices;
        m_bRead = TRUE;
    } else {
        CUtility::LogMessage("VyxGetZjNetworkConf Failed: %i", kLogSource, kLogError, __LINE__, (int)rc);
    }
    // Comes from the flags alone and is set even when the read failed; editing still needs m_bRead
    // as well.
    m_bRemoteAccessDecides = flags.nRemoteAccessMode == 1 || flags.nRemoteAccessMode == 2;
}

void CPrefZjFallbackModel::Fill(const UserPrefs& prefs, BOOL bFromDefaults, DWORD)
{
    if (!bFromDefaults)
        return;
    m_strInterval = Number((DWORD)prefs.m_nFallbackInterval);
    m_strInactivity = Number((DWORD)prefs.m_nInactivityInterval);
    m_nRecovery = prefs.m_nFallbackRecovery;
    m_nOperatingMode = prefs.m_nOperatingMode;
    m_nBarred = prefs.m_nBarredServices;
    m_bDefaults = TRUE;
    m_bDefaultsPending = TRUE;
}

CString CPrefZjFallbackModel::Validate() const
{
    // Both texts are checked whether or not the user touched them, the interval first: 0 and 301
    // are refused, 1 and 300 pass. The three int settings are not checked.
    CString error = prefcheck::UIntRange(m_strInterval, kMinInterval, kMaxInterval);
    if (error.IsEmpty())
        error = prefcheck::UIntRange(m_strInactivity, kMinInactivity, kMaxInactivity);
    return error;
}

BOOL CPrefZjFallbackModel::Save(UserPrefs&, PrefApplyContext& context)
{
    if (m_flags.bSecureConfig && !m_flags.bAdministrator)
        return TRUE;
    // Must come before Validate: the initial interval of 0 would be refused, and an unread page
    // would then block the apply.
    if (!m_bRead && !m_bDefaults)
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
    m_bDefaultsPending = FALSE;
    VYX_ZJ_NETCONF conf;
    memset(&conf, 0, sizeof conf);
    conf.dwSize = sizeof conf;
    UINT nValue = 0;
    // Validate has just accepted both texts, so these calls cannot fail and nValue is set anew
    // each time.
    prefcheck::UIntRange(m_strInterval, kMinInterval, kMaxInterval, &nValue);
    conf.dwFallbackInterval = nValue;
    prefcheck::UIntRange(m_strInactivity, kMinInactivity, kMaxInactivity, &nValue);
    conf.dwInactivityInterval = nValue;
    conf.dwRecoveryAction = (DWORD)m_nRecovery;
    conf.dwOperatingMode = (DWORD)m_nOperatingMode;
    conf.dwBarredServices = (DWORD)m_nBarred;
    VYX_RCODE rc = VyxSetZjNetworkConf(conf, context.dwTimeout);
    if (rc != 0) {
        CUtility::LogMessage("VyxSetZjNetworkConf Failed: %i", kLogSource, kLogError, __LINE__, (int)rc);
        return FALSE;
    }
    // The written block now counts as read: CanEdit opens the page and later applies send it
    // without defaults.
    m_bRead = TRUE;
    return TRUE;
}

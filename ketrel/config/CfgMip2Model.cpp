// The settings of the "M.IP-2" page, read and written through one table.
#include "CfgMip2Model.h"

#include <stdlib.h>

#include "app/Utility.h"
#include "resource.h"

namespace {

const int kLogError = 3;
const char kLogSource[] = "PPCfgMIP2";
// The two MN authentication calls log under this name instead of the page's.
const char kMnAuthLogSource[] = "DlgAdvDataSettings";
const UINT kWordMax = 65535;

using Model = CCfgMip2Model;

// One row per setting, used by both Load and Write. The last two numbers are the lowest and
// highest value of a Number row, such as 2 to 6 for the profiles; lists and boxes leave them 0.
const Model::Field kFields[Model::kSettings] = {
    {Model::Behaviour, Model::List, IDC_MIP2_BEHAVIOUR, VyxPstGetDsQcMip, VyxPstSetDsQcMip, "Get DsQcMip failed! (%i)",
     "SetDsQcMip failed! (%i)", 0, 0},
    {Model::RetryInterval, Model::List, IDC_MIP2_RETRY_INTERVAL, VyxPstGetDsMipRetryInt, VyxPstSetDsMipRetryInt,
     "Get DsMipRetryInt failed! (%i)", "%i", 0, 0},
    // Both hold 16 bits: a larger number is refused, never written cut.
    {Model::Retries, Model::Number, IDC_MIP2_RETRIES, VyxPstGetDsMipRetries, VyxPstSetDsMipRetries,
     "Get DsMipRetries failed! (%i)", "SetDsMipRetries failed! (%i)", 0, kWordMax},
    {Model::PrereRrqTime, Model::Number, IDC_MIP2_PRERE_RRQ, VyxPstGetDsMipPrereRrqTime, VyxPstSetDsMipPrereRrqTime,
     "Get DsMipPrereRrqTime failed! (%i)", "Set DsMipPrereRrqTime failed! (%i)", 0, kWordMax},
    {Model::Rfc2002Bis, Model::Check, IDC_MIP2_RFC2002BIS, VyxPstGetDsMip2002BisMnHaAuth,
     VyxPstSetDsMip2002BisMnHaAuth, "Get DsMip2002BisMnHaAuth failed! (%i)", "Set DsMip2002BisMnHaAuth failed! (%i)",
     0, 0},
    {Model::RrqIfTraffic, Model::Check, IDC_MIP2_RRQ_IF_TRAFFIC, VyxPstGetDsMipRrqIfTfrk, VyxPstSetDsMipRrqIfTfrk,
     "Get DsMipRrqIfTfrk failed! (%i)", "Set DsMipRrqIfTfrk failed! (%i)", 0, 0},
    {Model::QcDrsOpt, Model::Check, IDC_MIP2_QC_DRS_OPT, VyxPstGetDsMipQcDrsOpt, VyxPstSetDsMipQcDrsOpt,
     "Get DsMipQcDrsOpt failed! (%i)", "Set DsMipQcDrsOpt failed! (%i)", 0, 0},
    {Model::NumProfiles, Model::Number, IDC_MIP2_NUM_PROFILES, VyxPstGetDsMipNumProf, VyxPstSetDsMipNumProf,
     "Get DsMipNumProf failed! (%i)", "Set DsMipNumProf failed! (%i)", 2, 6},
    {Model::PublicKeyIndex, Model::List, IDC_MIP2_PUBLIC_KEY_INDEX, VyxGetDMUPublicKeyIndex, VyxSetDMUPublicKeyIndex,
     "Get DmuPki failed! (%i)", "SetDmuPki failed! (%i)", 0, 0},
};

// The line number is passed in so that the log shows the failing call's place, not this helper's.
void LogFailure(LPCSTR lpszText, LPCSTR lpszSource, int nLine, VYX_RCODE rc)
{
    CUtility::LogMessage(lpszText, lpszSource, kLogError, nLine, (int)rc);
}

// The edit's digits as a number; more than nCap counts as nCap + 1, so a
// long run of digits never wraps round into range. No digits: 0.
UINT NumberOf(const CString& text, UINT nCap)
{
    // Stopping as soon as the cap is passed keeps the sum small: with a cap of 65535, "65536"
    // grows through 6553 to 65536 and returns at once, however many digits follow.
    UINT value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (UINT)(text[i] - '0');
        if (value > nCap)
            return nCap + 1;
    }
    return value;
}

}  // namespace

// Looks the row up by position, so the rows must stand in the order of the setting numbers,
// although Load and Write go by each row's own setting.
const CCfgMip2Model::Field& CCfgMip2Model::FieldOf(int nSetting)
{
    return kFields[nSetting];
}

BOOL CCfgMip2Model::IsModified() const
{
    for (BOOL b : m_bModified)
        if (b)
            return TRUE;
    return FALSE;
}

void CCfgMip2Model::ResetFlags()
{
    for (BOOL& b : m_bModified)
        b = FALSE;
}

// Each setting is read on its own, so one failure does not stop the rest. The flags are not
// touched; ResetFlags clears them.
void CCfgMip2Model::Load()
{
    for (const Field& f : kFields) {
        WORD value = 0;
        VYX_RCODE rc = f.pfnGet(&value, 2 * m_dwTimeout);
        CString& text = m_text[f.setting];
        if (rc == VYX_RC_OK) {
            text.Format("%u", (UINT)value);
        } else {
            LogFailure(f.pszGetFailed, kLogSource, __LINE__, rc);
            // A failed read shows an unchecked box or empty text. For a list, empty means no
            // selection, which Write skips rather than sending 0.
            text = f.kind == Check ? "0" : "";
        }
    }
}

// Sends the modified settings in table order and goes on after a failure, which is only logged.
// The flags stay set until ResetFlags is called.
void CCfgMip2Model::Write()
{
    for (const Field& f : kFields) {
        const CString& text = m_text[f.setting];
        if (!m_bModified[f.setting] || (f.kind == List && text.IsEmpty()))
            continue;
        // Lists and boxes hold their value as digits too, so one conversion serves all kinds.
        // Numbers must be in range by now: a larger one comes back as 65536, which the cast would
        // turn into 0.
        WORD value = (WORD)NumberOf(text, kWordMax);
        VYX_RCODE rc = f.pfnSet(value, 2 * m_dwTimeout);
        if (rc != VYX_RC_OK)
            LogFailure(f.pszSetFailed, kLogSource, __LINE__, rc);
    }
}

// Asks the modem on each call and stores nothing in the model. An empty result means the read
// failed, since a successful one gives at least one digit.
CString CCfgMip2Model::ReadMnAuth()
{
    DWORD value = 0;
    VYX_RCODE rc = VyxGetDMUMnAuth(&value, 2 * m_dwTimeout);
    CString text;
    if (rc == VYX_RC_OK)
        text.Format("%i", (int)value);
    else
        LogFailure("GetMNAuth failed %i", kMnAuthLogSource, __LINE__, rc);
    return text;
}

// Waits one time-out where the other calls here allow two. False tells the caller that the modem
// did not confirm the reset; the reason is only in the log.
bool CCfgMip2Model::ResetMnAuth()
{
    VYX_RCODE rc = VyxResetDMUMnAuth(m_dwTimeout);
    if (rc != VYX_RC_OK) {
        LogFailure("ResetMNAuth failed %i", kMnAuthLogSource, __LINE__, rc);
        return false;
    }
    return true;
}

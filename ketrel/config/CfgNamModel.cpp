/*
 * Keeps two NAMs' worth of field texts and runs the order of reading, checking and writing, while
 * derived models supply the modem calls. Each NAM is read once after a ResetFlags, and Validate
 * stops at the first modified field that fails. Write does not check anything itself, so callers
 * run Validate first.
 */
#include "CfgNamModel.h"

#include "resource.h"

CCfgNamModel::CCfgNamModel(int nFields) : m_nFields(nFields)
{
    for (int nam = 0; nam < 2; nam++) {
        m_slots[nam].resize(nFields);
        m_modified[nam].assign(nFields, FALSE);
    }
}

BOOL CCfgNamModel::IsModified() const
{
    for (int nam = 0; nam < 2; nam++)
        for (BOOL b : m_modified[nam])
            if (b)
                return TRUE;
    return FALSE;
}

void CCfgNamModel::ResetFlags()
{
    m_bLoad[0] = m_bLoad[1] = TRUE;
    for (int nam = 0; nam < 2; nam++)
        m_modified[nam].assign(m_nFields, FALSE);
}

bool CCfgNamModel::LoadIfNeeded(int nNam)
{
    nNam &= 1;
    if (!m_bLoad[nNam])
        return false;
    // Lowered before the read, so a NAM whose read failed is not tried again until ResetFlags.
    m_bLoad[nNam] = FALSE;
    ReadNam(nNam);
    return true;
}

bool CCfgNamModel::Validate(CfgFieldError* pError)
{
    for (int field = 0; field < m_nFields; field++) {
        for (int nam = 0; nam < 2; nam++) {
            if (!IsModified(field, nam))
                continue;
            CString message = CheckField(field, Slot(field, nam));
            if (message.IsEmpty())
                continue;
            pError->nField = field;
            pError->nNam = nam;
            pError->strMessage = message;
            return false;
        }
    }
    return true;
}

void CCfgNamModel::Write()
{
    int shown = m_nShownNam;
    WriteModemWide();
    // The shown NAM is 0 or 1, so 1 - shown is the other.
    WriteNam(1 - shown);
    WriteNam(shown);
    // The flags go whatever the modem answered, and both NAMs become due for reading again.
    ResetFlags();
}

CString ExactDigitsMessage(LPCSTR lpszLabel, int nDigits)
{
    CString format, text;
    format.LoadString(IDS_CFG_EXACT_DIGITS);
    text.Format(format, lpszLabel, nDigits);
    return text;
}

CString NumberRangeMessage(int nMin, int nMax)
{
    CString format, text;
    format.LoadString(IDS_CFG_NUMBER_RANGE);
    text.Format(format, nMin, nMax);
    return text;
}

// The one-segment trigger decoder.
#include "PsaSms.h"

#include <string.h>

int CPsaSms::PSA_SMS_Build(const BYTE* pData, DWORD nLength)
{
    if (!pData || nLength == 0 || nLength >= kTriggerBufferSize) {
        ClearSettings();
        return VYX_PSA_SMS_FAIL;
    }
    m_trigger.assign(reinterpret_cast<const char*>(pData), nLength);
    m_trigger.resize(strnlen(m_trigger.c_str(), m_trigger.size()));
    m_bDone = !m_trigger.empty();
    if (!m_bDone) {
        ClearSettings();
        return VYX_PSA_SMS_FAIL;
    }
    return VYX_PSA_SMS_DONE;
}

int CPsaSms::PSA_SMS_GetTrigger(char* pszBuffer, int nSize) const
{
    if (!m_bDone || !pszBuffer || nSize <= (int)m_trigger.size())
        return 0;
    memcpy(pszBuffer, m_trigger.c_str(), m_trigger.size() + 1);
    return 1;
}

void CPsaSms::ClearSettings()
{
    m_trigger.clear();
    m_bDone = false;
}

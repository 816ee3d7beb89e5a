#include "QeIOTAHelper.h"

#include "resource.h"

CString CQeIOTAHelper::GetStatusText() const
{
    if (!m_bTerminating)
        return m_strStatusText;
    CString strText;
    strText.LoadString(IDS_IOTA_TERMINATING);
    return strText;
}

void CQeIOTAHelper::SetSessionState(bool bActive, bool bTerminating)
{
    m_bSessionActive = bActive;
    m_bTerminating = bTerminating;
}

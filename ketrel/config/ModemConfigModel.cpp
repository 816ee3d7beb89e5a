#include "ModemConfigModel.h"

#include <stdlib.h>
#include <string.h>

#include "ImsiCodec.h"
#include "VyxCdma1x.h"

namespace {

const DWORD kNameSize = 256;
// The first NAM's ACCOLC read waits longer than the modem-call time-out.
const DWORD kFirstAccolcTimeout = 3000;
const size_t kImsiDigits = 10;

bool IsTenDigits(const CString& text)
{
    return (size_t)text.GetLength() == kImsiDigits && text.SpanIncluding("0123456789") == text;
}

}  // namespace

void CModemConfigModel::LoadNamIdentification()
{
    for (int nam = 0; nam < 2; nam++) {
        char buffer[kNameSize] = "";
        m_strName[nam] = VyxPstGetNamName((WORD)nam, buffer, sizeof buffer, m_dwTimeout) == VYX_RC_OK ? buffer : "";
        WORD length = 0;
        buffer[0] = '\0';
        m_strMdn[nam] =
            VyxPstGetDirNumPcs((WORD)nam, &length, buffer, sizeof buffer, m_dwTimeout) == VYX_RC_OK ? buffer : "";
        WORD accolc = 0;
        DWORD timeout = nam == 0 ? kFirstAccolcTimeout : m_dwTimeout;
        m_strAccolc[nam].Empty();
        if (VyxPstGetAccolc((WORD)nam, &accolc, timeout) == VYX_RC_OK)
            m_strAccolc[nam].Format("%i", (int)accolc);
    }
}

void CModemConfigModel::SetNamName(LPCSTR lpszText)
{
    m_strName[CurrentNam()] = lpszText;
    m_bModName[CurrentNam()] = TRUE;
}

void CModemConfigModel::SetMdn(LPCSTR lpszText)
{
    m_strMdn[CurrentNam()] = lpszText;
    m_bModMdn[CurrentNam()] = TRUE;
}

void CModemConfigModel::SetAccolc(LPCSTR lpszText)
{
    m_strAccolc[CurrentNam()] = lpszText;
    m_bModAccolc[CurrentNam()] = TRUE;
}

void CModemConfigModel::ClearModified()
{
    for (int nam = 0; nam < 2; nam++)
        m_bModName[nam] = m_bModMdn[nam] = m_bModAccolc[nam] = FALSE;
}

BOOL CModemConfigModel::IsAnyPageModified() const
{
    for (const std::vector<ICfgPage*>* list : {&m_pages.mobileIp, &m_pages.applyOrder})
        for (ICfgPage* page : *list)
            if (page->IsModified())
                return TRUE;
    return FALSE;
}

BOOL CModemConfigModel::ValidateAll() const
{
    for (ICfgPage* page : m_pages.mobileIp)
        if (!page->Validate())
            return FALSE;
    for (ICfgPage* page : m_pages.applyOrder)
        if (!page->Validate())
            return FALSE;
    return TRUE;
}

// A failed write empties the text, so the reread shows what the modem
// holds; nothing is said.
void CModemConfigModel::WriteNamIdentification(int nNam)
{
    WORD nam = (WORD)nNam;
    if (m_bModName[nNam] && VyxPstSetNamName(nam, m_strName[nNam], m_dwTimeout) != VYX_RC_OK)
        m_strName[nNam].Empty();
    if (m_bModMdn[nNam]) {
        if (VyxPstSetDirNumPcs(nam, m_strMdn[nNam], m_dwTimeout) != VYX_RC_OK) {
            m_strMdn[nNam].Empty();
        } else {
            // Only ten digits make an IMSI_S: any other MDN would overwrite
            // the NAM's IMSI_S with a code no digits stand for.
            if (IsTenDigits(m_strMdn[nNam])) {
                DWORD min1 = 0;
                WORD min2 = 0;
                DigitsToMin(m_strMdn[nNam], &min1, &min2);
                if (VyxPstSetImsiMS1(nam, min1, m_dwTimeout) == VYX_RC_OK)
                    VyxPstSetImsiMS2(nam, min2, m_dwTimeout);
            }
            // IMSI parts typed on the CDMA page go after the derived ones.
            if (m_pages.pCdma)
                m_pages.pCdma->Apply();
        }
    }
    if (m_bModAccolc[nNam] && VyxPstSetAccolc(nam, (WORD)atoi(m_strAccolc[nNam]), m_dwTimeout) != VYX_RC_OK)
        m_strAccolc[nNam].Empty();
}

BOOL CModemConfigModel::SaveAll()
{
    BOOL bResult = TRUE;
    for (ICfgPage* page : m_pages.mobileIp)
        if (!page->Apply())
            bResult = FALSE;
    for (ICfgPage* page : m_pages.namPages)
        page->CollectNamIdentification();
    for (int nam = 0; nam < 2; nam++)
        WriteNamIdentification(nam);
    LoadNamIdentification();
    ClearModified();
    BOOL bApplied = TRUE;
    for (ICfgPage* page : m_pages.applyOrder) {
        if (!page->Apply()) {
            bApplied = FALSE;
            break;
        }
    }
    // Each NAM page's Apply hands its typed texts over once more; they were
    // written above, and a later Save would write them again unasked.
    ClearModified();
    return bApplied && bResult;
}

void CModemConfigModel::ResetAll()
{
    LoadNamIdentification();
    ClearModified();
    for (ICfgPage* page : m_pages.resetOrder)
        page->Reset();
}

CModemConfigModel::EndResult CModemConfigModel::EndProgramming()
{
    DWORD commit = m_bSaved ? 1 : 0;
    for (WORD nam = 0; nam < 2; nam++) {
        WORD status = 0, errors = 0;
        VyxPstLock(commit, nam, &status, &errors, m_dwTimeout);
    }
    if (!m_bSaved)
        return Abandoned;
    return VyxResetModem() == VYX_RC_OK ? CommittedAndReset : ResetFailed;
}

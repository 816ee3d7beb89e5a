// The About values; see AboutModel.h.
#include "AboutModel.h"
#include "maintenance/VIFMgr.h"

#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/RegHelper.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "resource.h"
#include "session/DatERI.h"
#include "session/ObjConnMgr.h"

namespace {

const char kReleaseKey[] = "Software\\Corvane Inc\\ZJ Vesta";
const int kCarrierYmr = 2;
const int kCarrierFive = 5;

CString Text(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

// Values are shown after one blank.
CString Shown(const CString& strValue)
{
    return " " + strValue;
}

// Serves any block that has a dwSize and a szText. The size must be set before the call, and the
// last byte is zeroed afterwards so that a text filling the whole field still ends.
template <typename Block>
CString ZjText(VYX_RCODE (WINAPI* pfnRead)(Block*, DWORD), DWORD dwTimeout)
{
    Block block;
    memset(&block, 0, sizeof block);
    block.dwSize = sizeof block;
    if (pfnRead(&block, dwTimeout) != 0)
        return CString();
    block.szText[sizeof block.szText - 1] = 0;
    return CString(block.szText);
}

CString BufferText(VYX_RCODE (WINAPI* pfnRead)(char*, DWORD, DWORD), DWORD dwSize, DWORD dwTimeout)
{
    CString text;
    char* pBuffer = text.GetBuffer((int)dwSize);
    memset(pBuffer, 0, dwSize);
    VYX_RCODE rc = pfnRead(pBuffer, dwSize, dwTimeout);
    // ReleaseBuffer finds the length by looking for the ending zero, so that zero must be in place
    // before it runs. dwSize must therefore be at least 1.
    pBuffer[dwSize - 1] = 0;
    text.ReleaseBuffer();
    return rc == 0 ? text : CString();
}

CString Number(LPCSTR lpszFormat, DWORD dwValue)
{
    CString text;
    text.Format(lpszFormat, dwValue);
    return text;
}

}  // namespace

AboutFacts AboutFacts::FromAppData()
{
    AboutFacts facts;
    // Without the program's data the defaults stand: the modem counts as not readable, so
    // ReadGeneral and ReadZj will not call it, and the roaming table's version stays -1.
    if (!g_pAppData)
        return facts;
    const PriValues& pri = g_pAppData->m_prefs.m_pri;
    facts.nCarrierId = pri.m_nCarrierId;
    facts.bAutoHyphenation = g_pAppData->m_prefs.m_user.m_nAutoHyphenation != 0;
    facts.bRoamingIndicator = pri.m_bEri != 0;
    facts.dwTimeout = g_pAppData->m_nApiTimeout;
    facts.dwLocalPackage = g_pAppData->m_vifMgr->GetLocalPackage();
    if (CDlgKetrel* pMain = g_pDlgKetrel)
        facts.bDebugSwitch = pMain->m_bDebugSwitch != 0;
    if (CObjConnMgr* pMgr = g_pConnMgr) {
        facts.bModemReadable = pMgr->IsSessionReady() && !pMgr->IsModemLocked();
        if (pMgr->m_pEri)
            facts.nEriVersion = pMgr->m_pEri->GetVersion();
    }
    return facts;
}

CString CAboutModel::Title(const CString& strWindowTitle, BOOL bRemoteAccess, int nYmrMode)
{
    if (bRemoteAccess && nYmrMode >= 1 && nYmrMode <= 3)
        return Text(IDS_ABOUT_DATA_LINK) + ": " + Text(IDS_ABOUT_YMR_MODE1 + nYmrMode - 1);
    CString title = Text(IDS_ABOUT_FMT);
    int nAt = title.Find("%s");
    // Only the first "%s" is replaced, by cutting the text around it and not by formatting, so any
    // other percent sign in the resource is left as it is. A resource without "%s" is shown
    // unchanged.
    return nAt < 0 ? title : title.Left(nAt) + strWindowTitle + title.Mid(nAt + 2);
}

CString CAboutModel::Duration(DWORD dwSeconds)
{
    CString text;
    // Each unit is what remains after the larger one: 90061 seconds give 1 day, 90061 / 3600 = 25
    // and so 1 hour, 1501 minutes and so 1 minute, and 1 second. The resource must take the four
    // values as longs in this order.
    text.Format(Text(IDS_ABOUT_DURATION_FMT), (long)(dwSeconds / 86400), (long)(dwSeconds / 3600 % 24),
                (long)(dwSeconds / 60 % 60), (long)(dwSeconds % 60));
    return text;
}

CString CAboutModel::BeforeBlank(const CString& strText, BOOL bKeepLeadingBlank)
{
    int nAt = strText.Find(' ');
    // For " 5.1 x" the flag decides: with it the text stays whole, without it the cut at place 0
    // gives an empty text.
    if (nAt < 0 || (bKeepLeadingBlank && nAt == 0))
        return strText;
    return strText.Left(nAt);
}

CString CAboutModel::BootRelease(const CString& strText)
{
    int nAt = strText.Find("Sola");
    // "Sola" in first place cuts nothing, so a text that is not empty never becomes empty here. A
    // blank before the word stays: "R2 Sola1" gives "R2 ".
    return nAt > 0 ? strText.Left(nAt) : strText;
}

AboutGeneral CAboutModel::ReadGeneral(const AboutFacts& facts)
{
    AboutGeneral values;
    char release[256] = "";
    CRegHelper reg(0);
    if (reg.GetString(kReleaseKey, "ReleaseSet", release, sizeof release))
        values.strReleaseSet = Shown(release);
    CString strVersion, strBuild;
    CUtility::GetFileVersionString(strVersion, strBuild);
    values.strVersion = Shown(strVersion + "." + strBuild);
    if (facts.nCarrierId == kCarrierYmr)
        values.strVersion += " " + Number(Text(IDS_ABOUT_BUILD_FMT), facts.dwLocalPackage);
    // The program's own build date shows with or without the modem.
    CString strDate;
    if (CUtility::GetProgramFileTime(strDate))
        values.strBuildDate = Shown(strDate);
    // Whatever does not need the modem has to be filled in above this line. The reads below stand
    // alone: one that fails leaves its own field empty and the next is still tried.
    if (!facts.bModemReadable)
        return values;

    DWORD dwEsn = 0;
    if (VyxGetESN(&dwEsn, facts.dwTimeout) == 0) {
        CString esn = CUtility::FormatEsn(dwEsn);
        // The plain hexadecimal form is added for carrier 5, or for any carrier while the debug
        // switch is on.
        if (facts.nCarrierId == kCarrierFive || facts.bDebugSwitch)
            esn += " (" + Number("%X", dwEsn) + ")";
        values.strEsn = Shown(esn);
    }
    char phone[128] = "";
    if (VyxGetPhoneNumber(phone, sizeof phone, facts.dwTimeout) == 0) {
        phone[sizeof phone - 1] = 0;
        values.strPhone = Shown(facts.bAutoHyphenation ? CUtility::FormatPhoneNumber(phone) : CString(phone));
    }
    WORD wPrl = 0;
    if (VyxGetPRLVersion(&wPrl, facts.dwTimeout) == 0) {
        values.strPrl = Shown(Number("%u", wPrl));
        // The roaming table's version is appended to the roaming list's, so it shows only when
        // that read worked. Version 0 counts as a version; -1 means no table and adds nothing.
        if (facts.bRoamingIndicator && facts.nEriVersion >= 0)
            values.strPrl += " " + Number(Text(IDS_ABOUT_ERI_FMT), (DWORD)facts.nEriVersion);
    }
    CString batch = ZjText(VyxGetZjBatchNumber, facts.dwTimeout);
    if (!batch.IsEmpty())
        values.strBatch = Shown(batch);
    VYX_ZJ_VALUE8 history = {sizeof history, 0};
    if (VyxGetZjTestHistory(&history, facts.dwTimeout) == 0)
        values.strTestHistory = Shown(Number("%i", history.dwValue));
    return values;
}

AboutZj CAboutModel::ReadZj(const AboutFacts& facts)
{
    AboutZj values;
    if (!facts.bModemReadable)
        return values;
    DWORD t = facts.dwTimeout;
    // TRUE keeps a version that begins with a blank whole; the radio's versions are cut with FALSE
    // and would come out empty in that case.
    values.strFirmware = BeforeBlank(ZjText(VyxGetZjFwVersion, t), TRUE);
    values.strBuildDate = ZjText(VyxGetZjFwBuildDate, t);
    values.strHardware = ZjText(VyxGetZjHwVersion, t);
    values.strBootLoader = BootRelease(ZjText(VyxGetZjBootLoaderVersion, t));
    values.strFsn = ZjText(VyxGetZjFsn, t);
    values.strDeviceName = ZjText(VyxGetZjDeviceName, t);
    return values;
}

AboutRadio CAboutModel::ReadRadio(const AboutFacts& facts)
{
    AboutRadio values;
    DWORD t = facts.dwTimeout;
    // The first three reads are given three times the usual timeout, 3000 with the default of
    // 1000; the boot version gets the plain one.
    values.strHardware = BufferText(VyxGetTechHardwareVersion, 100, 3 * t);
    values.strFirmware = BeforeBlank(BufferText(VyxGetFirmwareVersion, 100, 3 * t), FALSE);
    values.strBuildDate = BufferText(VyxGetFirmwareBuildDate, 100, 3 * t);
    values.strBootLoader = BeforeBlank(BufferText(VyxGetBootVersion, 100, t), FALSE);
    return values;
}

RetInfo CAboutModel::ReadRetInfo(const AboutFacts& facts)
{
    RetInfo values;
    DWORD t = facts.dwTimeout;
    DWORD dwEsn = 0;
    if (VyxGetESN(&dwEsn, t) == 0)
        values.strEsn = Shown(CUtility::FormatEsn(dwEsn) + " (" + Number("%X", dwEsn) + ")");
    CString text = BufferText(VyxGetTechHardwareVersion, 256, t);
    // The test for an empty text matters because Shown would turn it into a single blank, and a
    // failed read is meant to leave the value empty.
    if (!text.IsEmpty())
        values.strHardware = Shown(text);
    text = BufferText(VyxGetFirmwareVersion, 256, t);
    if (!text.IsEmpty())
        values.strFirmware = Shown(text);
    WORD wPrl = 0;
    if (VyxGetPRLVersion(&wPrl, t) == 0)
        values.strRoamlist = Shown(Number("%u", wPrl));
    DWORD dwMinutes = 0;
    // This call counts in minutes while the call duration below is in seconds, hence the factor:
    // 1500 minutes are 90000 seconds, shown as 1 day and 1 hour.
    if (VyxGetTotalUpTime(&dwMinutes, t) == 0)
        values.strUpTime = Shown(Duration(dwMinutes * 60));
    DWORD dwSeconds = 0;
    if (VyxGetTotalCallDuration(&dwSeconds, t) == 0)
        values.strCallDuration = Shown(Duration(dwSeconds));
    // NAM 0 fills the first activation date and NAM 1 the second; a NAM whose read fails leaves
    // only its own date empty.
    for (WORD nam = 0; nam < 2; ++nam) {
        char date[128] = "";
        if (VyxGetProvisioningDate(nam, date, sizeof date, t) == 0) {
            date[sizeof date - 1] = 0;
            (nam == 0 ? values.strActivation1 : values.strActivation2) = Shown(date);
        }
    }
    WORD wSum = 0;
    if (VyxGetPriChksum(&wSum, t) == 0)
        values.strPriChecksum = Shown(Number("%u", wSum));
    return values;
}

/*
 * Works out the order of the wizard's pages and writes the collected values into the modem as one
 * session. CommitProvisioning reads the current NAM, writes the phone number and then the parts
 * the activation mask or the carrier calls for, and ends with the lock call that commits them. A
 * commit that breaks off or is refused leaves m_bCommitted false, so AbandonIfOpen can still close
 * the session, using the NAM the commit stored. ResetModem belongs after a good commit, and
 * FailureList turns the lock's error bits into text.
 */
#include "ProvisionModel.h"

#include "DatMIP.h"
#include "VyxCdma1x.h"
#include "app/LogFormat.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// The carrier whose Simple IP account, when no page asks for it, follows
// from the phone number.
const int kDerivedSipCarrier = 5;
const char kSipRealmSetting[] = "SIP Realm";
const char kSipPasswordSetting[] = "SIP Default Password";
const int kImsiDigits = 10;
const int kMipProfileOfSip = 1;
const int kCommitFailed = -1;
const DWORD kCommit = 1, kAbandon = 0;
const WORD kCommitted = 1;

struct FailureLine {
    int nBit;
    UINT nStringId;
};

// The order here is the order of the lines FailureList returns.
const FailureLine kFailureLines[] = {
    {0x01, IDS_PROV_FAIL_MDN},  {0x02, IDS_PROV_FAIL_MIN},   {0x04, IDS_PROV_FAIL_ACCOUNT},
    {0x08, IDS_PROV_FAIL_DATE}, {0x10, IDS_PROV_FAIL_ORDER},
};

}  // namespace

BOOL StoreNaiInStore(CDatMIP& store, int nProfile, LPCSTR lpszNai)
{
    if (!store.Load(false))
        return FALSE;
    MipProfile profile;
    profile.uProfile = (WORD)nProfile;
    // Get goes by the number set above and fills in the rest of the profile, so Set hands back the
    // other fields as they were read.
    if (!store.Get(profile))
        return FALSE;
    profile.szNai = lpszNai;
    profile.uModified = 1;
    return store.Set(profile) && store.Save(true);
}

int CProvisionModel::NextStep(int nStep, int nPath, WORD wMask)
{
    if (nStep == StepChoice && nPath == PathVoice)
        return StepVoice;
    int s = nStep + 1;
    // The tests run in ascending order so that one skip can fall into the next: with an empty
    // mask, StepNumber (4) goes through 5, 6 and 7 and ends at StepCommit (8). Reordering them
    // would stop on a page the mask leaves out.
    if (s == StepInfo && !(wMask & kActivateInfoPage))
        s = StepCode;
    if (s == StepSipAccount && !(wMask & kActivateSip))
        s = StepPapAccount;
    if (s == StepPapAccount && !(wMask & kActivatePap))
        s = StepSid;
    if (s == StepSid && !(wMask & kActivateSid))
        s = StepCommit;
    return s;
}

int CProvisionModel::BackStep(int nStep, WORD wMask)
{
    if (nStep == StepVoice)
        return StepChoice;
    int s = nStep - 1;
    // The mirror of NextStep, tested in descending order for the same reason: with an empty mask,
    // StepCommit (8) falls through 7, 6 and 5 to StepNumber (4).
    if (s == StepSid && !(wMask & kActivateSid))
        s = StepPapAccount;
    if (s == StepPapAccount && !(wMask & kActivatePap))
        s = StepSipAccount;
    if (s == StepSipAccount && !(wMask & kActivateSip))
        s = StepNumber;
    if (s == StepInfo && !(wMask & kActivateInfoPage))
        s = StepChoice;
    return s;
}

void CProvisionModel::Log(LPCSTR lpszText, int nLevel, int nValue1, int nValue2)
{
    if (m_pHost)
        m_pHost->Log(lpszText, nLevel, nValue1, nValue2);
}

BOOL CProvisionModel::SimpleIpAccount(CString& strUser, CString& strPassword)
{
    strUser = m_strSipUser;
    strPassword = m_strSipPassword;
    // The typed account is used as it stands unless this is the derived carrier and the mask has
    // no Simple IP page.
    if (m_carrier.nCarrierId != kDerivedSipCarrier || Has(kActivateSip))
        return TRUE;
    // The carrier's accounts follow from the phone number; the realm and the
    // default password are the machine's settings, never literals here.
    strPassword.Empty();
    if (m_pHost)
        m_pHost->ReadCarrierSetting(kSipPasswordSetting, strPassword);
    // The carrier's own format comes first; the realm is needed only when there is no format or it
    // yields no user name.
    if (!m_carrier.strSipUserIdFormat.IsEmpty() &&
        CUtility::GetPhoneNumber(m_carrier.strSipUserIdFormat, strUser, m_strMobileDirNum))
        return TRUE;
    CString strRealm;
    // An empty realm counts as a missing one. FALSE does not fail the commit; CommitProvisioning
    // just leaves the Simple IP account out.
    if (!m_pHost || !m_pHost->ReadCarrierSetting(kSipRealmSetting, strRealm) || strRealm.IsEmpty()) {
        Log("No Simple IP realm is set; no Simple IP account written", kError);
        return FALSE;
    }
    strUser = m_strMobileDirNum + "@" + strRealm;
    return TRUE;
}

int CProvisionModel::WriteSimpleIp(WORD wNam, const CString& strUser, const CString& strPassword)
{
    // NAM 0 has its own pair of calls; any other NAM goes through the Sip2 pair.
    bool bFirstNam = wNam == 0;
    VYX_RCODE rc = bFirstNam ? VyxPstSetSipUserId(strUser, kFixedTimeout)
                             : VyxPstSetSip2UserId(strUser, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log(bFirstNam ? "Set SipUserId failed! (%i)" : "Set Sip2UserId failed! (%i)", kError, (int)rc);
        return kCommitFailed;
    }
    Log((bFirstNam ? "Set SipUserId: " : "Set Sip2UserId: ") + LogLiteral(strUser), kMedium);
    // The first NAM's user name is also the NAI of Mobile IP profile 1, so the two are kept equal
    // when DMU or Mobile IP is on. A failure here stops the commit although the user name was
    // already accepted.
    if (bFirstNam && (m_carrier.bDmu || m_carrier.bMobileIp)) {
        if (!m_pHost || !m_pHost->StoreProfileNai(kMipProfileOfSip, strUser)) {
            Log("Set NAI 1 failed", kError);
            return kCommitFailed;
        }
        Log("Set NAI 1 = SIP UID", kMedium);
    }
    // With DMU no password is written, and the user name alone counts as success.
    if (m_carrier.bDmu)
        return 0;
    rc = bFirstNam ? VyxPstSetSipPassword(strPassword, kFixedTimeout)
                   : VyxPstSetSip2Password(strPassword, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log(bFirstNam ? "Set SipPassword failed! (%i)" : "Set Sip2Password failed! (%i)", kError, (int)rc);
        return kCommitFailed;
    }
    Log(bFirstNam ? "Set SipPassword" : "Set Sip2Password", kMedium);
    return 0;
}

int CProvisionModel::WriteHomeSid(WORD wNam)
{
    VYX_SIDNID_TABLE table = {};
    // The table is read first because the set call takes it whole: only the first pair's SID
    // changes, while its NID and the other pairs go back as read.
    VYX_RCODE rc = VyxPstGetHomeSidNid(wNam, &table, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log("Get PstHomeSidNid failed! (%i)", kError, (int)rc);
        return kCommitFailed;
    }
    // The SID must have been entered by now; the initial -1 would become 65535.
    table.pairs[0].wSid = (WORD)m_nSid;
    rc = VyxPstSetHomeSidNid(wNam, table, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log("Set PstHomeSidNid failed! (%i)", kError, (int)rc);
        return kCommitFailed;
    }
    CString line;
    line.Format("Set PstHomeSidNid (Nam: %i, Sid: %i, Nid: %i)", (int)wNam, (int)table.pairs[0].wSid,
                (int)table.pairs[0].wNid);
    Log(line, kMedium);
    return 0;
}

int CProvisionModel::CommitProvisioning()
{
    WORD wNam = 0;
    VYX_RCODE rc = VyxPstGetCurrentNam(&wNam, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log("Get PstCurrNam failed! (%i)", kError, (int)rc);
        return kCommitFailed;
    }
    // Kept before any write, so that AbandonIfOpen addresses the same NAM if a later step fails.
    m_nNam = wNam;
    rc = VyxPstSetCurrentNam(wNam, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log("Set PstCurrNam failed! (%i)", kError, (int)rc);
        return kCommitFailed;
    }
    rc = VyxSetMobileDirNum(wNam, m_strMobileDirNum, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log("Set MobileDirNum failed! (%i)", kError, (int)rc);
        return kCommitFailed;
    }
    Log("Set MobileDirNum: " + LogLiteral(m_strMobileDirNum), kMedium);

    if (Has(kActivateMin | kActivateImsi)) {
        // Only the last ten digits are written: 310001234567890 becomes 1234567890. A shorter
        // value goes in unchanged.
        CString imsi = m_strImsi.GetLength() > kImsiDigits ? m_strImsi.Right(kImsiDigits) : m_strImsi;
        rc = VyxSetIMSI(wNam, imsi, kFixedTimeout);
        if (rc != VYX_RC_OK) {
            Log("Set ImsiS failed! (%i)", kError, (int)rc);
            return kCommitFailed;
        }
        Log("Set ImsiS: " + LogLiteral(imsi), kMedium);
    }

    CString strUser, strPassword;
    if ((Has(kActivateSip) || m_carrier.nCarrierId == kDerivedSipCarrier) && SimpleIpAccount(strUser, strPassword)) {
        if (WriteSimpleIp(wNam, strUser, strPassword) != 0)
            return kCommitFailed;
    }

    if (Has(kActivatePap)) {
        // PAP failures are logged but do not stop the commit, unlike the other writes. The
        // time-out is twice the carrier's, so the default 1000 gives 2000.
        rc = VyxPstSetPapUserId(m_strPapUser, 2 * m_carrier.dwTimeout);
        if (rc != VYX_RC_OK)
            Log("VyxPstSetPapUserId Failed: %i", kError, (int)rc);
        rc = VyxPstSetPapPassword(m_strPapPassword, 2 * m_carrier.dwTimeout);
        if (rc != VYX_RC_OK)
            Log("VyxPstSetPapPassword Failed: %i", kError, (int)rc);
    }

    if (Has(kActivateSid) && WriteHomeSid(wNam) != 0)
        return kCommitFailed;

    WORD wStatus = 0, wErrors = 0;
    rc = VyxPstLock(kCommit, wNam, &wStatus, &wErrors, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log("Pst Lock Failed! (%i)", kError, (int)rc);
        return kCommitFailed;
    }
    Log("Pst Lock (%i/%i)", kMedium, (int)wStatus, (int)wErrors);
    // A successful call only means that the modem answered; the commit counts only with this
    // status, and m_bCommitted then keeps AbandonIfOpen from sending an abandon.
    if (wStatus == kCommitted) {
        m_bCommitted = true;
        return 0;
    }
    Log("Pst Lock Error (%u)!", kError, (int)wStatus);
    // The WORD widens to 0 to 65535, so error bits cannot be mistaken for the -1 of a failed call.
    return wErrors;
}

void CProvisionModel::AbandonIfOpen()
{
    if (!m_bUnlocked || m_bCommitted)
        return;
    // No commit read the NAM yet: the modem would take -1 as NAM 65535 and
    // might refuse it, leaving the session open.
    WORD wNam = 0;
    if (m_nNam >= 0)
        wNam = (WORD)m_nNam;
    else if (VyxPstGetCurrentNam(&wNam, kFixedTimeout) != VYX_RC_OK)
        wNam = 0;
    WORD wStatus = 0, wErrors = 0;
    VYX_RCODE rc = VyxPstLock(kAbandon, wNam, &wStatus, &wErrors, kFixedTimeout);
    if (rc != VYX_RC_OK) {
        Log("Pst Lock Failed!", kError);
        return;
    }
    Log("Pst Lock (Nam: %i, RC: %i)", kMedium, (int)wNam, (int)wStatus);
    Log("Pst Lock (%i/%i)", kMedium, (int)wStatus, (int)wErrors);
}

BOOL CProvisionModel::ResetModem()
{
    if (VyxResetModem() != VYX_RC_OK) {
        Log("Api ResetCard Failed!", kError);
        return FALSE;
    }
    // The host is told only after the modem took the reset, so a failed one leaves the connection
    // state untouched.
    if (m_pHost)
        m_pHost->OnModemReset();
    Log("Api ResetCard", kHigh);
    return TRUE;
}

CString CProvisionModel::FailureList(int nResult)
{
    CString list;
    for (const FailureLine& line : kFailureLines) {
        // A result of 0x05 gives the MDN line and then the account line. Callers must sort out -1
        // first, since it has all bits set and would list every failure.
        if (!(nResult & line.nBit))
            continue;
        CString text;
        text.LoadString(line.nStringId);
        list += text + "\r\n";
    }
    return list;
}

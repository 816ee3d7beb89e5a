// The activation wizard without its windows: the steps Next and Back lead
// to, what the user typed, and the one write session that commits it into
// the modem or abandons it. The dialog that shows the pages derives from it,
// so the pages reach these values through the controller they hold.
#pragma once

#include <afx.h>

class CDatMIP;

// Bits of the carrier's activation mask.
enum : WORD {
    kActivateManual = 0x0001,
    kActivateVoice = 0x0002,
    kActivateAutomated = 0x0004,
    kActivateHeadset = 0x0008,
    kActivateInfoPage = 0x0010,
    kActivateSid = 0x0020,
    kActivatePap = 0x0040,
    kActivateMin = 0x0080,
    kActivateImsi = 0x0100,
    kActivateSip = 0x0200,
};

// The carrier values the wizard reads once, when it opens.
struct ProvisionCarrier {
    WORD wActivationMask = 0;
    int nCarrierId = 0;
    BOOL bDmu = FALSE;
    BOOL bMobileIp = FALSE;
    CString strSipUserIdFormat;
    // Lengths of the mobile directory number, and the OTASP dial string.
    int nMdnMin = 10;
    int nMdnMax = 10;
    CString strOtaspDialString = "*228";
    // The packet-data and Quick Net Connect service names.
    CString strPacketService;
    CString strQncService;
    BOOL bBranding = FALSE;
    // t, the modem-call time-out.
    DWORD dwTimeout = 1000;
};

// What the commit reaches besides the modem; the program's host writes to
// its log, the machine's carrier settings, the application's profile store
// and the connection manager, tests pass their own.
class IProvisionHost {
public:
    virtual ~IProvisionHost() {}
    // The text's integer conversions take the values; outside text goes in
    // through LogLiteral.
    virtual void Log(LPCSTR lpszText, int nLevel, int nValue1 = 0, int nValue2 = 0) = 0;
    // FALSE when the setting is missing.
    virtual BOOL ReadCarrierSetting(LPCSTR lpszName, CString& strValue) = 0;
    // Writes the NAI of one Mobile IP profile into the modem.
    virtual BOOL StoreProfileNai(int nProfile, LPCSTR lpszNai) = 0;
    // The modem reset after a good commit: the connection manager starts over.
    virtual void OnModemReset() = 0;
};

// The profile store's part of StoreProfileNai: the profiles are read again
// first, so that only the NAI changes even when the store was never loaded.
BOOL StoreNaiInStore(CDatMIP& store, int nProfile, LPCSTR lpszNai);

class CProvisionModel {
public:
    enum {
        StepWelcome = 0,
        StepChoice = 1,
        StepInfo = 2,
        StepCode = 3,
        StepNumber = 4,
        StepSipAccount = 5,
        StepPapAccount = 6,
        StepSid = 7,
        StepCommit = 8,
        StepVoice = 9,
        StepMessage = 10,
    };
    enum { PathNone = 0, PathManual = 1, PathVoice = 2 };
    // Log levels.
    enum { kLow = 0, kMedium = 1, kHigh = 2, kError = 3 };
    // The fixed time-out of every commit call but the PAP writes.
    enum { kFixedTimeout = 5000 };

    CProvisionModel() {}
    CProvisionModel(const CProvisionModel&) = delete;
    CProvisionModel& operator=(const CProvisionModel&) = delete;
    virtual ~CProvisionModel() {}

    void SetCarrier(const ProvisionCarrier& carrier) { m_carrier = carrier; }
    const ProvisionCarrier& Carrier() const { return m_carrier; }
    void SetHost(IProvisionHost* pHost) { m_pHost = pHost; }

    // The step after (before) a step; the pages the mask leaves out are
    // skipped, the voice path leads from the choice to its own page.
    static int NextStep(int nStep, int nPath, WORD wMask);
    static int BackStep(int nStep, WORD wMask);

    // Writes everything in one session and commits it: 0 committed (or
    // the lock refused with no error bits), -1 a call failed, else the
    // lock's error bits.
    int CommitProvisioning();
    // Closes a session the activation code opened and no commit ended.
    void AbandonIfOpen();
    // After a good commit; TRUE when the modem took the reset.
    BOOL ResetModem();
    // The lines of the failure bits, each ended by a line break.
    static CString FailureList(int nResult);

    int m_nPath = PathNone;
    bool m_bUnlocked = false;
    bool m_bCommitted = false;
    CString m_strMobileDirNum;
    CString m_strImsi;
    int m_nNam = -1;
    int m_nSid = -1;
    CString m_strSipUser;
    CString m_strSipPassword;
    CString m_strPapUser;
    CString m_strPapPassword;
    int m_nStep = 0;
    int m_nStartStep = 0;

protected:
    void Log(LPCSTR lpszText, int nLevel, int nValue1 = 0, int nValue2 = 0);
    // The Simple IP account the commit writes; FALSE when it writes none.
    BOOL SimpleIpAccount(CString& strUser, CString& strPassword);
    // 0 when written, -1 when the commit stops.
    int WriteSimpleIp(WORD wNam, const CString& strUser, const CString& strPassword);
    int WriteHomeSid(WORD wNam);
    bool Has(WORD wBits) const { return (m_carrier.wActivationMask & wBits) != 0; }

    ProvisionCarrier m_carrier;
    IProvisionHost* m_pHost = nullptr;
};

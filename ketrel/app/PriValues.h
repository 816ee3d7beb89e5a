// The carrier (PRI) values: what the modem's carrier configuration allows,
// the registry overrides of it and the feature flags the rest of the
// program tests. Every carrier read starts again from the defaults set by
// CPreferences::SetPriDefaults; several flags never leave them.
#pragma once

#include <afx.h>

struct PriValues {
    CString m_strSpare1;
    CString m_str1xEntryName;
    CString m_strQncEntryName;
    CString m_strSpare2;
    CString m_strSpare3;
    CString m_str1xConnectoid;
    CString m_strQncConnectoid;
    CString m_str1xDialString;
    CString m_strQncDialString;
    CString m_strDialString3;
    CString m_strUpdateUrl;
    int m_nMaxMoSmsLen = 0;
    int m_nInterimEmailSoln = 0;
    // Messages from the e-mail gateway carry their sender in front of the
    // text. Apart from the sending side's "Interim Email Soln".
    int m_nEmailMessaging = 0;
    // Set by the session open from the switch mode, then by \PRI.
    int m_nMethod1x = 0;
    int m_nMethodQnc = 0;
    int m_nMethodHras = 0;
    int m_nMipCfg = 0;
    int m_nHwFlow = 0;
    int m_nDhcp = 0;
    BYTE m_bBranding = 0;
    BYTE m_bCreate1x = 0;
    BYTE m_bCreateQnc = 0;
    BYTE m_bDataWarn1x = 0;
    BYTE m_bSignalActivity = 0;
    BYTE m_bWebUpdate = 0;
    BYTE m_bCompressionClient = 0;
    BYTE m_bCallGuard = 0;
    BYTE m_bCallLog = 0;
    BYTE m_bCarrierOpt2 = 0;
    BYTE m_bCarrierOpt3 = 0;
    BYTE m_bDmu = 0;
    BYTE m_bKnownCarrier = 0;
    BYTE m_bCarrierOpt4 = 0;
    BYTE m_bCarrierOpt5 = 0;
    BYTE m_bCarrierOpt6 = 0;
    BYTE m_bCarrierOpt7 = 0;
    BYTE m_bHtmlHelp = 0;
    BYTE m_bCarrierOpt8 = 0;
    BYTE m_bDataProvisioning = 0;
    // Carrier 2: the remote-access library is bound and closed at exit.
    BYTE m_bRemoteAccess = 0;
    BYTE m_bMobileIp = 0;
    BYTE m_bMoSms = 0;
    BYTE m_bPhoneBook = 0;
    BYTE m_bDataWarnQnc = 0;
    BYTE m_bCarrierOpt9 = 0;
    BYTE m_bCarrierOpt10 = 0;
    BYTE m_bSpeedDial = 0;
    BYTE m_bDataOptimizer = 0;
    BYTE m_bCarrierOpt12 = 0;
    BYTE m_bContactsLabel = 0;
    BYTE m_bCarrierOpt14 = 0;
    BYTE m_bMsBindings = 0;
    BYTE m_bTamselConnection = 0;
    BYTE m_bLogos = 0;
    BYTE m_bTextBranding = 0;
    BYTE m_bVoice = 0;
    BYTE m_b1xData = 0;
    BYTE m_bIs95Data = 0;
    BYTE m_bIs95Option = 0;
    BYTE m_bGuiOption7 = 0;
    WORD m_wActivationMask = 0;
    CString m_strOtaspDialString;
    CString m_strSipUserIdFormat;
    CString m_strVoiceMailDialString;
    BYTE m_bAutoConnectAllowed = 0;
    BYTE m_bDormancy = 0;
    int m_nMdnMinLen = 0;
    int m_nMdnMaxLen = 0;
    BYTE m_bVoiceWarning = 0;
    BYTE m_bGuiOption6 = 0;
    // The Call Log's fax filter and its byte-counter entry; no carrier
    // value sets them.
    BYTE m_bFax = 0;
    BYTE m_bCallTimers = 1;
    // The roaming-indicator (ERI) texts and icons; the table itself loads
    // only when the carrier ships a file for the NAM.
    BYTE m_bEri = 1;
    // Update programs in Bin\ and a vehicle-modem image in ZJBin\ offered
    // right after the session opens; only the machine's \PRI "Update
    // Tool" switches it on.
    BYTE m_bUpdateTool = 0;
    // -1 while the carrier is not known.
    int m_nCarrierId = 0;
    // 1 hides or disables every NAM 2 control. No carrier value sets it;
    // the defaults clear it and only tests set it.
    BYTE m_bSingleNam = 0;
    // 1: the activation wizard's welcome page shows the wizard's picture;
    // otherwise the large about picture.
    BYTE m_bLogoPlacement = 1;
};

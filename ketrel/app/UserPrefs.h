// The per-user preferences, one field per registry value of the option
// groups. The preferences hold two of these, the working set and the
// defaults; the options dialog copies whole sets, so every field is a
// plain integer or text and the default copy is field by field.
#pragma once

#include <afx.h>

struct UserPrefs {
    // SMS
    int m_nOverrideCallback = 0;
    int m_nEnhancedDelAcks = 0;
    CString m_strCallBack;
    int m_nSaveOutgoing = 0;
    int m_nSmsInboxExpiry = 0;
    CString m_strVoiceMail;
    // Sound
    int m_nSoundEnable = 0;
    int m_nCallAlert = 0;
    int m_nIncomingCall = 0;
    int m_nIncomingSms = 0;
    int m_nVoiceMailSound = 0;
    CString m_strFnCallAlert;
    CString m_strFnIncomingCall;
    CString m_strFnSms;
    CString m_strFnVoiceMail;
    int m_nVolume = 0;
    // Data. "AutoConnect" is the text "TRUE" or "FALSE"; "DisableMSBindings"
    // is -1 while not stored, until the carrier read settles it.
    int m_nAutoConnectTimer = 0;
    CString m_strAutoConnect;
    int m_nCscDiscon = 0;
    int m_nSennet = 0;
    int m_nMacara = 0;
    int m_nShowDefaultConns = 0;
    int m_nDisableMsBindings = 0;
    // Display
    int m_nRestorePrev = 0;
    int m_nAlwaysOnTop = 0;
    int m_nDocking = 0;
    int m_nCompactView = 0;
    int m_nSkin = 0;
    int m_nExitWarning = 0;
    // The warning that no modem is installed; its own "do not show again".
    int m_nWarnNoModem = 0;
    int m_nWarnNetLost = 0;
    int m_nWarn1xRttUse = 0;
    int m_nWarnQncUse = 0;
    int m_nWarnVoiceUse = 0;
    int m_nCallGuard = 0;
    // Network
    int m_nIdle = 0;
    // Kept only in memory: the lock mode of the options pages.
    int m_nLockMode = 0;
    // Security
    int m_nAutoUpdateCheck = 0;
    // General
    int m_nCallLog = 0;
    int m_nAnsCall = 0;
    int m_nUpdateTime = 0;
    int m_nAutoSyncOutlook = 0;
    // Kept only in memory: the TTY mode of the General page.
    int m_nTtyMode = 0;
    // NAM
    int m_nLaunch = 0;
    // General
    int m_nAutoNam = 0;
    int m_nSystemSelect = 0;
    // Voice
    int m_nAutoAnswer = 0;
    int m_nAutoRetry = 0;
    int m_nToneLength = 0;
    int m_nAnyKeyAnswer = 0;
    int m_nAutoHyphenation = 0;
    int m_nPrefix1 = 0;
    int m_nMute = 0;
    int m_nMinuteAlert = 0;
    int m_nServiceAlert = 0;
    // Kept only in memory: the DTMF tone level of the Voice page.
    int m_nDtmfLevel = 0;
    // IOTA, in milliseconds where they are times; read and saved with the
    // global values.
    int m_nIotaTimeout = 0;
    int m_nIotaIdleTime = 0;
    int m_nIotaIncomplete = 0;
    int m_nIotaCounter = 0;
    // The vehicle modem's settings; no registry value, defaults only.
    CString m_strDeviceName;
    int m_nSecuredConfig = 0;
    CString m_strIoLogFile;
    int m_nPowerOffTimer = 0;
    int m_nZjServiceAlert = 0;
    CString m_strRemoteIp;
    int m_nRemotePort = 0;
    int m_nLocalPort = 0;
    int m_nFallbackInterval = 0;
    int m_nFallbackRecovery = 0;
    int m_nInactivityInterval = 0;
    int m_nOperatingMode = 0;
    int m_nBarredServices = 0;
};

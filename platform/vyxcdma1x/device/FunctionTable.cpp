// Every library function the modem answers, by area. A getter and its setter
// name the same state value, so what the program writes it reads back.
#include "FunctionTable.h"

#include <map>

namespace zjmodem {

namespace {

// Ties each library function name to its handler in one constant table and finds a row by name.
// BuildTable makes the rows, Functions keeps them for the rest of the process, and FindFunction
// searches an index of pointers into them, so the table has to stay in place once built. A row can
// also carry up to two strings that tell a shared handler which value to work on, which lets many
// functions do with a row and no code of their own. The table and its index are the only state
// here, and neither changes after its first use.
std::vector<FunctionRow> BuildTable()
{
    // Change the keys of a getter and its setter together, or a written value is no longer the one
    // read back. The argument letters must keep step with the keys: VyxPstGetPrimaryChan has "n"
    // and two keys, while its setter has "nnn", one letter for the NAM and one for each value.
    // Values left off at the end of a row take their defaults; the open and close rows spell out
    // two nullptrs just to reach the last flag. A handler may serve several key sets, as
    // GetDsMipGenUser does for "mip" and "mipbak". Numbers such as "12" are text because they
    // share the key columns.
    return {
        // Session, notifications and modem state
        {"VyxApiOpenEx", "nb", ApiOpenEx, nullptr, nullptr, true},
        {"VyxApiClose", "", ApiClose, nullptr, nullptr, true},
        {"VyxRegisterCallback", "", RegisterCallback},
        {"VyxNotify", "n", NotifyOn},
        {"VyxStopNotify", "n", NotifyOff},
        {"VyxEnableZjNotif", "b", EnableZjNotif},
        {"VyxStopAllZjNotif", "", StopAllZjNotif},
        {"VyxIsModemReady", "", IsModemReady},
        {"VyxResetModem", "", ResetModem},
        {"VyxGetSwitchMode", "", GetSwitchMode},
        {"VyxSwitchMode", "n", SwitchMode},
        {"VyxSetNdisPowerCtrlStatus", "n", SetNum, "ndis.powerCtrl"},
        {"VyxGetServiceIndication", "", GetNum, "radio.service"},
        {"VyxGetRoamingStatus", "", GetNum, "radio.roaming"},
        {"VyxGetTechPowersaveMode", "", GetNum, "radio.powersave"},
        {"VyxGetHeadsetState", "", GetNum, "audio.headset"},
        {"VyxGetV42BISEnableStatus", "", GetNum, "radio.v42bis"},
        {"VyxGetCallPrivacy", "", GetNum, "call.privacy"},
        {"VyxGetE911Mode", "", GetNum, "e911.mode"},
        {"VyxSetE911Mode", "n", SetE911Mode},
        {"VyxGetActivationStatus", "", GetActivationStatus},
        {"VyxGetNamValidStatus", "", GetNum, "nam.validStatus"},
        {"VyxGetLockStatus", "", GetNum, "lock.status"},
        {"VyxGetSystemTime", "", GetSystemTime},
        {"VyxGetCurrentBaseStation", "", GetNum, "radio.prev"},
        {"VyxGetChannelNumber", "", GetChannelNumber},
        {"VyxApiOpenDebugFile", "b", Accept},
        {"VyxApiCloseDebugFile", "", Accept},

        // Identity and versions
        {"VyxGetPhoneNumber", "", GetCurrentNamText, "mdn"},
        {"VyxGetFirmwareVersion", "", GetText, "fw.version"},
        {"VyxGetFirmwareBuildDate", "", GetText, "fw.buildDate"},
        {"VyxGetBootVersion", "", GetText, "boot.version"},
        {"VyxGetCarrierID", "", GetNum, "carrier.id"},
        {"VyxGetZjFwVersion", "b", GetZjText, "zj.fwVersion", "92"},
        {"VyxGetZjFsn", "b", GetZjText, "zj.fsn", "20"},
        {"VyxGetZjDeviceName", "b", GetZjText, "zj.deviceName", "40"},
        {"VyxGetImei", "", GetText, "zj.imei"},
        {"VyxGetSerialNumber", "", GetText, "zj.serial"},
        {"VyxGetLinkoraType", "", GetNum, "zj.cardType"},
        {"VyxAtCmd", "bn", AtCmd},
        {"VyxGetZjFwBuildDate", "b", GetZjText, "zj.fwBuildDate", "16"},

        // Provisioning, emergency numbers, locks and files
        {"VyxPstMSLUnlock", "n", PstMSLUnlock},
        {"VyxPstLock", "nn", PstLock},
        {"VyxPstGetCurrentNam", "", GetNum, "pst.currentNam"},
        {"VyxGetE911Info", "n", GetE911Info},
        {"VyxPstGetDialPhonebook", "n", PstGetDialPhonebook},
        {"VyxLockModem", "bn", LockModem},
        {"VyxGetEFileInfo", "bb", GetEFileInfo},
        {"VyxGetEFile", "b", GetEFile},
        {"VyxGetActiveNam", "", GetNum, "pst.currentNam"},
        {"VyxSetPRL", "nbn", SetPrl},
        {"VyxPstGetPRLLocked", "", GetNum, "prl.locked"},
        {"VyxGetPRLVersion", "", GetNum, "prl.version"},

        // NAM identification and CDMA parameters, per NAM
        {"VyxPstGetNamName", "n", NamGetText, "name"},
        {"VyxPstSetNamName", "nb", NamSetText, "name"},
        {"VyxPstGetDirNumPcs", "n", NamGetDirNum, "mdn"},
        {"VyxPstSetDirNumPcs", "nb", NamSetText, "mdn"},
        {"VyxPstGetAccolc", "n", NamGetNum, "accolc"},
        {"VyxPstSetAccolc", "nn", NamSetNum, "accolc"},
        {"VyxPstGetImsiMcc", "n", NamGetNum, "imsiMcc"},
        {"VyxPstSetImsiMcc", "nn", NamSetNum, "imsiMcc"},
        {"VyxPstGetImsi1112", "n", NamGetNum, "imsi1112"},
        {"VyxPstSetImsi1112", "nn", NamSetNum, "imsi1112"},
        {"VyxPstGetImsiMS1", "n", NamGetNum, "imsiS1"},
        {"VyxPstSetImsiMS1", "nn", NamSetNum, "imsiS1"},
        {"VyxPstGetImsiMS2", "n", NamGetNum, "imsiS2"},
        {"VyxPstSetImsiMS2", "nn", NamSetNum, "imsiS2"},
        {"VyxPstGetPrimaryChan", "n", NamGetNum, "primaryChanA", "primaryChanB"},
        {"VyxPstSetPrimaryChan", "nnn", NamSetNum, "primaryChanA", "primaryChanB"},
        {"VyxPstGetSecondaryChan", "n", NamGetNum, "secondaryChanA", "secondaryChanB"},
        {"VyxPstSetSecondaryChan", "nnn", NamSetNum, "secondaryChanA", "secondaryChanB"},
        {"VyxPstGetHomeSidNid", "n", NamGetTable, "homeSidNid"},
        {"VyxPstSetHomeSidNid", "nb", NamSetTable, "homeSidNid"},
        {"VyxPstGetTermHome", "n", NamGetNum, "termHome"},
        {"VyxPstSetTermHome", "nn", NamSetNum, "termHome"},
        {"VyxPstGetTermSid", "n", NamGetNum, "termSid"},
        {"VyxPstSetTermSid", "nn", NamSetNum, "termSid"},
        {"VyxPstGetTermNid", "n", NamGetNum, "termNid"},
        {"VyxPstSetTermNid", "nn", NamSetNum, "termNid"},

        // Carrier (PRI) values
        {"VyxPriGetActivationMask", "", GetNum, "pri.activationMask"},
        {"VyxPriGetSidActivPrompt", "", GetNum, "pri.sidActivPrompt"},
        {"VyxPriGetQncActivPrompt", "", GetNum, "pri.qncActivPrompt"},
        {"VyxPriGetSIPUserIDFormat", "", GetText, "pri.sipUserIdFormat"},
        {"VyxPriGetConnectoidName1x", "", GetText, "pri.connectoidName1x"},
        {"VyxPriGetConnectoidNameQnc", "", GetText, "pri.connectoidNameQnc"},
        {"VyxPriGetCreateQnc", "", GetNum, "pri.createQnc"},
        {"VyxPriGetDataWarningMask", "", GetNum, "pri.dataWarningMask"},
        {"VyxPriGetGUISettings", "", GetNum, "pri.guiSettings"},
        {"VyxPriGetEnableDmu", "", GetNum, "pri.enableDmu"},
        {"VyxPriGetVoiceDataMask", "", GetNum, "pri.voiceDataMask"},
        {"VyxPriGetSMSMask", "", GetNum, "pri.smsMask"},
        {"VyxPriGetMaxMosmsLen", "", GetNum, "pri.maxMoSmsLen"},
        {"VyxPriGetMDNLength", "", GetNum2, "pri.mdnMin", "pri.mdnMax"},
        {"VyxPriGetOTASPDialstring", "", GetText, "pri.otaspDialstring"},
        {"VyxPriGetVoicemailDialstring", "", GetText, "pri.voicemailDialstring"},

        // Calls, DTMF and audio
        {"VyxSetCallOriginateCmd", "nb", Originate},
        {"VyxSetCallAnswerCmd", "", Answer},
        {"VyxSetCallFlashCmd", "nb", Flash},
        {"VyxSetCallDisconnectCmd", "", Disconnect},
        {"VyxSetDTMFBurst", "b", DtmfBurst},
        {"VyxSetKeyPressed", "n", KeyPressed},
        {"VyxSetKeyReleased", "", Accept},
        {"VyxSetDTMFKey", "n", DtmfKey},
        {"VyxSetKeyDtmfStart", "n", DtmfKey},
        {"VyxSetKeyDtmfStop", "", Accept},
        {"VyxGetDtmfMode", "", GetNum, "dtmf.mode"},
        {"VyxGetSpeakerVolume", "", GetNum, "audio.speakerVolume"},
        {"VyxSetSpeakerVolume", "n", SetNum, "audio.speakerVolume"},
        {"VyxGetToneLevel", "", GetNum, "audio.toneLevel"},
        {"VyxSetToneLevel", "n", SetNum, "audio.toneLevel"},
        {"VyxGetMICMuteStatus", "", GetNum, "audio.micMute"},
        {"VyxSetMICMuteStatus", "n", SetNum, "audio.micMute"},
        {"VyxGetCallDuration", "", GetCallDuration},

        // Data calls, credentials and Mobile IP
        {"VyxGetCallConnectionState", "", GetCallConnectionState},
        {"VyxGetByteCounter", "", GetByteCounter},
        {"VyxZjConnect", "b", ZjConnect},
        {"VyxZjDisconnect", "", ZjDisconnect},
        {"VyxZjRadioDisconnect", "", ZjRadioDisconnect},
        {"VyxGetZjActiveSetup", "b", GetZjActiveSetup},
        {"VyxGetZjVestaCnxSetup", "b", GetZjVestaCnxSetup},
        {"VyxSetZjVestaCnxSetup", "b", SetZjVestaCnxSetup},
        {"VyxGetZjNetworkConf", "b", GetZjNetworkConf},
        {"VyxSetZjNetworkConf", "b", SetZjNetworkConf},
        {"VyxSetMIPSessionPassword", "nb", SetMIPSessionPassword},
        {"VyxPstGetPktCallDialString", "", GetText, "pst.pktCallDialString"},
        {"VyxPstGetQncDialString", "", GetText, "pst.qncDialString"},
        {"VyxPstGetPapUserId", "", GetText, "pst.papUserId"},
        {"VyxPstSetPapUserId", "b", SetText, "pst.papUserId"},
        {"VyxPstGetPapPassword", "", GetText, "pst.papPassword"},
        {"VyxPstSetPapPassword", "b", SetText, "pst.papPassword"},
        {"VyxPstGetSipUserId", "", GetText, "nam0.sipUserId"},
        {"VyxPstSetSipUserId", "b", SetText, "nam0.sipUserId"},
        {"VyxPstGetSipPassword", "", GetText, "nam0.sipPassword"},
        {"VyxPstSetSipPassword", "b", SetText, "nam0.sipPassword"},
        {"VyxPstGetSip2UserId", "", GetText, "nam1.sipUserId"},
        {"VyxPstSetSip2UserId", "b", SetText, "nam1.sipUserId"},
        {"VysXgfZexLhs8Hratwvif", "", GetText, "nam1.sipPassword"},
        {"VypNreHqeFwu6Dhlbmjzu", "b", SetText, "nam1.sipPassword"},
        {"VyxPstGetDsMipNumProf", "", GetNum, "mip.numProfiles"},
        {"VyxPstSetDsMipNumProf", "n", SetDsMipNumProf, "mip.numProfiles"},
        {"VyxPstGetDsMipEnableProf", "b", GetDsMipEnableProf},
        {"VyxPstSetDsMipEnableProf", "b", SetDsMipEnableProf},
        {"VyxPstGetDsMipGenUser", "n", GetDsMipGenUser, "mip"},
        {"VyxPstSetDsMipGenUser", "nbnnnnnnnn", SetDsMipGenUser, "mip"},
        {"VyxPstGetDsMipSsUserProf", "n", GetDsMipSsUserProf, "mip"},
        {"VyxPstSetDsMipSsUserProf", "nbb", SetDsMipSsUserProf, "mip"},
        {"VyxPstGetDsMipActiveProf", "", GetNum, "mip.activeProfile"},
        {"VyxPstSetDsMipActiveProf", "n", SetMipProfileNumber, "mip.activeProfile"},
        {"VyxPstGetDsMipGenUserBak", "n", GetDsMipGenUser, "mipbak"},
        {"VyxPstGetDsMipSsUserBak", "n", GetDsMipSsUserBak, "mipbak"},
        {"VyxPstGetDsQcMip", "", GetNum, "pst.dsQcMip"},
        {"VyxPstSetDsQcMip", "n", SetNumAtMost, "pst.dsQcMip", "2"},
        {"VyxPstGetDsMipRetryInt", "", GetNum, "mip.retryInterval"},
        {"VyxPstSetDsMipRetryInt", "n", SetNumAtMost, "mip.retryInterval", "12"},
        {"VyxPstGetDsMipRetries", "", GetNum, "mip.retries"},
        {"VyxPstSetDsMipRetries", "n", SetNumAtMost, "mip.retries", "65535"},
        {"VyxPstGetDsMipPrereRrqTime", "", GetNum, "mip.prereRrqTime"},
        {"VyxPstSetDsMipPrereRrqTime", "n", SetNumAtMost, "mip.prereRrqTime", "65535"},
        {"VyxPstGetDsMip2002BisMnHaAuth", "", GetNum, "mip.rfc2002bis"},
        {"VyxPstSetDsMip2002BisMnHaAuth", "n", SetNumAtMost, "mip.rfc2002bis", "1"},
        {"VyxPstGetDsMipRrqIfTfrk", "", GetNum, "mip.rrqIfTraffic"},
        {"VyxPstSetDsMipRrqIfTfrk", "n", SetNumAtMost, "mip.rrqIfTraffic", "1"},
        {"VyxPstGetDsMipQcDrsOpt", "", GetNum, "mip.qcDrsOpt"},
        {"VyxPstSetDsMipQcDrsOpt", "n", SetNumAtMost, "mip.qcDrsOpt", "1"},
        {"VyxGetDMUPublicKeyIndex", "", GetNum, "dmu.publicKeyIndex"},
        {"VyxSetDMUPublicKeyIndex", "n", SetNumAtMost, "dmu.publicKeyIndex", "3"},
        {"VyxGetDMUMnAuth", "", GetNum, "dmu.mnAuth"},
        {"VyxResetDMUMnAuth", "", ResetDmuMnAuth, "dmu.mnAuth"},
        {"VyxGetMipErrCode", "", GetNum, "mip.errCode"},
        {"VyxGetMipErrCodeEx", "", GetNum2, "mip.errCode", "mip.errExtra"},

        // Messages
        {"VyxGetSMSMessageStatus", "b", GetSmsStatus},
        {"VyxRetrieveSMSMessage", "", RetrieveSms},
        {"VyxStoreSMSMessage", "bb", StoreSms},
        {"VyxSendSMS", "", SendSms},

        // Vehicle-modem start-up and logging
        {"VyxGetZjStartupCfg", "b", GetZjStartupCfg},
        {"VyxSetZjStartupCfg", "b", SetZjStartupCfg},
        {"VyxEnableRemoteLogging", "b", EnableRemoteLogging},

        // Activation
        {"VyxPstSetCurrentNam", "n", SetNumAtMost, "pst.currentNam", "1"},
        {"VyxPstUnlock", "n", PstUnlock},
        {"VyxSetMobileDirNum", "nb", NamSetText, "mdn"},
        {"VyxSetIMSI", "nb", NamSetImsi},
        {"VyxGetIMSI", "n", NamGetImsi},
        {"VyxGetESN", "", GetNum, "esn"},

        // Options pages: answering, NAM and system selection, TTY, DTMF,
        // locks and the voice-mail indicator
        {"VyxGetAnswerState", "", GetNum, "voice.answerState"},
        {"VyxSetAnswerState", "n", SetNum, "voice.answerState"},
        {"VyxGetSelectNam", "", GetNum, "pst.selectNam"},
        {"VyxSetSelectNam", "n", SetNum, "pst.selectNam"},
        {"VyxGetNamInfo", "", GetNum2, "nam.count", "pst.currentNam"},
        {"VyxGetProvisioningDate", "n", NamGetText, "activationDate"},
        {"VyxGetMobileDirNum", "n", NamGetText, "mdn"},
        {"VyxGetTtyOption", "", GetNum, "voice.tty"},
        {"VyxSetTtyOption", "n", SetNum, "voice.tty"},
        {"VyxGetDTMFMuteStatus", "", GetNum, "dtmf.mute"},
        {"VyxSetDTMFMuteStatus", "n", SetNum, "dtmf.mute"},
        {"VyxSetDtmfMode", "n", SetNum, "dtmf.mode"},
        {"VyxGetDTMFDuration", "", GetNum3, "dtmf.duration"},
        {"VyxSetDTMFDuration", "nnn", SetNum3, "dtmf.duration"},
        {"VyxGetAutoLock", "", GetNum, "lock.autoLock"},
        {"VyxSetAutoLock", "n", SetNum, "lock.autoLock"},
        {"VyxChangeLockPIN", "bb", ChangeLockPin},
        {"VyxClearVoicemail", "", ClearNum, "voicemail.indicator"},
        {"VyxPstGetSystemPref", "n", NamGetNum, "systemPref"},
        {"VyxPstSetSystemPref", "nn", NamSetNum, "systemPref"},
        {"VyxPstGetAutoRedial", "", GetNum2, "voice.autoRedial", "voice.autoRedialSeconds"},
        {"VyxPstSetAutoRedial", "nn", SetNum2, "voice.autoRedial", "voice.autoRedialSeconds"},
        {"VyxPstGetMinuteCallBeep", "", GetNum, "voice.minuteBeep"},
        {"VyxPstSetMinuteCallBeep", "n", SetNum, "voice.minuteBeep"},
        {"VyxPstGetServiceAreaAlert", "", GetNum, "voice.serviceAlert"},
        {"VyxPstSetServiceAreaAlert", "n", SetNum, "voice.serviceAlert"},
    };
}

}  // namespace

// Hands out a reference and not a copy, which matters to FindFunction: it stores the addresses of
// these rows, and the rows of a copy would vanish with that copy. Walking the result gives the
// rows in the order written above, grouped by area, whereas the index is sorted by name. The rows
// are const, so a fault or a test setting that differs per run has to be kept elsewhere.
const std::vector<FunctionRow>& Functions()
{
    // Built on the first call and not at program load, so code that runs during the start-up of
    // other globals can already use it. The language lets one thread build it while others wait.
    // The const is needed for more than tidiness: a row added later could make the vector move its
    // storage, and the pointers kept by FindFunction would then lead nowhere.
    static const std::vector<FunctionRow> table = BuildTable();
    return table;
}

// The match is exact, including upper and lower case, and the table's own spelling is not uniform.
// "VyxGetDtmfMode" finds a row, while "VyxGetDTMFMode" gives nullptr, although
// "VyxGetDTMFMuteStatus" is right as written. A caller has to test for nullptr before using the
// result. The row belongs to the table, so it must not be deleted, and it may be kept while the
// process runs.
const FunctionRow* FindFunction(const std::string& name)
{
    // The lambda is called on the spot, so the map can be filled in a loop and still be const
    // afterwards. It runs on the first lookup alone; later ones go straight to the search. Because
    // it calls Functions, the table is complete before the index is, and at process exit the two
    // are destroyed in the opposite order, so the index does not outlive the rows it points to.
    static const std::map<std::string, const FunctionRow*> index = [] {
        // The keys are strings of the map's own, but the values are addresses inside the table.
        // That is why the loop below takes each row by reference: with a copy, every entry would
        // hold the address of a loop variable that is gone after its turn. If two rows had the
        // same name, the later one would silently replace the earlier in the index, while both
        // would still appear in Functions, so a new row needs a name not yet used.
        std::map<std::string, const FunctionRow*> m;
        for (const FunctionRow& row : Functions())
            m[row.name] = &row;
        // Handing the map over leaves the stored pointers as they are, since they refer to the
        // table and not to anything local to the lambda.
        return m;
    }();
    // A search with find leaves the index unchanged when the name is unknown, so repeated requests
    // for odd names do not make it grow. An empty name is simply another miss, as no row has one.
    auto it = index.find(name);
    // The end position has no row behind it, so it is turned into nullptr before anything is read.
    // Functions that share a handler still give separate rows: "VyxSetDTMFKey" and
    // "VyxSetKeyDtmfStart" both lead to DtmfKey, but through different pointers, so the name in
    // the row tells them apart.
    return it == index.end() ? nullptr : it->second;
}

}  // namespace zjmodem

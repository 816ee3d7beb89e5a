// The library exports exactly the functions of its header, under their bare
// names. Taking each function's address here also makes the 32-bit build
// link every one of them through the import library, decorations and all.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "VyxCdma1x.h"

namespace {

using Function = void (*)(void);
// Builds one table row from a single spelling, so the text and the address can't drift apart:
// FN(VyxApiClose) becomes {"VyxApiClose", reinterpret_cast<Function>(&VyxApiClose)}. Taking the
// address is what makes the linker resolve the function; a name the import library lacks stops the
// build before any test runs.
#define FN(name) {#name, reinterpret_cast<Function>(&name)}

// Ties two independent routes to one function: the name is looked up in the loaded DLL at run
// time, while the address was resolved through the import library.
struct Export {
    const char* name;
    // Held only to be compared with null. The cast drops the parameters, the result and the
    // calling convention, so a call through this pointer would be undefined.
    Function address;
};

// The expected export list, which both tests below check against the DLL. A function added to or
// removed from the library must be added or removed here too, or the count comparison fails. List
// each name once: a row given twice raises the row count, while the set of exported names holds
// that name a single time. The order of the rows doesn't matter.
const Export kExports[] = {
    FN(VyxApiOpenEx), FN(VyxApiClose), FN(VyxRegisterCallback), FN(VyxNotify), FN(VyxStopNotify),
    FN(VyxEnableZjNotif), FN(VyxStopAllZjNotif), FN(VyxIsModemReady), FN(VyxResetModem),
    FN(VyxGetSwitchMode), FN(VyxSwitchMode), FN(VyxSetNdisPowerCtrlStatus), FN(VyxGetServiceIndication),
    FN(VyxGetRoamingStatus), FN(VyxGetTechPowersaveMode), FN(VyxGetHeadsetState),
    FN(VyxGetV42BISEnableStatus), FN(VyxGetCallPrivacy), FN(VyxGetE911Mode), FN(VyxSetE911Mode),
    FN(VyxGetActivationStatus), FN(VyxGetNamValidStatus), FN(VyxGetLockStatus), FN(VyxGetSystemTime),
    FN(VyxGetCurrentBaseStation), FN(VyxGetPhoneNumber), FN(VyxGetFirmwareVersion),
    FN(VyxGetFirmwareBuildDate), FN(VyxGetBootVersion), FN(VyxGetCarrierID), FN(VyxGetZjFwVersion),
    FN(VyxGetZjFwBuildDate), FN(VyxPstMSLUnlock), FN(VyxPstGetCurrentNam), FN(VyxGetE911Info),
    FN(VyxPstGetDialPhonebook), FN(VyxLockModem),
    FN(VyxPstLock), FN(VyxPstGetNamName), FN(VyxPstSetNamName), FN(VyxPstGetDirNumPcs),
    FN(VyxPstSetDirNumPcs), FN(VyxPstGetAccolc), FN(VyxPstSetAccolc), FN(VyxPstGetImsiMcc),
    FN(VyxPstSetImsiMcc), FN(VyxPstGetImsi1112), FN(VyxPstSetImsi1112), FN(VyxPstGetImsiMS1),
    FN(VyxPstSetImsiMS1), FN(VyxPstGetImsiMS2), FN(VyxPstSetImsiMS2), FN(VyxPstGetPrimaryChan),
    FN(VyxPstSetPrimaryChan), FN(VyxPstGetSecondaryChan), FN(VyxPstSetSecondaryChan),
    FN(VyxPstGetHomeSidNid), FN(VyxPstSetHomeSidNid), FN(VyxPstGetTermHome), FN(VyxPstSetTermHome),
    FN(VyxPstGetTermSid), FN(VyxPstSetTermSid), FN(VyxPstGetTermNid), FN(VyxPstSetTermNid),
    FN(VyxPriGetActivationMask),
    FN(VyxPriGetSidActivPrompt), FN(VyxPriGetQncActivPrompt), FN(VyxPriGetSIPUserIDFormat),
    FN(VyxPriGetConnectoidName1x), FN(VyxPriGetConnectoidNameQnc), FN(VyxPriGetCreateQnc),
    FN(VyxPriGetDataWarningMask), FN(VyxPriGetGUISettings), FN(VyxPriGetEnableDmu),
    FN(VyxPriGetVoiceDataMask), FN(VyxPriGetSMSMask), FN(VyxPriGetMaxMosmsLen), FN(VyxPriGetMDNLength),
    FN(VyxPriGetOTASPDialstring), FN(VyxPriGetVoicemailDialstring), FN(VyxSetCallOriginateCmd),
    FN(VyxSetCallAnswerCmd), FN(VyxSetCallFlashCmd), FN(VyxSetCallDisconnectCmd), FN(VyxSetDTMFBurst),
    FN(VyxSetKeyPressed), FN(VyxSetKeyReleased), FN(VyxSetDTMFKey), FN(VyxSetKeyDtmfStart),
    FN(VyxSetKeyDtmfStop), FN(VyxGetDtmfMode), FN(VyxGetSpeakerVolume), FN(VyxSetSpeakerVolume),
    FN(VyxGetToneLevel), FN(VyxSetToneLevel), FN(VyxGetMICMuteStatus), FN(VyxSetMICMuteStatus),
    FN(VyxGetCallDuration), FN(VyxGetCallConnectionState), FN(VyxGetByteCounter), FN(VyxZjConnect),
    FN(VyxZjDisconnect), FN(VyxZjRadioDisconnect), FN(VyxGetZjActiveSetup), FN(VyxGetZjVestaCnxSetup),
    FN(VyxSetZjVestaCnxSetup), FN(VyxGetZjNetworkConf), FN(VyxSetZjNetworkConf), FN(VyxSetMIPSessionPassword),
    FN(VyxPstGetPktCallDialString), FN(VyxPstGetQncDialString), FN(VyxPstGetPapUserId),
    FN(VyxPstSetPapUserId), FN(VyxPstGetPapPassword), FN(VyxPstSetPapPassword), FN(VyxPstGetSipUserId),
    FN(VyxPstSetSipUserId), FN(VyxPstGetSipPassword), FN(VyxPstSetSipPassword), FN(VyxPstGetSip2UserId),
    FN(VyxPstSetSip2UserId), FN(VyxPstGetSip2Password), FN(VyxPstSetSip2Password),
    FN(VyxPstGetDsMipGenUser), FN(VyxPstSetDsMipGenUser), FN(VyxPstGetDsMipSsUserProf),
    FN(VyxPstSetDsMipSsUserProf), FN(VyxPstGetDsMipNumProf), FN(VyxPstSetDsMipNumProf),
    FN(VyxPstGetDsMipEnableProf), FN(VyxPstSetDsMipEnableProf), FN(VyxPstGetDsMipActiveProf),
    FN(VyxPstSetDsMipActiveProf), FN(VyxPstGetDsMipGenUserBak), FN(VyxPstGetDsMipSsUserBak),
    FN(VyxPstGetDsQcMip), FN(VyxPstSetDsQcMip), FN(VyxPstGetDsMipRetryInt), FN(VyxPstSetDsMipRetryInt),
    FN(VyxPstGetDsMipRetries), FN(VyxPstSetDsMipRetries), FN(VyxPstGetDsMipPrereRrqTime),
    FN(VyxPstSetDsMipPrereRrqTime), FN(VyxPstGetDsMip2002BisMnHaAuth), FN(VyxPstSetDsMip2002BisMnHaAuth),
    FN(VyxPstGetDsMipRrqIfTfrk), FN(VyxPstSetDsMipRrqIfTfrk), FN(VyxPstGetDsMipQcDrsOpt),
    FN(VyxPstSetDsMipQcDrsOpt), FN(VyxGetDMUPublicKeyIndex), FN(VyxSetDMUPublicKeyIndex),
    FN(VyxGetDMUMnAuth), FN(VyxResetDMUMnAuth), FN(VyxGetMipErrCode),
    FN(VyxGetMipErrCodeEx), FN(VyxGetSMSMessageStatus), FN(VyxRetrieveSMSMessage),
    FN(VyxStoreSMSMessage), FN(VyxSendSMS), FN(VyxGetZjStartupCfg), FN(VyxSetZjStartupCfg),
    FN(VyxEnableRemoteLogging), FN(VyxGetEFileInfo), FN(VyxGetEFile), FN(VyxGetChannelNumber),
    FN(VyxApiOpenDebugFile), FN(VyxApiCloseDebugFile), FN(VyxApiOpenDebugPort), FN(VyxApiCloseDebugPort),
    FN(VyxSetDebugMsgLevel), FN(VyxSetDebugStatus),
    FN(VyxGetTechSID), FN(VyxGetTechNID), FN(VyxGetTechFrame), FN(VyxGetECIO), FN(VyxGetTechBSInfo),
    FN(VyxGetTransmitPower), FN(VyxGetReceivePower), FN(VyxGetTemperature), FN(VyxGetTechBandClass),
    FN(VyxGetTechPacketZone), FN(VyxGetTechFinger), FN(VyxGetTechActiveSet), FN(VyxGetTechPppStat),
    FN(VyxSetTechPppStat), FN(VyxGetTechRlpStat), FN(VyxSetTechRlpStat), FN(VyxGetTechRlp33Stat),
    FN(VyxSetTechRlp33Stat), FN(VyxGetTechIcmpStat), FN(VyxSetTechIcmpStat), FN(VyxGetTechIpStat),
    FN(VyxSetTechIpStat), FN(VyxGetTechTcpStat), FN(VyxSetTechTcpStat), FN(VyxGetTechUdpStat),
    FN(VyxSetTechUdpStat), FN(VyxGetTechErrorNumber), FN(VyxGetTechErrorStat), FN(VyxSetTechErrorStat),
    FN(VyxGetActiveNam), FN(VyxSetPRL), FN(VyxPstGetPRLLocked), FN(VyxGetPRLVersion),
    FN(VyxPstSetCurrentNam), FN(VyxPstUnlock), FN(VyxSetMobileDirNum), FN(VyxSetIMSI), FN(VyxGetIMSI),
    FN(VyxGetESN),
    FN(VyxZjFwDownload), FN(VyxSetEFile), FN(VyxAsyncDebugCommand), FN(VyxLoopBack2), FN(VyxLoopBack),
    FN(VyxGetCumulativeByteCounter), FN(VyxResetCumulativeByteCounter), FN(VyxSetGPSCommand), FN(VyxSetGpsReset),
    FN(VyxPstGetTrueImsiMcc), FN(VyxPstSetTrueImsiMcc), FN(VyxPstGetTrueImsi1112), FN(VyxPstSetTrueImsi1112),
    FN(VyxPstGetImsiTS1), FN(VyxPstSetImsiTS1), FN(VyxPstGetImsiTS2), FN(VyxPstSetImsiTS2),
    FN(VyxPstGetEvrcVoiceService), FN(VyxPstSetEvrcVoiceService), FN(VyxPstGetPrimaryDns), FN(VyxPstSetPrimaryDns),
    FN(VyxPstGetSecondaryDns), FN(VyxPstSetSecondaryDns), FN(VyxPstSetPktCallDialString),
    FN(VyxPstSetQncDialString), FN(VyxPstGetMdrDataMode), FN(VyxPstSetMdrDataMode), FN(VyxPstGetDataCallOption),
    FN(VyxPstSetDataCallOption), FN(VyxPstGetQncCallEnable), FN(VyxPstSetQncCallEnable), FN(VyxPstGetScrmEnabled),
    FN(VyxPstSetScrmEnabled), FN(VyxPstGetDataPktAutoDetect), FN(VyxPstSetDataPktAutoDetect),
    FN(VyxPriSetCreateQnc), FN(VyxPstSetDialPhonebook), FN(VyxPstGetAutoRedial), FN(VyxPstSetAutoRedial),
    FN(VyxPstGetVoicePrivacy), FN(VyxPstSetVoicePrivacy), FN(VyxSetDtmfMode), FN(VyxPstGetRoamRinger),
    FN(VyxPstSetRoamRinger), FN(VyxPstGetVoicePrivacyAlert), FN(VyxPstSetVoicePrivacyAlert),
    FN(VyxPstGetServiceAreaAlert), FN(VyxPstSetServiceAreaAlert), FN(VyxPstGetCallFadeAlert),
    FN(VyxPstSetCallFadeAlert), FN(VyxPstGetMinuteCallBeep), FN(VyxPstSetMinuteCallBeep),
    FN(VyxPstGetMessageAlertVolume), FN(VyxPstSetMessageAlertVolume), FN(VyxPstGetSmsTimeFormat),
    FN(VyxPstSetSmsTimeFormat), FN(VyxPstGetSmsReminderTone), FN(VyxPstSetSmsReminderTone),
    FN(VyxPstGetSmsTrafficOnly), FN(VyxPstSetSmsTrafficOnly), FN(VyxPriSetDataWarningMask),
    FN(VyxGetAnswerState), FN(VyxSetAnswerState), FN(VyxGetSelectNam), FN(VyxSetSelectNam), FN(VyxGetNamInfo),
    FN(VyxGetProvisioningDate), FN(VyxGetMobileDirNum), FN(VyxGetTtyOption), FN(VyxSetTtyOption),
    FN(VyxGetDTMFMuteStatus), FN(VyxSetDTMFMuteStatus), FN(VyxGetDTMFDuration),
    FN(VyxSetDTMFDuration), FN(VyxGetAutoLock), FN(VyxSetAutoLock), FN(VyxChangeLockPIN), FN(VyxClearVoicemail),
    FN(VyxPstGetSystemPref), FN(VyxPstSetSystemPref),
    FN(VyxPstGetModemAutoPowerLock), FN(VyxPstSetModemAutoPowerLock), FN(VyxPstGetModemAccessLockCode),
    FN(VyxPstSetModemAccessLockCode), FN(VyxPstGetModemAccessLock), FN(VyxPstSetModemAccessLock),
    FN(VyxPstGetServProgCode), FN(VyxPstGetFieldServCode), FN(VyxPstGetWarDateCode),
    FN(VyxPstGetOneTimeSubsidyLock), FN(VyxPstGetOTKSLCounter), FN(VyxPstGetOTKSLMaxFailures), FN(VyxPstGetSci),
    FN(VyxPstSetSci), FN(VyxPstGetSpcChgEnabled),
    FN(VyxPstGetPrefMode), FN(VyxPstSetPrefMode), FN(VyxPstGetMobCaiRev), FN(VyxPstSetMobCaiRev),
    FN(VyxPstGetPrefRC), FN(VyxPstSetPrefRC), FN(VyxPstGetEarPieceVolume), FN(VyxPstSetEarPieceVolume),
    FN(VyxPstGetKeyBeepVolume), FN(VyxPstSetKeyBeepVolume),
    FN(VyxGetZjDeviceName), FN(VyxSetZjDeviceName), FN(VyxGetZjIgnitionSense), FN(VyxSetZjIgnitionSense),
    FN(VyxGetExternalDigitalIOConfig), FN(VyxSetExternalDigitalIOConfig), FN(VyxGetExternalAnalogIOConfig),
    FN(VyxSetExternalAnalogIOConfig),
    FN(VyxGetZjHwVersion), FN(VyxGetZjBootLoaderVersion), FN(VyxGetZjFsn), FN(VyxGetZjBatchNumber),
    FN(VyxGetZjTestHistory), FN(VyxGetTechHardwareVersion), FN(VyxGetTotalUpTime), FN(VyxGetTotalCallDuration),
    FN(VyxGetPriChksum),
};

// The names in the DLL's export directory, read from its loaded image.
std::set<std::string> ExportedNames(HMODULE module)
{
    // The names are copied into strings, so the result doesn't depend on the image staying mapped.
    std::set<std::string> names;
    // A module handle is the address at which the image is mapped. The offsets in the headers are
    // relative to it, so each becomes a pointer by adding this base. The handle must belong to a
    // loaded DLL, because it is read through at once.
    const BYTE* base = reinterpret_cast<const BYTE*>(module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The DOS header at the start of the image gives the offset of the PE headers.
    // IMAGE_NT_HEADERS has the 32-bit or 64-bit layout of this build, which fits because a DLL
    // loaded for execution has the bitness of its process.
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    // The export entry is taken as present: the DLL must have an export directory, since the
    // address found here is used without a test for zero.
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    // Two steps lead to a name: AddressOfNames locates an array of 32-bit offsets, and each of
    // those, added to the base again, locates a zero-terminated string.
    auto nameTable = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    // NumberOfNames leaves out functions exported by ordinal alone, so such an export would not
    // show up in the result.
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.insert(reinterpret_cast<const char*>(base + nameTable[i]));
    return names;
}

}  // namespace

// Looks up each expected name in the loaded DLL. This proves that nothing is missing; the test
// after it proves that nothing is left over.
TEST(VyxCdma1xExports, EveryFunctionIsExportedByItsBareName)
{
    // GetModuleHandleA neither loads the DLL nor adds a reference, so there is nothing to free. It
    // finds the module because this program links to it and has it loaded already. The assertion
    // ends the test if the handle is null, before any lookup uses it.
    HMODULE dll = GetModuleHandleA("VyxCdma1x.dll");
    ASSERT_NE(nullptr, dll);
    // The checks inside are EXPECTs, so one run reports all the missing names and not just the
    // first.
    for (const Export& e : kExports) {
        // Puts the function's name in the failure message; otherwise failures of different rows
        // would look alike.
        SCOPED_TRACE(e.name);
        EXPECT_NE(nullptr, e.address);
        // GetProcAddress matches the exact spelling, case included. A __stdcall function exported
        // with its 32-bit decoration, for example as _VyxApiClose@0, would not be found under
        // VyxApiClose.
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(dll, e.name)));
    }
}

// Closes the gap the first test leaves. If every listed name is found and the DLL has as many
// names as the table has rows, there is no room for another. Neither test proves this by itself:
// one extra export beside one missing one would keep the counts equal.
TEST(VyxCdma1xExports, NothingElseAndNoDecoratedNames)
{
    std::set<std::string> names = ExportedNames(GetModuleHandleA("VyxCdma1x.dll"));
    // Dividing the size of the whole table by that of one row gives the number of rows, so the
    // expected count follows the table without being kept by hand.
    EXPECT_EQ(sizeof kExports / sizeof kExports[0], names.size());
    // Going through the names as well as counting them lets a failure say which export is wrong.
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // An @ appears in 32-bit __stdcall names, as in _Name@4, and in C++ names mangled by the
        // Microsoft compiler. A bare C name can't contain one.
        EXPECT_EQ(std::string::npos, name.find('@'));
    }
}

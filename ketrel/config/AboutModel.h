// What the About pages and Return Info show, read without their windows:
// the program's own values, and those the modem gives while its session is
// usable and it is not locked. A failed read leaves its value empty.
#pragma once

#include <afx.h>

struct AboutFacts {
    int nCarrierId = 0;
    BOOL bDebugSwitch = FALSE;
    BOOL bAutoHyphenation = FALSE;
    // The modem's session is usable and the modem is not locked.
    BOOL bModemReadable = FALSE;
    BOOL bRoamingIndicator = FALSE;
    // The roaming-indicator table's version, -1 without a table.
    int nEriVersion = -1;
    DWORD dwLocalPackage = 0;
    DWORD dwTimeout = 1000;
    static AboutFacts FromAppData();
};

struct AboutGeneral {
    CString strPhone, strEsn, strPrl, strBatch, strVersion, strBuildDate, strTestHistory, strReleaseSet;
};

struct AboutZj {
    CString strFirmware, strBuildDate, strBootLoader, strDeviceName, strFsn, strHardware;
};

struct AboutRadio {
    CString strFirmware, strBuildDate, strBootLoader, strHardware;
};

struct RetInfo {
    CString strEsn, strHardware, strFirmware, strRoamlist, strUpTime, strCallDuration, strActivation1,
        strActivation2, strPriChecksum;
};

class CAboutModel {
public:
    static AboutGeneral ReadGeneral(const AboutFacts& facts);
    static AboutZj ReadZj(const AboutFacts& facts);
    static AboutRadio ReadRadio(const AboutFacts& facts);
    static RetInfo ReadRetInfo(const AboutFacts& facts);

    // "About <title>", or the remote-access mode's name while one is on.
    static CString Title(const CString& strWindowTitle, BOOL bRemoteAccess, int nYmrMode);
    // Days, hours, minutes and seconds of a count of seconds.
    static CString Duration(DWORD dwSeconds);
    // The text before its first blank; whole without one. With
    // bKeepLeadingBlank a blank in first place cuts nothing.
    static CString BeforeBlank(const CString& strText, BOOL bKeepLeadingBlank);
    // The boot loader's release without the text from "Sola" on.
    static CString BootRelease(const CString& strText);
};

// The values the program remembers between runs by itself: window places,
// list columns, connections, the update check, the COM ports and the log
// switch. Stored under <base>\Global (the first-run flag under \NAM); the
// fields without a registry value live for one run only.
#pragma once

#include <afx.h>

struct GlobalPrefs {
    int m_nCapture = 0;
    int m_nBufferMax = 0;
    int m_nScroll = 0;
    int m_nVolume = 0;
    CString m_strLastConn;
    CString m_strLastConnName;
    // Empty until the carrier read gives it the 1x entry's name.
    CString m_strDefaultConn;
    int m_nXCoord = 0;
    int m_nYCoord = 0;
    int m_nXCoordComp = 0;
    int m_nYCoordComp = 0;
    int m_nSmsSortColumn = 0;
    int m_nSmsSortOrder = 0;
    int m_nSmsColumnWidth[6] = {};
    int m_nSmsOutboxColumnWidth[6] = {};
    int m_nEnablePacket = 0;
    int m_nSmsCoordX1 = 0;
    int m_nSmsCoordY1 = 0;
    int m_nSmsCoordX2 = 0;
    int m_nSmsCoordY2 = 0;
    // The next SMS identifier.
    int m_nSmsUid = 0;
    // For one run: the voice-mail notice of the new-SMS fetch and the
    // texts it and the dial-up entry editor pass along.
    int m_nVoiceMailWaiting = 0;
    int m_nVoiceMailWaiting2 = 0;
    CString m_strRunTime1;
    CString m_strRunTime2;
    int m_nCallLogFilter = 0;
    int m_nCallLogTypeFilter = 0;
    // 1 until a save of these values has stored \NAM "FirstRun".
    BYTE m_bFirstRun = 0;
    // Seconds since 1970.
    int m_nLastUpdateCheck = 0;
    int m_nUpdateCheckReqd = 0;
    CString m_strUpdateFile;
    int m_nBaudRate = 0;
    CString m_strCnsPort;
    CString m_strDataPort;
    // Read at start-up only; the main window applies it.
    CString m_strDebug;
    // "log": 1 when the value reads as 1; the log file is kept only then.
    BYTE m_bLog = 0;
};

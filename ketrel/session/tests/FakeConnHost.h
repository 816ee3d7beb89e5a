// The windows around the connection manager, as the tests see them: every
// call is counted, the call-log records are kept, and the status display
// is a hidden window whose posted messages the tests collect.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "session/IConnMgrHost.h"
#include "session/IDunLayer.h"
#include "messaging/CallLogRecord.h"

class CFakeConnHost : public IConnMgrHost {
public:
    CFakeConnHost();
    ~CFakeConnHost() override;

    void UpdateMenus() override { menuUpdates++; }
    void ResetHeartbeat() override { heartbeatResets++; }
    void ShowScratchPad(int nFlag) override { scratchPad = nFlag; }
    void SetViewMode(int nMode) override { viewMode = nMode; }
    void SetSwitchFlag(BOOL bSet) override { switchFlag = bSet; }
    HWND GetStatusDisplayWnd() override { return display; }
    void ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) override;
    void ShowLargeMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) override;
    void ClearTimedMessage(BOOL bForced) override { clears.push_back(bForced); }
    void UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag) override;
    void FillConnectionList(LPCSTR lpszSelect) override { selected = lpszSelect; }
    BYTE& DataPaneAutoFlag() override { return paneAuto; }
    BYTE& DataPaneSecondFlag() override { return paneSecond; }
    BOOL IsIotaSessionActive() override { return iotaSession; }
    BOOL IsIotaCallPending() override { return iotaCallPending; }
    BOOL IsIotaPending() override { return iotaPending; }
    void SetIotaSessionEnded() override { iotaEnded++; }
    void ClearYmrCredentials() override { credentialsCleared++; }
    BOOL AskMobileIpPassword(BOOL) override
    {
        mobileIpPasswordAsks++;
        return mobileIpPasswordAnswer;
    }
    void SetCompressionActive(BOOL bActive, int nKind, LPCSTR lpszEntry) override;
    void AddCallLogEntry(const CallLogRecord& record) override { calls.push_back(record); }
    void ShowCallMessage(LPCSTR lpszText, BYTE bBringForward, int nPaneMode) override;
    void DisplayMIPError() override;
    void CloseModelessDialogs() override { modelessClosed++; }
    void QueryEndSession() override { endSessions++; }
    void ShowVoiceKey(char chKey) override { voiceKeys += chKey; }
    void IotaTick() override { iotaTicks++; }
    void TerminateIota() override { iotaTerminated++; }
    void SetIotaWaitForCallInit() override { iotaWaitForCallInit++; }
    void EnableConnect(BOOL bEnable) override { connectEnabled.push_back(bEnable); }
    void SetPaneMode(int nMode) override
    {
        paneModes.push_back(nMode);
        paneMode = nMode;
    }
    void SetZjConnecting() override { zjConnecting++; }
    BOOL IsStartupDone() override { return startupDone; }
    BOOL IsDebugSwitchOn() override { return debugSwitch; }
    void ShowMessageBox(LPCSTR lpszText) override;
    BOOL ConfirmWarning(UINT nCaptionId, UINT nHeadingId, LPCSTR lpszText, int* pnShowPref) override;
    BOOL AskDunPassword(LPCSTR lpszPrompt, LPCSTR lpszUserName, CString& strPassword, BOOL& bSave) override;
    int ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) override;
    HWND GetMainWnd() override { return display; }
    void PostConnectError(LPCSTR lpszText, UINT nIconFlags) override;
    void RepairConnectoids() override { connectoidRepairs++; }
    void CloseModemSession() override { sessionCloses++; }

    // The UM_STATECHANGED messages waiting for the display; taken out.
    int TakeStateChanges();

    HWND display;
    int stateChangesDispatched = 0;
    int menuUpdates = 0;
    int heartbeatResets = 0;
    int scratchPad = -1;
    int viewMode = -1;
    BOOL switchFlag = -1;
    std::vector<std::string> timedTexts;
    std::vector<BOOL> clears;
    std::vector<std::vector<int>> paneStates;
    std::string selected;
    BYTE paneAuto = 0;
    BYTE paneSecond = 0;
    BOOL iotaSession = FALSE;
    BOOL iotaCallPending = FALSE;
    BOOL iotaPending = FALSE;
    int iotaEnded = 0;
    int credentialsCleared = 0;
    int mobileIpPasswordAsks = 0;
    BOOL mobileIpPasswordAnswer = TRUE;
    // Active flag, kind and entry of each report to the compression client.
    std::vector<std::string> compression;
    std::vector<CallLogRecord> calls;
    // Text, flag and mode of each call message; then the Mobile IP errors.
    std::vector<std::string> callMessages;
    int mipErrors = 0;
    int modelessClosed = 0;
    int endSessions = 0;
    std::vector<int> paneModes;
    std::string voiceKeys;
    int iotaTicks = 0;
    int iotaTerminated = 0;
    int iotaWaitForCallInit = 0;
    std::vector<BOOL> connectEnabled;
    int paneMode = -1;
    int zjConnecting = 0;
    BOOL startupDone = TRUE;
    BOOL debugSwitch = FALSE;
    std::vector<std::string> boxes;
    // The warnings shown, and what the user answers them.
    std::vector<std::string> warnings;
    BOOL warningAnswer = TRUE;
    // The password prompts shown ("prompt|user"), and what the user types
    // (cancelled when passwordAnswer is FALSE).
    std::vector<std::string> passwordPrompts;
    BOOL passwordAnswer = TRUE;
    std::string typedPassword;
    BOOL savePassword = FALSE;
    // Caption, text and style of each message box; the answer they get.
    int boxAnswer = IDOK;
    std::vector<std::string> connectErrors;
    int connectoidRepairs = 0;
    int sessionCloses = 0;
    // Runs inside each box, as a box's own message loop would.
    std::function<void()> onBox;
};

// The dial-up layer: counts the disconnects and finds the connection it
// is told to.
class CFakeDun : public IDunLayer {
public:
    int StartRasDisconnect() override
    {
        disconnects++;
        return 0;
    }
    BOOL DunFindActiveConnection(CString& strEntry, CString& strNumber, DWORD& dwRasState) override
    {
        strEntry = activeEntry.c_str();
        strNumber = activeNumber.c_str();
        dwRasState = activeState;
        return !activeEntry.empty();
    }
    int VyxDunIsAlive(int* pnState) override
    {
        aliveQueries++;
        *pnState = aliveState;
        return alive;
    }

    int disconnects = 0;
    std::string activeEntry;
    std::string activeNumber;
    DWORD activeState = 0;
    int alive = 1;
    int aliveState = 0x2000;
    int aliveQueries = 0;
};

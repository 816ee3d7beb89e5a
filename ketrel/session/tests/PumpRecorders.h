// Recorders standing in for the pump's neighbours: each call becomes one
// line of a journal that the library thread and the user-interface thread
// both write, and that tests read after pumping the messages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "session/NotifSeams.h"

// Lets a test judge the pump by comparing text. The fakes below stand in for the connection
// manager, the main window, messaging and the views; each holds a reference to a CJournal and
// turns the calls it receives into lines there, with prefixes such as "main.", "sms." and "views."
// telling the callee. Getters write no line: they answer from public fields that a test sets
// beforehand. With one journal shared by all fakes, the order of its lines shows the order of
// calls across them. The journal must outlive every fake and window built on it.
class CJournal {
public:
    CJournal();
    ~CJournal();
    void Add(const std::string& line);
    // Returns the lines by value, so the caller can walk its own list while the other thread keeps
    // adding.
    std::vector<std::string> Lines();
    bool Has(const std::string& line);
    void Clear();

private:
    // Access to m_lines has to go through this lock, because an Add on one thread may reallocate
    // the vector while another reads it. A CRITICAL_SECTION must not be copied, so pass the
    // journal by reference.
    CRITICAL_SECTION m_lock;
    std::vector<std::string> m_lines;
};

// Words joined by commas, as the recorders write payloads.
std::string JoinWords(const DWORD* pWords, size_t nWords);

// A hidden window that journals every message from WM_USER up.
class CRecordingWindow {
public:
    CRecordingWindow(CJournal& journal, const char* name);
    ~CRecordingWindow();
    HWND Handle() const { return m_hWnd; }

private:
    // Static because Windows calls it without an object; the instance has to be found from hWnd.
    // It runs on the thread that created the window, so posted messages reach the journal only
    // once that thread pumps.
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    CJournal& m_journal;
    std::string m_name;
    HWND m_hWnd;
};

class CFakeConnMgr : public INotifConnMgr, public INotifDataCalls {
public:
    explicit CFakeConnMgr(CJournal& journal) : m_journal(journal), m_window(journal, "mgrwnd") {}
    // Runs inside OnModemCallNotification, on the library thread.
    std::function<void(const DWORD*)> onCall;
    // SetRoaming writes this and GetRoaming reads it back, so the pump meets its own last value
    // unless a test presets another.
    int m_nRoaming = 0;
    // Starts at -1, which no revision of 0 or more equals.
    int m_nPrev = -1;

    void OnModemCallNotification(const DWORD* pRecord) override;
    // A real window, so what is sent or posted to the manager lands in the same journal as the
    // direct calls.
    HWND GetWindow() override { return m_window.Handle(); }
    void SetRssi(int n) override { Note("SetRssi", n); }
    void SetInService(BOOL b) override { Note("SetInService", b); }
    int GetRoaming() override { return m_nRoaming; }
    void SetRoaming(int n) override { m_nRoaming = n; Note("SetRoaming", n); }
    void SetV42bis(BOOL b) override { Note("SetV42bis", b); }
    int GetPrevRevision() override { return m_nPrev; }
    void SetPrev(int n) override { m_nPrev = n; Note("SetPrev", n); }
    void SetE911Mode(BOOL b) override { Note("SetE911Mode", b); }
    void SetPacketZone(int n) override { Note("SetPacketZone", n); }
    void SetPowerSave(BOOL b) override { Note("SetPowerSave", b); }
    void SetCompressionOn(BOOL b) override { Note("SetCompressionOn", b); }
    void SetZjConnected(BOOL b) override { Note("SetZjConnected", b); }
    void SetZjRadioDisconnected(BOOL b) override { Note("SetZjRadioDisconnected", b); }
    void SetDormant(BOOL b) override { Note("SetDormant", b); }
    void SetZjFirstPass(BOOL b) override { Note("SetZjFirstPass", b); }
    void EnableAutoConnect(BOOL b) override { Note("EnableAutoConnect", b); }
    BOOL DataCall_Start(LPCSTR lpszEntry, LPCSTR lpszNumber, BYTE bUser, BYTE bForce) override;
    void SyncZJNDISDataConnection() override { m_journal.Add("mgr.SyncZJNDISDataConnection"); }

private:
    // BOOL is an int, so the flag setters and the number setters can share this helper.
    void Note(const char* what, int value);
    CJournal& m_journal;
    CRecordingWindow m_window;
};

class CFakeMainWindow : public INotifMainWindow {
public:
    explicit CFakeMainWindow(CJournal& journal) : m_journal(journal) {}
    // Answer of IsDunInitPending. It starts as TRUE; a test sets it to FALSE to lead the pump down
    // the other path.
    BOOL m_bDunInitPending = TRUE;

    void UpdateRssi() override { Note("UpdateRssi"); }
    void UpdateRoaming() override { Note("UpdateRoaming"); }
    void Update1xIndicator() override { Note("Update1xIndicator"); }
    void RepaintStatus() override { Note("RepaintStatus"); }
    void SetTimeFromNetwork() override { Note("SetTimeFromNetwork"); }
    void SetIndicator(DWORD dwMask, BOOL bOn) override;
    void UpdateCompression() override { Note("UpdateCompression"); }
    // Reads 35 DWORDs from p, 140 bytes, so the caller must pass a buffer at least that long.
    void UpdateGps(const DWORD* p) override { Note("UpdateGps " + JoinWords(p, 35)); }
    void UpdatePowerOffWarning(const DWORD* p) override { Note("UpdatePowerOffWarning " + JoinWords(p, 3)); }
    BOOL IsDunInitPending() override { return m_bDunInitPending; }
    void ReadModemState(int n) override { Note("ReadModemState " + std::to_string(n)); }
    void CloseModemSession() override { Note("CloseModemSession"); }
    void ResetHeartbeat() override { Note("ResetHeartbeat"); }
    int ShowMessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) override;
    void EndZjConnecting() override { Note("EndZjConnecting"); }
    void UpdateDataPane(int nButton, BOOL bEnable, BOOL bFlag) override;
    void ShowTimedMessage(LPCSTR lpszText, int nMode, DWORD dwDuration) override;
    // The flag is written as a number: TRUE gives "main.ClearTimedMessage 1".
    void ClearTimedMessage(BOOL bForced) override { Note("ClearTimedMessage " + std::to_string(bForced)); }

private:
    void Note(const std::string& what) { m_journal.Add("main." + what); }
    CJournal& m_journal;
};

class CFakeMessaging : public INotifMessaging {
public:
    explicit CFakeMessaging(CJournal& journal) : m_journal(journal) {}
    void GetNewSMS() override { m_journal.Add("sms.GetNewSMS"); }

private:
    CJournal& m_journal;
};

class CFakeViews : public INotifViews {
public:
    explicit CFakeViews(CJournal& journal) : m_journal(journal) {}
    // Runs inside OnDebugText, on the library thread.
    std::function<void()> onDebugText;

    void UpdatePosition(const DWORD* p) override { Note("UpdatePosition " + JoinWords(p, 35)); }
    // One word fewer than UpdatePosition reads: 34 here, 35 there.
    void UpdateGpsSettings(const DWORD* p) override { Note("UpdateGpsSettings " + JoinWords(p, 34)); }
    void OnDigitalStatus(const DWORD* p) override { Note("OnDigitalStatus " + JoinWords(p, 3)); }
    void OnAnalogStatus(const DWORD* p) override { Note("OnAnalogStatus " + JoinWords(p, 11)); }
    void OnDebugText(LPCSTR lpszText, int nLength) override;
    void OnFwUpdateInfo(DWORD dwWord4, DWORD dwWord8) override;

private:
    void Note(const std::string& what) { m_journal.Add("views." + what); }
    CJournal& m_journal;
};

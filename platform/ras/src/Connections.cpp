// The stand-in's connections and their dial threads; see Connections.h.
#include "Connections.h"

#include "ModemControl.h"

namespace {

// Time a state takes on the line, so that the states and the modem's
// notifications interleave as on a real modem.
const DWORD kStepMs = 20;

// The modem's data call: a dial-up call of the modem's own connection
// profile 2 (QNC) or otherwise the packet-data one.
class CModemCall {
public:
    // Opens the control link to the modem port, picks the call type from the number and keeps the
    // connect time for ConnectMs, so Run asks for that time only after a successful Start. False
    // means no link or a refused dial-up event. The number "**##2" starts "qnc", and so does one
    // equal to the pst.qncDialString setting; any other starts "1x".
    bool Start(const std::string& number)
    {
        if (!m_control.Connect(ModemPort()))
            return false;
        std::string qncDialString = m_control.Get("pst.qncDialString");
        // Without the emptiness test, an unset dial string would equal an empty number and turn
        // that call into a "qnc" one.
        bool qnc = number == "**##2" || (!qncDialString.empty() && number == qncDialString);
        m_connectMs = strtoul(m_control.Get("timing.connectMs").c_str(), NULL, 10);
        return m_control.Event({"dialup", qnc ? "qnc" : "1x"});
    }
    DWORD ConnectMs() const { return m_connectMs; }
    // Run calls this when the peer or a drop ends the call and again on its way out, also when
    // Start never ran, so the hang-up event depends on a live link.
    void End()
    {
        if (m_control.IsConnected())
            m_control.Event({"hangup"});
        m_control.Close();
    }

private:
    CModemControl m_control;
    DWORD m_connectMs = 0;
};

// A hang-up that never completes: the connection stays as it was until the
// test takes the setting away (so that the next test starts clean).
void WhileHangUpHangs()
{
    HKEY key = NULL;
    HANDLE changed = CreateEventA(NULL, FALSE, FALSE, NULL);
    // Creates the key if it is absent, so that there is something to watch even before a setting
    // is written.
    RegCreateKeyExA(HKEY_CURRENT_USER, StandInSettings::kKey, 0, NULL, 0, KEY_NOTIFY, NULL, &key, NULL);
    while (StandInSettings::Read().hangUpHangs) {
        // The watch is armed after the setting was read, so a change between the two raises no
        // event. The one-second limit on the wait makes the loop read the setting again anyway.
        // Without a key or an event it polls every 100 ms.
        if (key && changed && RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_LAST_SET, changed, TRUE) ==
                                   ERROR_SUCCESS)
            WaitForSingleObject(changed, 1000);
        else
            Sleep(100);
    }
    if (key)
        RegCloseKey(key);
    if (changed)
        CloseHandle(changed);
}

}  // namespace

CConnections& CConnections::Instance()
{
    static CConnections connections;
    return connections;
}

// Dial increments before use, so the first handle is 1 and NULL stays free to mean failure.
CConnections::CConnections() : m_nextId(0)
{
    InitializeCriticalSection(&m_lock);
}

// Registers the connection and starts its thread, then returns without waiting for any state. The
// settings are read once here, so a later change does not alter this dial. NULL means that the
// event or the thread could not be created.
HRASCONN CConnections::Dial(const std::string& entry, const std::string& number, HWND hNotify)
{
    auto conn = std::make_shared<Conn>();
    conn->entry = entry;
    conn->number = number;
    conn->hNotify = hNotify;
    conn->settings = StandInSettings::Read();
    // Manual reset: once set it stays set, so every later Step of this connection sees the hang-up
    // too.
    conn->hHangUp = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (!conn->hHangUp)
        return NULL;
    EnterCriticalSection(&m_lock);
    UINT_PTR id = ++m_nextId;
    // The connection must be in the map before the thread starts, because Run looks it up by id.
    m_conns[id] = conn;
    LeaveCriticalSection(&m_lock);
    HANDLE thread = CreateThread(NULL, 0, DialThread, reinterpret_cast<LPVOID>(id), 0, NULL);
    if (!thread) {
        Remove(id);
        return NULL;
    }
    // Gives up only the handle; the thread runs on.
    CloseHandle(thread);
    return reinterpret_cast<HRASCONN>(id);
}

// Only signals the dial thread and returns at once. The connection stays listed, and its status
// readable, until Run removes it. Setting the event under the lock keeps Remove from closing it in
// between.
BOOL CConnections::HangUp(HRASCONN handle)
{
    EnterCriticalSection(&m_lock);
    auto found = m_conns.find(reinterpret_cast<UINT_PTR>(handle));
    BOOL known = found != m_conns.end();
    if (known)
        SetEvent(found->second->hHangUp);
    LeaveCriticalSection(&m_lock);
    return known;
}

// Copies state and error under the lock Step writes them with, so the two belong together. An
// unknown handle leaves *pStatus untouched.
BOOL CConnections::GetStatus(HRASCONN handle, Status* pStatus)
{
    EnterCriticalSection(&m_lock);
    auto found = m_conns.find(reinterpret_cast<UINT_PTR>(handle));
    BOOL known = found != m_conns.end();
    if (known) {
        pStatus->state = found->second->state;
        pStatus->error = found->second->error;
        pStatus->entry = found->second->entry;
        pStatus->ipAddress = found->second->settings.ipAddress;
    }
    LeaveCriticalSection(&m_lock);
    return known;
}

std::vector<std::pair<HRASCONN, std::string>> CConnections::List()
{
    std::vector<std::pair<HRASCONN, std::string>> list;
    EnterCriticalSection(&m_lock);
    for (const auto& c : m_conns)
        list.emplace_back(reinterpret_cast<HRASCONN>(c.first), c.second->entry);
    LeaveCriticalSection(&m_lock);
    return list;
}

// Run holds its own reference, so erasing the map's one does not free the record under the running
// thread.
void CConnections::Remove(UINT_PTR id)
{
    EnterCriticalSection(&m_lock);
    auto found = m_conns.find(id);
    if (found != m_conns.end()) {
        CloseHandle(found->second->hHangUp);
        m_conns.erase(found);
    }
    LeaveCriticalSection(&m_lock);
}

DWORD WINAPI CConnections::DialThread(LPVOID pParam)
{
    Instance().Run(reinterpret_cast<UINT_PTR>(pParam));
    return 0;
}

// Records the state before posting it, so a window that asks for the status on the message finds
// it already set. The wait then paces the dial and watches for a hang-up: a waitMs of 0 means 20
// ms, and INFINITE can end only in a hang-up, hence FALSE.
bool CConnections::Step(UINT_PTR id, RASCONNSTATE state, DWORD error, DWORD waitMs)
{
    EnterCriticalSection(&m_lock);
    std::shared_ptr<Conn> conn = m_conns[id];
    conn->state = state;
    conn->error = error;
    LeaveCriticalSection(&m_lock);
    static const UINT kDialEvent = RegisterWindowMessageA(RASDIALEVENT);
    if (conn->hNotify)
        PostMessageA(conn->hNotify, kDialEvent, state, error);
    return WaitForSingleObject(conn->hHangUp, waitMs ? waitMs : kStepMs) == WAIT_TIMEOUT;
}

// Walks one connection through its states; live turns false at a failure or hang-up, and the
// short-circuited calls then post nothing more. All paths meet at the cleanup at the end.
void CConnections::Run(UINT_PTR id)
{
    EnterCriticalSection(&m_lock);
    std::shared_ptr<Conn> conn = m_conns[id];
    LeaveCriticalSection(&m_lock);
    const StandInSettings& s = conn->settings;
    CModemCall modem;
    bool live = Step(id, RASCS_OpenPort, 0) && Step(id, RASCS_PortOpened, 0);
    if (live && (s.dialError == RASERR_PORT_DISCONNECTED || !modem.Start(conn->number))) {
        // A failed dial keeps its handle and error until the caller hangs up, hence the endless
        // wait.
        Step(id, RASCS_ConnectDevice, RASERR_PORT_DISCONNECTED, INFINITE);
        live = false;
    }
    // The modem's call comes up after its connect time.
    live = live && Step(id, RASCS_ConnectDevice, 0, modem.ConnectMs() + kStepMs) &&
           Step(id, RASCS_DeviceConnected, 0) && Step(id, RASCS_AllDevicesConnected, 0) &&
           Step(id, RASCS_Authenticate, 0);
    if (live && s.dialError == RASERR_AUTHENTICATION_FAILURE) {
        // The peer ends the call when it refuses the credentials.
        modem.End();
        Step(id, RASCS_AuthNotify, RASERR_AUTHENTICATION_FAILURE, INFINITE);
        live = false;
    }
    live = live && Step(id, RASCS_AuthNotify, 0) && Step(id, RASCS_AuthProject, 0) && Step(id, RASCS_Authenticated, 0);
    // With dropAfterMs 0 this returns only on a hang-up. With 5000, five seconds without one leave
    // live true, and the drop below follows.
    if (live && !Step(id, RASCS_Connected, 0, s.dropAfterMs ? s.dropAfterMs : INFINITE))
        live = false;
    if (live) {
        // The link is lost: the modem's call ends, the caller hears of it.
        modem.End();
        Step(id, RASCS_Disconnected, RASERR_PORT_DISCONNECTED, INFINITE);
    }
    modem.End();
    // Stalls before Remove, so the handle stays known for as long as the hang-up hangs.
    WhileHangUpHangs();
    Remove(id);
}

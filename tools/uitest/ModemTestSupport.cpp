// The Windows test fixture.
#include "ModemTestSupport.h"

#include <cstring>

namespace {

// Counted in DWORDs: 40 * 4 = 160 bytes, which Callback copies from each record without looking at
// a length.
const size_t kKeptWords = 40;
const char kModemEntry[] = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96D-E325-11CE-BFC1-08002BE10318}\\0000";
const char kModemDescription[] = "Corvane ZJ Series Modem";

bool SetText(HKEY key, const char* name, const char* value)
{
    // The size includes the terminating NUL, as REG_SZ data requires.
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), (DWORD)strlen(value) + 1) ==
           ERROR_SUCCESS;
}

}  // namespace

// The offset is in bytes, so 8 starts at the third word. Reading stops at a NUL or at the end of
// the kept words, and an offset past them gives an empty string.
std::string Received::Text(size_t offset) const
{
    const char* bytes = reinterpret_cast<const char*>(words.data());
    size_t size = words.size() * 4;
    std::string text;
    for (size_t i = offset; i < size && bytes[i]; ++i)
        text += bytes[i];
    return text;
}

CNotificationRecorder& CNotificationRecorder::Instance()
{
    static CNotificationRecorder recorder;
    return recorder;
}

CNotificationRecorder::CNotificationRecorder()
{
    InitializeCriticalSection(&m_lock);
    // Auto-reset, and set after each record is stored: one that arrives between WaitFor's scan and
    // its wait leaves the event set, so the wait returns at once.
    m_arrived = CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

void WINAPI CNotificationRecorder::Callback(const DWORD* record)
{
    CNotificationRecorder& self = Instance();
    Received got;
    QueryPerformanceCounter(&got.when);
    got.thread = GetCurrentThreadId();
    // The library pads every record to at least 160 bytes.
    got.words.assign(record, record + kKeptWords);
    EnterCriticalSection(&self.m_lock);
    // Copied so that the hook runs outside the lock and a slow one doesn't hold up the test's
    // thread in Count or WaitFor. The record becomes visible to them only once the hook has
    // returned.
    std::function<void(const DWORD*)> hook = self.m_hook;
    LeaveCriticalSection(&self.m_lock);
    if (hook)
        hook(record);
    EnterCriticalSection(&self.m_lock);
    self.m_received.push_back(got);
    LeaveCriticalSection(&self.m_lock);
    SetEvent(self.m_arrived);
}

// Removes the hook as well, so set it after this call. The event may stay set from an earlier
// record, which costs WaitFor just one extra scan.
void CNotificationRecorder::Clear()
{
    EnterCriticalSection(&m_lock);
    m_received.clear();
    m_hook = nullptr;
    LeaveCriticalSection(&m_lock);
}

size_t CNotificationRecorder::Count()
{
    EnterCriticalSection(&m_lock);
    size_t n = m_received.size();
    LeaveCriticalSection(&m_lock);
    return n;
}

std::vector<DWORD> CNotificationRecorder::Ids()
{
    std::vector<DWORD> ids;
    EnterCriticalSection(&m_lock);
    for (const Received& r : m_received)
        ids.push_back(r.Id());
    LeaveCriticalSection(&m_lock);
    return ids;
}

// Finds the earliest match and leaves it in the list, so a second wait for the same id returns the
// same record until Clear. A timeout of 0 scans once.
bool CNotificationRecorder::WaitFor(DWORD id, DWORD timeoutMs, Received* got)
{
    DWORD start = GetTickCount();
    for (;;) {
        EnterCriticalSection(&m_lock);
        for (const Received& r : m_received) {
            if (r.Id() == id) {
                if (got)
                    *got = r;
                LeaveCriticalSection(&m_lock);
                return true;
            }
        }
        LeaveCriticalSection(&m_lock);
        // Unsigned subtraction stays right when the tick count wraps. Other ids also wake the
        // wait, so only the time left is waited for next.
        DWORD waited = GetTickCount() - start;
        if (waited >= timeoutMs)
            return false;
        WaitForSingleObject(m_arrived, timeoutMs - waited);
    }
}

void CNotificationRecorder::SetHook(std::function<void(const DWORD*)> hook)
{
    EnterCriticalSection(&m_lock);
    m_hook = std::move(hook);
    LeaveCriticalSection(&m_lock);
}

void ModemTest::SetUp()
{
    CNotificationRecorder::Instance().Clear();
    statePath = CModemDevice::NewStatePath("win");
    std::string error;
    ASSERT_TRUE(modem.Start(statePath, &error)) << error << " (" << CModemDevice::ProgramPath() << ")";
}

// The session is closed while its modem still runs, and the state files go only after the modem
// has stopped. This runs even when SetUp failed, hence the check that the modem is running.
void ModemTest::TearDown()
{
    VyxApiClose();
    CNotificationRecorder::Instance().Clear();
    if (modem.IsRunning()) {
        EXPECT_TRUE(modem.Stop());
    }
    CModemDevice::RemoveFiles(statePath);
}

VYX_OPEN_BLOCK ModemTest::Block() const
{
    return ModemOpenBlock(modem.Port());
}

VYX_OPEN_BLOCK ModemOpenBlock(DWORD port)
{
    VYX_OPEN_BLOCK block;
    // Fields not set below stay zero.
    memset(&block, 0, sizeof block);
    block.dwSize = sizeof block;
    block.dwFixed28 = 28;
    strcpy(block.szRemoteIp, "10.0.0.1");
    block.dwRemotePort = port;
    block.dwLocalPort = 2104;
    block.dwFixed12 = 12;
    strcpy(block.szComPort, "COM3");
    block.dwCnxType = 3;
    return block;
}

// The callback is registered before any id is enabled, so the recorder is ready for the first
// notification. A failed assertion leaves only this function; the calling test goes on unless it
// checks for fatal failures.
void ModemTest::OpenSession(std::vector<DWORD> enable)
{
    VYX_OPEN_BLOCK block = Block();
    ASSERT_EQ(VYX_RC_OK, VyxApiOpenEx(VYX_OPEN_KIND, &block));
    ASSERT_EQ(VYX_RC_OK, VyxRegisterCallback(CNotificationRecorder::Callback));
    for (DWORD id : enable)
        ASSERT_EQ(VYX_RC_OK, VyxNotify(id, 1000)) << id;
}

LARGE_INTEGER ModemTest::Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// With a frequency of 10,000,000, a difference of 25,000 counts is 2.5 ms. Received::when comes
// from the same counter, so it can be compared with Now.
double ModemTest::Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

// Opens the key if it exists already. Writing under HKEY_LOCAL_MACHINE needs the rights for it;
// false may also mean that some values were written before one failed.
bool InstallModemEntry(const char* comPort)
{
    HKEY key;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kModemEntry, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool ok = SetText(key, "DriverDesc", kModemDescription) && SetText(key, "FriendlyName", kModemDescription) &&
              SetText(key, "AttachedTo", comPort);
    RegCloseKey(key);
    return ok;
}

void RemoveModemEntry()
{
    // Deletes just the last key of the path; the parents stay. The result is ignored, so a missing
    // entry does no harm.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kModemEntry);
}

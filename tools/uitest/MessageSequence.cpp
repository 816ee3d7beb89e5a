// See MessageSequence.h. One window procedure serves every recorder: a table
// of this process names, for each window watched, the procedure it had and
// the journal its messages go into.
#include "MessageSequence.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

#include "UiTest.h"

namespace uitest {

// Shared by the recorder, its table entries and any Record call in progress. Messages land here on
// the thread that owns the window while the test's thread reads or clears them, so seen is touched
// only under lock.
struct MessageSequence::Journal {
    CRITICAL_SECTION lock;
    // Set once at construction; an empty list means that every message is recorded.
    std::vector<UINT> recorded;
    std::vector<Seen> seen;

    explicit Journal(std::vector<UINT> messages) : recorded(std::move(messages))
    {
        InitializeCriticalSection(&lock);
    }
    ~Journal() { DeleteCriticalSection(&lock); }
};

namespace {

// The journal is held as void because Journal is a private type that this namespace can't name.
// The shared pointer still remembers how to destroy it, so ~Journal runs when the last holder lets
// go.
struct Subclass {
    WNDPROC original;
    std::shared_ptr<void> journal;
};

// The watched windows, shared by the threads that own them and the test's.
struct Subclasses {
    CRITICAL_SECTION lock;
    std::map<HWND, Subclass> windows;
    Subclasses() { InitializeCriticalSection(&lock); }
};

// Never destroyed: a window's thread may still pass a message through the
// recorder's procedure while the process ends.
Subclasses& Table()
{
    static Subclasses* table = new Subclasses;
    return *table;
}

// Without kWParam or kLParam only the number counts: {WM_CHAR, kWParam, 'x'} accepts any lParam.
// kOptional plays no part here; Compare deals with it.
bool Matches(const ExpectedMessage& expected, const MessageSequence::Seen& seen)
{
    return expected.message == seen.message &&
           (!(expected.flags & kWParam) || expected.wParam == seen.wParam) &&
           (!(expected.flags & kLParam) || expected.lParam == seen.lParam);
}

// WM_CHAR with 'x' and lParam 1 gives "0x0102 (120, 1)". The casts keep the low 32 bits, so a
// wider value is shortened in the text although Matches compares it whole.
std::string Describe(UINT message, WPARAM wParam, LPARAM lParam)
{
    char line[80];
    snprintf(line, sizeof line, "0x%04x (%lu, %ld)", message, (unsigned long)wParam, (long)lParam);
    return line;
}

}  // namespace

MessageSequence::MessageSequence(std::vector<UINT> recorded)
    : m_journal(std::make_shared<Journal>(std::move(recorded)))
{
}

MessageSequence::~MessageSequence()
{
    Subclasses& table = Table();
    EnterCriticalSection(&table.lock);
    for (HWND window : m_windows) {
        auto found = table.windows.find(window);
        // Record has already dropped the entry when the window was destroyed.
        if (found == table.windows.end())
            continue;
        if (IsWindow(window) && (WNDPROC)GetWindowLongPtrA(window, GWLP_WNDPROC) == &MessageSequence::Record)
            SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)found->second.original);
        table.windows.erase(found);
    }
    LeaveCriticalSection(&table.lock);
}

bool MessageSequence::Watch(HWND window)
{
    Subclasses& table = Table();
    EnterCriticalSection(&table.lock);
    // A window has one recorder at a time. Watching it twice would store Record as its own
    // original procedure, and each message would then call itself without end.
    bool fresh = IsWindow(window) && table.windows.find(window) == table.windows.end();
    if (fresh) {
        // Entered before the procedure changes, so its first message finds it.
        Subclass& entry = table.windows[window];
        entry.journal = m_journal;
        // The lock is still held, so a message reaching Record on the window's thread waits there
        // until the original procedure is stored.
        entry.original = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)&MessageSequence::Record);
        m_windows.push_back(window);
    }
    LeaveCriticalSection(&table.lock);
    return fresh;
}

void MessageSequence::Clear()
{
    EnterCriticalSection(&m_journal->lock);
    m_journal->seen.clear();
    LeaveCriticalSection(&m_journal->lock);
}

LRESULT CALLBACK MessageSequence::Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Subclasses& table = Table();
    EnterCriticalSection(&table.lock);
    auto found = table.windows.find(window);
    // The copy keeps the journal alive and lets the table's lock go before the original procedure
    // runs, which may take long or send messages that come back here.
    Subclass entry = found != table.windows.end() ? found->second : Subclass{nullptr, nullptr};
    // This is the last message a window gets, and its handle may be reused later. The copy above
    // still serves this call.
    if (message == WM_NCDESTROY && found != table.windows.end())
        table.windows.erase(found);
    LeaveCriticalSection(&table.lock);
    if (!entry.original)
        return DefWindowProcA(window, message, wParam, lParam);

    auto* journal = static_cast<Journal*>(entry.journal.get());
    size_t index = SIZE_MAX;
    EnterCriticalSection(&journal->lock);
    const std::vector<UINT>& recorded = journal->recorded;
    if (recorded.empty() || std::find(recorded.begin(), recorded.end(), message) != recorded.end()) {
        // The message is noted before it is handled, so those its handler sends follow it: the
        // outer one gets index 0 and the nested one 1, though the nested one is handled first.
        index = journal->seen.size();
        journal->seen.push_back({window, message, wParam, lParam, false});
    }
    LeaveCriticalSection(&journal->lock);

    LRESULT result = CallWindowProcA(entry.original, window, message, wParam, lParam);

    EnterCriticalSection(&journal->lock);
    // Clear may have emptied the list meanwhile. SIZE_MAX, left for a message that isn't recorded,
    // fails this test too.
    if (index < journal->seen.size())
        journal->seen[index].handled = true;
    LeaveCriticalSection(&journal->lock);
    return result;
}

// A message handled before the call also counts, so call Clear first to wait for a new one. A
// number left out of the recorded list can only time out.
bool MessageSequence::WaitFor(UINT message, DWORD timeoutMs)
{
    return WaitUntil(
        [&] {
            for (const Seen& seen : Messages())
                if (seen.message == message && seen.handled)
                    return true;
            return false;
        },
        timeoutMs);
}

std::vector<MessageSequence::Seen> MessageSequence::Messages() const
{
    EnterCriticalSection(&m_journal->lock);
    std::vector<Seen> seen = m_journal->seen;
    LeaveCriticalSection(&m_journal->lock);
    return seen;
}

// Walks both lists once without going back. With A, optional B, C in the table and A, C received,
// B is passed over, C matches and the result is "". The position reported is the index in the
// table, from 0.
std::string MessageSequence::Compare(const ExpectedMessage* table, size_t count) const
{
    std::vector<Seen> came = Messages();
    std::string differs;
    size_t at = 0;
    for (size_t i = 0; i < count && differs.empty(); i++) {
        const ExpectedMessage& expected = table[i];
        if (at < came.size() && Matches(expected, came[at]))
            at++;
        else if (!(expected.flags & kOptional))
            differs = "expected " + Describe(expected.message, expected.wParam, expected.lParam) + " at " +
                      std::to_string(i);
    }
    if (differs.empty() && at < came.size())
        differs = "more came than expected";
    if (differs.empty())
        return "";
    differs += "; came:";
    for (const Seen& seen : came)
        differs += " " + Describe(seen.message, seen.wParam, seen.lParam);
    return differs;
}

}  // namespace uitest

// Records the messages windows of this process get, through a subclass of
// each window watched, so that a test can compare them with a table of what
// must arrive, and wait until a message it posted has been handled instead
// of sleeping a guessed time.
//
//     uitest::MessageSequence seen({WM_KEYDOWN, WM_CHAR});
//     seen.Watch(edit);
//     ... the keys are typed ...
//     static const uitest::ExpectedMessage kTyped[] = {{WM_CHAR, uitest::kWParam, 'x'}};
//     EXPECT_EQ("", seen.Compare(kTyped));
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace uitest {

// What of an expected message is compared besides its number.
enum MessageFlags {
    kWParam = 1,    // the wParam must be the one given
    kLParam = 2,    // the lParam must be the one given
    kOptional = 4,  // it may be missing
};

struct ExpectedMessage {
    UINT message;
    int flags;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageSequence {
public:
    // Records only the messages given, or every message when none are:
    // windows get many that a test does not care about.
    explicit MessageSequence(std::vector<UINT> recorded = {});
    // Takes the subclasses off the windows still there.
    ~MessageSequence();

    // Records what the window gets from now on, on whatever thread owns it.
    bool Watch(HWND window);
    // Forgets what has arrived.
    void Clear();

    // Waits, answering this thread's messages, until the window procedure
    // has returned from a message of this number; false on time-out.
    bool WaitFor(UINT message, DWORD timeoutMs = 5000);

    // Compares what arrived since Clear with the table, one by one, in
    // order; an optional entry may be missing, nothing else may. "" when
    // they agree, else what differs and the messages that came.
    std::string Compare(const ExpectedMessage* table, size_t count) const;
    template <size_t N>
    std::string Compare(const ExpectedMessage (&table)[N]) const
    {
        return Compare(table, N);
    }

    struct Seen {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool handled;
    };
    std::vector<Seen> Messages() const;

private:
    static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // What the windows' procedures write into. A message may still be in
    // hand after the recorder has gone (a modal box it opened), so the
    // journal lives as long as the last procedure that holds it.
    struct Journal;
    std::shared_ptr<Journal> m_journal;
    std::vector<HWND> m_windows;
};

}  // namespace uitest

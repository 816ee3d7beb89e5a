// The NT-family installer's log, "ModemInstall.txt" in the current folder,
// opened for appending: lines are written only while it is open. Failure
// lines carry the system's text for the last error, which they leave
// unchanged for the caller.
#pragma once

#include <windows.h>

#include <cstdio>

namespace mdmnt {

class CNtLog {
public:
    ~CNtLog() { Close(); }
    // The open log, or NULL when the file cannot be opened; a log already
    // open stays the one written.
    FILE* Open(const char* path = "ModemInstall.txt");
    void Close();
    void Flush();
    bool IsOpen() const { return m_file != NULL; }
    // Our own formats only: outside text goes in as %s arguments.
    void Line(const char* format, ...);
    // "<step> FAILURE: <text of the last error>".
    void Failure(const char* step);

private:
    FILE* m_file = NULL;
};

}  // namespace mdmnt

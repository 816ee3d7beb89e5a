// See NtLog.h.
#include "NtLog.h"

#include <cstdarg>
#include <string>

namespace mdmnt {

// Holds one append-mode stream in m_file, where NULL marks the log as closed. Open keeps a stream
// it already has and ignores the new path. Close resets the pointer, so a second Close or the
// destructor does nothing. Failure turns the last error into text and writes it through Line.
FILE* CNtLog::Open(const char* path) {
    if (!m_file) m_file = fopen(path, "a");
    return m_file;
}

void CNtLog::Close() {
    if (!m_file) return;
    fflush(m_file);
    fclose(m_file);
    m_file = NULL;
}

void CNtLog::Flush() {
    if (m_file) fflush(m_file);
}

void CNtLog::Line(const char* format, ...) {
    if (!m_file) return;
    va_list args;
    va_start(args, format);
    vfprintf(m_file, format, args);
    va_end(args);
}

void CNtLog::Failure(const char* step) {
    // Read before anything else, because the formatting, writing and freeing below may change the
    // last error that is put back at the end.
    DWORD error = GetLastError();
    if (m_file) {
        char* text = NULL;
        DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 NULL, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, NULL);
        if (n && text) {
            // The system's text ends its own line; the log line ends once.
            std::string message(text, n);
            while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
            Line("%s FAILURE: %s\n", step, message.c_str());
        } else
            Line("%s FAILURE: (0x%08x)\n", step, (unsigned)error);
        if (text) LocalFree(text);
    }
    SetLastError(error);
}

}  // namespace mdmnt

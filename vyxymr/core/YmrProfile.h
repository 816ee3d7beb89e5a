// Reading and editing the unscrambled INI text of ymr.cfg in memory. Portable
// (no Windows) so that it can be fuzzed natively. Reader and writer share one
// idea of a section and a key line, so a value written is the value read back.
#pragma once

#include <cstddef>
#include <string>

// Size of every value buffer: a value read is cut to 127 characters.
constexpr size_t YMR_VALUE_SIZE = 128;

// A settings file larger than this is not ours; the real one is about 1 KiB.
constexpr size_t YMR_MAX_TEXT = 64 * 1024;

// Copies the value of key in [section] into out (YMR_VALUE_SIZE bytes, always
// zero-terminated) and answers its length. A section is a line that begins
// with "[section]" and runs to the next line that begins with "["; a key line
// in it begins with the whole key name followed by "=", a blank or the line's
// end, and its value starts one character after the name. Names are matched
// case-sensitively. Without text, section or key, out holds defaultText and
// the answer is 0. text need not be zero-terminated.
size_t YmrGetProfileString(const char* section, const char* key, const char* defaultText,
                           char* out, const char* text, size_t length);

// Sets key in [section] to value: replaces the first key line of the section,
// or adds one after the section's last non-blank line, or adds the section at
// the end of the text. New lines end in CR LF. Refuses (false, text unchanged)
// an empty name, a control character other than tab in a name or value (CR or
// LF would add lines of their own), and a text that would outgrow YMR_MAX_TEXT.
bool YmrWriteProfileString(std::string& text, const char* section, const char* key,
                           const char* value);

// True when the unscrambled text can be a settings file: empty (a store
// without keys yet), or not over YMR_MAX_TEXT, free of control characters
// other than tab, CR and LF, with at least one section line. Its last line
// need not end: other tools write files that way. A file scrambled with
// another key, or not ours at all, fails this.
bool YmrIsSettingsText(const char* text, size_t length);

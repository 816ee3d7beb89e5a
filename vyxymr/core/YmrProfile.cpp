// The line model of the settings text: lines end at LF (a CR before it belongs
// to the line end), sections begin at "[name]" lines, keys are whole names at
// the start of a line. Every position is checked against the text's length.
#include "YmrProfile.h"

#include <cstring>

namespace {

struct Line {
    size_t begin;  // first character
    size_t end;    // one past the last character, line end excluded
    size_t next;   // where the next line begins (length when none)
    bool ended;    // the line has a line end
};

Line LineAt(const char* text, size_t length, size_t pos)
{
    const void* lf = memchr(text + pos, '\n', length - pos);
    if (!lf)
        return {pos, length, length, false};
    size_t at = static_cast<size_t>(static_cast<const char*>(lf) - text);
    size_t end = (at > pos && text[at - 1] == '\r') ? at - 1 : at;
    return {pos, end, at + 1, true};
}

bool LineStartsWith(const char* text, const Line& line, const char* prefix, size_t prefixLength)
{
    return line.end - line.begin >= prefixLength &&
           memcmp(text + line.begin, prefix, prefixLength) == 0;
}

bool OpensSection(const char* text, const Line& line)
{
    return line.end > line.begin && text[line.begin] == '[';
}

bool IsSectionLine(const char* text, const Line& line, const char* section, size_t sectionLength)
{
    return OpensSection(text, line) && line.end - line.begin >= sectionLength + 2 &&
           memcmp(text + line.begin + 1, section, sectionLength) == 0 &&
           text[line.begin + 1 + sectionLength] == ']';
}

bool IsKeyLine(const char* text, const Line& line, const char* key, size_t keyLength)
{
    if (!LineStartsWith(text, line, key, keyLength))
        return false;
    if (line.end - line.begin == keyLength)
        return true;
    char after = text[line.begin + keyLength];
    return after == '=' || after == ' ' || after == '\t';
}

bool IsBlank(const char* text, const Line& line)
{
    for (size_t i = line.begin; i < line.end; ++i) {
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
            return false;
    }
    return true;
}

struct Section {
    bool found;
    Line header;
    size_t end;  // where the next section line begins, or the text's length
};

Section FindSection(const char* text, size_t length, const char* section)
{
    size_t sectionLength = strlen(section);
    for (size_t pos = 0; pos < length;) {
        Line line = LineAt(text, length, pos);
        pos = line.next;
        if (!IsSectionLine(text, line, section, sectionLength))
            continue;
        while (pos < length) {
            Line inner = LineAt(text, length, pos);
            if (OpensSection(text, inner))
                return {true, line, inner.begin};
            pos = inner.next;
        }
        return {true, line, length};
    }
    return {false, {}, 0};
}

// The first key line inside the section; found is false when there is none.
bool FindKey(const char* text, const Section& section, const char* key, Line& found)
{
    size_t keyLength = strlen(key);
    for (size_t pos = section.header.next; pos < section.end;) {
        Line line = LineAt(text, section.end, pos);
        if (IsKeyLine(text, line, key, keyLength)) {
            found = line;
            return true;
        }
        pos = line.next;
    }
    return false;
}

// A control character in a name or value would add lines of its own or make
// the saved file fail YmrIsSettingsText on its next load.
bool HoldsControl(const char* s)
{
    for (; *s; ++s) {
        if (static_cast<unsigned char>(*s) < 0x20 && *s != '\t')
            return true;
    }
    return false;
}

void CopyValue(char* out, const char* from, size_t count)
{
    if (count > YMR_VALUE_SIZE - 1)
        count = YMR_VALUE_SIZE - 1;
    memcpy(out, from, count);
    out[count] = '\0';
}

}  // namespace

size_t YmrGetProfileString(const char* section, const char* key, const char* defaultText,
                           char* out, const char* text, size_t length)
{
    const char* fallback = defaultText ? defaultText : "";
    CopyValue(out, fallback, strlen(fallback));
    if (!text || !section || !key)
        return 0;
    Section found = FindSection(text, length, section);
    Line line;
    if (!found.found || !FindKey(text, found, key, line))
        return 0;
    size_t valueBegin = line.begin + strlen(key) + 1;
    if (valueBegin >= line.end) {
        out[0] = '\0';
        return 0;
    }
    CopyValue(out, text + valueBegin, line.end - valueBegin);
    return strlen(out);
}

bool YmrWriteProfileString(std::string& text, const char* section, const char* key,
                           const char* value)
{
    if (!section || !key || !value || !*section || !*key || HoldsControl(section) ||
        HoldsControl(key) || HoldsControl(value))
        return false;
    std::string edited(text);
    std::string keyLine = std::string(key) + "=" + value;
    const char* data = edited.data();
    Section found = FindSection(data, edited.size(), section);
    Line line;
    if (!found.found) {
        if (!edited.empty() && edited.back() != '\n')
            edited += "\r\n";
        edited += "[" + std::string(section) + "]\r\n" + keyLine + "\r\n";
    } else if (FindKey(data, found, key, line)) {
        edited.replace(line.begin, line.end - line.begin, keyLine);
    } else {
        Line last = found.header;
        for (size_t pos = found.header.next; pos < found.end;) {
            Line inner = LineAt(data, found.end, pos);
            if (!IsBlank(data, inner))
                last = inner;
            pos = inner.next;
        }
        if (last.ended)
            edited.insert(last.next, keyLine + "\r\n");
        else
            edited.insert(last.end, "\r\n" + keyLine + "\r\n");
    }
    if (edited.size() > YMR_MAX_TEXT)
        return false;
    text.swap(edited);
    return true;
}

bool YmrIsSettingsText(const char* text, size_t length)
{
    if (!text || length > YMR_MAX_TEXT)
        return false;
    if (length == 0)
        return true;
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    for (size_t pos = 0; pos < length;) {
        Line line = LineAt(text, length, pos);
        if (OpensSection(text, line))
            return true;
        pos = line.next;
    }
    return false;
}

// The INF reader and the AddReg parser; see MdmInf.h.
#include "MdmInf.h"

#include <cstdlib>
#include <cstring>

namespace mdm {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string RemoveBlanks(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (!IsBlank(c)) out += c;
    }
    return out;
}

// The text between the first and the last double quote, or the whole text
// when it holds fewer than two.
std::string Unquote(const std::string& s) {
    size_t first = s.find('"');
    size_t last = s.rfind('"');
    if (first == std::string::npos || last == first) return s;
    return s.substr(first + 1, last - first - 1);
}

bool EqualsNoCase(const std::string& a, const char* b) {
    size_t n = strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = (char)(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = (char)(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The field up to the next comma from pos (a comma inside double quotes
// belongs to the field when quoted is set); pos moves past the comma.
std::string NextField(const std::string& line, size_t* pos, bool quoted) {
    if (*pos > line.size()) return std::string();
    bool inQuotes = false;
    size_t i = *pos;
    for (; i < line.size(); ++i) {
        if (quoted && line[i] == '"') inQuotes = !inQuotes;
        else if (line[i] == ',' && !inQuotes) break;
    }
    std::string field = line.substr(*pos, i - *pos);
    *pos = i + 1;
    return field;
}

// 0 or 1 as the flag field says; -1 for any other flag.
int ParseFlag(const std::string& text) {
    std::string flag = Trim(text);
    if (flag.empty()) return 0;
    char* end = nullptr;
    unsigned long value = strtoul(flag.c_str(), &end, 0);
    if (flag[0] == '-' || flag[0] == '+' || *end != '\0') return -1;
    return value <= 1 ? (int)value : -1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<unsigned char> ParseHexBytes(const std::string& data) {
    std::vector<unsigned char> bytes;
    std::string list = data.substr(0, data.find(';'));
    size_t pos = 0;
    while (pos <= list.size() && bytes.size() < kMaxBinaryBytes) {
        std::string item = NextField(list, &pos, false);
        // Only the item's hex digits count ("0x1f", " 1F "); of a long run
        // the last four are read and the low byte kept.
        unsigned value = 0;
        bool any = false;
        for (char c : item) {
            int d = HexDigit(c);
            if (d < 0) continue;
            value = ((value << 4) | (unsigned)d) & 0xFFFF;
            any = true;
        }
        if (any) bytes.push_back((unsigned char)(value & 0xFF));
    }
    return bytes;
}

}  // namespace

std::string CleanInfLine(const std::string& raw) {
    bool inQuotes = false;
    size_t end = raw.size();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '"') inQuotes = !inQuotes;
        else if (raw[i] == ';' && !inQuotes) {
            end = i;
            break;
        }
    }
    return Trim(raw.substr(0, end));
}

CInfText::CInfText(const char* data, size_t len) {
    size_t pos = 0;
    while (pos < len) {
        const char* start = data + pos;
        const char* nl = (const char*)memchr(start, '\n', len - pos);
        size_t lineLen = nl ? (size_t)(nl - start) : len - pos;
        pos += lineLen + (nl ? 1 : 0);
        // Read as text: the carriage return of a CR LF pair goes, and the
        // line is a C string up to its first zero byte.
        if (nl && lineLen > 0 && start[lineLen - 1] == '\r') --lineLen;
        std::string raw(start, lineLen);
        raw = raw.substr(0, raw.find('\0'));
        if (raw.size() > kInfLineChars) raw.resize(kInfLineChars);
        m_lines.push_back(CleanInfLine(raw));
    }
}

bool CInfText::Section(const std::string& name, std::vector<std::string>* lines) const {
    const std::string header = "[" + name + "]";
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i] != header) continue;
        lines->clear();
        for (size_t j = i + 1; j < m_lines.size() && (m_lines[j].empty() || m_lines[j][0] != '['); ++j)
            lines->push_back(m_lines[j]);
        return true;
    }
    return false;
}

AddRegValue ParseAddRegLine(const std::string& line) {
    AddRegValue value;
    size_t pos = 0;
    std::string root = NextField(line, &pos, false);
    std::string subkey = NextField(line, &pos, false);
    std::string name = NextField(line, &pos, true);
    std::string flag = NextField(line, &pos, false);
    std::string data = pos <= line.size() ? line.substr(pos) : std::string();
    if (Trim(root) != "HKR") return value;
    value.subkey = Trim(subkey);
    switch (ParseFlag(flag)) {
    case 0: {
        value.kind = AddRegString;
        value.name = RemoveBlanks(Unquote(name));
        std::string text = Unquote(Trim(data));
        for (size_t i = 0; i < text.size(); ++i) {
            // "%%" stands for one percent sign, a doubled quote for one quote.
            if ((text[i] == '%' || text[i] == '"') && i + 1 < text.size() && text[i + 1] == text[i]) ++i;
            value.text += text[i];
        }
        break;
    }
    case 1:
        value.kind = AddRegBinary;
        value.name = Trim(Unquote(Trim(name)));
        value.bytes = ParseHexBytes(data);
        break;
    default:
        value.kind = AddRegEnd;
        break;
    }
    return value;
}

std::vector<std::string> AddRegSections(const CInfText& inf, const std::string& installSection) {
    std::vector<std::string> names, lines;
    if (!inf.Section(installSection, &lines)) return names;
    for (const std::string& line : lines) {
        size_t eq = line.find('=');
        if (eq == std::string::npos || !EqualsNoCase(Trim(line.substr(0, eq)), "AddReg")) continue;
        std::string list = line.substr(eq + 1);
        size_t pos = 0;
        while (pos <= list.size()) {
            std::string section = RemoveBlanks(NextField(list, &pos, false));
            if (!section.empty()) names.push_back(section);
        }
        break;
    }
    return names;
}

std::vector<AddRegValue> CollectAddReg(const CInfText& inf, const std::string& installSection) {
    std::vector<AddRegValue> values;
    for (const std::string& section : AddRegSections(inf, installSection)) {
        std::vector<std::string> lines;
        if (!inf.Section(section, &lines)) continue;
        for (const std::string& line : lines) {
            AddRegValue value = ParseAddRegLine(line);
            if (value.kind == AddRegEnd) break;
            if (value.kind != AddRegSkip) values.push_back(value);
        }
    }
    return values;
}

}  // namespace mdm

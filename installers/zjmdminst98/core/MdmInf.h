// The modem INF as the 9x installer reads it: lines cut at 259 characters,
// comments and outer blanks dropped, sections found by their bracketed
// names, and the AddReg lines of the install section turned into values.
// Portable (no Win32 header): the INF comes from the setup's media, so this
// reader is fuzzed natively.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace mdm {

// The longest line the installer reads; the rest of a longer line is
// dropped, so its tail can never pass for a line (a section start, a value).
const size_t kInfLineChars = 259;
// The most bytes one binary AddReg value carries.
const size_t kMaxBinaryBytes = 260;

// One line as read: comment cut at the first ';' outside double quotes,
// blanks and tabs trimmed at both ends.
std::string CleanInfLine(const std::string& raw);

// An INF's cleaned lines.
class CInfText {
public:
    CInfText(const char* data, size_t len);
    const std::vector<std::string>& Lines() const { return m_lines; }
    // The lines after "[name]" up to the next line that begins with "[";
    // false when no line holds the name.
    bool Section(const std::string& name, std::vector<std::string>* lines) const;

private:
    std::vector<std::string> m_lines;
};

enum AddRegKind {
    AddRegSkip,    // not an HKR line: nothing to write
    AddRegString,  // flag 0 or empty
    AddRegBinary,  // flag 1
    AddRegEnd,     // any other flag: the section ends here
};

struct AddRegValue {
    AddRegKind kind = AddRegSkip;
    std::string subkey;  // below the driver entry; empty for the entry itself
    std::string name;    // empty for the key's default value
    std::string text;    // AddRegString
    std::vector<unsigned char> bytes;  // AddRegBinary
};

// One line of an AddReg section: root, subkey, value name (commas allowed
// inside its double quotes), flag, data.
AddRegValue ParseAddRegLine(const std::string& line);

// The AddReg section names of the install section's first AddReg line.
std::vector<std::string> AddRegSections(const CInfText& inf, const std::string& installSection);

// What the install section's AddReg writes, in order.
std::vector<AddRegValue> CollectAddReg(const CInfText& inf, const std::string& installSection);

}  // namespace mdm

// Feeds arbitrary bytes to the modem INF reader as a whole file, to the
// AddReg parser line by line, and to both through the install section.
#include "MdmInf.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mdm::CInfText inf((const char*)data, size);
    for (const std::string& line : inf.Lines()) {
        if (line.size() > mdm::kInfLineChars) abort();
        mdm::AddRegValue v = mdm::ParseAddRegLine(line);
        if (v.bytes.size() > mdm::kMaxBinaryBytes) abort();
    }
    // A whole input as one line reaches the parser's cap too.
    mdm::ParseAddRegLine(std::string((const char*)data, size));
    for (const mdm::AddRegValue& v : mdm::CollectAddReg(inf, "vyxkivra")) {
        if (v.kind != mdm::AddRegString && v.kind != mdm::AddRegBinary) abort();
    }
    return 0;
}

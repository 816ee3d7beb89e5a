// libFuzzer target of the upgrade file readers: any bytes, read as the head
// of an image or a PRL file. A release that reads is well formed and fits
// its field; a PRL id is a number from 1 to 65535.
#include <cstdlib>
#include <string>

#include "UpgradeFormat.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string release = upgrade::ReadRelease(data, size);
    if (!release.empty()) {
        Require(release.size() <= upgrade::kMaxRelease);
        Require(release[0] == 'R' && release.compare(release.size() - 2, 2, "LK") == 0);
        Require(release.find("__") == std::string::npos && release[1] != '_');
    }
    std::string id = upgrade::ReadPrlId(data, size);
    if (!id.empty()) {
        unsigned long value = strtoul(id.c_str(), nullptr, 10);
        Require(value >= 1 && value <= 65535);
    }
    return 0;
}

// libFuzzer target of what the update check reads from outside: the layout
// and CRC check of a version file and the split of the download address it
// names. The first byte chooses which; the rest is the input.
#include <cstdlib>
#include <string>

#include "HttpUrl.h"
#include "VifImage.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

void CheckImage(const uint8_t* data, size_t size)
{
    DWORD body = 0xFFFFFFFF;
    if (!VifImage::Check(data, (DWORD)size, &body)) {
        Require(body == 0xFFFFFFFF);
        return;
    }
    Require(size >= VifImage::kMinSize);
    Require(body == size - VifImage::kMinSize);
}

void CheckUrl(const uint8_t* data, size_t size)
{
    std::string url(reinterpret_cast<const char*>(data), size);
    url = url.c_str();
    HttpUrlParts parts;
    if (!ParseHttpUrl(url.c_str(), &parts))
        return;
    Require(!parts.strHost.IsEmpty());
    Require(parts.strHost.FindOneOf(":/") < 0);
    Require(parts.nPort != 0);
    Require(parts.strPath.IsEmpty() || parts.strPath[0] == '/');
}

}  // namespace

BOOL CString::LoadString(UINT)
{
    return FALSE;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 0x10000)
        return 0;
    if (data[0] & 1)
        CheckUrl(data + 1, size - 1);
    else
        CheckImage(data + 1, size - 1);
    return 0;
}

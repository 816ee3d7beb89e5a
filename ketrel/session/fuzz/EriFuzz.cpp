// libFuzzer target of the roaming-indicator file reader: any bytes, read as
// a file from the modem or the program folder. A file that reads must
// write back into no more room than it took, and the written image must
// read again to the same records; a smaller buffer is refused, never
// written past its end.
#include <cstdlib>
#include <vector>

#include "DatERI.h"
#include "EriIndicator.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        abort();
}

}  // namespace

// The reader's texts come from the file, never from a string table.
BOOL CString::LoadString(UINT)
{
    return FALSE;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFF)
        return 0;
    CDatERI eri;
    if (eri.Parse(data, (WORD)size) != CDatERI::ParseOk)
        return 0;
    Require(eri.GetIndicatorCount() == eri.m_wIndicatorCount);
    Require(eri.GetCallPromptCount() == CDatERI::kCallPrompts);

    std::vector<BYTE> image(size);
    WORD wLength = 0;
    Require(eri.Save(image.data(), (WORD)image.size(), wLength));
    Require(wLength <= size);
    CDatERI again;
    Require(again.Parse(image.data(), wLength) == CDatERI::ParseOk);
    Require(again.GetIndicatorCount() == eri.GetIndicatorCount());
    for (int i = 0; i < eri.GetIndicatorCount(); i++) {
        Require(again.GetIndicator(i)->m_wIndicator == eri.GetIndicator(i)->m_wIndicator);
        Require(again.GetIndicator(i)->m_strText == eri.GetIndicator(i)->m_strText);
    }

    // Exactly as much room as the image needs, less one byte: refused.
    std::vector<BYTE> tight(wLength - 1);
    WORD wTight = 0;
    Require(!eri.Save(tight.data(), (WORD)tight.size(), wTight));
    Require(wTight <= tight.size());
    return 0;
}

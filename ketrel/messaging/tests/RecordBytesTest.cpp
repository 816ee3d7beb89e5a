// A record gathered by CRecordBytes is the same bytes as the archive's own
// operators write, for every length form of a string and across the
// gathering buffer's end: files written before it must load unchanged.
#include <gtest/gtest.h>

#include <afx.h>

#include <string>

#include "messaging/MemoryFile.h"
#include "messaging/RecordBytes.h"

namespace {

// A record of numbers, a time and strings of the given length around them.
template <typename Sink>
void WriteRecord(Sink& out, int length)
{
    CString text(std::string(length, 'x').c_str());
    out << (DWORD)0xA1B2C3D4 << (LONG)-2 << text << CTime(1700000000) << CString() << text << (DWORD)length;
}

std::string ThroughArchive(int length, int records)
{
    CMemoryFile file;
    CArchive ar(&file, CArchive::store);
    for (int i = 0; i < records; ++i)
        WriteRecord(ar, length);
    ar.Close();
    return file.GetData();
}

std::string ThroughRecordBytes(int length, int records)
{
    CMemoryFile file;
    CArchive ar(&file, CArchive::store);
    for (int i = 0; i < records; ++i) {
        CRecordBytes bytes(ar);
        WriteRecord(bytes, length);
        bytes.Flush();
    }
    ar.Close();
    return file.GetData();
}

}  // namespace

TEST(RecordBytesTest, GivesTheArchivesOwnBytes)
{
    // The one-byte, three-byte and seven-byte length forms at their edges;
    // lengths that fill the gathering buffer exactly, just overrun it, or
    // are longer than all of it.
    const int lengths[] = {0, 1, 254, 255, 256, 500, 1000, 1001, 1024, 5000, 0xFFFD, 0xFFFE, 0xFFFF, 0x10000};
    for (int length : lengths) {
        SCOPED_TRACE(length);
        std::string expected = ThroughArchive(length, 3);
        std::string got = ThroughRecordBytes(length, 3);
        size_t same = 0;
        while (same < expected.size() && same < got.size() && expected[same] == got[same])
            ++same;
        EXPECT_EQ(expected.size(), got.size());
        EXPECT_EQ(expected.size(), same) << "first different byte";
    }
}

// The image release and PRL id readers on crafted files, and the blocks
// that carry an image to the boot loader.
#include <gtest/gtest.h>

#include "PstUpgrade.h"
#include "UiTest.h"
#include "UpgradeFormat.h"

namespace {

// Lays out the head of an image: filler up to 0x110, the tag there, spaces up to 0x11C and then
// the release. The tag may have at most 12 characters, or the padding length would wrap below
// zero.
std::string ImageHead(const std::string& tag, const std::string& release)
{
    std::string head(0x110, 'x');
    head += tag;
    head += std::string(0x11C - head.size(), ' ');
    return head + release;
}

// The same file is overwritten on each call, so a result has to be read before the next bytes are
// written.
std::string Written(const std::string& bytes)
{
    std::string path = uitest::ProgramFolder() + "crafted.bin";
    EXPECT_TRUE(uitest::WriteWholeFile(path, bytes));
    return path;
}

TEST(UpgradeFormatTest, ReleaseText)
{
    struct Row {
        const char* tag;
        std::string release;  // the bytes from 0x11C to the end of the file
        // Null stands for the whole release text, which spares writing out the 83-character row a
        // second time: 7 characters of "R1_5_1_", 74 digits and "LK".
        const char* expected;
    };
    const Row rows[] = {
        {"AK7R", "R1_5_1_1LK_QRNX 2004", "R1_5_1_1LK"},
        {"AK7R", "R12_0_345_6LK", "R12_0_345_6LK"},
        {"ak7r", "R1_5_1_1LK", ""},
        {"AK7R", "R1__5_1LK", ""},
        {"AK7R", "R_1_5_1LK", ""},
        {"AK7R", "R1_5_1_1_2LK", ""},
        {"AK7R", "R1_5_1LK", ""},
        {"AK7R", "R1_5_1_1LX", ""},
        {"AK7R", "X1_5_1_1LK", ""},
        // Cut short: in the digits, before the K, before the release.
        {"AK7R", "R1_5_1_1", ""},
        {"AK7R", "R1_5_1_1L", ""},
        {"AK7R", "", ""},
        // 83 characters fit the field; 84 do not.
        {"AK7R", "R1_5_1_" + std::string(74, '1') + "LK", nullptr},
        {"AK7R", "R1_5_1_" + std::string(75, '1') + "LK", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.release);
        std::string path = Written(ImageHead(row.tag, row.release));
        std::string expected = row.expected ? row.expected : row.release;
        EXPECT_EQ(expected, std::string(CPstUpgrade::ReadImageVersion(path.c_str())));
    }
    EXPECT_EQ("", std::string(CPstUpgrade::ReadImageVersion(Written("AK7").c_str()))) << "shorter than the tag";
    EXPECT_EQ("", std::string(CPstUpgrade::ReadImageVersion("Z:\\no\\such\\file.bin")));
}

TEST(UpgradeFormatTest, PrlId)
{
    struct Row {
        std::string bytes;
        const char* expected;
    };
    // The id is the third and fourth byte, high byte first: 0x01 and 0x2C give 256 + 44 = 300. An
    // id of 0 and a file too short to hold one give an empty text. The lengths are explicit
    // because the bytes contain zeros.
    const Row rows[] = {
        {std::string("\x00\x40\x01\x2C\xFF", 5), "300"},
        {std::string("\x00\x40\xFF\xFF", 4), "65535"},
        {std::string("\x00\x40\x00\x00\x01", 5), ""},
        {std::string("\x00\x40\x01", 3), ""},
        {std::string(), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(row.expected, std::string(CPstUpgrade::ReadPrlId(Written(row.bytes).c_str())));
    }
}

TEST(UpgradeFormatTest, Blocks)
{
    uint8_t block[upgrade::kBlockBytes];
    std::string data(1024, '\x5A');
    upgrade::BuildBlock(block, 1, (const uint8_t*)data.data(), data.size());
    EXPECT_EQ(0x02, block[0]);
    EXPECT_EQ(0x01, block[1]);
    // The third byte is the complement of the block number: 0xFF - 0x01 = 0xFE.
    EXPECT_EQ(0xFE, block[2]);
    EXPECT_EQ(0x5A, block[3]);
    // The data starts at 3, so 1024 bytes end at 1026 and the two bytes after them are zero.
    EXPECT_EQ(0x5A, block[1026]);
    EXPECT_EQ(0, block[1027]);
    EXPECT_EQ(0, block[1028]);

    // Block 256 wraps to 0; a short tail is padded with zeros.
    upgrade::BuildBlock(block, 256, (const uint8_t*)data.data(), 10);
    EXPECT_EQ(0x00, block[1]);
    EXPECT_EQ(0xFF, block[2]);
    // Ten bytes fill 3 to 12. The buffer still holds the full block from before, so the zeros from
    // 13 on show that the old data was overwritten.
    EXPECT_EQ(0x5A, block[12]);
    for (size_t i = 13; i < upgrade::kBlockBytes; ++i)
        ASSERT_EQ(0, block[i]) << i;

    upgrade::BuildEndBlock(block);
    EXPECT_EQ(0x04, block[0]);
    for (size_t i = 1; i < upgrade::kBlockBytes; ++i)
        ASSERT_EQ(0, block[i]) << i;
}

}  // namespace

// The small shared helpers: CRC-32, the tick deadline, the block list and
// the window registry.
#include <gtest/gtest.h>

#include <string.h>

#include "BlockList.h"
#include "Crc32.h"
#include "TickDeadline.h"
#include "WndList.h"

// Tests four small helpers without windows, files or real time. The checksum is compared with
// published values and then computed in pieces; the deadline reads a fake clock that the tests
// move by hand; the block list and the window registry are driven through their accepted and
// refused calls. The fixture swaps the deadline's static clock pointer, so it has to put the old
// one back after each test.
TEST(Crc32Test, MatchesKnownVectors)
{
    struct Row {
        const char* data;
        DWORD crc;  // start 0xFFFFFFFF, inverted at the end
    } rows[] = {
        {"", 0x00000000},
        {"a", 0xE8B7BE43},
        {"abc", 0x352441C2},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.data);
        // The function neither sets the start value nor inverts the result; the caller does both.
        // For empty data that gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
        DWORD crc = Crc32Update(row.data, static_cast<DWORD>(strlen(row.data)), 0xFFFFFFFF) ^ 0xFFFFFFFF;
        EXPECT_EQ(row.crc, crc);
    }
}

// The running value is passed on without inversion, and only the last one is inverted. The piece
// of length 0 must leave it unchanged.
TEST(Crc32Test, RunsOverPiecesLikeOverTheWhole)
{
    const char text[] = "123456789";
    DWORD crc = Crc32Update(text, 4, 0xFFFFFFFF);
    crc = Crc32Update(text + 4, 0, crc);
    crc = Crc32Update(text + 4, 5, crc);
    EXPECT_EQ(0xCBF43926u, crc ^ 0xFFFFFFFF);
}

namespace {

// The time that FakeTicks() reports; it stands still until a test changes it.
DWORD g_fakeTicks;
DWORD FakeTicks()
{
    return g_fakeTicks;
}

class TickDeadlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pointer is static and so shared by all deadlines in the process.
        saved = CTickDeadline::s_pfnGetTickCount;
        CTickDeadline::s_pfnGetTickCount = FakeTicks;
    }
    void TearDown() override { CTickDeadline::s_pfnGetTickCount = saved; }
    DWORD (*saved)();
};

}  // namespace

// Remaining() is 0 here as well, so a zero alone does not mean that the time is up.
TEST_F(TickDeadlineTest, UnarmedIsNeitherExpiredNorRunning)
{
    CTickDeadline deadline;
    g_fakeTicks = 12345;
    EXPECT_FALSE(deadline.IsExpired());
    EXPECT_EQ(0u, deadline.Remaining());
}

TEST_F(TickDeadlineTest, ExpiresOnlyAfterTheDeadlineAcrossTheWrap)
{
    // The starts put the wrap of the 32-bit counter at different places: not at all, exactly on
    // the deadline (0xFFFFFFFF - 4999 + 5000 = 0), 101 ticks after the start, and on the very next
    // tick.
    struct Row {
        DWORD start;
    } rows[] = {{1000}, {0xFFFFFFFFu - 4999}, {0xFFFFFFFFu - 100}, {0xFFFFFFFFu}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.start);
        CTickDeadline deadline;
        g_fakeTicks = row.start;
        deadline.Start(5000);
        EXPECT_FALSE(deadline.IsExpired());
        EXPECT_EQ(5000u, deadline.Remaining());

        g_fakeTicks = row.start + 4999;
        EXPECT_FALSE(deadline.IsExpired());
        EXPECT_EQ(1u, deadline.Remaining());

        g_fakeTicks = row.start + 5000;  // reached, not yet passed
        EXPECT_FALSE(deadline.IsExpired());
        EXPECT_EQ(0u, deadline.Remaining());

        g_fakeTicks = row.start + 5001;
        EXPECT_TRUE(deadline.IsExpired());
        EXPECT_EQ(0u, deadline.Remaining());
    }
}

TEST(BlockListTest, AcceptsBlockSizesFromOneTo65000)
{
    struct Row {
        DWORD size;
        // Sizes just inside and just outside both limits.
        int result;
    } rows[] = {{0, 0}, {1, 1}, {65000, 1}, {65001, 0}, {0xFFFFFFFFu, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        CBlockList list;
        EXPECT_EQ(row.result, list.SetBlockSize(row.size));
    }
}

TEST(BlockListTest, RefusesBlocksUntilASizeIsSetAndAfterARefusedSize)
{
    CBlockList list;
    BYTE data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(0, list.Append(data));
    EXPECT_FALSE(list.HasBlocks());

    ASSERT_EQ(1, list.SetBlockSize(8));
    EXPECT_EQ(0, list.SetBlockSize(70000));  // the size of 8 stays
    // A null block is refused even though a size is set.
    EXPECT_EQ(0, list.Append(nullptr));
    EXPECT_EQ(1, list.Append(data));
    EXPECT_EQ(1, list.Append(data));
    EXPECT_TRUE(list.HasBlocks());
    list.FreeAll();
    EXPECT_FALSE(list.HasBlocks());
}

// The same key may be held by several windows, and the earliest added one wins. Remove() goes by
// window and drops all its keys: taking out the first also empties key 7. The windows are never
// created, as only their addresses matter.
TEST(WndList, AKeyFindsTheFirstWindowStillRegistered)
{
    CWnd first, second;
    CWndList list;
    list.Add(&first, 640);
    list.Add(&second, 640);
    list.Add(&first, 7);
    EXPECT_EQ(&first, list.Lookup(640));
    list.Remove(&first);
    EXPECT_EQ(&second, list.Lookup(640));
    EXPECT_EQ(NULL, list.Lookup(7));
    list.Remove(&second);
    EXPECT_EQ(NULL, list.Lookup(640));
}


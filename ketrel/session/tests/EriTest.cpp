// The roaming-indicator table: files built from the layout the carriers
// use (header, three call prompts, indicator records, pad byte, CRC), good
// and damaged, parsed, written back and looked up; and the manager's load
// from the simulated modem's file system and from the program folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConnTestEnv.h"
#include "ProgramParts.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "session/DatERI.h"
#include "session/EriIndicator.h"

namespace {

typedef std::vector<BYTE> Bytes;

// A record of the file: four fixed bytes, the last being the text length, then the text. That
// length is one byte, so text may have at most 255 bytes. 16-bit text is given as raw bytes.
struct Record {
    BYTE first;    // indicator number, or 0 for a call prompt
    BYTE second;   // icon index, mode and prompt id, or the prompt id << 4
    BYTE encoding;
    std::string text;
};

// CRC-16 bit by bit, as a reference: polynomial 0x1021, preset 0xFFFF,
// complemented, over the first nBits bits.
WORD ReferenceCrc(const Bytes& data, size_t nBits)
{
    WORD crc = 0xFFFF;
    for (size_t bit = 0; bit < nBits; bit++) {
        // Bits are taken from the highest down, so bit 0 is 0x80 of the first byte. The caller
        // must not ask for more than eight bits per byte of data.
        bool in = (data[bit / 8] >> (7 - bit % 8)) & 1;
        // The top bit is saved first because the shift on the next line drops it.
        bool top = (crc & 0x8000) != 0;
        crc = (WORD)(crc << 1);
        if (in != top)
            crc ^= 0x1021;
    }
    return (WORD)~crc;
}

void Append(Bytes& image, const Record& r)
{
    image.push_back(r.first);
    image.push_back(r.second);
    image.push_back(r.encoding);
    image.push_back((BYTE)r.text.size());
    image.insert(image.end(), r.text.begin(), r.text.end());
}

// The prompt id sits in the high half of the second byte, so 0x10 is prompt 1. The set mixes two
// encodings and an empty text. Together the prompts take 9 + 4 + 8 = 21 bytes, so the first
// indicator starts at offset 25.
const Record kPrompts[3] = {{0, 0x10, 2, "Call?"}, {0, 0x20, 2, ""}, {0, 0x30, 0, "Roam"}};

// A whole file: version 0x0102, file type 5 (split over bytes 2 and 3),
// icon count 9, icon type 3; the CRC over as many bits as the file has
// bytes before it, as the modem's files have it.
Bytes BuildImage(const std::vector<Record>& indicators, int nCountInHeader = -1)
{
    // A negative argument means the true count. Another value lets the header promise more records
    // than follow.
    int nCount = nCountInHeader < 0 ? (int)indicators.size() : nCountInHeader;
    // The count has the upper six bits of byte 2, so it cannot pass 63. With three indicators,
    // byte 2 is 12 | 2 = 0x0E. File type 5 is binary 101: its upper bits 10 end byte 2 and its
    // last bit starts byte 3, which becomes 0x80 | 0x48 | 3 = 0xCB.
    Bytes image = {0x01, 0x02, (BYTE)((nCount << 2) | (5 >> 1)), (BYTE)(((5 & 1) << 7) | (9 << 3) | 3)};
    for (const Record& r : kPrompts)
        Append(image, r);
    for (const Record& r : indicators)
        Append(image, r);
    // The pad byte puts the CRC at an even offset. kIndicators give 25 + 31 = 56 bytes and need
    // none; a single record with the text "ab" gives 31 and gets one.
    if (image.size() % 2)
        image.push_back(0);
    // The second argument counts bits, so for 56 bytes only the first 7 are covered. The CRC is
    // stored high byte first.
    WORD crc = ReferenceCrc(image, image.size());
    image.push_back((BYTE)(crc >> 8));
    image.push_back((BYTE)crc);
    return image;
}

// The second byte holds the icon in its upper four bits, then two bits of mode and two of prompt
// id: 0x51 is icon 5, mode 0, prompt 1, and 0x04 is icon 0, mode 1, no prompt.
const std::vector<Record> kIndicators = {
    {1, 0x04, 2, "Roaming"},   // icon 0, mode 1
    {64, 0x51, 2, "Extended"},  // icon 5, prompt 1
    {2, 0x10, 2, "Home"},      // icon 1
};

// Serves two uses: the simulated modem takes its files as hex text, and a failed comparison of two
// images prints readably.
std::string Hex(const Bytes& data)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (BYTE b : data) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

TEST(EriCrc, IsTheCcittCheckAndCoversTheGivenBitsOnly)
{
    const Bytes check = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // The nine digits are the usual check input for a CRC, 72 bits long. The common CCITT result
    // 0x29B1, complemented, is 0xD64E.
    EXPECT_EQ(0xD64E, CDatERI::Crc16(check.data(), 72));

    // A file of 100 bytes is checked over its first 100 bits: 12 bytes and
    // the high half of the 13th.
    Bytes image(100, 0x5A);
    WORD crc = CDatERI::Crc16(image.data(), 100);
    EXPECT_EQ(ReferenceCrc(image, 100), crc);
    // Byte 12 holds bits 96 to 103, of which 96 to 99 are covered. Flipping 0x80, bit 96, must
    // change the result, while 0x08, bit 100, is the first that must not.
    const struct {
        size_t index;
        BYTE flip;
        bool changes;
    } cases[] = {{11, 0x01, true}, {12, 0x80, true}, {12, 0x08, false}, {12, 0x01, false}, {50, 0xFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << c.index << " bit " << (int)c.flip);
        Bytes changed = image;
        changed[c.index] ^= c.flip;
        EXPECT_EQ(c.changes, CDatERI::Crc16(changed.data(), 100) != crc);
    }
}

TEST(EriParse, ReadsHeaderRecordsAndTexts)
{
    Bytes image = BuildImage(kIndicators);
    CDatERI eri;
    ASSERT_EQ(CDatERI::ParseOk, eri.Parse(image.data(), (WORD)image.size()));
    EXPECT_EQ(0x0102, eri.GetVersion());
    EXPECT_EQ(3, eri.m_wIndicatorCount);
    EXPECT_EQ(5, eri.m_wFileType);
    EXPECT_EQ(9, eri.m_wIconImageCount);
    EXPECT_EQ(3, eri.m_wIconImageType);
    EXPECT_EQ(3, eri.GetCallPromptCount());
    ASSERT_EQ(3, eri.GetIndicatorCount());
    const CEriIndicator& second = *eri.GetIndicator(1);
    EXPECT_EQ(64, second.m_wIndicator);
    EXPECT_EQ(5, second.m_wIconIndex);
    EXPECT_EQ(0, second.m_wIconMode);
    EXPECT_EQ(1, second.m_wCallPromptId);
    EXPECT_STREQ("Extended", second.m_strText);
    EXPECT_EQ(1, eri.GetIndicator(0)->m_wIconMode);
    // Put together high byte first, as BuildImage stored it; the parser has to keep the value the
    // file carried.
    WORD stored = (WORD)((image[image.size() - 2] << 8) | image.back());
    EXPECT_EQ(stored, eri.m_wStoredCrc);
}

TEST(EriParse, RefusesShortMalformedAndBadlyEndedFiles)
{
    Bytes good = BuildImage(kIndicators);
    // One byte more makes three bytes follow the last record, where exactly two of CRC belong once
    // the pad is passed.
    Bytes longTrailer = good;
    longTrailer.push_back(0);
    Bytes badCrc = good;
    // Byte 1 lies within the covered bits but holds only part of the version, so all three records
    // still read and the CRC alone gives the damage away.
    badCrc[1] ^= 0x40;
    // Encoding 9 is refused for a record with text but accepted for an empty one, where there is
    // nothing to decode.
    Bytes wrongEncoding = BuildImage({{1, 0, 9, "x"}});
    Bytes emptyTextAnyEncoding = BuildImage({{1, 0, 9, ""}});
    // Two 16-bit characters, high byte first, which are read as "Hi". The length 4 is needed
    // because the literal starts with a zero.
    Bytes wideText = BuildImage({{3, 0, 4, std::string("\0H\0i", 4)}});
    // The length byte counts the text only: 5 says "past the end" even
    // though the record's 4 fixed bytes and the text would be 5 more.
    Bytes tooLong = {0x01, 0x02, 0x04, 0x00};
    for (const Record& r : kPrompts)
        Append(tooLong, r);
    Append(tooLong, {7, 0, 2, "abcd"});
    // The length byte stands just before the four text bytes, five from the end. This image has no
    // CRC, so a length of 5 really does run past the last byte.
    tooLong[tooLong.size() - 5] = 5;

    // Records read before a fault stay in the table, so the last column tells how far the parser
    // came. In the second row only the two CRC bytes are left where a further record would need at
    // least four.
    const struct {
        const char* name;
        Bytes image;
        int result;
        int indicators;  // records read before the end
    } cases[] = {
        {"3 bytes", Bytes(good.begin(), good.begin() + 3), CDatERI::ParseMalformed, 0},
        {"2 promised, 1 there", BuildImage({kIndicators[0]}, 2), CDatERI::ParseMalformed, 1},
        {"odd length, pad skipped", BuildImage({{1, 0, 2, "ab"}}), CDatERI::ParseOk, 1},
        {"trailer of 3 bytes", longTrailer, CDatERI::ParseBadTrailer, 3},
        {"damaged byte", badCrc, CDatERI::ParseBadTrailer, 3},
        {"unknown encoding", wrongEncoding, CDatERI::ParseMalformed, 0},
        {"empty text, any encoding", emptyTextAnyEncoding, CDatERI::ParseOk, 1},
        {"16-bit text", wideText, CDatERI::ParseOk, 1},
        {"text past the end", tooLong, CDatERI::ParseMalformed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDatERI eri;
        EXPECT_EQ(c.result, eri.Parse(c.image.data(), (WORD)c.image.size()));
        EXPECT_EQ(c.indicators, eri.GetIndicatorCount());
        // After a failed parse too, Clear has to reset the records, the prompts and the version.
        eri.Clear();
        EXPECT_EQ(0, eri.GetIndicatorCount());
        EXPECT_EQ(0, eri.GetCallPromptCount());
        EXPECT_EQ(0, eri.GetVersion());
    }
    CDatERI wide;
    ASSERT_EQ(CDatERI::ParseOk, wide.Parse(wideText.data(), (WORD)wideText.size()));
    EXPECT_STREQ("Hi", wide.GetIndicator(0)->m_strText);
}

TEST(EriSave, WritesTheSameBytesBackWithReservedBitsCleared)
{
    Bytes image = BuildImage(kIndicators);
    Bytes reserved = image;
    reserved[4] = 0x7F;         // the first prompt's reserved byte
    reserved[5] |= 0x0F;        // its reserved low bits
    reserved[6] |= 0xE0;        // reserved bits above its encoding
    // The covered bits are the first 56, bytes 0 to 6, and so include all three bytes changed
    // above. Without a new CRC the file would be refused before Save could be tested.
    WORD crc = ReferenceCrc(reserved, reserved.size() - 2);
    reserved[reserved.size() - 2] = (BYTE)(crc >> 8);
    reserved[reserved.size() - 1] = (BYTE)crc;

    // Both inputs must come out as the clean image, so for the second one Save has to work out a
    // new CRC instead of repeating the stored one.
    for (const Bytes* input : {&image, &reserved}) {
        SCOPED_TRACE(input == &image ? "clean" : "reserved bits set");
        CDatERI eri;
        ASSERT_EQ(CDatERI::ParseOk, eri.Parse(input->data(), (WORD)input->size()));
        // The buffer is larger than the image and filled with 0xEE, so a wrong length or an
        // unwritten byte shows in the comparison.
        Bytes out(1000, 0xEE);
        WORD wLength = 0;
        WORD wCrc = 0;
        ASSERT_TRUE(eri.Save(out.data(), (WORD)out.size(), wLength, &wCrc));
        out.resize(wLength);
        EXPECT_EQ(Hex(image), Hex(out));
        EXPECT_EQ(ReferenceCrc(image, image.size() - 2), wCrc) << "the check value the image ends with";
    }

    CDatERI eri;
    ASSERT_EQ(CDatERI::ParseOk, eri.Parse(image.data(), (WORD)image.size()));
    // The sizes end the output at different places: before anything, one byte short of the header,
    // among the prompts, and one byte short of the full CRC. Starting length and CRC at 99 shows
    // that a failed Save sets both.
    for (WORD wCapacity : {(WORD)0, (WORD)3, (WORD)20, (WORD)(image.size() - 1)}) {
        SCOPED_TRACE(wCapacity);
        Bytes out(image.size(), 0);
        WORD wLength = 99;
        WORD wCrc = 99;
        EXPECT_FALSE(eri.Save(out.data(), wCapacity, wLength, &wCrc));
        EXPECT_LE(wLength, wCapacity);
        EXPECT_EQ(0, wCrc);
    }
    // A record without text may carry any encoding: it reads, so it writes.
    Bytes anyEncoding = BuildImage({{1, 0, 9, ""}});
    CDatERI unknown;
    ASSERT_EQ(CDatERI::ParseOk, unknown.Parse(anyEncoding.data(), (WORD)anyEncoding.size()));
    Bytes written(100, 0);
    WORD wWritten = 0;
    // The CRC pointer may be left out.
    ASSERT_TRUE(unknown.Save(written.data(), (WORD)written.size(), wWritten));
    written.resize(wWritten);
    EXPECT_EQ(Hex(anyEncoding), Hex(written));

    CDatERI empty;
    WORD wLength = 0;
    Bytes out(100, 0);
    EXPECT_FALSE(empty.Save(out.data(), (WORD)out.size(), wLength)) << "fewer than three call prompts";
}

TEST(EriLookup, FirstRecordWinsWithTheIconClampedAndSwappedForCarrierFive)
{
    UseProgramParts();
    g_pAppData = new CAppData;
    std::vector<Record> records = kIndicators;
    // A second record for 64, with another text and icon, comes later in the file and must never
    // be the one returned.
    records.push_back({64, 0x10, 2, "Second 64"});
    Bytes image = BuildImage(records);
    CDatERI eri;
    ASSERT_EQ(CDatERI::ParseOk, eri.Parse(image.data(), (WORD)image.size()));
    // Icon 5 is lowered to 2, the highest given out. Carrier 5 swaps icons 0 and 1 and leaves 2
    // alone. A number not in the table returns FALSE and leaves the caller's text and icon as they
    // were.
    const struct {
        int carrier;
        int indicator;
        BOOL found;
        const char* text;
        int icon;
    } cases[] = {
        {0, 64, TRUE, "Extended", 2}, {0, 1, TRUE, "Roaming", 0}, {0, 2, TRUE, "Home", 1},
        {5, 1, TRUE, "Roaming", 1},   {5, 2, TRUE, "Home", 0},    {5, 64, TRUE, "Extended", 2},
        {0, 99, FALSE, "untouched", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "carrier " << c.carrier << " indicator " << c.indicator);
        // The lookup takes the carrier from the global application data on each call, so one
        // parsed table serves all the rows.
        g_pAppData->m_prefs.m_pri.m_nCarrierId = c.carrier;
        EriIndicatorInfo info;
        info.strText = "untouched";
        info.nIcon = 7;
        EXPECT_EQ(c.found, eri.LookupIndicator(c.indicator, info));
        EXPECT_STREQ(c.text, info.strText);
        EXPECT_EQ(c.icon, info.nIcon);
    }
    g_pAppData->KeepFilesUnchanged();
    delete g_pAppData;
    // Reset so that later code does not see a pointer to the deleted object.
    g_pAppData = NULL;
}

class EriLoad : public ConnMgrModemTest {};

TEST_F(EriLoad, TakesTheFileOfTheCurrentNamFromTheModem)
{
    Bytes nam1 = BuildImage(kIndicators);
    Bytes nam2 = BuildImage({{5, 0, 2, "NAM two"}});
    ASSERT_TRUE(Control().Set("file.eri_nam1", Hex(nam1)));
    ASSERT_TRUE(Control().Set("file.eri_nam2", Hex(nam2)));
    // NAM 0 reads eri_nam1 and NAM 1 reads eri_nam2. The files differ in their number of
    // indicators, so the count tells which was loaded, and the second InitERI has to replace the
    // first table.
    const struct {
        const char* nam;
        int indicators;
    } cases[] = {{"0", 3}, {"1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nam);
        ASSERT_TRUE(Control().Set("pst.currentNam", c.nam));
        ASSERT_TRUE(m_mgr.InitERI());
        ASSERT_NE(nullptr, m_mgr.m_pEri);
        EXPECT_EQ(c.indicators, m_mgr.m_pEri->GetIndicatorCount());
    }
    EXPECT_TRUE(env.Logged("eri_nam2: 1/" + std::to_string(nam2.size()) + "/0"));
    DWORD dwSize = 1;
    CDatERI eri;
    EXPECT_TRUE(m_mgr.LoadEri(&eri, "eri_nam1", 0, &dwSize));
    EXPECT_EQ(nam1.size(), dwSize);
    // Without a table to fill the load fails, and the size is set to 0 instead of keeping the
    // value of the previous call.
    EXPECT_FALSE(m_mgr.LoadEri(NULL, "eri_nam1", 0, &dwSize));
    EXPECT_EQ(0u, dwSize);
}

TEST_F(EriLoad, LeavesNoTableWhenTheModemFileIsMissingDamagedOrUnreadable)
{
    Bytes damaged = BuildImage(kIndicators);
    damaged[1] ^= 1;  // inside the bits the CRC covers
    // "missing" comes first because later rows put a file into the simulated modem. Each row
    // expects its own log line, which shows at which step the load stopped; the result alone would
    // be the same for all.
    const struct {
        const char* name;
        std::function<bool(CModemControl&)> arrange;
        const char* logged;
    } cases[] = {
        {"missing", [](CModemControl&) { return true; }, "eri_nam1 DNE (nr=0)"},
        {"damaged", [&](CModemControl& c) { return c.Set("file.eri_nam1", Hex(damaged)); },
         "Failure to parse ERI (-2)"},
        {"info fails",
         [&](CModemControl& c) { return c.Set("file.eri_nam1", Hex(damaged)) && c.Fail("VyxGetEFileInfo", 5, 1); },
         "Get EFileInfo failed (5)"},
        {"read fails",
         [&](CModemControl& c) { return c.Set("file.eri_nam1", Hex(damaged)) && c.Fail("VyxGetEFile", 6, 1); },
         "Get EFileInfo failed (6)"},
        {"NAM fails", [](CModemControl& c) { return c.Fail("VyxPstGetCurrentNam", 7, 1); },
         "Get PstCurrNam failed! (7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.arrange(Control()));
        EXPECT_FALSE(m_mgr.InitERI());
        EXPECT_EQ(nullptr, m_mgr.m_pEri);
        EXPECT_TRUE(env.Logged(c.logged));
        // Faults are cleared so that one row's failure cannot be the cause of the next.
        Control().ClearFaults();
    }
}

TEST_F(EriLoad, CarrierTwoReadsTheFileBesideTheProgramAndRefusesAnOversizedOne)
{
    g_pAppData->m_prefs.m_pri.m_nCarrierId = 2;
    g_pAppData->m_strAppDir = uitest::ProgramFolder().c_str();
    std::string path = uitest::ProgramFolder() + "HalcyraTSB58A.bin";
    // A file left by an earlier run would make the first load succeed.
    DeleteFileA(path.c_str());
    EXPECT_FALSE(m_mgr.InitERI());
    EXPECT_TRUE(env.Logged("Unable to load " + path));

    Bytes image = BuildImage(kIndicators);
    ASSERT_TRUE(uitest::WriteWholeFile(path, std::string(image.begin(), image.end())));
    ASSERT_TRUE(m_mgr.InitERI());
    EXPECT_EQ(3, m_mgr.m_pEri->GetIndicatorCount());

    // Cut at 64 KiB it would still look like a file; it is refused whole.
    Bytes big = image;
    // The parser takes the length as a 16-bit value, in which 70000 would wrap round to 4464.
    big.resize(70000, 0);
    ASSERT_TRUE(uitest::WriteWholeFile(path, std::string(big.begin(), big.end())));
    EXPECT_FALSE(m_mgr.InitERI());
    // The table of the successful load before it must be gone too: after a failure no old table
    // stays in use.
    EXPECT_EQ(nullptr, m_mgr.m_pEri);
    EXPECT_TRUE(env.Logged("ERI file too large (70000 bytes)"));
    DeleteFileA(path.c_str());
}

}  // namespace

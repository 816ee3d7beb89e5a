// The ERI upgrade dialog against the simulated modem: a file the program
// cannot read, a write the modem refuses, a good upgrade of both NAMs, and
// the Start button's and NAM 2's rules.
#include <gtest/gtest.h>

#include "AppData.h"
#include "DlgEriUpgr.h"
#include "ServiceTestEnv.h"
#include "UiTest.h"

using namespace servicetest;

namespace {

using Bytes = std::string;

// CRC-16 over as many bits as the file has bytes before it, as the
// modem's ERI files carry it.
unsigned short Crc(const Bytes& data, size_t nBits)
{
    // Bits go in from the top of each byte, with polynomial 0x1021 and 0xFFFF to start, and the
    // result is inverted. nBits is a count of bits: for a 34-byte image only the first 34 bits are
    // covered, 4 bytes and 2 bits.
    unsigned short crc = 0xFFFF;
    for (size_t bit = 0; bit < nBits; bit++) {
        bool in = ((unsigned char)data[bit / 8] >> (7 - bit % 8)) & 1;
        bool top = (crc & 0x8000) != 0;
        crc = (unsigned short)(crc << 1);
        if (in != top)
            crc ^= 0x1021;
    }
    return (unsigned short)~crc;
}

// A file of this version: three call prompts and one indicator.
Bytes EriFile(unsigned version)
{
    // The version goes high byte first: 0x0203 becomes 2 and 3 and reads as 515.
    Bytes image = {(char)(version >> 8), (char)version, (char)((1 << 2) | 2), (char)((1 << 7) | (9 << 3) | 3)};
    const char* prompts[] = {"Call?", "", "Roam"};
    for (int i = 0; i < 3; i++) {
        // A prompt has its number in the upper four bits of the second byte and its length in the
        // fourth, with no end zero after the text. The empty one is just these four bytes.
        image += {0, (char)((i + 1) << 4), 2, (char)strlen(prompts[i])};
        image += prompts[i];
    }
    image += {5, 0, 2, 4};
    image += "Home";
    // The check value starts at an even offset: 4 + 21 + 8 = 33 bytes are padded to 34, and with
    // the two check bytes the file has 36.
    if (image.size() % 2)
        image += '\0';
    unsigned short crc = Crc(image, image.size());
    image += (char)(crc >> 8);
    image += (char)crc;
    return image;
}

std::string Hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    // As plain char a byte from 0x80 up could be negative and index before the digits.
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

}  // namespace

// Upgrade leaves the two version texts in members, because the dialog and its controls are gone
// when the test looks at them.
class EriUpgradeTest : public ServiceModemTest {
protected:
    // Runs the dialog with the file and ticks; the status box's text.
    std::string Upgrade(const std::string& path, bool nam1, bool nam2, const char* picture)
    {
        CDlgEriUpgr dlg;
        dlg.m_strPath = path.c_str();
        dlg.m_bNam1 = nam1;
        dlg.m_bNam2 = nam2;
        std::string status;
        INT_PTR result = 0;
        std::string problems = RunDialog(dlg, "ERI Upgrade", [&](HWND dialog, std::string& p) {
            Click(dialog, IDC_ERI_START);
            // The stars appear in the closing line of a failure, the word successfully in that of
            // a good run; either one means the run is over.
            if (!uitest::WaitUntil([&] { return Text(dialog, IDC_ERI_STATUS).find("***") != std::string::npos ||
                                                Text(dialog, IDC_ERI_STATUS).find("successfully") != std::string::npos; },
                                   10000))
                p += "never ended\n";
            status = Text(dialog, IDC_ERI_STATUS);
            nam1Version = Text(dialog, IDC_ERI_NAM1_VERSION);
            nam2Version = Text(dialog, IDC_ERI_NAM2_VERSION);
            if (picture && !uitest::Photograph(picture, dialog))
                p += "no picture\n";
            Click(dialog, IDCANCEL);
        }, &result);
        EXPECT_EQ("", problems);
        EXPECT_EQ(IDCANCEL, result);
        return status;
    }

    // Counts lines of the modem's call log, a refused write included.
    size_t Writes()
    {
        size_t count = 0;
        for (const std::string& line : Control().Log())
            count += line.find("VyxSetEFile(") != std::string::npos;
        return count;
    }

    std::string nam1Version, nam2Version;
};

TEST_F(EriUpgradeTest, AFileTheProgramCannotReadNeverReachesTheModem)
{
    Bytes damaged = EriFile(0x0203);
    // The version becomes 0x0202, while the check value stays that of 0x0203.
    damaged[1] ^= 1;  // inside the bits the check value covers
    std::string path = WriteTestFile("damaged.bin", damaged);
    EXPECT_EQ("Verifying ERI upgrade file...FAILED!\r\n* Invalid ERI file specified\r\n*** Upgrade failed ***\r\n",
              Upgrade(path, true, true, "eri-invalid-file"));
    EXPECT_EQ(0u, Writes());
}

TEST_F(EriUpgradeTest, ARefusedWriteToNam1StopsBeforeNam2)
{
    ASSERT_TRUE(Control().Fail("VyxSetEFile", 1, 1));
    std::string path = WriteTestFile("good.bin", EriFile(0x0203));
    EXPECT_EQ("Verifying ERI upgrade file...OK\r\nUpgrading ERI Nam 1 to version 515... FAILED!\r\n"
              "* An error occured while downloading the ERI to the modem\r\n*** Upgrade failed ***\r\n",
              Upgrade(path, true, true, "eri-write-failed"));
    // The one write is the refused one; NAM 2 is not tried after it.
    EXPECT_EQ(1u, Writes());
    EXPECT_EQ("Unavailable", nam2Version);
}

TEST_F(EriUpgradeTest, AGoodUpgradeWritesBothNamsByteForByteAndShowsTheNewVersions)
{
    Bytes file = EriFile(0x0203);
    std::string path = WriteTestFile("good.bin", file);
    EXPECT_EQ("Verifying ERI upgrade file...OK\r\nUpgrading ERI Nam 1 to version 515... OK\r\n"
              "Upgrading ERI Nam 2 to version 515... OK\r\nUpgrade completed successfully!\r\n",
              Upgrade(path, true, true, "eri-upgraded"));
    // The whole file is compared, padding and check value included.
    EXPECT_EQ(Hex(file), Get("file.eri_nam1"));
    EXPECT_EQ(Hex(file), Get("file.eri_nam2"));
    EXPECT_EQ("Current Version: 515", nam1Version);
    EXPECT_EQ("Current Version: 515", nam2Version);
}

TEST_F(EriUpgradeTest, StartWantsAFileAndANamAndASingleNamModemHidesNam2)
{
    // The run's application data, for this test a single-NAM modem's.
    auto singleNam = g_pAppData->m_prefs.m_pri.m_bSingleNam;
    // Set before the dialog opens and put back at the end, as the data is shared by the whole run.
    // The checks between are EXPECT, not ASSERT, so a failed one still reaches the last line.
    g_pAppData->m_prefs.m_pri.m_bSingleNam = 1;
    CDlgEriUpgr dlg;
    INT_PTR result = 0;
    std::string problems = RunDialog(dlg, "ERI Upgrade", [&](HWND dialog, std::string& p) {
        if (Visible(dialog, IDC_ERI_NAM2) || Visible(dialog, IDC_ERI_NAM2_VERSION))
            p += "NAM 2 shown\n";
        if (Text(dialog, IDC_ERI_NAM1_VERSION) != "Unavailable")
            p += "NAM 1 version: " + Text(dialog, IDC_ERI_NAM1_VERSION) + "\n";
        const struct {
            const char* path;
            bool nam1;
            bool enabled;
        } steps[] = {{"", false, false}, {"x.bin", false, false}, {"", true, false}, {"x.bin", true, true}};
        for (const auto& s : steps) {
            SetDlgItemTextA(dialog, IDC_ERI_PATH, s.path);
            // CheckDlgButton sends the dialog no click, so one follows to make it judge the Start
            // button again.
            CheckDlgButton(dialog, IDC_ERI_NAM1, s.nam1 ? BST_CHECKED : BST_UNCHECKED);
            Click(dialog, IDC_ERI_NAM1);
            uitest::WaitForIdle(dialog);
            if (Enabled(dialog, IDC_ERI_START) != s.enabled)
                p += std::string("Start wrong for '") + s.path + "' " + (s.nam1 ? "ticked" : "not ticked") + "\n";
        }
        uitest::Photograph("eri-single-nam", dialog);
        Click(dialog, IDCANCEL);
    }, &result);
    EXPECT_EQ("", problems);
    g_pAppData->m_prefs.m_pri.m_bSingleNam = singleNam;
}

// The firmware download against the simulated boot loader on a
// pseudo-terminal that Wine opens as a COM port: the whole dialogue, the
// edge cases of the image, and a failure at every step. The modem lines
// (DTR, RTS) cannot be observed there; the bytes and the replies can.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiTest.h"
#include "UpgradeMessages.h"
#include "UpgradeTestEnv.h"

namespace {

using Codes = std::vector<LONG>;

const Codes kWholeRoad = {28, 2, 4, 6, 10, 12, 14, 15, 17, 19, 24};

class FirmwareDownloadTest : public UpgradeTest {
protected:
    int Download(const std::string& path, DWORD waitCap = 0)
    {
        CPstUpgrade upgrade;
        upgrade.SetPortName(comName.c_str());
        upgrade.SetFinalPause(0);
        upgrade.SetWaitCap(waitCap);
        window.Clear();
        return upgrade.DownloadFirmware(path.c_str(), window.Handle());
    }
};

TEST_F(FirmwareDownloadTest, WholeImageReachesTheFlashAndTheModemComesBackWithItsRelease)
{
    std::string image = Image(5000);
    std::string path = WriteFile("whole.bin", image);
    EXPECT_EQ(0, Download(path));
    EXPECT_EQ(kWholeRoad, window.Codes(UM_FW_STATUS));
    // Smaller than one step: one progress step, after the first block.
    EXPECT_EQ(Codes{26}, window.Codes(UM_UPGRADE_PROGRESS));
    EXPECT_GT(window.Count(UM_FW_PENDING), 0u);
    EXPECT_EQ(window.Count(UM_FW_PENDING), window.Count(UM_PRL_PENDING));
    EXPECT_TRUE(image == Flash()) << "the flash holds " << Flash().size() << " bytes";
    EXPECT_TRUE(PortClosed());

    // After RES the card resets and reports the image's release.
    char version[256] = {0};
    OpenSession();
    EXPECT_TRUE(uitest::WaitUntil(
        [&] { return VyxGetFirmwareVersion(version, sizeof version, 1000) == VYX_RC_OK; }, 5000));
    EXPECT_STREQ("R1_5_1_2LK_QRNX", version);
}

TEST_F(FirmwareDownloadTest, BlockNumbersWrapAndTheLastBlockIsPadded)
{
    // 258 blocks: block 256 carries number 0x00, and the last is short.
    std::string image = Image(257 * 1024 + 100);
    EXPECT_EQ(0, Download(WriteFile("wrap.bin", image)));
    EXPECT_TRUE(image == Flash());
    // Two blocks a step (263,268 / 102,400): a step after block 3, 5, ...
    EXPECT_EQ(128u, window.Count(UM_UPGRADE_PROGRESS));
}

TEST_F(FirmwareDownloadTest, ANakIsAnsweredWithTheSameBlock)
{
    Set({"boot.fault.nakBlock", "2", "boot.fault.naks", "1"});
    std::string image = Image(3000);
    EXPECT_EQ(0, Download(WriteFile("nak.bin", image)));
    EXPECT_TRUE(image == Flash());
}

TEST_F(FirmwareDownloadTest, AddressCommandsOfAnImageOfOneMegabyte)
{
    // The erase is refused, so the range is all that is set.
    Set({"boot.fault.step", "ERA", "boot.fault.kind", "refuse"});
    EXPECT_EQ(5, Download(WriteFile("mega.bin", Image(0x100000)), 1));
    std::string serial;
    ASSERT_TRUE(Control().Command({"serial"}, &serial));
    EXPECT_NE(std::string::npos, serial.find("start 20000 end 120800")) << serial;
}

TEST_F(FirmwareDownloadTest, TheLargestImageFitsAndOneByteMoreIsRefusedBeforeErasing)
{
    EXPECT_EQ(5, Download(WriteFile("toolarge.bin", Image(1441792))));
    Codes codes = window.Codes(UM_FW_STATUS);
    EXPECT_EQ(7, codes.empty() ? -1 : codes.back());
    EXPECT_EQ(codes.end(), std::find(codes.begin(), codes.end(), 10)) << "nothing erased";
    EXPECT_TRUE(PortClosed());
}

// A failure at each step: its status, result 5 and the port closed.
TEST_F(FirmwareDownloadTest, EveryStepCanFail)
{
    struct Row {
        const char* what;
        std::vector<std::string> set;  // state values for the modem
        LONG status;
    };
    const Row rows[] = {
        {"no OK to AT", {"at.fault.command", "AT", "at.fault.kind", "silent"}, 3},
        {"no boot prompt", {"at.fault.command", "AT!BOOT", "at.fault.kind", "error"}, 5},
        {"STA refused", {"boot.fault.step", "STA", "boot.fault.kind", "refuse"}, 8},
        {"END unanswered", {"boot.fault.step", "END", "boot.fault.kind", "silent"}, 9},
        {"ERA unanswered", {"boot.fault.step", "ERA", "boot.fault.kind", "silent"}, 11},
        {"erase failed", {"boot.fault.step", "Y", "boot.fault.kind", "refuse"}, 11},
        {"PRG refused", {"boot.fault.step", "PRG", "boot.fault.kind", "refuse"}, 13},
        {"no start character", {"boot.fault.step", "C", "boot.fault.kind", "silent"}, 16},
        {"five NAKs", {"boot.fault.nakBlock", "1", "boot.fault.naks", "9"}, 21},
        {"end block refused", {"boot.fault.step", "EOT", "boot.fault.kind", "refuse"}, 18},
        {"no reset", {"boot.fault.step", "RES", "boot.fault.kind", "silent"}, 25},
    };
    std::string path = WriteFile("steps.bin", Image(2100));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Restart();
        ASSERT_TRUE(Control().Command({"factory"}));
        Set(row.set);
        EXPECT_EQ(5, Download(path, 1));
        Codes codes = window.Codes(UM_FW_STATUS);
        EXPECT_EQ(row.status, codes.empty() ? -1 : codes.back());
        EXPECT_TRUE(PortClosed());
    }
}

TEST_F(FirmwareDownloadTest, FileAndPortMissing)
{
    EXPECT_EQ(4, Download(uitest::ProgramFolder() + "missing.bin"));
    EXPECT_EQ(Codes{0}, window.Codes(UM_FW_STATUS));

    CPstUpgrade upgrade;
    upgrade.SetPortName("COM254");
    window.Clear();
    EXPECT_EQ(5, upgrade.DownloadFirmware(WriteFile("noport.bin", Image(2000)).c_str(), window.Handle()));
    EXPECT_EQ((Codes{28, 1}), window.Codes(UM_FW_STATUS));
    EXPECT_EQ(4, upgrade.DownloadFirmware(WriteFile("nowindow.bin", Image(2000)).c_str(), NULL));
}

// The Part's pace: a 50 ms pause before each short reply.
TEST_F(FirmwareDownloadTest, FullSizeImage)
{
    std::string image = Image(1441791);
    std::string path = WriteFile("full.bin", image);
    DWORD start = GetTickCount();
    EXPECT_EQ(0, Download(path));
    printf("full-size image of %u bytes: %.1f s\n", (unsigned)image.size(), (GetTickCount() - start) / 1000.0);
    EXPECT_TRUE(image == Flash());
    EXPECT_EQ(100u, window.Count(UM_UPGRADE_PROGRESS));
}

}  // namespace

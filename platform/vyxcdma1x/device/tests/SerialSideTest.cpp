// The COM port's side of the simulated modem: AT commands, the boot loader's
// dialogue, the checks on every block and the card's silence meanwhile.
#include <gtest/gtest.h>

#include "DeviceTestSupport.h"
#include "VyxCodes.h"

namespace zjmodem {
namespace {

// Drives the simulated modem's serial port as a flashing program would and checks each answer byte
// for byte. Say sends text and returns the joined reply; ReadyToReceive walks the boot loader to
// receive mode; Send then passes an image through Block, collecting one answer per block. The
// order is fixed: boot, start and end address, confirmed erase, PRG, blocks, end marker, reset.
// The tests share `written`, which Say empties first, so it holds the last reply plus whatever
// simulated time has added since.
class SerialSideTest : public DeviceTest {
protected:
    SerialSideTest()
    {
        // The device calls back into this fixture on each write, and keeping the writes as
        // separate entries lets a test tell one write from several, which the joined text from Say
        // cannot show.
        device.Serial().SetOutput([this](const std::string& text) { written.push_back(text); });
    }

    // Sends text and answers what came back, every write joined.
    std::string Say(const std::string& text)
    {
        // Emptied before feeding, so output left from an earlier command or from Run never counts
        // as part of this reply.
        written.clear();
        // Pointer and length are passed because blocks contain zero bytes. The reply is read
        // straight after, so Say sees only what the device writes during Feed.
        device.Serial().Feed((const uint8_t*)text.data(), text.size());
        std::string all;
        for (const std::string& w : written)
            all += w;
        return all;
    }

    static std::string Block(uint32_t number, const std::string& data)
    {
        // A block is 3 header bytes, 1024 data bytes and 2 trailer bytes, 1029 in all. Data
        // shorter than 1024 leaves zero padding, and the trailer stays zero, which the receiver
        // accepts. Data must not exceed 1024 bytes or it would overwrite the trailer.
        std::string b(1029, '\0');
        b[0] = 0x02;
        b[1] = (char)(number & 0xFF);
        // The complement is taken of the low byte: block 1 carries 0x01 and 0xFE, block 256
        // carries 0x00 and 0xFF.
        b[2] = (char)~(number & 0xFF);
        b.replace(3, data.size(), data);
        return b;
    }

    static std::string Image(size_t size, const char* release = "R1_5_1_2LK")
    {
        std::string image(size, '\0');
        for (size_t i = 0; i < size; ++i)
            image[i] = (char)(i * 7 + 3);
        image.replace(0x110, 4, "AK7R");
        std::string text = std::string(release) + "_QRNX";
        // The replaced stretch is as long as the new text, 16 bytes for the default release, so
        // the image keeps its size provided it is at least 0x12C bytes long. The space ends the
        // release name; without it the filler bytes would run on from it.
        image.replace(0x11C, text.size() + 1, text + " ");
        return image;
    }

    // AT!BOOT, the range, the erase and PRG: ready for blocks.
    void ReadyToReceive(size_t size)
    {
        // A failed ASSERT returns from this helper only, and the calling test carries on, so the
        // first failure reported is the one to read.
        ASSERT_NE(std::string::npos, Say("AT!BOOT\r\n").find("> "));
        Say("\r\n");
        char sta[32], end[32];
        snprintf(sta, sizeof sta, "STA %x\r", 0x20000);
        // Addresses are sent in hexadecimal, and the end lies 0x800 beyond the image. For 5000
        // bytes it is 0x20000 + 0x1388 + 0x800 = 0x21B88.
        snprintf(end, sizeof end, "END %x\r", (unsigned)(0x20000 + size + 0x800));
        ASSERT_NE(std::string::npos, Say(sta).find("set"));
        ASSERT_NE(std::string::npos, Say(end).find("set"));
        // The erase asks for confirmation first, and nothing but the following Y brings the
        // success text that PRG depends on.
        ASSERT_NE(std::string::npos, Say("ERA\r").find("Enter"));
        ASSERT_NE(std::string::npos, Say("Y\r").find("SUCCESS"));
        ASSERT_NE(std::string::npos, Say("PRG\r").find("receive mode"));
    }

    std::string Send(const std::string& image)
    {
        std::string acks;
        // Numbers start at 1 and substr shortens the last piece. An image of 5000 bytes makes five
        // blocks, the fifth with 904 data bytes and 120 of padding.
        for (size_t at = 0, n = 1; at < image.size(); at += 1024, ++n)
            acks += Say(Block((uint32_t)n, image.substr(at, 1024)));
        return acks;
    }

    std::vector<std::string> written;
};

TEST_F(SerialSideTest, AnswersAtCommandsThroughTheInterpreter)
{
    EXPECT_EQ("\r\nOK\r\n", Say("AT\r\n"));
    EXPECT_EQ("\r\nZJVesta\r\n\r\nOK\r\n", Say("AT+GMM\r"));
    EXPECT_EQ("\r\nERROR\r\n", Say("ATX!\r"));
    EXPECT_FALSE(device.Serial().InBootLoader());
}

TEST_F(SerialSideTest, WholeTransferLeavesTheImageAndItsReleaseAfterReset)
{
    Open(1, {VYX_NOTIFY_HeartBeat, VYX_NOTIFY_Reset});
    std::string image = Image(5000);
    ReadyToReceive(image.size());
    // No start character at once, so it reaches the programmer on its own.
    EXPECT_TRUE(written.size() == 1);
    // Marked after the boot loader is entered, so the later check covers just the time in which
    // the card must stay silent.
    size_t mark = Mark();
    Run(1000);
    EXPECT_EQ("C", written.empty() ? "" : written.back());
    // The card in its boot loader: no library, no heartbeat.
    EXPECT_TRUE(Call("VyxGetFirmwareVersion", {B(std::string(256, '\0'))}).noAnswer);
    Run(5000);
    EXPECT_TRUE(IdsSince(mark).empty());

    EXPECT_EQ(std::string(5, '\x06'), Send(image));
    // The end marker is sent at full block length, 1029 bytes with only the first one set.
    std::string eot(1029, '\0');
    eot[0] = 0x04;
    EXPECT_NE(std::string::npos, Say(eot).find("SUCCESS"));
    EXPECT_EQ(image, device.Serial().Flash());
    EXPECT_EQ(".", Say("\r").append(Say("RES\r")));
    Run(1000);
    EXPECT_FALSE(device.Serial().InBootLoader());
    EXPECT_EQ("R1_5_1_2LK_QRNX", device.State().Text("fw.version"));
    EXPECT_NE(nullptr, Last(VYX_NOTIFY_Reset));
    EXPECT_FALSE(Call("VyxGetFirmwareVersion", {B(std::string(256, '\0'))}).noAnswer);
}

TEST_F(SerialSideTest, ChecksEveryBlock)
{
    std::string image = Image(1500);
    ReadyToReceive(image.size());
    std::string good = Block(1, image.substr(0, 1024));
    struct Row {
        const char* what;
        std::string block;
    };
    std::string badComplement = good;
    badComplement[2] = 0x00;
    std::string badTrailer = good;
    badTrailer[1028] = 0x01;
    // The image leaves 476 bytes for block 2, so the extra x falls on the first padding byte.
    std::string paddedBadly = Block(2, image.substr(1024) + "x");
    const Row rows[] = {
        {"wrong number", Block(2, image.substr(0, 1024))},
        {"bad complement", badComplement},
        {"bad trailer", badTrailer},
    };
    // The refused blocks go first and must leave the receiver's state alone, since the good block
    // 1 is still accepted after them.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ("\x15", Say(row.block));
    }
    EXPECT_EQ("\x06", Say(good));
    EXPECT_EQ("\x06", Say(good)) << "a repeat after a lost acknowledgement";
    EXPECT_EQ("\x15", Say(paddedBadly)) << "padding must be zero";
    EXPECT_EQ("\x15", Say(Block(3, ""))) << "beyond the range";
    // Blocks split across reads are put together.
    std::string last = Block(2, image.substr(1024));
    EXPECT_EQ("", Say(last.substr(0, 100)));
    // The remaining 929 bytes complete the 1029, and only then does the single acknowledgement
    // come.
    EXPECT_EQ("\x06", Say(last.substr(100)));
}

TEST_F(SerialSideTest, BlockNumbersWrap)
{
    // With 257 blocks the number byte passes through 0 at block 256 and is 1 again at block 257,
    // which must count as new data and not as a repeat of block 1.
    std::string image = Image(257 * 1024);
    ReadyToReceive(image.size());
    EXPECT_EQ(std::string(257, '\x06'), Send(image));
}

TEST_F(SerialSideTest, NaksTheChosenBlockAsOftenAsAsked)
{
    // One refusal is asked for on block 2, so its first sending is refused and the identical
    // second one is accepted.
    ASSERT_TRUE(Control({"set", "boot.fault.nakBlock", "2", "boot.fault.naks", "1"}));
    std::string image = Image(3000);
    ReadyToReceive(image.size());
    EXPECT_EQ("\x06", Say(Block(1, image.substr(0, 1024))));
    EXPECT_EQ("\x15", Say(Block(2, image.substr(1024, 1024))));
    EXPECT_EQ("\x06", Say(Block(2, image.substr(1024, 1024))));
}

TEST_F(SerialSideTest, StepsFailAsAsked)
{
    struct Row {
        const char* step;
        const char* kind;
        const char* command;
        const char* expected;  // the text that is then missing
    };
    const Row rows[] = {
        {"STA", "silent", "STA 20000\r", ""},
        {"STA", "refuse", "STA 20000\r", "Refused"},
        {"ERA", "refuse", "ERA\r", "Refused"},
        {"PRG", "silent", "PRG\r", ""},
        {"RES", "silent", "RES\r", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.step) + " " + row.kind);
        // One device serves the whole table, so each row sets step and kind anew before it enters
        // the boot loader.
        ASSERT_TRUE(Control({"set", "boot.fault.step", row.step, "boot.fault.kind", row.kind}));
        Say("AT!BOOT\r");
        // Searching for an empty text succeeds on any reply, so for the silent rows the real check
        // is that `written` is empty.
        EXPECT_NE(std::string::npos, Say(row.command).find(row.expected));
        if (!*row.expected) {
            EXPECT_TRUE(written.empty());
        }
    }
}

TEST_F(SerialSideTest, RefusesABadRange)
{
    Say("AT!BOOT\r");
    // The reply is tested for the absence of "set", so the exact refusal wording stays free.
    EXPECT_EQ(std::string::npos, Say("STA 10000\r").find("set"));
    EXPECT_NE(std::string::npos, Say("STA 20000\r").find("set"));
    EXPECT_EQ(std::string::npos, Say("END 180800\r").find("set"));
    EXPECT_NE(std::string::npos, Say("END 17ffff\r").find("set"));
    // A valid range alone is not enough: without ERA and its confirmation the loader must not
    // enter receive mode.
    EXPECT_EQ(std::string::npos, Say("PRG\r").find("receive mode")) << "not erased";
}

TEST_F(SerialSideTest, SilentBootPromptWhenAsked)
{
    ASSERT_TRUE(Control({"set", "at.fault.command", "AT!BOOT", "at.fault.kind", "silent"}));
    EXPECT_EQ("", Say("AT!BOOT\r\n"));
    EXPECT_FALSE(device.Serial().InBootLoader());
}

}  // namespace
}  // namespace zjmodem

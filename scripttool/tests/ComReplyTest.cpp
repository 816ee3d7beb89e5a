// The COM port's reply as it arrives in pieces, and what goes back.
#include "ComReply.h"
#include "SerialPort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the text side of the COM channel without a modem: what a script line becomes before it is
// sent, and what is kept of a reply fed in pieces. The replies are literal strings, so no port is
// needed; the last test does use CSerialPort, but on a port that is expected to be absent.
TEST(ComReplyTest, CommandLineEndsBecomeOneCarriageReturn)
{
    const struct {
        LPCSTR lpszLine;
        LPCSTR lpszSent;
    } kRows[] = {
        {"AT", "AT\r"}, {"AT+GMM\r\n", "AT+GMM\r"}, {"  at&f\n", "  at&f\r"}, {"A\rT\n", "AT\r"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.lpszLine);
        EXPECT_STREQ(row.lpszSent, CComReply::CommandToSend(row.lpszLine));
    }
}

TEST(ComReplyTest, PiecesUntilOkThenWhatFollowsTheEcho)
{
    // In the first row the pieces join to "AT+GMM\r\r\nZJVesta\r\nOK\r\n". Only the echoed
    // "AT+GMM" is dropped, so the text handed back starts with the echo's own carriage return. The
    // row with a zero byte gives its length, 5, because a plain literal would end at that byte.
    const struct {
        LPCSTR lpszName;
        LPCSTR lpszCommand;
        std::vector<std::string> pieces;
        BOOL bOk;
        LPCSTR lpszBack;
    } kRows[] = {
        {"echo and reply in pieces", "AT+GMM", {"AT+G", "MM\r", "\r\nZJVesta\r\nO", "K\r\n"}, TRUE,
         "\r\r\nZJVesta\r\nOK\r\n"},
        {"no echo", "AT", {"\r\nOK\r\n"}, TRUE, "\r\nOK\r\n"},
        {"an error", "ATX", {"ATX\r\r\nERROR\r\n"}, FALSE, "\r\r\nERROR\r\n"},
        {"zero bytes show as spaces", "AT", {std::string("\r\n\0OK", 5)}, TRUE, "\r\n OK"},
        {"nothing came", "AT", {}, FALSE, ""},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.lpszName);
        CComReply reply(row.lpszCommand);
        for (const std::string& strPiece : row.pieces)
            reply.Feed(strPiece.data(), (int)strPiece.size());
        // The "OK" of the first row is split between two pieces, so it is found only in the joined
        // text.
        EXPECT_EQ(row.bOk, reply.HasOk());
        char szBuffer[2048];
        reply.CopyBack(szBuffer, sizeof szBuffer);
        EXPECT_STREQ(row.lpszBack, szBuffer);
    }
}

TEST(ComReplyTest, LongReplyStaysWithinTheBuffer)
{
    CComReply reply("AT");
    std::string strFlood(3000, 'x');
    reply.Feed(strFlood.data(), (int)strFlood.size());
    reply.Feed("OK", 2);
    // Of 3000 bytes 2047 are kept, which leaves a place for the terminator in 2048. The "OK" fed
    // afterwards no longer fits and so is not seen.
    EXPECT_EQ(2047, reply.Text().GetLength());
    EXPECT_FALSE(reply.HasOk());

    char szBuffer[2049];
    memset(szBuffer, '#', sizeof szBuffer);
    reply.CopyBack(szBuffer, 2048);
    EXPECT_EQ(2047u, strlen(szBuffer));
    // The byte just past the stated size must keep its filler.
    EXPECT_EQ('#', szBuffer[2048]);

    char szSmall[8];
    memset(szSmall, '#', sizeof szSmall);
    reply.CopyBack(szSmall, 5);
    // A size of 5 means four characters and the terminator.
    EXPECT_STREQ("xxxx", szSmall);
    EXPECT_EQ('#', szSmall[5]);
}

TEST(ComReplyTest, PortThatIsNotThere)
{
    CSerialPort port;
    EXPECT_FALSE(port.Open("\\\\.\\COM199", 115200));
    EXPECT_FALSE(port.IsOpen());
    char szBuffer[16] = "sentinel";
    EXPECT_EQ(-1, port.Read(szBuffer, sizeof szBuffer));
    // Read empties the buffer before it looks at the port, so the old text is gone even on
    // failure.
    EXPECT_STREQ("", szBuffer);
    EXPECT_FALSE(port.Write("AT\r", 3));
}

}  // namespace

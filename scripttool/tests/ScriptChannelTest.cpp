// Which channel the tool picks, and which port names it takes.
#include "ScriptChannel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the channel choice against a fake probe whose answers are set row by row. The fake also
// writes down each probe it is asked for, so a test sees both which channel came out and which
// ones were tried on the way. The second test checks the port name rule by itself and needs no
// probe.
class FakeProbe : public IChannelProbe {
public:
    int nEntries = 0;
    BOOL bComOk = FALSE;
    BOOL bLibraryOk = FALSE;
    std::string strTried;

    int FindModemComPort(CString& strPort) override
    {
        if (nEntries > 0)
            strPort = "COM7";
        return nEntries;
    }
    BOOL ProbeComPort(LPCSTR lpszPort) override
    {
        strTried += std::string("com:") + lpszPort + ";";
        return bComOk;
    }
    BOOL ProbeLibrary() override
    {
        strTried += "library;";
        return bLibraryOk;
    }
};

struct Row {
    int nEntries;
    BOOL bComOk;
    BOOL bLibraryOk;
    CScriptChannel::Channel expected;
    LPCSTR lpszTried;
};

// The second row matters most: the library would answer, yet with a single entry a silent port
// ends in ChannelNone and the library is not asked. With two entries the port is never opened,
// though it would answer.
const Row kRows[] = {
    {1, TRUE, TRUE, CScriptChannel::ChannelCom, "com:COM7;"},
    {1, FALSE, TRUE, CScriptChannel::ChannelNone, "com:COM7;"},
    {2, TRUE, TRUE, CScriptChannel::ChannelLibrary, "library;"},
    {2, TRUE, FALSE, CScriptChannel::ChannelNone, "library;"},
    {0, TRUE, TRUE, CScriptChannel::ChannelLibrary, "library;"},
    {0, FALSE, FALSE, CScriptChannel::ChannelNone, "library;"},
};

TEST(ScriptChannelTest, OneEntryTriesThePortMoreTheLibrary)
{
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(i);
        // A new probe for each row, since strTried only grows.
        FakeProbe probe;
        probe.nEntries = row.nEntries;
        probe.bComOk = row.bComOk;
        probe.bLibraryOk = row.bLibraryOk;
        EXPECT_EQ(row.expected, CScriptChannel::Choose(probe));
        // The exact text also shows that no channel was probed twice.
        EXPECT_EQ(row.lpszTried, probe.strTried);
    }
}

TEST(ScriptChannelTest, PortNamesAreComAndDigitsThatFitTheBlock)
{
    // "COM1234" has seven characters and is the longest taken; "COM12345" has eight. "com3" passes
    // because case is ignored, "COM1:" fails on the colon, and "LPT1" on its first three letters.
    const struct {
        LPCSTR lpszValue;
        BOOL bTaken;
    } kNames[] = {
        {"COM1", TRUE}, {"COM255", TRUE}, {"com3", TRUE}, {"COM1234", TRUE},
        {"COM12345", FALSE}, {"COM", FALSE}, {"COM1:", FALSE}, {"LPT1", FALSE},
        {"\\\\.\\COM1", FALSE}, {"C:\\boot.ini", FALSE}, {"", FALSE}, {"COM 1", FALSE},
    };
    for (const auto& name : kNames) {
        SCOPED_TRACE(name.lpszValue);
        EXPECT_EQ(name.bTaken, CScriptChannel::IsPortName(name.lpszValue));
    }
}

}  // namespace

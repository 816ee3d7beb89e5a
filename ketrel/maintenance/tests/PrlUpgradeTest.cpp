// The PRL road through the modem library: the lock and the service
// programming code, a refused write, a reset that fails and a list too long
// for the 16-bit length the library takes.
#include <gtest/gtest.h>

#include "UpgradeMessages.h"
#include "UpgradeTestEnv.h"

namespace {

using Codes = std::vector<LONG>;

// The main window's prompt, answered by the test: the code it unlocks
// with, or none when the user gives up.
class CScriptedHost : public IPrlUpgradeHost {
public:
    // Without an answer it returns false and never calls the library. Otherwise the text is read
    // as decimal, so "000000" unlocks with 0.
    bool PromptMslUnlock() override
    {
        prompts++;
        return answer && VyxPstMSLUnlock(strtoul(answer, NULL, 10), 1000) == VYX_RC_OK;
    }
    void OnModemReset() override { resets++; }

    const char* answer = "000000";
    int prompts = 0;
    int resets = 0;
};

class PrlDownloadTest : public UpgradeTest {
protected:
    void SetUp() override
    {
        UpgradeTest::SetUp();
        OpenSession();
        upgrade.SetHost(&host);
        // The explicit length of 4 is needed because the first byte is zero and would end a plain
        // C string. The last two of these bytes, 0x01 and 0x2C, make 300, the version the tests
        // read back.
        list = std::string("\x00\x40\x01\x2C", 4) + std::string(300, '\x11');
    }

    int Download(BOOL bLocked, const char* code, const std::string& bytes)
    {
        // Old messages are dropped, so the status codes a test reads belong to this download
        // alone.
        window.Clear();
        CString strCode = code;
        int result = upgrade.DownloadPrl(WriteFile("list.prl", bytes).c_str(), window.Handle(), bLocked, strCode);
        EXPECT_TRUE(strCode.IsEmpty()) << "the code is wiped";
        return result;
    }

    CPstUpgrade upgrade;
    CScriptedHost host;
    std::string list;
};

TEST_F(PrlDownloadTest, LockedListIsWrittenWithTheCodeTheDialogAsked)
{
    Set({"prl.locked", "1"});
    EXPECT_EQ(0, Download(TRUE, "000000", list));
    EXPECT_EQ(0, host.prompts);
    EXPECT_EQ("300", Get("prl.version"));
    // 20 is posted before the write and 24 after it succeeds; a refused write leaves only the 20.
    EXPECT_EQ((Codes{20, 24}), window.Codes(UM_PRL_STATUS));
    EXPECT_EQ(100u, window.Count(UM_UPGRADE_PROGRESS));
    EXPECT_EQ(1, host.resets);
    WORD version = 0;
    EXPECT_EQ(VYX_RC_OK, VyxGetPRLVersion(&version, 1000));
    EXPECT_EQ(300, version);
}

TEST_F(PrlDownloadTest, UnlockedListStillAsksTheMainWindow)
{
    EXPECT_EQ(0, Download(FALSE, "", list));
    EXPECT_EQ(1, host.prompts);
    EXPECT_EQ("300", Get("prl.version"));
}

TEST_F(PrlDownloadTest, ARefusedCodeIsAskedAgain)
{
    Set({"prl.locked", "1"});
    // The library refuses 123456, so the host is prompted once and its default answer opens the
    // lock.
    EXPECT_EQ(0, Download(TRUE, "123456", list));
    EXPECT_EQ(1, host.prompts);
    EXPECT_EQ("300", Get("prl.version"));
}

TEST_F(PrlDownloadTest, NoCodeNoWrite)
{
    Set({"prl.locked", "1"});
    host.answer = nullptr;
    EXPECT_EQ(5, Download(TRUE, "123456", list));
    EXPECT_EQ("1", Get("prl.version"));
    // Not even the 20 appears, because the unlock comes before the first status.
    EXPECT_TRUE(window.Codes(UM_PRL_STATUS).empty());
    // The library refuses a locked list without the code.
    WORD locked = 0;
    EXPECT_EQ(VYX_RC_OK, VyxPstGetPRLLocked(&locked, 1000));
    EXPECT_EQ(1, locked);
    EXPECT_NE(VYX_RC_OK, VyxSetPRL(0, (const BYTE*)list.data(), (WORD)list.size(), 5000));
}

TEST_F(PrlDownloadTest, ARefusedWriteEndsWithoutReset)
{
    ASSERT_TRUE(Control().Command({"fail", "VyxSetPRL", "1"}));
    EXPECT_EQ(5, Download(FALSE, "", list));
    EXPECT_EQ(Codes{20}, window.Codes(UM_PRL_STATUS));
    EXPECT_EQ(0, host.resets);
}

TEST_F(PrlDownloadTest, AFailedResetIsOnlyLogged)
{
    ASSERT_TRUE(Control().Command({"fail", "VyxResetModem", "1"}));
    // The list is already in the modem by then, so the result is still 0, but OnModemReset is
    // called only after a reset that worked.
    EXPECT_EQ(0, Download(FALSE, "", list));
    EXPECT_EQ("300", Get("prl.version"));
    EXPECT_EQ(0, host.resets);
}

TEST_F(PrlDownloadTest, AListLongerThanItsLengthFieldIsRefusedBeforeTheUnlock)
{
    // 65536 bytes is one more than a WORD can hold; cut to 16 bits, the length would become 0.
    std::string longList = list + std::string(65536 - list.size(), '\x22');
    EXPECT_EQ(5, Download(TRUE, "000000", longList));
    EXPECT_EQ(Codes{22}, window.Codes(UM_PRL_STATUS));
    EXPECT_EQ(0, host.prompts);
    EXPECT_EQ("1", Get("prl.version"));
}

TEST_F(PrlDownloadTest, MissingFileAndWindow)
{
    window.Clear();
    CString strCode = "000000";
    EXPECT_EQ(4, upgrade.DownloadPrl("Z:\\no\\such.prl", window.Handle(), TRUE, strCode));
    EXPECT_EQ(Codes{0}, window.Codes(UM_PRL_STATUS));
    EXPECT_TRUE(strCode.IsEmpty());
    // The file exists this time, so the 4 comes from the missing window, which also means that no
    // status can be posted.
    EXPECT_EQ(4, upgrade.DownloadPrl(WriteFile("list.prl", list).c_str(), NULL, FALSE, strCode));
}

}  // namespace

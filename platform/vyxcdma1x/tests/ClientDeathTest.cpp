// A program that dies in the middle of a call leaves the modem as it was:
// still serving, its session gone, other sessions untouched.
#include "ModemTestSupport.h"

#include "UiTest.h"

TEST_F(ModemTest, SurvivesAProgramThatDiesMidCall)
{
    OpenSession();
    ASSERT_TRUE(Control().NoAnswer("VyxGetLockStatus", 1));
    ASSERT_TRUE(Control().ClearLog());

    uitest::Process client;
    ASSERT_TRUE(client.Start(uitest::ProgramFolder() + "VyxModemClient.exe " + std::to_string(modem.Port())));
    bool calling = uitest::WaitUntil([&] {
        for (const std::string& line : Control().Log())
            if (line.find("VyxGetLockStatus") != std::string::npos)
                return true;
        return false;
    });
    ASSERT_TRUE(calling) << "the client never made its call";
    client.Kill();
    ASSERT_TRUE(client.Wait(5000));

    std::string sessions;
    uitest::WaitUntil([&] { return Control().Command({"sessions"}, &sessions) && sessions == "1"; }, 2000);
    EXPECT_EQ("1", sessions) << "only this test's session is left";
    WORD state = 9;
    EXPECT_EQ(VYX_RC_OK, VyxGetLockStatus(&state, 1000));
    EXPECT_EQ(0, state);
}

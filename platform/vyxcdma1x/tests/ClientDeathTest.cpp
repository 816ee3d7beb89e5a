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
    bool calling = false;
    for (int i = 0; i < 250 && !calling; ++i) {
        for (const std::string& line : Control().Log())
            calling = calling || line.find("VyxGetLockStatus") != std::string::npos;
        if (!calling)
            Sleep(20);
    }
    ASSERT_TRUE(calling) << "the client never made its call";
    client.Kill();
    ASSERT_TRUE(client.Wait(5000));

    std::string sessions;
    for (int i = 0; i < 100 && sessions != "1"; ++i) {
        ASSERT_TRUE(Control().Command({"sessions"}, &sessions));
        if (sessions != "1")
            Sleep(20);
    }
    EXPECT_EQ("1", sessions) << "only this test's session is left";
    WORD state = 9;
    EXPECT_EQ(VYX_RC_OK, VyxGetLockStatus(&state, 1000));
    EXPECT_EQ(0, state);
}

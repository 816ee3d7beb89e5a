// The activation wizard's steps as a table, and its commit against a
// simulated modem: judged by the modem's log of library calls, its state
// afterwards and the lines the commit logged.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ModemTestSupport.h"
#include "app/LogFormat.h"
#include "config/DatMIP.h"
#include "config/ProvisionModel.h"

namespace {

using Strings = std::vector<std::string>;
using M = CProvisionModel;

// Every page Next visits from a start step until the commit or the voice
// page, and every page Back visits from there to the choice page.
Strings Walk(int nStart, int nPath, WORD wMask)
{
    // The start step is not recorded, so a walk from 0 begins with the page after it. Both loops
    // end only when the model's step table reaches an end page; a table that went in circles would
    // hang the test.
    Strings pages;
    int step = nStart;
    while (step != M::StepCommit && step != M::StepVoice) {
        step = M::NextStep(step, nPath, wMask);
        pages.push_back(std::to_string(step));
    }
    pages.push_back("|");
    while (step != M::StepChoice) {
        step = M::BackStep(step == M::StepCommit ? M::StepCommit : step, wMask);
        pages.push_back(std::to_string(step));
    }
    return pages;
}

TEST(ProvisionSteps, NextAndBackSkipThePagesTheMaskLeavesOut)
{
    // Comparing rows tells which bit brings which page in: 0x0010 page 2, 0x0200 page 5, 0x0040
    // page 6 and 0x0020 page 7. So 0x0251 = 0x0200 + 0x0040 + 0x0010 + 1 visits 2, 5 and 6 besides
    // 3, 4 and 8 and leaves 7 out. The voice path goes from 1 straight to 9 even with these bits
    // set.
    const struct {
        WORD wMask;
        int nPath;
        int nStart;
        const char* walk;
    } rows[] = {
        {0x0001, M::PathManual, 0, "1 3 4 8 | 4 3 1"},
        {0x0001, M::PathManual, 1, "3 4 8 | 4 3 1"},
        {0x0011, M::PathManual, 1, "2 3 4 8 | 4 3 2 1"},
        {0x0021, M::PathManual, 1, "3 4 7 8 | 7 4 3 1"},
        {0x0041, M::PathManual, 1, "3 4 6 8 | 6 4 3 1"},
        {0x0201, M::PathManual, 1, "3 4 5 8 | 5 4 3 1"},
        {0x0271, M::PathManual, 0, "1 2 3 4 5 6 7 8 | 7 6 5 4 3 2 1"},
        {0x0261, M::PathManual, 1, "3 4 5 6 7 8 | 7 6 5 4 3 1"},
        {0x0251, M::PathManual, 1, "2 3 4 5 6 8 | 6 5 4 3 2 1"},
        {0x0003, M::PathVoice, 1, "9 | 1"},
        {0x0273, M::PathVoice, 0, "1 9 | 1"},
        {0x0006, M::PathVoice, 1, "9 | 1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.wMask << " path " << row.nPath << " from " << row.nStart);
        std::string walk;
        for (const std::string& page : Walk(row.nStart, row.nPath, row.wMask))
            walk += (walk.empty() ? "" : " ") + page;
        EXPECT_EQ(row.walk, walk);
    }
    // The voice page is number 9 but follows the choice page, so Back cannot simply count down.
    // The welcome page lies below the point where Walk stops, hence its own check.
    EXPECT_EQ(M::StepChoice, M::BackStep(M::StepVoice, 0x0271)) << "never step 8";
    EXPECT_EQ(M::StepWelcome, M::BackStep(M::StepChoice, 0x0271));
}

// The program's side of the commit as a test sees it: log lines as they
// would be written, the machine's carrier settings, a profile store of its
// own over the modem, and the resets it was told of.
class CTestHost : public IProvisionHost {
public:
    void Log(LPCSTR lpszText, int nLevel, int nValue1, int nValue2) override
    {
        lines.push_back(std::to_string(nLevel) + " " + (LPCSTR)FormatLogText(lpszText, nValue1, nValue2, 0));
    }
    // An absent name returns FALSE and leaves strValue as it was. The map starts empty, so a test
    // has no carrier settings until it adds them.
    BOOL ReadCarrierSetting(LPCSTR lpszName, CString& strValue) override
    {
        auto found = settings.find(lpszName);
        if (found == settings.end())
            return FALSE;
        strValue = found->second.c_str();
        return TRUE;
    }
    BOOL StoreProfileNai(int nProfile, LPCSTR lpszNai) override { return StoreNaiInStore(store, nProfile, lpszNai); }
    void OnModemReset() override { resets++; }

    bool Logged(const std::string& line) const
    {
        for (const std::string& l : lines)
            if (l == line)
                return true;
        return false;
    }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& l : lines)
            all += l + "\n";
        return all;
    }

    Strings lines;
    std::map<std::string, std::string> settings;
    CDatMIP store;
    int resets = 0;
};

class ProvisionCommit : public ModemTest {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        OpenSession();
        // The modem must have its code before the unlock below; the same digits are set here as
        // text and passed there as a number.
        ASSERT_TRUE(Control().Set("pst.otksl", "13579"));
        ASSERT_EQ(VYX_RC_OK, VyxPstUnlock(13579, 1000));
        model.SetHost(&host);
        // These tests unlock the modem directly and not through the model, so the model has to be
        // told; without this flag AbandonIfOpen makes no lock call.
        model.m_bUnlocked = true;
        model.m_strMobileDirNum = "4255550199";
        model.m_strImsi = "4255550100";
        model.m_strSipUser = "4255550199@air.example.net";
        model.m_strSipPassword = "s3cret";
        model.m_strPapUser = "qnc-user";
        model.m_strPapPassword = "qnc-pw";
        model.m_nSid = 4321;
        Carrier(0x02F1);
    }
    void Carrier(WORD wMask, int nCarrierId = 1, BOOL bDmu = FALSE, BOOL bMobileIp = FALSE)
    {
        // Each call builds a new carrier, so nothing set by an earlier call remains. The 1000 does
        // not show in the commit's calls, which are logged with time-outs of 5000 and 2000.
        ProvisionCarrier carrier;
        carrier.wActivationMask = wMask;
        carrier.nCarrierId = nCarrierId;
        carrier.bDmu = bDmu;
        carrier.bMobileIp = bMobileIp;
        carrier.dwTimeout = 1000;
        model.SetCarrier(carrier);
    }
    // The library calls since the last ClearLog, without their results;
    // only those whose names begin with the prefix.
    Strings Calls(const char* prefix = "Vyx")
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            // A prefix may run on into the arguments: "VyxPstLock(1" picks the committing lock and
            // passes over the abandoning "VyxPstLock(0". The result after " ->" is cut off, since
            // the tests compare what was asked of the modem.
            size_t from = line.find(prefix);
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    int Commit()
    {
        Control().ClearLog();
        return model.CommitProvisioning();
    }

    CTestHost host;
    CProvisionModel model;
};

TEST_F(ProvisionCommit, WritesEverythingInOrderWithItsTimeOutsAndCommits)
{
    ASSERT_EQ(0, Commit()) << host.Joined();
    // The whole list is compared, so an extra, missing or moved call fails. The PAP writes have
    // 2000 ms, the others 5000. The home SID goes in low byte first: 4321 is 0x10E1, hence e110,
    // and ffff is the NID 65535; the log cuts the rest of the data after 88 zeros.
    EXPECT_EQ((Strings{"VyxPstGetCurrentNam(; t=5000)", "VyxPstSetCurrentNam(0; t=5000)",
                       "VyxSetMobileDirNum(0, \"4255550199\"; t=5000)", "VyxSetIMSI(0, \"4255550100\"; t=5000)",
                       "VyxPstSetSipUserId(\"4255550199@air.example.net\"; t=5000)",
                       "VyxPstSetSipPassword(\"s3cret\"; t=5000)", "VyxPstSetPapUserId(\"qnc-user\"; t=2000)",
                       "VyxPstSetPapPassword(\"qnc-pw\"; t=2000)", "VyxPstGetHomeSidNid(0; t=5000)",
                       "VyxPstSetHomeSidNid(0, e110ffff" + std::string(88, '0') + "...; t=5000)",
                       "VyxPstLock(1, 0; t=5000)"}),
              Calls());
    EXPECT_TRUE(model.m_bCommitted);
    EXPECT_EQ(0, model.m_nNam);
    EXPECT_EQ("4255550199", Control().Get("nam0.mdn"));
    EXPECT_EQ("qnc-user", Control().Get("pst.papUserId"));
    EXPECT_TRUE(host.Logged("1 Set MobileDirNum: 4255550199")) << host.Joined();
    EXPECT_TRUE(host.Logged("1 Set PstHomeSidNid (Nam: 0, Sid: 4321, Nid: 65535)")) << host.Joined();
    // The pair is the lock's status and its error bits: 1/0 is a commit without complaints, 1/8 in
    // a later test is one with an error bit set.
    EXPECT_TRUE(host.Logged("1 Pst Lock (1/0)"));
    EXPECT_EQ(std::string::npos, host.Joined().find("s3cret")) << "no password in the log";
    WORD status = 0;
    ASSERT_EQ(VYX_RC_OK, VyxGetActivationStatus(&status, 1000));
    EXPECT_EQ(1, status);
}

TEST_F(ProvisionCommit, ImsiKeepsItsLastTenDigits)
{
    // Fifteen digits lose the five in front, ten stay as they are, and seven are passed on
    // unpadded; the modem then reads them back with zeros in front, 5550100 as 0005550100.
    const struct {
        const char* typed;
        const char* written;
    } rows[] = {{"310009876543210", "9876543210"}, {"2065550123", "2065550123"}, {"5550100", "5550100"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // The previous row's commit ended with the lock, so each row unlocks again and clears the
        // committed flag before the next commit.
        ASSERT_EQ(VYX_RC_OK, VyxPstUnlock(13579, 1000));
        model.m_bCommitted = false;
        model.m_strImsi = row.typed;
        Carrier(0x0101);
        ASSERT_EQ(0, Commit()) << host.Joined();
        EXPECT_EQ((Strings{std::string("VyxSetIMSI(0, \"") + row.written + "\"; t=5000)"}), Calls("VyxSetIMSI"));
        char imsi[50] = "";
        ASSERT_EQ(VYX_RC_OK, VyxGetIMSI(0, imsi, sizeof imsi, 5000));
        EXPECT_EQ(std::string(10 - strlen(row.written), '0') + row.written, imsi);
    }
}

TEST_F(ProvisionCommit, DmuOnNam0NamesProfile1AndWritesNoPassword)
{
    Carrier(0x0201, 1, TRUE);
    ASSERT_EQ(0, Commit()) << host.Joined();
    EXPECT_TRUE(Calls("VyxPstSetSipPassword").empty());
    EXPECT_EQ((Strings{"VyxPstSetSipUserId(\"4255550199@air.example.net\"; t=5000)"}), Calls("VyxPstSetSip"));
    EXPECT_EQ("4255550199@air.example.net", Control().Get("mip1.nai"));
    // Each call is cut at its first comma, which leaves the function and the profile number; the
    // other arguments are not compared. One entry means one profile write.
    EXPECT_EQ((Strings{"VyxPstSetDsMipGenUser(1"}), [&] {
        Strings writes;
        for (const std::string& call : Calls("VyxPstSetDsMipGenUser"))
            writes.push_back(call.substr(0, call.find(',')));
        return writes;
    }()) << "profile 1 only";
    EXPECT_TRUE(host.Logged("1 Set NAI 1 = SIP UID"));
}

TEST_F(ProvisionCommit, Nam1WritesTheSecondSimpleIpSetAndNoProfile)
{
    // The commit asks the modem for its current NAM, so this setting turns the writes to the
    // second set. Mobile IP is switched on as well, to show that NAM 1 still gets no profile.
    ASSERT_TRUE(Control().Set("pst.currentNam", "1"));
    Carrier(0x0301, 1, FALSE, TRUE);
    ASSERT_EQ(0, Commit()) << host.Joined();
    EXPECT_EQ((Strings{"VyxPstSetSip2UserId(\"4255550199@air.example.net\"; t=5000)",
                       "VypNreHqeFwu6Dhlbmjzu(\"s3cret\"; t=5000)"}),
              Calls("VyxPstSetSip"));
    EXPECT_TRUE(Calls("VyxPstSetDsMip").empty());
    EXPECT_EQ("4255550199@air.example.net", Control().Get("nam1.sipUserId"));
    EXPECT_EQ((Strings{"VyxPstLock(1, 1; t=5000)"}), Calls("VyxPstLock"));

    Carrier(0x0301, 1, TRUE);
    ASSERT_EQ(VYX_RC_OK, VyxPstUnlock(13579, 1000));
    ASSERT_EQ(0, Commit()) << host.Joined();
    EXPECT_TRUE(Calls("VypNreHqeFwu6Dhlbmjzu").empty()) << "DMU: no password on either NAM";
}

TEST_F(ProvisionCommit, PapFailuresAreLoggedAndTheCommitGoesOn)
{
    ASSERT_TRUE(Control().Fail("VyxPstSetPapUserId", 1));
    ASSERT_TRUE(Control().Fail("VyxPstSetPapPassword", 3));
    Carrier(0x0041);
    ASSERT_EQ(0, Commit());
    EXPECT_TRUE(host.Logged("3 VyxPstSetPapUserId Failed: 1")) << host.Joined();
    EXPECT_TRUE(host.Logged("3 VyxPstSetPapPassword Failed: 3"));
    EXPECT_EQ(1u, Calls("VyxPstLock(1").size());
}

TEST_F(ProvisionCommit, EachStoppingStepEndsTheCommitWithAllFiveLines)
{
    const struct {
        const char* function;
        const char* line;  // what the stop logged
    } rows[] = {
        {"VyxPstGetCurrentNam", "3 Get PstCurrNam failed! (1)"},
        {"VyxPstSetCurrentNam", "3 Set PstCurrNam failed! (1)"},
        {"VyxSetMobileDirNum", "3 Set MobileDirNum failed! (1)"},
        {"VyxSetIMSI", "3 Set ImsiS failed! (1)"},
        {"VyxPstSetSipUserId", "3 Set SipUserId failed! (1)"},
        {"VyxPstSetDsMipGenUser", "3 Set NAI 1 failed"},
        {"VyxPstSetSipPassword", "3 Set SipPassword failed! (1)"},
        {"VyxPstGetHomeSidNid", "3 Get PstHomeSidNid failed! (1)"},
        {"VyxPstSetHomeSidNid", "3 Set PstHomeSidNid failed! (1)"},
        {"VyxPstLock", "3 Pst Lock Failed! (1)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.function);
        // A fault left from the row before could stop the commit before it reaches the function
        // under test.
        ASSERT_TRUE(Control().ClearFaults());
        ASSERT_TRUE(Control().Fail(row.function, 1));
        host.lines.clear();
        // Mobile IP on and DMU off make the commit reach both the NAI write and the password
        // write. No row gets past a successful lock, so the unlock from SetUp serves them all.
        Carrier(0x02F1, 1, FALSE, TRUE);
        int result = Commit();
        EXPECT_EQ(-1, result);
        EXPECT_TRUE(host.Logged(row.line)) << host.Joined();
        EXPECT_FALSE(model.m_bCommitted);
        if (std::string(row.function) != "VyxPstLock")
            EXPECT_TRUE(Calls("VyxPstLock").empty());
        // Replace returns how many line ends it took out, which is the number of lines. -1 has all
        // bits set, so each of the five failure texts is listed.
        EXPECT_EQ(5, CString(M::FailureList(result)).Replace("\r\n", "")) << "five lines";
    }
    EXPECT_EQ("- Mobile Directory Number not provisioned\r\n- MIN (IMSI_S) not provisioned\r\n"
              "- Network Username/PW not provisioned\r\n- Date not provisioned\r\n"
              "- NAM profile not provisioned in the right order\r\n",
              std::string(M::FailureList(-1)));
}

TEST_F(ProvisionCommit, LockStatusDecidesAndOnlyItsErrorLinesShow)
{
    // Error bit 3 is set while the status stays 1, and the status wins: the commit returns 0 and
    // logs the 8.
    ASSERT_TRUE(Control().Set("pst.commitErrors", "8"));
    Carrier(0x0001);
    EXPECT_EQ(0, Commit()) << "status 1 with errors";
    EXPECT_TRUE(model.m_bCommitted);
    EXPECT_TRUE(host.Logged("1 Pst Lock (1/8)"));
    Control().ClearLog();
    EXPECT_TRUE(model.ResetModem());
    EXPECT_EQ((Strings{"VyxResetModem(; t=0)"}), Calls("VyxResetModem"));
    EXPECT_EQ(1, host.resets);
    EXPECT_TRUE(host.Logged("2 Api ResetCard"));

    // NAM 2 has no IMSI_S and none is written: the modem refuses.
    CProvisionModel second;
    second.SetHost(&host);
    second.m_strMobileDirNum = "4255550123";
    second.SetCarrier(model.Carrier());
    ASSERT_TRUE(Control().Set("pst.currentNam", "1"));
    ASSERT_EQ(VYX_RC_OK, VyxPstUnlock(13579, 1000));
    Control().ClearLog();
    // Called directly because Commit works on the fixture's model. With status 0 the return value
    // is the lock's error bits: 0x0A is 2 + 8, bits 1 and 3, and the second and fourth of the five
    // texts come out.
    int result = second.CommitProvisioning();
    EXPECT_EQ(0x0A, result);
    EXPECT_FALSE(second.m_bCommitted);
    EXPECT_TRUE(host.Logged("3 Pst Lock Error (0)!")) << host.Joined();
    EXPECT_EQ("- MIN (IMSI_S) not provisioned\r\n- Date not provisioned\r\n", std::string(M::FailureList(result)));
}

TEST_F(ProvisionCommit, ResetFailureIsOnlyLogged)
{
    ASSERT_TRUE(Control().Fail("VyxResetModem", 1));
    EXPECT_FALSE(model.ResetModem());
    EXPECT_EQ(0, host.resets);
    EXPECT_TRUE(host.Logged("3 Api ResetCard Failed!"));
}

TEST_F(ProvisionCommit, AbandonOnceWhenTheCodeWasAcceptedNoneAfterACommit)
{
    // With 1 as current NAM the lock's second argument proves that the number was read from the
    // modem. The first argument 0 means abandon, where the commit passes 1.
    ASSERT_TRUE(Control().Set("pst.currentNam", "1"));
    model.m_strMobileDirNum = "9999999999";
    ASSERT_TRUE(Control().ClearLog());
    model.AbandonIfOpen();
    EXPECT_EQ((Strings{"VyxPstGetCurrentNam(; t=5000)", "VyxPstLock(0, 1; t=5000)"}), Calls("VyxPst"))
        << "the current NAM, never 65535";
    EXPECT_TRUE(host.Logged("1 Pst Lock (Nam: 1, RC: 0)"));

    CProvisionModel never;
    Control().ClearLog();
    never.AbandonIfOpen();
    EXPECT_TRUE(Calls("VyxPstLock").empty()) << "no code accepted";

    ASSERT_TRUE(Control().Set("pst.currentNam", "0"));
    ASSERT_EQ(VYX_RC_OK, VyxPstUnlock(13579, 1000));
    model.m_nNam = -1;
    ASSERT_EQ(0, Commit());
    Control().ClearLog();
    model.AbandonIfOpen();
    EXPECT_TRUE(Calls("VyxPstLock").empty()) << "committed";
}

TEST_F(ProvisionCommit, AbandonPassesNam0WhenTheNamCannotBeRead)
{
    // With NAM 1 in the modem, a 0 in the lock can only be the fallback after the failed read.
    ASSERT_TRUE(Control().Set("pst.currentNam", "1"));
    ASSERT_TRUE(Control().Fail("VyxPstGetCurrentNam", 1));
    Control().ClearLog();
    model.AbandonIfOpen();
    EXPECT_EQ((Strings{"VyxPstLock(0, 0; t=5000)"}), Calls("VyxPstLock"));
}

TEST_F(ProvisionCommit, Carrier5DerivesTheAccountFromTheNumberAndItsSettings)
{
    // The account is built as number, @ and realm. The fixture's typed user and password stay set,
    // so the calls show that carrier 5 takes the settings instead.
    host.settings["SIP Realm"] = "oska.example.net";
    host.settings["SIP Default Password"] = "setting-pw";
    Carrier(0x0001, 5);
    ASSERT_EQ(0, Commit()) << host.Joined();
    EXPECT_EQ((Strings{"VyxPstSetSipUserId(\"4255550199@oska.example.net\"; t=5000)",
                       "VyxPstSetSipPassword(\"setting-pw\"; t=5000)"}),
              Calls("VyxPstSetSip"));
    EXPECT_EQ(std::string::npos, host.Joined().find("setting-pw"));

    ProvisionCarrier formatted = model.Carrier();
    // &m is replaced by the mobile number. The realm is still in the settings, so the format is
    // seen to win over it.
    formatted.strSipUserIdFormat = "&m@fmt.example.net";
    model.SetCarrier(formatted);
    ASSERT_EQ(VYX_RC_OK, VyxPstUnlock(13579, 1000));
    ASSERT_EQ(0, Commit()) << host.Joined();
    EXPECT_EQ((Strings{"VyxPstSetSipUserId(\"4255550199@fmt.example.net\"; t=5000)"}), Calls("VyxPstSetSipUserId"));
}

TEST_F(ProvisionCommit, Carrier5WithoutRealmOrFormatWritesNoAccountAndGoesOn)
{
    // The settings map is empty here. Number, @ and a missing realm would give "4255550199@";
    // instead a level 3 line is logged, the account writes are skipped and the commit still
    // reaches its lock.
    Carrier(0x0001, 5);
    ASSERT_EQ(0, Commit()) << host.Joined();
    EXPECT_TRUE(Calls("VyxPstSetSip").empty()) << "never a user name ending in @";
    EXPECT_TRUE(host.Logged("3 No Simple IP realm is set; no Simple IP account written"));
    EXPECT_EQ(1u, Calls("VyxPstLock(1").size());
}

}  // namespace

// The System, Sounds and ZJ Profile pages' models without windows, against
// the simulated modem: serving system and mode per NAM with the modem's
// CAI revision, the sound levels' time-outs, and the connection set-up
// blocks as the modem reads and writes them.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "CommandsTestEnv.h"
#include "app/AppData.h"
#include "config/CfgSystemModels.h"
#include "config/CfgZjProfileModel.h"

namespace {

using Strings = std::vector<std::string>;

// The tests drive the models directly, without opening a dialog: load, change a slot or text, mark
// it, write. They then compare the simulated modem's call log and stored values, and the program's
// own log for failures. The main window's environment supplies the modem and the preferences the
// models use.
class CfgSystemModels : public commandstest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The program's log is not emptied between tests, so its length is noted and WasLogged
        // searches from there; a failure logged by an earlier test cannot satisfy a later one.
        m_logStart = Log().size();
        ASSERT_TRUE(Control().ClearLog());
    }
    void TearDown() override
    {
        // The carrier decides the serving system list and lives in the shared preferences, so the
        // test that changes it must not leave its last value behind.
        g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
        MainWindowTest::TearDown();
    }
    // The modem calls whose names begin with the prefix, without results.
    Strings Calls(const char* prefix)
    {
        Strings calls;
        for (const std::string& line : Control().Log()) {
            size_t from = line.find(prefix);
            // Keeps the name and arguments and drops the result after " ->"; a line without an
            // arrow is kept whole from the prefix on.
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find(" ->") - from));
        }
        return calls;
    }
    // The prefix covers the VyxPst writes alone; the set-up blocks go out through
    // VyxSetZjVestaCnxSetup and are counted with Calls.
    Strings Writes() { return Calls("VyxPstSet"); }
    bool WasLogged(const std::string& text) { return Log().find(text, m_logStart) != std::string::npos; }

    size_t m_logStart = 0;
};

// Takes each row both ways, value to position and back, and then through a model loaded from the
// modem. Carrier 5 lists the values 4, 5, 2, 3 and carrier 1 lists 2, 3, so the value 2 is
// position 2 for the one and 0 for the other.
TEST_F(CfgSystemModels, ServingSystemPositionsFollowTheCarrier)
{
    const struct {
        int carrier;
        WORD value;
        int position;  // -1: the list shows nothing
    } rows[] = {
        {5, 4, 0}, {5, 5, 1}, {5, 2, 2}, {5, 3, 3}, {5, 1, -1},
        {1, 2, 0}, {1, 3, 1}, {1, 4, -1}, {1, 5, -1}, {2, 0, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "carrier " << row.carrier << " value " << row.value);
        g_pAppData->m_prefs.m_pri.m_nCarrierId = row.carrier;
        EXPECT_EQ(row.position, CCfgSystemModel::ServingPosition(row.value));
        WORD back = 0;
        // Position -1 has no value, so the call must answer false; the value it hands back is
        // compared only when there is one.
        EXPECT_EQ(row.position >= 0, CCfgSystemModel::ServingValue(row.position, &back));
        if (row.position >= 0) {
            EXPECT_EQ(row.value, back);
        }
        // As read from the modem, for NAM 2.
        ASSERT_TRUE(Control().Set("nam1.systemPref", std::to_string(row.value)));
        CCfgSystemModel model;
        model.LoadIfNeeded(1);
        // A slot holds the list position as text, so an unknown value reads "-1" and not an empty
        // string.
        EXPECT_EQ(std::to_string(row.position), (LPCSTR)model.Slot(CCfgSystemModel::ServingSystem, 1));
    }
}

// The modes 1, 7 and 8 go to positions 0, 1, 2 and back. Anything else falls to the first entry in
// both directions, so 4 is shown as position 0, and position 0 is written as 1.
TEST_F(CfgSystemModels, ModesAndTheirFallbacks)
{
    const struct {
        WORD read;
        int shown;
    } reads[] = {{1, 0}, {7, 1}, {8, 2}, {4, 0}, {0, 0}, {9, 0}};
    for (const auto& row : reads) {
        SCOPED_TRACE(row.read);
        EXPECT_EQ(row.shown, CCfgSystemModel::ModePosition(row.read));
    }
    const struct {
        int position;
        WORD written;
    } writes[] = {{0, 1}, {1, 7}, {2, 8}, {-1, 1}, {3, 1}};
    for (const auto& row : writes) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(row.written, CCfgSystemModel::ModeValue(row.position));
    }
}

TEST_F(CfgSystemModels, HomePreferredOnNamOneAndPcsOnNamTwoWriteOnlyThose)
{
    ASSERT_TRUE(Control().Set("nam0.systemPref", "2"));
    ASSERT_TRUE(Control().Set("nam1.prefMode", "8"));
    CCfgSystemModel model;
    // Passed on unchanged by this model: it returns as t=2000 in the expected writes.
    model.SetTimeout(2000);
    model.ReadModemWide();
    model.LoadIfNeeded(0);
    model.LoadIfNeeded(1);
    EXPECT_STREQ("0", model.Slot(CCfgSystemModel::ServingSystem, 0)) << "Home Only";
    EXPECT_STREQ("2", model.Slot(CCfgSystemModel::Mode, 1)) << "Cellular CDMA Only";
    // Positions start at 0 where these values start at 1: revision 6 is position 5, RC 3 is
    // position 2.
    EXPECT_STREQ("5", model.Slot(CCfgSystemModel::CaiRev, 0)) << "revision 6";
    EXPECT_STREQ("2", model.Slot(CCfgSystemModel::PrefRc, 0)) << "RC 3";

    model.Slot(CCfgSystemModel::ServingSystem, 0) = "1";  // "Home Preferred"
    // Assigning to a slot does not mark it; Write goes by the marks, so the two steps belong
    // together.
    model.SetModified(CCfgSystemModel::ServingSystem, 0);
    model.SetShownNam(1);
    model.Slot(CCfgSystemModel::Mode, 1) = "1";  // "PCS CDMA Only"
    model.SetModified(CCfgSystemModel::Mode, 1);
    // Drops the calls made while loading, so the log holds what Write does and nothing else.
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    // With carrier 1, position 1 of the serving system is the value 3; position 1 of the mode is
    // 7. The slots that were loaded but not marked cause no call.
    EXPECT_EQ((Strings{"VyxPstSetSystemPref(0, 3; t=2000)", "VyxPstSetPrefMode(1, 7; t=2000)"}), Writes());
    EXPECT_EQ("3", Control().Get("nam0.systemPref"));
    EXPECT_EQ("7", Control().Get("nam1.prefMode"));
    EXPECT_FALSE(model.IsModified());
}

TEST_F(CfgSystemModels, TheModemsValuesAreWrittenFirstAndAnUnsavedChoiceOutlivesARead)
{
    CCfgSystemModel model;
    model.SetTimeout(2000);
    model.ReadModemWide();
    model.LoadIfNeeded(0);
    model.Slot(CCfgSystemModel::CaiRev, 0) = "3";  // "4 - IS-95B"
    // SlotNam gives the index under which the value is kept: 0 for one that belongs to the whole
    // modem, the shown NAM for one held per NAM.
    model.SetModified(CCfgSystemModel::CaiRev, model.SlotNam(CCfgSystemModel::CaiRev));
    model.SetShownNam(1);
    EXPECT_EQ(0, model.SlotNam(CCfgSystemModel::CaiRev)) << "the modem's, whichever NAM shows";
    EXPECT_EQ(1, model.SlotNam(CCfgSystemModel::Mode));
    // Leaving the page and coming back reads again: the choice stays.
    model.ReadModemWide();
    // The second read must skip a slot marked as modified, or the user's choice would be lost on
    // coming back to the page.
    EXPECT_STREQ("3", model.Slot(CCfgSystemModel::CaiRev, 0));
    model.Slot(CCfgSystemModel::Mode, 0) = "2";
    model.SetModified(CCfgSystemModel::Mode, 0);
    model.Slot(CCfgSystemModel::ServingSystem, 1) = "-1";  // nothing chosen: nothing written
    model.SetModified(CCfgSystemModel::ServingSystem, 1);
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    // Position 3 becomes revision 4 and position 2 becomes mode 8. The serving system was marked
    // too, but "-1" stands for no value and is passed over.
    EXPECT_EQ((Strings{"VyxPstSetMobCaiRev(4; t=2000)", "VyxPstSetPrefMode(0, 8; t=2000)"}), Writes());
}

TEST_F(CfgSystemModels, FailedReadsShowTheFirstEntryOrNothingAndAreLogged)
{
    // The four reads get different error numbers, 1 to 4, so each logged line can be matched to
    // its own call.
    ASSERT_TRUE(Control().Fail("VyxPstGetSystemPref", 1, 1));
    ASSERT_TRUE(Control().Fail("VyxPstGetPrefMode", 2, 1));
    ASSERT_TRUE(Control().Fail("VyxPstGetMobCaiRev", 3, 1));
    ASSERT_TRUE(Control().Fail("VyxPstGetPrefRC", 4, 1));
    ASSERT_TRUE(Control().Set("nam0.systemPref", "2"));
    CCfgSystemModel model;
    model.SetTimeout(2000);
    model.ReadModemWide();
    model.LoadIfNeeded(0);
    EXPECT_STREQ("0", model.Slot(CCfgSystemModel::ServingSystem, 0));
    // A failed mode read falls back to the first entry, as an unknown mode does; the two values
    // below show nothing instead.
    EXPECT_STREQ("0", model.Slot(CCfgSystemModel::Mode, 0));
    EXPECT_STREQ("-1", model.Slot(CCfgSystemModel::CaiRev, 0));
    EXPECT_STREQ("-1", model.Slot(CCfgSystemModel::PrefRc, 0));
    for (const char* line : {"VyxPstGetSystemPref Failed: 1", "VyxPstGetPrefMode Failed: 2",
                             "PstGetMobCaiRev Failed: 3", "PstGetPrefRC Failed: 4"})
        EXPECT_TRUE(WasLogged(line)) << line;
    // The mode's write fails and the RC's must still go out: position 4 arrives at the modem as 5.
    ASSERT_TRUE(Control().Fail("VyxPstSetPrefMode", 5, 1));
    model.Slot(CCfgSystemModel::Mode, 0) = "1";
    model.SetModified(CCfgSystemModel::Mode, 0);
    model.Slot(CCfgSystemModel::PrefRc, 0) = "4";
    model.SetModified(CCfgSystemModel::PrefRc, 0);
    model.Write();
    EXPECT_TRUE(WasLogged("VyxPstSetPrefMode Failed: 5"));
    EXPECT_EQ("5", Control().Get("pst.prefRc")) << "the failure stopped nothing";
}

// The time-out T of 1000 appears doubled in the two reads, t=2000, and as it is in the write,
// t=1000. Only the level that was marked is written.
TEST_F(CfgSystemModels, SoundsReadWithTwiceTAndWriteWithT)
{
    ASSERT_TRUE(Control().Set("pst.earPieceVolume", "0"));
    CCfgSoundsModel model;
    model.SetTimeout(1000);
    model.Load();
    EXPECT_EQ(0, model.Position(CCfgSoundsModel::Earpiece)) << "\"Silent\"";
    EXPECT_EQ(2, model.Position(CCfgSoundsModel::KeyBeep));
    EXPECT_EQ((Strings{"VyxPstGetEarPieceVolume(; t=2000)", "VyxPstGetKeyBeepVolume(; t=2000)"}), Calls("VyxPstGet"));
    model.SetPosition(CCfgSoundsModel::Earpiece, 6);
    model.SetModified(CCfgSoundsModel::Earpiece);
    ASSERT_TRUE(Control().ClearLog());
    model.Write();
    EXPECT_EQ((Strings{"VyxPstSetEarPieceVolume(6; t=1000)"}), Writes());

    ASSERT_TRUE(Control().Fail("VyxPstGetKeyBeepVolume", 7, 1));
    // A level outside the list and a read that failed both end as position -1, but only the
    // failure is logged.
    ASSERT_TRUE(Control().Set("pst.earPieceVolume", "9"));
    model.Load();
    EXPECT_EQ(-1, model.Position(CCfgSoundsModel::Earpiece)) << "no such level";
    EXPECT_EQ(-1, model.Position(CCfgSoundsModel::KeyBeep));
    EXPECT_TRUE(WasLogged("VyxPstGetKeyBeepVolume Failed: 7"));
}

// A set-up block as the modem holds it, made byte by byte.
std::string SetupBlock(int number, const char* name, const char* user, const char* password, const char* dial)
{
    // Starts with 184 zero bytes, so whatever is not set below, the ends of the texts included, is
    // expected to be zero in the block the model writes.
    std::string block(184, '\0');
    // The first byte carries the block's length. 184 does not fit a signed char, hence the cast;
    // the bit pattern is what counts.
    block[0] = (char)184;
    block[8] = (char)number;
    block[12] = 1;
    // Byte 13 is 1 in the first block and 0 in the other three.
    block[13] = number == 1 ? 1 : 0;
    // The texts are copied without their zero, which the filled block already supplies. The fields
    // start at 14, 45, 118 and 150 and so hold 31, 73, 32 and 34 bytes; a longer text would run
    // into the next field.
    memcpy(&block[14], name, strlen(name));
    memcpy(&block[45], user, strlen(user));
    memcpy(&block[118], password, strlen(password));
    memcpy(&block[150], dial, strlen(dial));
    return block;
}

// Two digits per byte, so differing blocks can be read in a failure message and compared with the
// text the simulated modem keeps. The unsigned char keeps the index in range: 184 becomes "b8",
// where a negative char would index before the table.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

TEST_F(CfgSystemModels, TextsOfABlockEndAtTheirFieldsWithoutAZero)
{
    std::string made(184, '\0');
    // Each field is filled to its last byte, leaving no zero between them. A reader that trusted a
    // terminator would run from the name into the user.
    memset(&made[14], 'N', 31);
    memset(&made[45], 'U', 73);
    memset(&made[118], 'P', 32);
    memset(&made[150], 'D', 34);
    VYX_STRUCT_ZjVestaCnxSetup block;
    memcpy(&block, made.data(), sizeof block);
    CCfgZjProfileModel::Texts texts;
    CCfgZjProfileModel::BlockToTexts(block, texts);
    EXPECT_EQ(std::string(31, 'N'), (LPCSTR)texts[CCfgZjProfileModel::Name]);
    EXPECT_EQ(std::string(73, 'U'), (LPCSTR)texts[CCfgZjProfileModel::User]);
    EXPECT_EQ(std::string(32, 'P'), (LPCSTR)texts[CCfgZjProfileModel::Password]);
    EXPECT_EQ(std::string(34, 'D'), (LPCSTR)texts[CCfgZjProfileModel::DialString]);

    // Back into a block, each keeps its zero: the longest texts are cut.
    VYX_STRUCT_ZjVestaCnxSetup back = CCfgZjProfileModel::TextsToBlock(3, texts);
    std::string bytes((const char*)&back, sizeof back);
    // One character fewer per text than the field holds, 30, 72, 31 and 33, leaves room for the
    // zero.
    EXPECT_EQ(Hex(SetupBlock(3, std::string(30, 'N').c_str(), std::string(72, 'U').c_str(),
                             std::string(31, 'P').c_str(), std::string(33, 'D').c_str())),
              Hex(bytes));
}

TEST_F(CfgSystemModels, TypingInProfileTwoSurvivesSwitchingAndAllFourBlocksAreWritten)
{
    ASSERT_TRUE(Control().Set("zj.cnx2.password", "old"));
    // Puts something other than zero into the block the modem holds, so the zeros expected in the
    // written block cannot simply be what was read.
    ASSERT_TRUE(Control().Set("zj.cnx2.unused", "77"));
    CCfgZjProfileModel model;
    model.SetTimeout(1000);
    model.Load();
    // Compares the names alone, cut at the bracket, as the point here is that there are four reads
    // and not what their arguments are.
    EXPECT_EQ(Strings(4, "VyxGetZjVestaCnxSetup"), [this] {
        Strings names;
        for (const std::string& call : Calls("VyxGetZjVestaCnxSetup"))
            names.push_back(call.substr(0, call.find('(')));
        return names;
    }());
    EXPECT_STREQ("1X (High-Speed)", model.Entry(0, CCfgZjProfileModel::Name));
    // Entries count from 0 and the modem's blocks from 1, so entry 1 is zj.cnx2.
    EXPECT_STREQ("#762", model.Entry(1, CCfgZjProfileModel::DialString));

    // Profile 2 shown unchanged, then typed in, then Fallback shown.
    CCfgZjProfileModel::Texts edits;
    for (int text = 0; text < CCfgZjProfileModel::TextCount; text++)
        edits[text] = model.Entry(0, text);
    // Select stores the given texts in the set-up shown so far, then shows the one asked for.
    // Texts equal to the stored ones do not count as a change.
    model.Select(1, edits);
    EXPECT_FALSE(model.IsModified()) << "switching alone changes nothing";
    for (int text = 0; text < CCfgZjProfileModel::TextCount; text++)
        edits[text] = model.Entry(1, text);
    edits[CCfgZjProfileModel::User] = "vesta@zj.example.net";
    edits[CCfgZjProfileModel::Password] = "s3cret";
    // Profile 2 was showing, so the typed user and password land in entry 1 even though 3 is the
    // one selected.
    model.Select(3, edits);
    EXPECT_TRUE(model.IsModified());
    EXPECT_STREQ("vesta@zj.example.net", model.Entry(1, CCfgZjProfileModel::User));

    CCfgZjProfileModel::Texts fallback;
    fallback[CCfgZjProfileModel::DialString] = "#777";
    ASSERT_TRUE(Control().ClearLog());
    // The texts given to Write belong to the set-up now showing, here entry 3, the Fallback.
    // Forgetting them would lose what was typed last.
    model.Write(fallback);
    // Two set-ups changed, yet all four are written. The time-out of 1000 is doubled for them, as
    // the check after this shows.
    EXPECT_EQ(4u, Calls("VyxSetZjVestaCnxSetup").size());
    for (const std::string& call : Calls("VyxSetZjVestaCnxSetup"))
        EXPECT_NE(std::string::npos, call.find("; t=2000)")) << call;
    const std::string made[] = {
        SetupBlock(1, "1X (High-Speed)", "", "", "#19788"),
        SetupBlock(2, "Quick Net Connect", "vesta@zj.example.net", "s3cret", "#762"),
        SetupBlock(3, "", "", "", ""),
        SetupBlock(4, "", "", "", "#777"),
    };
    for (int setup = 1; setup <= 4; setup++) {
        SCOPED_TRACE(setup);
        EXPECT_EQ(Hex(made[setup - 1]), Control().Get("zj.cnx" + std::to_string(setup) + ".written"))
            << "bytes 4 to 7 and every text's tail are zero";
    }
    EXPECT_FALSE(model.IsModified());

    ASSERT_TRUE(Control().ClearLog());
    // The same texts again are no change from what was just written, so the model has nothing to
    // send.
    model.Write(fallback);
    EXPECT_TRUE(Calls("VyxSetZjVestaCnxSetup").empty()) << "nothing changed: no call";
}

TEST_F(CfgSystemModels, ASetUpThatCouldNotBeReadIsWrittenOnlyWhenTyped)
{
    ASSERT_TRUE(Control().Set("zj.cnx3.name", "Depot"));
    // Two reads succeed and the third fails with error 9, so it is entry 2, the modem's third
    // block, that stays unread.
    ASSERT_TRUE(Control().FailAfter("VyxGetZjVestaCnxSetup", 2, 9, 1));
    CCfgZjProfileModel model;
    model.Load();
    EXPECT_TRUE(WasLogged("VyxGetZjVestaCnxSetup Failed: 9"));
    EXPECT_TRUE(model.IsReadFailed(2));
    EXPECT_STREQ("", model.Entry(2, CCfgZjProfileModel::Name)) << "shown empty";
    EXPECT_STREQ("#762", model.Entry(1, CCfgZjProfileModel::DialString)) << "the others shown";

    // Another set-up changed: Profile 3 is left as the modem holds it.
    CCfgZjProfileModel::Texts edits;
    for (int text = 0; text < CCfgZjProfileModel::TextCount; text++)
        edits[text] = model.Entry(0, text);
    edits[CCfgZjProfileModel::Name] = "Office";
    // Marks the set-up that is showing, entry 0, as typed in; entry 2 keeps its failed-read state.
    model.Typed();
    ASSERT_TRUE(Control().ClearLog());
    model.Write(edits);
    Strings written;
    for (const std::string& call : Calls("VyxSetZjVestaCnxSetup"))
        written.push_back(call);
    // Writing the empty texts of the unread set-up would wipe "Depot" from the modem, so it is
    // left out and the other three go.
    EXPECT_EQ(3u, written.size());
    EXPECT_EQ("Depot", Control().Get("zj.cnx3.name"));
    EXPECT_EQ("Office", Control().Get("zj.cnx1.name"));

    // Typed in: the user's texts are written.
    for (int text = 0; text < CCfgZjProfileModel::TextCount; text++)
        edits[text] = model.Entry(0, text);
    model.Select(2, edits);
    // Now entry 2 is showing, so the mark falls on the unread set-up and allows it to be written.
    model.Typed();
    CCfgZjProfileModel::Texts typed;
    typed[CCfgZjProfileModel::Name] = "Yard";
    ASSERT_TRUE(Control().ClearLog());
    model.Write(typed);
    // All four this time, the unread one with the user's "Yard" in place of the name that was
    // never seen.
    EXPECT_EQ(4u, Calls("VyxSetZjVestaCnxSetup").size());
    EXPECT_EQ("Yard", Control().Get("zj.cnx3.name"));
}

TEST_F(CfgSystemModels, AFailedSetUpWriteStopsNoOther)
{
    // The first write succeeds and the second fails with error 4.
    ASSERT_TRUE(Control().FailAfter("VyxSetZjVestaCnxSetup", 1, 4, 1));
    CCfgZjProfileModel model;
    model.Load();
    CCfgZjProfileModel::Texts edits;
    for (int text = 0; text < CCfgZjProfileModel::TextCount; text++)
        edits[text] = model.Entry(0, text);
    edits[CCfgZjProfileModel::User] = "u";
    // Selecting the set-up that already shows still stores its texts, so the change is noticed
    // without a call to Typed.
    model.Select(0, edits);
    ASSERT_TRUE(Control().ClearLog());
    model.Write(edits);
    // Four calls although the second failed: the failure is logged and the loop goes on.
    EXPECT_EQ(4u, Calls("VyxSetZjVestaCnxSetup").size());
    EXPECT_TRUE(WasLogged("VyxSetZjVestaCnxSetup Failed: 4"));
}

}  // namespace

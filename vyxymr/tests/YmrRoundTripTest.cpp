// Settings written through the setters reach the scrambled file and come back
// through the getters in a fresh copy of the library; the save keeps the rest
// of the file and goes through a temporary file.
#include "YmrTest.h"

#include "YmrBuildSettings.h"

using YmrRoundTripTest = YmrTest;

namespace {

// A distinct number per flag, so that a swapped key would show.
int SampleValue(size_t index)
{
    // The mode gets 2, a value no flag sample has; flags alternate by row, 1 for odd and 0 for
    // even, since other values would not survive the file.
    return index == 0 ? 2 : static_cast<int>(index % 2);
}

}  // namespace

TEST_F(YmrRoundTripTest, EverySettingSurvivesCloseAndReopen)
{
    std::string path = PathOf("ymr.cfg");
    EXPECT_EQ(0, Init(path));  // no file yet: the setters begin one
    for (size_t i = 0; i < 20; ++i) {
        const YmrFieldRow& row = kYmrFields[i];
        SCOPED_TRACE(row.setter);
        // Expecting 1 throughout also requires each sample text to lie within its field's limit.
        EXPECT_EQ(1, row.isText ? SetText(row.setter, row.sample)
                                : SetValue(row.setter, SampleValue(i)));
    }
    EXPECT_EQ(1, Close());
    // Close marks the saved file read-only, even one it has just created, and leaves no temporary
    // file behind.
    EXPECT_TRUE(Attributes(path) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(Exists(path + "~"));

    std::string raw = ReadRaw(path);
    EXPECT_EQ(std::string::npos, raw.find("Ymr_MODE")) << "the file is not scrambled";
    EXPECT_EQ(std::string::npos, raw.find("s3cret")) << "the file is not scrambled";

    // Without a fresh library the getters could answer from the memory the setters filled, and the
    // file would go untested.
    Reload();
    EXPECT_EQ(1, Init(path));
    // Init clears the attribute and Close sets it again, so a file is read-only only between
    // sessions.
    EXPECT_FALSE(Attributes(path) & FILE_ATTRIBUTE_READONLY) << "open stores are writable";
    for (size_t i = 0; i < 20; ++i) {
        const YmrFieldRow& row = kYmrFields[i];
        SCOPED_TRACE(row.getter);
        if (row.isText)
            EXPECT_EQ(row.sample, GetText(row.getter));
        else
            EXPECT_EQ(SampleValue(i), Get(row));
    }
    EXPECT_EQ(1, Close());
}

TEST_F(YmrRoundTripTest, NewFileHoldsExactlyTheKeysSet)
{
    std::string path = PathOf("ymr.cfg");
    EXPECT_EQ(0, Init(path));
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 2));
    EXPECT_EQ(1, SetText("Ymr_SetCorpRealm", "corp"));
    // Setting the same key again replaces its line, so the expected text has one Corporate_Realm.
    // Sections appear in the order in which they were first needed.
    EXPECT_EQ(1, SetText("Ymr_SetCorpRealm", "corp2"));
    EXPECT_EQ(1, SetValue("Ymr_SetIsAutoConnectEnabled", 1));
    EXPECT_EQ(1, Close());
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=2\r\n"
              "[GUI_TEXT]\r\nCorporate_Realm=corp2\r\n"
              "[Install]\r\nAuto_Connect=1\r\n",
              ReadSettings(path));
}

TEST_F(YmrRoundTripTest, EditKeepsEveryOtherLineOfTheFile)
{
    std::string path = PathOf("ymr.cfg");
    // The file holds a trap for each kind of edit: a key that begins with the name of another, a
    // key with blanks around "=", an unknown key and a blank line before the next section.
    WriteSettings(path,
                  "; corporate settings\r\n"
                  "[Install]\r\n"
                  "Auto_Connect_Default=1\r\n"
                  "Split_Tunneling = 1\r\n"
                  "Vendor_Key=kept\r\n"
                  "\r\n"
                  "[GUI_TEXT]\r\n"
                  "Corporate_Realm=old\r\n");
    ASSERT_EQ(1, Init(path));
    // Auto_Connect is missing, so it is added after the last line of [Install] that has content,
    // ahead of the blank line, and Auto_Connect_Default is not taken for it.
    EXPECT_EQ(1, SetValue("Ymr_SetIsAutoConnectEnabled", 1));
    // The line with blanks is recognized as this key and rewritten in place, not joined by a
    // second one.
    EXPECT_EQ(1, SetValue("Ymr_SetIsSplitTunnelingEnabled", 1));
    EXPECT_EQ(1, SetText("Ymr_SetCorpRealm", "new"));
    // No [DUN_SETTINGS] section exists yet, so the header and the key go to the end of the text.
    EXPECT_EQ(1, SetText("Ymr_SetPreferredDNS", "10.0.0.1"));
    EXPECT_EQ(1, Close());
    EXPECT_EQ("; corporate settings\r\n"
              "[Install]\r\n"
              "Auto_Connect_Default=1\r\n"
              "Split_Tunneling=1\r\n"
              "Vendor_Key=kept\r\n"
              "Auto_Connect=1\r\n"
              "\r\n"
              "[GUI_TEXT]\r\n"
              "Corporate_Realm=new\r\n"
              "[DUN_SETTINGS]\r\n"
              "PREFERRED_DNS=10.0.0.1\r\n",
              ReadSettings(path));
}

// Files other tools wrote: the save keeps what they hold and adds the key.
TEST_F(YmrRoundTripTest, EmptyOrUnendedFileIsSavedWithTheChange)
{
    // An unended last line gets its line end only when something must follow it. If the key itself
    // is on that line, the value is replaced and the line stays unended.
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"empty file", "", "[Connectivity]\r\nYmr_MODE=1\r\n"},
        {"last line without a line end", "[DUN_SETTINGS]\r\nPROXY_PORT=3128",
         "[DUN_SETTINGS]\r\nPROXY_PORT=3128\r\n[Connectivity]\r\nYmr_MODE=1\r\n"},
        {"key on the unended last line", "[Connectivity]\r\nYmr_MODE=3",
         "[Connectivity]\r\nYmr_MODE=1"},
    };
    std::string path = PathOf("ymr.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettings(path, c.before);
        // An empty file counts as a store without keys and is answered with 1, unlike a missing
        // one.
        ASSERT_EQ(1, Init(path));
        EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 1));
        EXPECT_EQ(1, Close());
        EXPECT_EQ(c.after, ReadSettings(path));
    }
}

TEST_F(YmrRoundTripTest, NothingReachesTheDiskBeforeClose)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=1\r\n");
    ASSERT_EQ(1, Init(path));
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 3));
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=1\r\n", ReadSettings(path));

    // A second Init drops the unsaved change and reloads the file.
    ASSERT_EQ(1, Init(path));
    EXPECT_EQ(1, GetValue("Ymr_GetYmrMode"));
    EXPECT_EQ(1, Close());
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=1\r\n", ReadSettings(path));
}

TEST_F(YmrRoundTripTest, ClosedStoreRefusesSettersAndKeepsItsValues)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=2\r\n");
    ASSERT_EQ(1, Init(path));
    EXPECT_EQ(1, Close());
    std::string saved = ReadRaw(path);

    // Close ends the store but not the values: setters answer 0 from now on, while getters keep
    // giving what was loaded.
    EXPECT_EQ(0, SetValue("Ymr_SetIsAutoConnectEnabled", 1));
    EXPECT_EQ(0, SetText("Ymr_SetCorpRealm", "corp"));
    // Closing again is no error; it answers 1 and has nothing to write.
    EXPECT_EQ(1, Close());
    EXPECT_EQ(saved, ReadRaw(path)) << "a closed store must not replace the file";
    EXPECT_EQ(2, GetValue("Ymr_GetYmrMode"));
    EXPECT_EQ(0, GetValue("Ymr_IsAutoConnectEnabled"));
    EXPECT_EQ("", GetText("Ymr_GetCorpRealm"));
}

TEST_F(YmrRoundTripTest, MissingFileWithoutSettersCreatesNothing)
{
    std::string path = PathOf("ymr.cfg");
    EXPECT_EQ(0, Init(path));
    EXPECT_EQ(1, Close());
    EXPECT_FALSE(Exists(path));
}

TEST_F(YmrRoundTripTest, BeforeInitSettersAreRefusedAndCloseWritesNothing)
{
    EXPECT_EQ(0, SetValue("Ymr_SetYmrMode", 1));
    EXPECT_EQ(0, SetText("Ymr_SetCorpRealm", "corp"));
    EXPECT_EQ(0, GetValue("Ymr_GetYmrMode"));
    EXPECT_EQ("", GetText("Ymr_GetCorpRealm"));
    EXPECT_EQ(1, Close());
}

TEST_F(YmrRoundTripTest, CheckOnlyTouchesNeitherFileNorSettings)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=3\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // The second argument asks for a check only: the answer is 1 for a usable file, but the
    // attribute stays, the mode remains 0 instead of 3, and no store is open afterwards.
    EXPECT_EQ(1, Init(path, 1));
    EXPECT_TRUE(Attributes(path) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(0, GetValue("Ymr_GetYmrMode"));
    EXPECT_EQ(0, SetValue("Ymr_SetYmrMode", 1)) << "checking opens no store";
    EXPECT_EQ(1, Close());
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=3\r\n", ReadSettings(path));

    // In a check, a missing file opens no store either, whereas a full Init would let the setters
    // start a new file.
    EXPECT_EQ(0, Init(PathOf("absent.cfg"), 1));
    EXPECT_EQ(0, SetValue("Ymr_SetYmrMode", 1));
    EXPECT_EQ(1, Close());
    EXPECT_FALSE(Exists(PathOf("absent.cfg")));
}

TEST_F(YmrRoundTripTest, CloseKeepsTheFilesOtherAttributes)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=1\r\n");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    if (!(Attributes(path) & FILE_ATTRIBUTE_HIDDEN))
        GTEST_SKIP() << "this file system keeps no hidden attribute";
    ASSERT_EQ(1, Init(path));
    // Opening removes only the read-only bit; the hidden one stays set all along.
    EXPECT_EQ(FILE_ATTRIBUTE_HIDDEN, Attributes(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 2));
    EXPECT_EQ(1, Close());
    // Replacing the file must carry its attributes over, or the new one would lose the hidden bit.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
              Attributes(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
}

// The save writes "<file>~" first; one left behind read-only by a crash
// must not stop the next save.
TEST_F(YmrRoundTripTest, LeftoverTemporaryFileDoesNotBlockTheSave)
{
    std::string path = PathOf("ymr.cfg");
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=1\r\n");
    WriteRaw(path + "~", "half a save");
    // Windows refuses to overwrite or delete a read-only file, so the save has to clear this
    // attribute before it can use the name.
    ASSERT_TRUE(SetFileAttributesA((path + "~").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_EQ(1, Init(path));
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 2));
    EXPECT_EQ(1, Close());
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=2\r\n", ReadSettings(path));
    EXPECT_FALSE(Exists(path + "~"));
}

TEST_F(YmrRoundTripTest, FailedSaveAnswersZeroAndKeepsTheChanges)
{
    std::string folder = PathOf("sub");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    std::string path = folder + "\\ymr.cfg";
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=1\r\n");
    ASSERT_EQ(1, Init(path));
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 3));

    // The folder goes away under the open store: nowhere to save.
    Remove(path);
    ASSERT_TRUE(RemoveDirectoryA(folder.c_str()));
    // A failed Close leaves the store open with its text, which is what makes a later attempt
    // possible.
    EXPECT_EQ(0, Close());

    // Once the folder is back, the same store saves its changes.
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // The file itself is still gone, so this save must create it anew. That is allowed because the
    // store was opened on an existing file; one opened on a missing file follows a stricter rule
    // for files that turn up later.
    EXPECT_EQ(1, Close());
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=3\r\n", ReadSettings(path));
    Remove(path);
    RemoveDirectoryA(folder.c_str());
}

// The file of a store opened on a missing file may appear before Close (a
// second copy of the configuration tool); it is not replaced by our keys.
TEST_F(YmrRoundTripTest, NewFileDoesNotReplaceOneThatAppearedMeanwhile)
{
    std::string path = PathOf("ymr.cfg");
    // Init answers 0 and the store remembers that there was no file, which decides what Close may
    // do.
    EXPECT_EQ(0, Init(path));
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 2));
    WriteSettings(path, "[Connectivity]\r\nYmr_MODE=1\r\n[GUI_TEXT]\r\nCorporate_Realm=x\r\n");
    // The save is refused as a whole: neither the mode 2 is merged in nor the other file replaced.
    EXPECT_EQ(0, Close());
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=1\r\n[GUI_TEXT]\r\nCorporate_Realm=x\r\n",
              ReadSettings(path));
    // The refused save must not mark the other file read-only either, as a successful Close would.
    EXPECT_FALSE(Attributes(path) & FILE_ATTRIBUTE_READONLY);
}

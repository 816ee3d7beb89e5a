// The default file in the Windows folder (C:\windows in the Wine prefix), its
// plain copy "ymr.cfg2", and Ymr_RemoveConfigFiles. Every test removes what it
// put into the Windows folder.
#include "YmrTest.h"

// Checks how the library treats its default settings file, the copy beside a settings file and the
// removal call, using the real Windows folder next to the test's own folder. The base fixture is
// set up first and torn down first, so the library is unloaded before the files in the Windows
// folder are deleted. The tests rely on setters changing the open store and on Close writing it to
// disk, so file contents are compared around those calls.
class YmrWindowsFolderTest : public YmrTest {
protected:
    void SetUp() override
    {
        YmrTest::SetUp();
        char folder[MAX_PATH];
        UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
        ASSERT_TRUE(length > 0 && length < MAX_PATH);
        m_default = std::string(folder, length) + "\\ymr.cfg";
        // A file already there would be taken for the one a test writes, or would spoil the checks
        // that none exists.
        ASSERT_FALSE(Exists(m_default)) << "left over from an earlier run: " << m_default;
    }

    void TearDown() override
    {
        YmrTest::TearDown();
        Remove(m_default);
        Remove(m_default + "2");
        Remove(m_default + "~");
    }

    void WriteReadOnly(const std::string& path, const std::string& text)
    {
        // The attribute comes last, since the file must be writable while its text goes in.
        WriteSettings(path, text);
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    }

    std::string m_default;
};

TEST_F(YmrWindowsFolderTest, NoPathMeansTheWindowsFolder)
{
    WriteReadOnly(m_default, "[Connectivity]\r\nYmr_MODE=3\r\n");
    auto init = Fn<decltype(&Ymr_Init)>("Ymr_Init");
    // Stops the test before the loop if the export is missing. The pointer itself goes stale at
    // the first Reload and is fetched again there.
    ASSERT_NE(nullptr, init);
    // The cast gives both list elements the type const char*. The calls bypass the fixture's Init,
    // whose std::string parameter cannot carry a null.
    for (const char* path : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(path ? "empty path" : "NULL path");
        Reload();
        init = Fn<decltype(&Ymr_Init)>("Ymr_Init");
        EXPECT_EQ(1, init(path, 0));
        EXPECT_EQ(3, GetValue("Ymr_GetYmrMode"));
        EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 1));
        EXPECT_EQ(1, Close());
        EXPECT_EQ("[Connectivity]\r\nYmr_MODE=1\r\n", ReadSettings(m_default));
        // The file was read-only before the save, so the library must both get past the attribute
        // and leave it set.
        EXPECT_TRUE(Attributes(m_default) & FILE_ATTRIBUTE_READONLY);
        // Puts mode 3 back for the second pass, which would otherwise read the 1 just saved.
        WriteReadOnly(m_default, "[Connectivity]\r\nYmr_MODE=3\r\n");
    }
}

TEST_F(YmrWindowsFolderTest, InitDeletesThePlainCopy)
{
    std::string path = PathOf("ymr.cfg");
    for (bool fileExists : {true, false}) {
        SCOPED_TRACE(fileExists ? "beside the file" : "without the file");
        if (fileExists)
            WriteSettings(path, "[Connectivity]\r\nYmr_MODE=1\r\n");
        // Written with WriteRaw, so this copy is unscrambled, unlike the settings file.
        WriteRaw(path + "2", "[Connectivity]\r\nYmr_MODE=1\r\n");
        ASSERT_TRUE(SetFileAttributesA((path + "2").c_str(), FILE_ATTRIBUTE_READONLY));
        // The result tells whether the settings file was there, 1 or 0; the copy has to go in both
        // cases.
        EXPECT_EQ(fileExists ? 1 : 0, Init(path, 1));
        EXPECT_FALSE(Exists(path + "2"));
        Remove(path);
    }
}

TEST_F(YmrWindowsFolderTest, RemoveConfigFilesDeletesOnlyTheWindowsFolderFiles)
{
    auto remove = Fn<decltype(&Ymr_RemoveConfigFiles)>("Ymr_RemoveConfigFiles");
    ASSERT_NE(nullptr, remove);
    EXPECT_EQ(0, remove()) << "nothing to remove";

    std::string elsewhere = PathOf("ymr.cfg");
    WriteSettings(elsewhere, "[Connectivity]\r\nYmr_MODE=2\r\n");
    WriteReadOnly(m_default, "[Connectivity]\r\nYmr_MODE=3\r\n");
    WriteReadOnly(m_default + "2", "plain");
    ASSERT_EQ(1, Init(elsewhere));
    // Leaves an unsaved change, mode 1 in the store against 2 on disk, so a stray save would show
    // up below.
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 1));

    EXPECT_EQ(1, remove());
    EXPECT_FALSE(Exists(m_default));
    EXPECT_FALSE(Exists(m_default + "2"));
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=2\r\n", ReadSettings(elsewhere));

    // The working text went with it: nothing more is saved or set.
    EXPECT_EQ(0, SetValue("Ymr_SetYmrMode", 3));
    // Close still answers 1 although there is no text left to save.
    EXPECT_EQ(1, Close());
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=2\r\n", ReadSettings(elsewhere));
    EXPECT_FALSE(Exists(m_default));
    EXPECT_EQ(0, remove());
}

// With no file in the Windows folder nothing is removed, and a store open on
// another file keeps saving there: its text never lands in the Windows folder.
TEST_F(YmrWindowsFolderTest, RemoveWithNothingToRemoveLeavesTheOpenStoreAlone)
{
    auto remove = Fn<decltype(&Ymr_RemoveConfigFiles)>("Ymr_RemoveConfigFiles");
    ASSERT_NE(nullptr, remove);
    std::string elsewhere = PathOf("ymr.cfg");
    WriteSettings(elsewhere, "[Connectivity]\r\nYmr_MODE=2\r\n");
    ASSERT_EQ(1, Init(elsewhere));
    EXPECT_EQ(1, SetValue("Ymr_SetYmrMode", 3));

    // The answer 0 must also leave the pending mode 3 in place, which the comparison after Close
    // confirms.
    EXPECT_EQ(0, remove());
    EXPECT_EQ(1, SetText("Ymr_SetCorpRealm", "corp"));
    EXPECT_EQ(1, Close());
    // Mode 2 has become 3 in its old place, and the realm, whose section did not exist, follows in
    // a new section at the end.
    EXPECT_EQ("[Connectivity]\r\nYmr_MODE=3\r\n[GUI_TEXT]\r\nCorporate_Realm=corp\r\n",
              ReadSettings(elsewhere));
    EXPECT_FALSE(Exists(m_default));
}

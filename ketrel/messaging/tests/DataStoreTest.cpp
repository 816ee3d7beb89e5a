// The call log's and the SMS stores' files: empty stores round the trip,
// and a file that cannot be read is never written over.
#include <gtest/gtest.h>

#include <string>

#include "UiTest.h"
#include "app/AppData.h"
#include "messaging/LogList.h"
#include "messaging/SMSBox.h"

using uitest::FileExists;
using uitest::ProgramFolder;
using uitest::ReadWholeFile;
using uitest::WriteWholeFile;

namespace {

const std::string kEmptyCallLog("\0\0", 2);
const std::string kEmptySmsStore("\x67\0\0\0\0\0", 6);  // version 103, no message

class DataStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = ProgramFolder() + "storetest\\";
        CreateDirectoryA(folder.c_str(), NULL);
        RemoveStoreFiles();
        g_pAppData = new CAppData;
        g_pAppData->m_strAppDir = folder.c_str();
    }
    void TearDown() override
    {
        delete g_pAppData;
        g_pAppData = NULL;
        RemoveStoreFiles();  // the huge ones above all
    }
    void RemoveStoreFiles()
    {
        for (const char* name : {"cl.dat", "NQInbox.sms"}) {
            DeleteFileA((folder + name).c_str());
            for (int i = 0; i < 4; ++i)
                DeleteFileA((folder + AsideName(name, i)).c_str());
        }
    }
    std::string Read(const char* name)
    {
        std::string data;
        EXPECT_TRUE(ReadWholeFile(folder + name, data)) << name;
        return data;
    }
    // Where the i-th damaged copy of a file is kept.
    static std::string AsideName(const std::string& name, int i)
    {
        return name + (i == 0 ? "" : "." + std::to_string(i)) + ".bad";
    }
    // A file of that size whose bytes were never written: sparse, so made at once.
    bool WriteHollow(const std::string& name, LONGLONG size)
    {
        HANDLE file = CreateFileA((folder + name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        LARGE_INTEGER end;
        end.QuadPart = size;
        bool ok = SetFilePointerEx(file, end, NULL, FILE_BEGIN) && SetEndOfFile(file);
        CloseHandle(file);
        return ok;
    }
    static LONGLONG SizeOf(const std::string& path)
    {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
            return -1;
        return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    std::string folder;
};

}  // namespace

TEST_F(DataStoreTest, MissingFilesAreCreatedEmptyAndLoad)
{
    CLogList log;
    EXPECT_TRUE(log.Load());
    EXPECT_EQ("", Read("cl.dat"));
    EXPECT_TRUE(log.m_bModified);  // so the next periodic save writes it

    CSMSBox inbox("NQInbox.sms");
    EXPECT_TRUE(inbox.Load());
    EXPECT_EQ("", Read("NQInbox.sms"));
}

TEST_F(DataStoreTest, EmptyStoresSaveAndLoadAgain)
{
    CLogList log;
    ASSERT_TRUE(log.Save());
    EXPECT_EQ(kEmptyCallLog, Read("cl.dat"));
    EXPECT_FALSE(log.m_bModified);
    EXPECT_TRUE(log.Load());
    EXPECT_FALSE(log.m_bModified);

    CSMSBox inbox("NQInbox.sms");
    ASSERT_TRUE(inbox.Save());
    EXPECT_EQ(kEmptySmsStore, Read("NQInbox.sms"));
    EXPECT_TRUE(inbox.Load());
    EXPECT_FALSE(inbox.m_bDirty);
    EXPECT_EQ(103u, g_pAppData->m_nSmsFileVersion);
    EXPECT_FALSE(FileExists(folder + "NQInbox.sms.tmp"));
}

TEST_F(DataStoreTest, AnOlderSmsStoreIsMarkedForRewriting)
{
    ASSERT_TRUE(WriteWholeFile(folder + "NQInbox.sms", std::string("\x65\0\0\0\0\0", 6)));
    CSMSBox inbox("NQInbox.sms");
    EXPECT_TRUE(inbox.Load());
    EXPECT_TRUE(inbox.m_bDirty);
    EXPECT_EQ(101u, g_pAppData->m_nSmsFileVersion);
}

// Each damaged file of a store is kept beside the earlier ones, none replaced.
TEST_F(DataStoreTest, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    struct Row {
        const char* name;
        std::string damaged;
        std::string empty;
        int aside;  // how many were kept before
    } rows[] = {
        {"cl.dat", std::string("\x01\x00\xFF\xFF", 4), kEmptyCallLog, 0},
        {"cl.dat", "X", kEmptyCallLog, 1},
        {"NQInbox.sms", std::string("\x67\0\0\0\x01\0\xFF\xFF", 8), kEmptySmsStore, 0},
        {"cl.dat", "third", kEmptyCallLog, 2},
        {"NQInbox.sms", "abc", kEmptySmsStore, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + (": " + row.damaged));
        ASSERT_TRUE(WriteWholeFile(folder + row.name, row.damaged));
        CLogList log;
        CSMSBox inbox("NQInbox.sms");
        bool isLog = std::string(row.name) == "cl.dat";
        EXPECT_FALSE(isLog ? log.Load() : inbox.Load());
        // Until the store is saved, the file stays as it was.
        EXPECT_EQ(row.damaged, Read(row.name));
        EXPECT_TRUE(isLog ? log.Save() : inbox.Save());
        EXPECT_EQ(row.damaged, Read(AsideName(row.name, row.aside).c_str()));
        EXPECT_FALSE(FileExists(folder + AsideName(row.name, row.aside + 1)));
        EXPECT_EQ(row.empty, Read(row.name));
    }
    EXPECT_EQ(std::string("\x01\x00\xFF\xFF", 4), Read("cl.dat.bad"));
    EXPECT_EQ("X", Read("cl.dat.1.bad"));
}

// A file larger than any store is refused by its size, kept aside whole.
TEST_F(DataStoreTest, AHugeFileIsRefusedUnreadAndKept)
{
    const LONGLONG sizes[] = {64LL * 1024 * 1024 + 1, 3LL * 1024 * 1024 * 1024};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(sizes[i]);
        for (const char* name : {"cl.dat", "NQInbox.sms"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(WriteHollow(name, sizes[i]));
            CLogList log;
            CSMSBox inbox("NQInbox.sms");
            bool isLog = std::string(name) == "cl.dat";
            EXPECT_FALSE(isLog ? log.Load() : inbox.Load());
            EXPECT_TRUE(isLog ? log.Save() : inbox.Save());
            EXPECT_EQ(sizes[i], SizeOf(folder + AsideName(name, i)));
            EXPECT_EQ(isLog ? kEmptyCallLog : kEmptySmsStore, Read(name));
        }
    }
}

TEST_F(DataStoreTest, NothingIsWrittenWhenTheUnreadableFileCannotBeMoved)
{
    ASSERT_TRUE(WriteWholeFile(folder + "cl.dat", "X"));
    CLogList log;
    EXPECT_FALSE(log.Load());
    // Another program holds the file open and lets nobody move it.
    HANDLE held = CreateFileA((folder + "cl.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0,
                              NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(log.Save());
    CloseHandle(held);
    EXPECT_EQ("X", Read("cl.dat"));
    EXPECT_FALSE(FileExists(folder + "cl.dat.bad"));
    // Once it is free, the next save keeps it aside and writes anew.
    EXPECT_TRUE(log.Save());
    EXPECT_EQ("X", Read("cl.dat.bad"));
    EXPECT_EQ(kEmptyCallLog, Read("cl.dat"));
}

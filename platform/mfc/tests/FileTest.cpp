// CFile on real files: open modes and share flags as the data files use
// them, reading, writing and seeking, and the errors that throw.
#include <gtest/gtest.h>

#include <afx.h>

#include "TestFiles.h"

namespace {

// The tests prepare a file under a path from TestPath, work on it through CFile and often compare
// the result with ReadBytes, which looks at the disk and not at the object's own state. Failures
// arrive in two ways: Open answers FALSE and fills in the CFileException it is given, while the
// constructor, Write, Rename and Remove throw a pointer that the catcher deletes. The files are
// removed at the end of a test, after they have been closed.
TEST(CFileTest, OpenModesCreateTruncateOrKeep)
{
    const std::string path = TestPath("modes.dat");
    const struct {
        const char* what;
        UINT flags;
        bool opens;
        size_t lengthAfter;  // of a file that held 3 bytes
    } cases[] = {
        {"create truncates", CFile::modeCreate | CFile::modeWrite, true, 0},
        {"create without truncation keeps",
         CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead | CFile::shareDenyWrite, true, 3},
        {"plain read keeps", CFile::modeRead, true, 3},
        {"read-write keeps", CFile::modeReadWrite | CFile::shareExclusive, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is written anew for each case, because the truncating case would otherwise
        // leave it empty for those that follow.
        WriteBytes(path, {1, 2, 3});
        CFile file;
        CFileException error;
        // Open returns a BOOL; the double negation makes it a bool that compares cleanly with the
        // table.
        ASSERT_EQ(c.opens, !!file.Open(path.c_str(), c.flags, &error));
        EXPECT_EQ(c.lengthAfter, file.GetLength());
        // Closing comes before ReadBytes, since the case opened with shareExclusive would keep a
        // second open out.
        file.Close();
        EXPECT_EQ(c.lengthAfter, ReadBytes(path).size());
    }
    DeleteFileA(path.c_str());

    CFile file;
    // The file was deleted just above, so modeNoTruncate has nothing to keep and modeCreate must
    // make a new one.
    EXPECT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead));
    EXPECT_EQ(0u, file.GetLength()) << "a missing file is created empty";
    file.Close();
    DeleteFileA(path.c_str());
}

TEST(CFileTest, FailedOpenReportsCauseAndSystemError)
{
    const std::string missing = TestPath("missing.dat");
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    // The error keeps both views: m_cause is the general reason and m_lOsError the system's own
    // code.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, error.m_lOsError);
    EXPECT_STREQ(missing.c_str(), error.m_strFileName);
    char message[256];
    EXPECT_TRUE(error.GetErrorMessage(message, sizeof message));
    EXPECT_NE(nullptr, strstr(message, "was not found"));
    // After a failed open the object holds no handle, so it counts as closed.
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);

    try {
        // A constructor cannot return FALSE, so the same failure is thrown here.
        CFile thrown(missing.c_str(), CFile::modeRead);
        ADD_FAILURE() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        e->Delete();
    }
}

// Sharing is checked in both directions: the second open must ask only for access the first one
// allows, and its own share flags must allow the access the first one already has. Two readers
// that both deny writing therefore get along, while a writer meets a refusal from a reader that
// denies writing.
TEST(CFileTest, ShareFlagsDecideWhoElseMayOpen)
{
    const std::string path = TestPath("share.dat");
    WriteBytes(path, {1});
    const struct {
        const char* what;
        UINT first;
        UINT second;
        bool secondOpens;
    } cases[] = {
        {"exclusive keeps readers out", CFile::modeWrite | CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, false},
        {"deny-write lets readers in", CFile::modeRead | CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyWrite, true},
        {"deny-write keeps writers out", CFile::modeRead | CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, false},
        {"deny-none lets writers in", CFile::modeRead | CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are declared inside the loop, so their destructors close them before the next
        // case and before the file is deleted.
        CFile first;
        ASSERT_TRUE(first.Open(path.c_str(), c.first));
        CFile second;
        CFileException error;
        EXPECT_EQ(c.secondOpens, !!second.Open(path.c_str(), c.second, &error));
        if (!c.secondOpens) {
            EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
        }
    }
    DeleteFileA(path.c_str());
}

TEST(CFileTest, ReadsWritesAndSeeks)
{
    const std::string path = TestPath("rw.dat");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    EXPECT_STREQ(path.c_str(), file.GetFilePath());
    EXPECT_STREQ(path.substr(path.rfind('\\') + 1).c_str(), file.GetFileName());
    file.Write("hello world", 11);
    EXPECT_EQ(11u, file.GetPosition());
    file.SeekToBegin();
    // The buffer is zeroed so that the five bytes read below end in a terminator and compare as a
    // string.
    char buffer[32] = {};
    EXPECT_EQ(5u, file.Read(buffer, 5));
    EXPECT_STREQ("hello", buffer);
    // Seek answers the new position from the start of the file: 11 - 3 is 8, and taking off 5
    // gives the expected 3.
    EXPECT_EQ(3u, file.Seek(-3, CFile::end) - 5);
    // The request is for 32 bytes but just three are left; a short read is reported by the count
    // and is no error.
    EXPECT_EQ(3u, file.Read(buffer, sizeof buffer));
    EXPECT_EQ(0u, file.Read(buffer, sizeof buffer)) << "reading at the end gives nothing";
    EXPECT_EQ(11u, file.SeekToEnd());
    // Shortening drops the tail, so "hello world" keeps only "hell", which the check on disk
    // confirms after Close.
    file.SetLength(4);
    EXPECT_EQ(4u, file.GetLength());
    file.Flush();
    file.Close();
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);
    file.Abort();  // harmless on a closed file
    EXPECT_EQ((Bytes{'h', 'e', 'l', 'l'}), ReadBytes(path));
    DeleteFileA(path.c_str());
}

TEST(CFileTest, RenameAndRemoveThrowWhenTheyFail)
{
    const std::string from = TestPath("from.dat");
    const std::string to = TestPath("to.dat");
    WriteBytes(from, {7});
    CFile::Rename(from.c_str(), to.c_str());
    EXPECT_EQ((Bytes{7}), ReadBytes(to));
    // The first rename took the source away, so repeating it has to fail.
    EXPECT_THROW(CFile::Rename(from.c_str(), to.c_str()), CFileException*);
    CFile::Remove(to.c_str());
    try {
        CFile::Remove(to.c_str());
        ADD_FAILURE() << "removed a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        e->Delete();
    }
}

TEST(CFileTest, WritingAReadOnlyFileThrows)
{
    const std::string path = TestPath("ro.dat");
    WriteBytes(path, {1});
    CFile file(path.c_str(), CFile::modeRead);
    try {
        // Opening for reading succeeds; the refusal comes when the system rejects the write on a
        // handle without write access.
        file.Write("x", 1);
        ADD_FAILURE() << "wrote to a file opened for reading";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::accessDenied, e->m_cause);
        EXPECT_EQ(ERROR_ACCESS_DENIED, e->m_lOsError);
        e->Delete();
    }
    file.Close();
    DeleteFileA(path.c_str());
}

}  // namespace

// The version file reader on real files in the test's folder.
#include <gtest/gtest.h>

#include "MaintenanceTestEnv.h"
#include "maintenance/DatVIF.h"

using namespace maintest;

namespace {

std::string Folder()
{
    // The tests share this folder, so files of an earlier test or row may still be in it; creating
    // it again does no harm.
    std::string folder = ProgramFolder() + "vif\\";
    CreateDirectoryA(folder.c_str(), NULL);
    return folder;
}

}  // namespace

TEST(DatVIFTest, ReadsFilesAsTheirLayoutAllows)
{
    std::string good = MakeVif(VifIni(12, "http://updates.example/zj/update.exe"));
    std::string changedHeader = good;
    // Flipped after the trailer was computed, which shows that the checksum covers the header and
    // not just the text.
    changedHeader[10] ^= 0x01;
    // The number ends at the first letter and its leading zeros do not make it octal: 0012abc must
    // read as 12, not 10.
    std::string badPackage = MakeVif("[Package]\r\nPackage=0012abc\r\n");
    const struct {
        const char* name;
        std::string image;
        bool read;
        DWORD package;
        const char* url;
        const char* ini;  // nullptr: no vif.ini may be written
    } rows[] = {
        {"good", good, true, 12, "http://updates.example/zj/update.exe", nullptr},
        {"exactly 96 bytes", MakeVif(""), true, 0, "", ""},
        {"changed header byte", changedHeader, false, 0, "", nullptr},
        {"big-endian trailer", MakeVif(VifIni(12, "x"), true), false, 0, "", nullptr},
        {"short file", good.substr(0, 95), false, 0, "", nullptr},
        {"empty file", "", false, 0, "", nullptr},
        {"letters after the digits", badPackage, true, 12, "", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string folder = Folder();
        // Without this, the vif.ini written by an accepted row would still be there when a refused
        // row checks that none exists.
        DeleteFileA((folder + "vif.ini").c_str());
        ASSERT_TRUE(WriteWholeFile(folder + "build.vif", row.image));
        CDatVIF vif;
        EXPECT_EQ(row.read, vif.Read((folder + "build.vif").c_str()) != FALSE);
        EXPECT_EQ(row.package, vif.GetPackage());
        EXPECT_STREQ(row.url, vif.GetUrl());
        // An accepted file must leave a vif.ini and a refused one must not. A null ini in the row
        // only skips the comparison of its contents below.
        EXPECT_EQ(row.read, FileExists(folder + "vif.ini"));
        if (row.ini) {
            std::string ini;
            ASSERT_TRUE(ReadWholeFile(folder + "vif.ini", ini));
            EXPECT_EQ(row.ini, ini);
        }
    }
}

TEST(DatVIFTest, UnpacksTheIniTextByteForByte)
{
    std::string folder = Folder();
    // Control and high bytes would show any text conversion between the image and the written
    // file.
    std::string ini = VifIni(7, "https://u.example:8443/a.exe") + "[Other]\r\nKey=\x01\x7f\xff\r\n";
    ASSERT_TRUE(WriteWholeFile(folder + "build.vif", MakeVif(ini)));
    CDatVIF vif;
    ASSERT_TRUE(vif.Read((folder + "build.vif").c_str()));
    std::string written;
    ASSERT_TRUE(ReadWholeFile(folder + "vif.ini", written));
    EXPECT_EQ(ini, written);
    EXPECT_EQ(7u, vif.GetPackage());
}

TEST(DatVIFTest, AFailedReadKeepsTheValuesItHad)
{
    std::string folder = Folder();
    ASSERT_TRUE(WriteWholeFile(folder + "build.vif", MakeVif(VifIni(21, "http://h/u.exe"))));
    CDatVIF vif;
    ASSERT_TRUE(vif.Read((folder + "build.vif").c_str()));
    // The new file names package 22 but has its trailer in the wrong byte order, so a reader that
    // stored values before checking would no longer report 21.
    ASSERT_TRUE(WriteWholeFile(folder + "build.vif", MakeVif(VifIni(22, "x"), true)));
    EXPECT_FALSE(vif.Read((folder + "build.vif").c_str()));
    // A file that cannot be opened must keep the old values just as a failed checksum does.
    EXPECT_FALSE(vif.Read((folder + "missing.vif").c_str()));
    EXPECT_EQ(21u, vif.GetPackage());
    EXPECT_STREQ("http://h/u.exe", vif.GetUrl());
    // Only an explicit reset brings back the state of an object that has read nothing.
    vif.Reset();
    EXPECT_EQ(0u, vif.GetPackage());
    EXPECT_STREQ("", vif.GetUrl());
}

TEST(DatVIFTest, RefusesAFileTooLargeToBeAVersionFile)
{
    std::string folder = Folder();
    // The filler alone is as long as the limit, so header, trailer and the real text push the file
    // over it. The image is built like the accepted ones, which leaves its size as the reason for
    // refusal.
    std::string big = MakeVif(VifIni(30, "u") + std::string(CDatVIF::kMaxFileSize, ';'));
    ASSERT_TRUE(WriteWholeFile(folder + "big.vif", big));
    // Removes what earlier tests unpacked, so that the last check speaks for this read alone.
    DeleteFileA((folder + "vif.ini").c_str());
    CDatVIF vif;
    EXPECT_FALSE(vif.Read((folder + "big.vif").c_str()));
    EXPECT_FALSE(FileExists(folder + "vif.ini"));
}

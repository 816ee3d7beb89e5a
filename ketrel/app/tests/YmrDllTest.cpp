// CYmrDll against the real VyxYmr.dll beside the program, and against a
// program folder without it or with one that lacks entry points (a copy of
// the test program installed elsewhere, see ProgramCopy.h).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ProgramCopy.h"
#include "UiTest.h"
#include "YmrDll.h"
#include "YmrFile.h"

using uitest::ProgramCopy;

namespace {

HMODULE LoadedYmr()
{
    // GetModuleHandleA adds no reference, so looking for the library here does not change the
    // count that UnloadYmr reports later.
    return GetModuleHandleA("VyxYmr.dll");
}

std::string ModulePath(HMODULE module)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    // GetModuleFileNameA answers 0 on failure and the buffer's size when the path was cut. Both
    // give an empty text here, which then fails the comparison instead of passing as half a path.
    return std::string(path, length < MAX_PATH ? length : 0);
}

// Every wrapper as the unbound binding must answer it.
void ExpectUnboundAnswers(CYmrDll& ymr)
{
    EXPECT_EQ(0, ymr.Init(NULL, 0));
    EXPECT_EQ(0, ymr.GetYmrMode());
    EXPECT_EQ(0, ymr.IsAutoConnectEnabled());
    EXPECT_EQ(0, ymr.IsAutoConnectDefaultON());
    EXPECT_EQ(0, ymr.IsMSBindingsEnabled());
    EXPECT_EQ(0, ymr.IsInstallBMEnabled());
    EXPECT_EQ(0, ymr.IsUseProxyServer());
    EXPECT_EQ(0, ymr.CheckIsValidNAI("user@corp.example", 0));
    // The text getters share one signature, so they can be called through a table of member
    // pointers. A new getter of that kind has to be added here to be covered.
    LPCSTR (CYmrDll::*texts[])() = {
        &CYmrDll::GetCorpRealm,        &CYmrDll::GetSWUpdateServer,  &CYmrDll::GetCorpSupportNum,
        &CYmrDll::GetCorpSupportString, &CYmrDll::GetPrimaryHomeAgent, &CYmrDll::GetSecondaryHomeAgent,
        &CYmrDll::GetHomeAgentSSD,     &CYmrDll::GetPreferredDNS,    &CYmrDll::GetAlternateDNS,
        &CYmrDll::GetPreferredWINS,    &CYmrDll::GetAlternateWINS,   &CYmrDll::GetProxyAddress,
        &CYmrDll::GetProxyPort,
    };
    for (size_t i = 0; i < sizeof texts / sizeof texts[0]; i++) {
        // The trace gives the position in the table, the only hint in a failure message as to
        // which getter answered wrongly.
        SCOPED_TRACE(i);
        LPCSTR text = (ymr.*texts[i])();
        // Callers use these texts without a null check in between, so an unbound getter must give
        // an empty text. The assertion stops the test before a null pointer is compared as a
        // string.
        ASSERT_NE(nullptr, text);
        EXPECT_STREQ("", text);
    }
    EXPECT_EQ(0, ymr.Close());
}

}  // namespace

class YmrDllTest : public YmrFileTest {};

TEST_F(YmrDllTest, BindsTheLibraryOfTheProgramFolderOnce)
{
    // References left by earlier tests have to go first. Otherwise the count at the end of this
    // test would include them and could not show that two InitDll calls took just one.
    UnloadYmr();
    CYmrDll ymr;
    ASSERT_EQ(1, ymr.InitDll());
    HMODULE module = LoadedYmr();
    ASSERT_NE(nullptr, module);
    // Comparing the full path proves that the copy beside the program was loaded, and not another
    // library of the same name found through the search path.
    EXPECT_EQ(uitest::ProgramFolder() + "VyxYmr.dll", ModulePath(module));

    // A second bind changes nothing: one reference is all there is to free.
    EXPECT_EQ(1, ymr.InitDll());
    EXPECT_EQ(1, UnloadYmr());
}

TEST_F(YmrDllTest, InitWithoutAFileNameReadsTheWindowsFolderFile)
{
    CYmrDll ymr;
    ASSERT_EQ(1, ymr.InitDll());
    // The fixture's SetUp has deleted the file, so Init must answer 0 here although the library
    // itself is bound.
    EXPECT_EQ(0, ymr.Init(NULL, 0)) << "no file yet";

    YmrSettings settings;
    settings.mode = 2;
    settings.autoConnect = 1;
    settings.autoConnectDefaultOn = 1;
    settings.msBindings = 1;
    settings.installBm = 1;
    settings.realm = "corp.example";
    settings.supportNumber = "18005550100";
    settings.proxyAddress = "10.1.2.3";
    ASSERT_TRUE(WriteYmrFile(settings));

    // Init has to run again after WriteYmrFile, which ran its own Ymr_Init and Ymr_Close on the
    // same loaded module. This call reads the finished file from its default place.
    ASSERT_EQ(1, ymr.Init(NULL, 0));
    EXPECT_EQ(2, ymr.GetYmrMode());
    EXPECT_EQ(1, ymr.IsAutoConnectEnabled());
    EXPECT_EQ(1, ymr.IsAutoConnectDefaultON());
    EXPECT_EQ(1, ymr.IsMSBindingsEnabled());
    EXPECT_EQ(1, ymr.IsInstallBMEnabled());
    EXPECT_STREQ("corp.example", ymr.GetCorpRealm());
    EXPECT_STREQ("18005550100", ymr.GetCorpSupportNum());
    EXPECT_STREQ("10.1.2.3", ymr.GetProxyAddress());
    // The two names differ only in the realm after the @; the first matches the realm written
    // above and is accepted, the second is refused.
    EXPECT_EQ(1, ymr.CheckIsValidNAI("user.name@corp.example", 1));
    EXPECT_EQ(0, ymr.CheckIsValidNAI("user.name@other.example", 1));

    EXPECT_EQ(1, ymr.Close());
    EXPECT_NE(0u, GetFileAttributesA(YmrDefaultFile().c_str()) & FILE_ATTRIBUTE_READONLY)
        << "Close protects the file again";
}

TEST_F(YmrDllTest, UnboundBindingCallsNothing)
{
    // The library is loaded and holds settings, yet an unbound object
    // answers only its fixed values.
    YmrSettings settings;
    // Mode 3 and a realm that is not empty differ from the fixed answers 0 and "", so a getter
    // that reached the library in spite of being unbound would be caught.
    settings.mode = 3;
    settings.realm = "corp.example";
    ASSERT_TRUE(WriteYmrFile(settings));
    CYmrDll bound;
    ASSERT_EQ(1, bound.InitDll());
    ASSERT_EQ(1, bound.Init(NULL, 0));
    ASSERT_EQ(3, bound.GetYmrMode());

    CYmrDll unbound;
    ExpectUnboundAnswers(unbound);
}

TEST(YmrDllInstalled, WithoutTheLibraryEveryAnswerIsEmpty)
{
    // The name given to the copy is what CaseName answers inside it, and it picks the branch of
    // AnswersAsInstalled that runs there.
    ProgramCopy copy("no-ymr");
    ASSERT_TRUE(copy.Make({"VyxYmr.dll"}));
    EXPECT_TRUE(copy.Run("YmrDllCopy.*")) << copy.Report();
}

TEST(YmrDllInstalled, ALibraryWithoutSomeExportsIsNeverCalledThere)
{
    ProgramCopy copy("partial-ymr");
    // The real library is kept out of the copy first, then the reduced one is put in its place
    // under the same file name, so the binding finds it as it would the real one.
    ASSERT_TRUE(copy.Make({"VyxYmr.dll"}));
    ASSERT_TRUE(copy.Add(uitest::ProgramFolder() + "ymr-partial\\VyxYmr.dll", "VyxYmr.dll"));
    EXPECT_TRUE(copy.Run("YmrDllCopy.*")) << copy.Report();
}

// Run only inside the copies above.
TEST(YmrDllCopy, DISABLED_AnswersAsInstalled)
{
    // The DISABLED_ prefix keeps this test out of an ordinary run. It expects one of the two
    // installation names below, and any other name fails it.
    std::string installed = ProgramCopy::CaseName();
    CYmrDll ymr;
    if (installed == "no-ymr") {
        EXPECT_EQ(0, ymr.InitDll());
        EXPECT_EQ(nullptr, LoadedYmr());
        ExpectUnboundAnswers(ymr);
        EXPECT_EQ(0, ymr.InitDll()) << "tried again, still nothing";
        EXPECT_EQ(nullptr, LoadedYmr()) << "no getter loads the library";
    } else if (installed == "partial-ymr") {
        EXPECT_EQ(0, ymr.InitDll()) << "an entry point is missing";
        ASSERT_NE(nullptr, LoadedYmr()) << "but the library stays loaded";
        EXPECT_EQ(1, ymr.Init(NULL, 0));
        // 7 is the fixed answer of the reduced library, so this getter was really called there.
        // Init and Close exist in it too; the getters checked next do not, and must give the same
        // answers as an unbound object even though the library is loaded.
        EXPECT_EQ(7, ymr.GetYmrMode());
        EXPECT_EQ(0, ymr.IsAutoConnectEnabled());
        EXPECT_STREQ("", ymr.GetCorpRealm());
        EXPECT_EQ(0, ymr.CheckIsValidNAI("user@corp.example", 0));
        EXPECT_EQ(1, ymr.Close());
        EXPECT_EQ(1, ymr.InitDll()) << "loaded already";
    } else {
        FAIL() << "unknown installation '" << installed << "'";
    }
}

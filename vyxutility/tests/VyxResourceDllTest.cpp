// The language resource library as an installed program meets it: the probe
// program and its DLLs copied into a folder of their own, with res\, only
// enu\, or neither; and the event file of a program started by a bare name.
#include <gtest/gtest.h>

#include "ProgramCopy.h"
#include "UiTest.h"
#include "VyxUtility.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace uitest;

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A program folder of its own: the probe (under the given name), every DLL
// of the suite's program folder, and the resource library in res\ or enu\.
class ProbeFolder {
public:
    ProbeFolder(bool withRes, bool withEnu, const char* probeName = "VyxUtilityProbe.exe")
        : m_copy(probeName)
    {
        m_ok = m_copy.Make({"VyxUtility_res.dll"}, ProgramFolder() + "VyxUtilityProbe.exe", probeName);
        std::string library = SuiteFolder() + "res\\VyxUtility_res.dll";
        if (withRes)
            m_ok = m_ok && m_copy.Add(library, "res\\VyxUtility_res.dll");
        if (withEnu)
            m_ok = m_ok && m_copy.Add(library, "enu\\VyxUtility_enu.dll");
    }

    bool Ok() const { return m_ok; }
    std::string Path(const std::string& name) const { return m_copy.Path(name); }

    // Starts the probe by its bare name; the current folder is the suite's
    // program folder, which has a res\ of its own that must not be used.
    bool Start(Process& probe, const std::string& probeName, const std::string& arguments)
    {
        std::string line = probeName.substr(0, probeName.rfind('.')) + " " + arguments;
        return probe.Start(line, Path(probeName), SuiteFolder());
    }
    bool Run(const std::string& probeName, const std::string& arguments, DWORD* exitCode)
    {
        Process probe;
        return Start(probe, probeName, arguments) && probe.Wait(15000, exitCode);
    }

private:
    ProgramCopy m_copy;
    bool m_ok = false;
};

}  // namespace

TEST(VyxResourceDll, IsTakenFromResElseFromEnuBesideTheLibrary)
{
    struct Row {
        bool withRes, withEnu;
        const char* expected;
    };
    const Row rows[] = {{true, true, "res\\VyxUtility_res.dll"},
                        {false, true, "enu\\VyxUtility_enu.dll"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        ProbeFolder folder(row.withRes, row.withEnu);
        ASSERT_TRUE(folder.Ok());
        DWORD exitCode = 1;
        ASSERT_TRUE(folder.Run("VyxUtilityProbe.exe", "resource " + folder.Path("out.txt"),
                               &exitCode));
        EXPECT_EQ(0u, exitCode);
        EXPECT_EQ(folder.Path(row.expected) + "\nAn unexpected error has occurred.\n",
                  ReadFile(folder.Path("out.txt")));
    }
}

TEST(VyxResourceDll, WithoutEitherTheLibraryRefusesToLoadAndSaysWhy)
{
    ProbeFolder folder(false, false);
    ASSERT_TRUE(folder.Ok());
    Process probe;
    ASSERT_TRUE(folder.Start(probe, "VyxUtilityProbe.exe", "resource " + folder.Path("out.txt")));

    HWND box = WaitForWindow("Error", 15000);
    ASSERT_NE(nullptr, box);
    DWORD owner = 0;
    GetWindowThreadProcessId(box, &owner);
    EXPECT_EQ(probe.info.dwProcessId, owner);
    std::string text = GetText(FindChild(box, 0xFFFF));  // a message box's text
    EXPECT_EQ("Failed to initialize resource DLL\n\nFile: '" +
                  folder.Path("enu\\VyxUtility_enu.dll") + "'\n\n",
              text);
    Screenshot("vyxutility-no-resource-library", box);
    EXPECT_TRUE(ClickButton(box, IDOK));

    DWORD exitCode = 0;
    ASSERT_TRUE(probe.Wait(15000, &exitCode));
    EXPECT_NE(0u, exitCode);
    // The program's own code never ran.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.Path("out.txt").c_str()));
}

TEST(VyxEventFile, LiesBesideTheProgramWhateverItsCommandLine)
{
    // Started as "setup": the file is setup.evt in the program's folder, not
    // ".evt" in the current one.
    ProbeFolder folder(true, false, "setup.exe");
    ASSERT_TRUE(folder.Ok());
    std::string stray = SuiteFolder() + ".evt";
    DeleteFileA(stray.c_str());
    DWORD exitCode = 1;
    ASSERT_TRUE(folder.Run("setup.exe", "event " + folder.Path("out.txt"), &exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(folder.Path("setup.evt") + "\n", ReadFile(folder.Path("out.txt")));
    std::string events = ReadFile(folder.Path("setup.evt"));
    for (const char* line : {" CREATED\r\n", " INIT\r\n", " probe\r\n", " EXIT\r\n"})
        EXPECT_NE(std::string::npos, events.find(line)) << line;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(stray.c_str()));
}

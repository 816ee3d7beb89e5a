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

// Garbage where a library belongs: a file that is there but does not load.
// Removed first: a copy may share its file with the program folder's.
bool Damage(const std::string& path)
{
    DeleteFileA(path.c_str());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "MZ this is no library";
    return file.good();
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
        bool withRes, damagedRes, withEnu;
        const char* expected;
    };
    const Row rows[] = {{true, false, true, "res\\VyxUtility_res.dll"},
                        {false, false, true, "enu\\VyxUtility_enu.dll"},
                        {true, true, true, "enu\\VyxUtility_enu.dll"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.expected) + (row.damagedRes ? " (res damaged)" : ""));
        ProbeFolder folder(row.withRes, row.withEnu);
        ASSERT_TRUE(folder.Ok());
        if (row.damagedRes) {
            ASSERT_TRUE(Damage(folder.Path("res\\VyxUtility_res.dll")));
        }
        DWORD exitCode = 1;
        ASSERT_TRUE(folder.Run("VyxUtilityProbe.exe", "resource " + folder.Path("out.txt"),
                               &exitCode));
        EXPECT_EQ(0u, exitCode);
        EXPECT_EQ(folder.Path(row.expected) + "\nAn unexpected error has occurred.\n",
                  ReadFile(folder.Path("out.txt")));
    }
}

// Missing, the library refuses to load; damaged, the first use of the
// resource chain stops the program: the same message either way.
TEST(VyxResourceDll, WithoutALoadableOneTheProgramStopsAndSaysWhy)
{
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "res damaged" : "none");
        ProbeFolder folder(damaged, false);
        ASSERT_TRUE(folder.Ok());
        if (damaged) {
            ASSERT_TRUE(Damage(folder.Path("res\\VyxUtility_res.dll")));
        }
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
        Screenshot(damaged ? "vyxutility-damaged-resource-library" : "vyxutility-no-resource-library",
                   box);
        EXPECT_TRUE(ClickButton(box, IDOK));

        DWORD exitCode = 0;
        ASSERT_TRUE(probe.Wait(15000, &exitCode));
        EXPECT_NE(0u, exitCode);
        // It wrote nothing: it never ran, or stopped at its first use of VyxUtility.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.Path("out.txt").c_str()));
    }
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

// The language resource library as an installed program meets it: the probe
// program and its DLLs copied into a folder of their own, with res\, only
// enu\, or neither; and the event file of a program started by a bare name.
#include <gtest/gtest.h>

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

bool CopyInto(const std::string& from, const std::string& to)
{
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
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

void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// A program folder of its own: the probe (under the given name), every DLL
// of the real program folder, and the resource library in res\ or enu\.
class ProbeFolder {
public:
    ProbeFolder(bool withRes, bool withEnu, const char* probeName = "VyxUtilityProbe.exe")
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "vyxprobe" + std::to_string(GetCurrentProcessId()) + "_" +
                   std::to_string(s_count++);
        RemoveTree(m_folder);
        CreateDirectoryA(m_folder.c_str(), nullptr);
        std::string bin = ProgramFolder();
        m_ok = CopyInto(bin + "VyxUtilityProbe.exe", Path(probeName));
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((bin + "*.dll").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do
                m_ok = m_ok && CopyInto(bin + found.cFileName, Path(found.cFileName));
            while (FindNextFileA(find, &found));
            FindClose(find);
        }
        std::string library = bin + "res\\VyxUtility_res.dll";
        if (withRes) {
            CreateDirectoryA(Path("res").c_str(), nullptr);
            m_ok = m_ok && CopyInto(library, Path("res\\VyxUtility_res.dll"));
        }
        if (withEnu) {
            CreateDirectoryA(Path("enu").c_str(), nullptr);
            m_ok = m_ok && CopyInto(library, Path("enu\\VyxUtility_enu.dll"));
        }
    }
    ~ProbeFolder() { RemoveTree(m_folder); }

    bool Ok() const { return m_ok; }
    std::string Path(const std::string& name) const { return m_folder + "\\" + name; }

    // Runs the probe; the current folder stays the real program folder, which
    // has a res\ of its own that must not be used.
    bool Run(const std::string& probeName, const std::string& arguments, DWORD* exitCode,
             PROCESS_INFORMATION* started = nullptr)
    {
        std::string application = Path(probeName);
        std::string line = probeName.substr(0, probeName.rfind('.')) + " " + arguments;
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessA(application.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                            ProgramFolder().c_str(), &startup, &info))
            return false;
        if (started) {
            *started = info;
            return true;
        }
        bool ended = WaitForSingleObject(info.hProcess, 15000) == WAIT_OBJECT_0;
        GetExitCodeProcess(info.hProcess, exitCode);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        return ended;
    }

private:
    static int s_count;
    std::string m_folder;
    bool m_ok = false;
};
int ProbeFolder::s_count;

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
        PROCESS_INFORMATION probe{};
        ASSERT_TRUE(folder.Run("VyxUtilityProbe.exe", "resource " + folder.Path("out.txt"), nullptr,
                               &probe));

        HWND box = WaitForWindow("Error", 15000);
        ASSERT_NE(nullptr, box);
        DWORD owner = 0;
        GetWindowThreadProcessId(box, &owner);
        EXPECT_EQ(probe.dwProcessId, owner);
        std::string text = GetText(FindChild(box, 0xFFFF));  // a message box's text
        EXPECT_EQ("Failed to initialize resource DLL\n\nFile: '" +
                      folder.Path("enu\\VyxUtility_enu.dll") + "'\n\n",
                  text);
        Screenshot(damaged ? "vyxutility-damaged-resource-library" : "vyxutility-no-resource-library",
                   box);
        EXPECT_TRUE(ClickButton(box, IDOK));

        ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(probe.hProcess, 15000));
        DWORD exitCode = 0;
        GetExitCodeProcess(probe.hProcess, &exitCode);
        CloseHandle(probe.hProcess);
        CloseHandle(probe.hThread);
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
    std::string stray = ProgramFolder() + ".evt";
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

// See ProgramCopy.h.
#include "ProgramCopy.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "UiTest.h"

namespace uitest {

namespace {

// Run sets this only around the start of a copy, which inherits it; CaseName reads it inside that
// copy.
const char kCaseVariable[] = "ZJ_PROGRAM_COPY";
// The libraries looked for beside the program, and the language folders
// that VyxUtility.dll looks into beside itself.
const char* const kBesideProgram[] = {"VyxYmr.dll", "VyxUtility.dll"};
const char* const kResourceFolders[] = {"res", "enu"};

// Without a back-slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path comes
// back.
std::string NameOf(const std::string& path)
{
    return path.substr(path.find_last_of('\\') + 1);
}

// Compared without regard to case, as Windows compares file names, and against the bare name, so
// an entry holding a folder never matches.
bool LeftOut(const std::string& name, const std::vector<std::string>& leaveOut)
{
    for (const std::string& left : leaveOut)
        if (lstrcmpiA(name.c_str(), left.c_str()) == 0)
            return true;
    return false;
}

// Both folders need their trailing back-slash. A source folder that is missing or holds no DLL
// counts as success, and the target folder is then not made.
bool CopyDlls(const std::string& from, const std::string& to, const std::vector<std::string>& leaveOut)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "*.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return true;
    bool ok = true;
    do {
        std::string name = found.cFileName;
        if (LeftOut(name, leaveOut))
            continue;
        // Made only once a DLL is to go in, so a folder whose DLLs are all left out does not
        // appear. For later files the call just fails because the folder exists.
        CreateDirectoryA(to.c_str(), nullptr);
        // The copy stands before "&& ok" so that the remaining files are still copied after one
        // has failed.
        ok = CopyFileA((from + name).c_str(), (to + name).c_str(), TRUE) && ok;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

// Deletes depth first, since RemoveDirectoryA takes only an empty folder. The name needs its
// trailing back-slash; a missing folder does nothing, and failures are not reported.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // Following these would recurse into the same folder without end, or climb out of the
            // copy.
            if (name == "." || name == "..")
                continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                // DeleteFileA refuses a read-only file, and CopyFileA carries that attribute over
                // from the source.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// The value of one attribute of the first element named tag.
long Attribute(const std::string& xml, const char* tag, const char* name)
{
    // The space after the tag keeps "testsuite" from matching "testsuites". An element or
    // attribute not found gives -1, which no real count can be.
    size_t element = xml.find(std::string("<") + tag + " ");
    if (element == std::string::npos)
        return -1;
    size_t end = xml.find('>', element);
    size_t at = xml.find(std::string(" ") + name + "=\"", element);
    if (at == std::string::npos || at > end)
        return -1;
    // The 3 covers the leading space, the equals sign and the opening quote: for tests="12" the
    // skip is 5 + 3 = 8, and strtol stops at the closing quote with 12.
    return strtol(xml.c_str() + at + strlen(name) + 3, nullptr, 10);
}

}  // namespace

ProgramCopy::ProgramCopy(const char* caseName) : m_case(caseName)
{
    // Numbered: a program that has just ended may hold the files of the last
    // copy a moment longer, and the next must not wait for them.
    static LONG s_count;
    std::ostringstream folder;
    folder << ProgramFolder() << "copy-" << caseName << "-" << InterlockedIncrement(&s_count) << "\\";
    m_folder = folder.str();
}

ProgramCopy::~ProgramCopy()
{
    RemoveTree(m_folder);
}

// Call this before Add and Run: it empties the folder, and it sets the m_program that Run starts.
// The first failure returns false and leaves what was copied so far.
bool ProgramCopy::Make(const std::vector<std::string>& leaveOut, const std::string& program,
                       const std::string& name)
{
    RemoveTree(m_folder);
    if (!CreateDirectoryA(m_folder.c_str(), nullptr))
        return false;
    char self[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    // A path cut short is reported as length MAX_PATH; the source is then empty and the copy below
    // fails.
    std::string source = program.empty() ? std::string(self, length < MAX_PATH ? length : 0) : program;
    m_program = name.empty() ? NameOf(source) : name;
    if (!CopyFileA(source.c_str(), (m_folder + m_program).c_str(), TRUE))
        return false;
    std::string suite = SuiteFolder();
    // Unlike the language folders, each of these must exist in the suite unless it is left out.
    for (const char* library : kBesideProgram)
        if (!LeftOut(library, leaveOut) &&
            !CopyFileA((suite + library).c_str(), (m_folder + library).c_str(), TRUE))
            return false;
    for (const char* sub : kResourceFolders)
        if (!CopyDlls(suite + sub + "\\", m_folder + sub + "\\", leaveOut))
            return false;
    return true;
}

bool ProgramCopy::Add(const std::string& source, const std::string& name)
{
    // Only one level is made: "res\x.dll" makes "res", but for "a\b\x.dll" the folder "a" must
    // already be there.
    size_t slash = name.rfind('\\');
    if (slash != std::string::npos)
        CreateDirectoryA((m_folder + name.substr(0, slash)).c_str(), nullptr);
    // CopyFileA is told to fail on an existing file, so the old one has to go first.
    DeleteFileA((m_folder + name).c_str());
    return CopyFileA(source.c_str(), (m_folder + name).c_str(), TRUE) != FALSE;
}

bool ProgramCopy::Run(const char* filter, unsigned timeoutMs)
{
    std::string result = m_folder + "result.xml";
    // A report left by an earlier Run must not pass for this one's if the copy ends without
    // writing any.
    DeleteFileA(result.c_str());
    std::string command = "\"" + m_folder + m_program + "\" --gtest_also_run_disabled_tests --gtest_filter=" +
                          filter + " --gtest_output=xml:" + result;

    SetEnvironmentVariableA(kCaseVariable, m_case.c_str());
    Process copy;
    bool started = copy.Start(command);
    // Cleared at once, before the failure check, so that CaseName stays empty in this process and
    // later children do not inherit the case.
    SetEnvironmentVariableA(kCaseVariable, nullptr);
    if (!started) {
        m_report = "cannot start " + command;
        return false;
    }
    DWORD exitCode = 1;
    if (!copy.Wait(timeoutMs, &exitCode)) {
        copy.Kill();
        m_report = "the copy did not end in time";
        return false;
    }

    std::ifstream in(result, std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    long tests = Attribute(xml, "testsuites", "tests");
    long failures = Attribute(xml, "testsuites", "failures");
    long errors = Attribute(xml, "testsuites", "errors");
    // A filter that matches nothing can still end with exit code 0, so the count is checked too. A
    // missing or unreadable report gives -1 for all three and fails here.
    if (exitCode != 0 || tests < 1 || failures != 0 || errors != 0) {
        std::ostringstream report;
        report << "exit code " << exitCode << ", " << tests << " tests, " << failures << " failures:\n" << xml;
        m_report = report.str();
        return false;
    }
    m_report.clear();
    return true;
}

std::string ProgramCopy::CaseName()
{
    char value[64];
    DWORD length = GetEnvironmentVariableA(kCaseVariable, value, sizeof value);
    // For a value that does not fit, the call returns the size needed, so anything over 63
    // characters reads as no case.
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

}  // namespace uitest

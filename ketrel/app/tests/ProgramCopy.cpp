// A second installation of the test program in a temporary folder; see
// ProgramCopy.h. Everything it copied is removed again when it goes.
#include "ProgramCopy.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include "UiTest.h"

namespace {

// Builds a second installation of the running test program in a temporary folder, starts it there
// and judges the outcome from its exit code and XML report. Make() clears the folder and fills it
// with the executable, the libraries and the resource folders; it has to succeed before Add() or
// Run(), which both rely on that folder. Run() hands the case name to the child through an
// environment variable, which CaseName() reads back on the other side. The destructor deletes the
// whole folder.
const char kCaseVariable[] = "ZJ_PROGRAM_COPY";
// The language resource folders that VyxUtility.dll needs beside it.
const char* const kResourceFolders[] = {"res", "enu"};

std::string ExeName()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut, and the name is then empty. Without a
    // backslash, npos + 1 wraps to 0 and the whole string is the name.
    std::string full(path, length < MAX_PATH ? length : 0);
    return full.substr(full.find_last_of('\\') + 1);
}

bool SameName(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

bool CopyDlls(const std::string& from, const std::string& to, const std::vector<std::string>& leaveOut)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "*.dll").c_str(), &found);
    // A folder without DLLs counts as copied, since there is nothing to do.
    if (search == INVALID_HANDLE_VALUE)
        return true;
    bool ok = true;
    do {
        std::string name = found.cFileName;
        bool skip = false;
        for (const std::string& left : leaveOut)
            skip = skip || SameName(name, left);
        // One failed copy makes the result false, but the remaining files are still tried.
        if (!skip && !CopyFileA((from + name).c_str(), (to + name).c_str(), FALSE))
            ok = false;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return ok;
}

// The folder must end in a backslash, because names are appended to it directly. Contents go
// first, as RemoveDirectoryA only removes an empty folder.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // Following these two entries would recurse into the same folder or its parent.
            if (name == "." || name == "..")
                continue;
            std::string path = folder + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path + "\\");
            } else {
                // CopyFileA carries the read-only attribute over, and DeleteFileA refuses such a
                // file.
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
    size_t element = xml.find(std::string("<") + tag + " ");
    if (element == std::string::npos)
        return -1;
    size_t end = xml.find('>', element);
    size_t at = xml.find(std::string(" ") + name + "=\"", element);
    // A match beyond the closing bracket belongs to a later element.
    if (at == std::string::npos || at > end)
        return -1;
    // The 3 skips the space, the equals sign and the opening quote: for tests="4" that is 5 + 3 =
    // 8 characters. strtol stops at the closing quote.
    return strtol(xml.c_str() + at + strlen(name) + 3, nullptr, 10);
}

}  // namespace

ProgramCopy::ProgramCopy(const char* caseName) : m_case(caseName)
{
    char temp[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temp);
    std::ostringstream folder;
    // The process id keeps test programs that run at the same time out of each other's folders.
    folder << std::string(temp, length < MAX_PATH ? length : 0) << "zj-copy-" << caseName << "-"
           << GetCurrentProcessId() << "\\";
    m_folder = folder.str();
}

ProgramCopy::~ProgramCopy()
{
    RemoveTree(m_folder);
}

bool ProgramCopy::Make(const std::vector<std::string>& leaveOut)
{
    // CreateDirectoryA fails on an existing folder, so leftovers have to go first.
    RemoveTree(m_folder);
    if (!CreateDirectoryA(m_folder.c_str(), NULL))
        return false;
    std::string program = uitest::ProgramFolder();
    if (!CopyFileA((program + ExeName()).c_str(), (m_folder + ExeName()).c_str(), FALSE))
        return false;
    if (!CopyDlls(program, m_folder, leaveOut))
        return false;
    for (const char* sub : kResourceFolders) {
        std::string from = program + sub + "\\";
        if (GetFileAttributesA(from.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        std::string to = m_folder + sub + "\\";
        if (!CreateDirectoryA(to.c_str(), NULL) || !CopyDlls(from, to, leaveOut))
            return false;
    }
    return true;
}

bool ProgramCopy::Add(const std::string& source, const char* name)
{
    return CopyFileA(source.c_str(), (m_folder + name).c_str(), FALSE) != FALSE;
}

bool ProgramCopy::Run(const char* filter, unsigned timeoutMs)
{
    std::string result = m_folder + "result.xml";
    // Otherwise a copy that died early could be judged by the report of the run before.
    DeleteFileA(result.c_str());
    std::string command = "\"" + m_folder + ExeName() + "\" --gtest_also_run_disabled_tests --gtest_filter=" +
                          filter + " --gtest_output=xml:" + result;

    // Set only around the start, for the child to inherit; cleared even after a failed start, so
    // that CaseName() is empty here again.
    SetEnvironmentVariableA(kCaseVariable, m_case.c_str());
    uitest::Process copy;
    bool started = copy.Start(command);
    SetEnvironmentVariableA(kCaseVariable, NULL);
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
    // A missing report leaves xml empty and each count at -1, which fails here as well.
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
    // For a value that does not fit, the call returns the size needed, so a name of more than 63
    // characters reads as no case.
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

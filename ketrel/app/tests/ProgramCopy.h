// Runs this test program again from a folder of its own: a copy of the
// program folder's libraries, leaving out the ones a test names and adding
// others, so that a test sees the program installed without VyxYmr.dll or
// with a different one. The copy runs only the DISABLED_ tests it is given.
#pragma once

#include <string>
#include <vector>

class ProgramCopy {
public:
    // Names a folder below %TEMP% after the case and this process.
    explicit ProgramCopy(const char* caseName);
    ~ProgramCopy();

    // Copies this program and the program folder's DLLs (with their
    // language resource folders), except the names given.
    bool Make(const std::vector<std::string>& leaveOut);
    // Copies one more file into the copy under the name given.
    bool Add(const std::string& source, const char* name);

    // Runs the copy with --gtest_filter=filter, the environment variable
    // ZJ_PROGRAM_COPY set to the case name; true when it ran at least one
    // test and none failed. The reason of a false is in Report().
    bool Run(const char* filter, unsigned timeoutMs = 30000);
    const std::string& Report() const { return m_report; }
    const std::string& Folder() const { return m_folder; }

    // The case a copy runs for, or "" in the ordinary run.
    static std::string CaseName();

private:
    std::string m_case;
    std::string m_folder;
    std::string m_report;
};

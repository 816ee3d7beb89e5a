// A program installed in a folder of its own below the test's folder: a
// program and the suite's libraries that are looked for beside it, leaving
// out the ones a test names and adding others, so that a test sees the
// program installed without VyxYmr.dll, with a different one, or without
// its language library. The DLLs the program only imports stay in the
// program folder, which is on the DLL search path: a copy stays small. It can also run the test program again from
// there, running only the DISABLED_ tests it is given.
#pragma once

#include <string>
#include <vector>

namespace uitest {

class ProgramCopy {
public:
    // Names the folder after the case and a count.
    explicit ProgramCopy(const char* caseName);
    // Removes the folder and everything in it.
    ~ProgramCopy();

    // Lays out the copy: the program (by default the running test program)
    // under its own name or the one given; VyxYmr.dll, which the program
    // loads from its own folder; VyxUtility.dll and the language folders
    // beside it, where it looks for its language library; except the names
    // in leaveOut.
    bool Make(const std::vector<std::string>& leaveOut = {}, const std::string& program = "",
              const std::string& name = "");
    // Copies one more file in, under the name given (it may name a folder
    // of the copy, which is made); it replaces a file of that name.
    bool Add(const std::string& source, const std::string& name);

    // Runs the copy of the test program with --gtest_filter=filter, the
    // environment variable ZJ_PROGRAM_COPY set to the case name; true when
    // it ran at least one test and none failed. The reason of a false is in
    // Report().
    bool Run(const char* filter, unsigned timeoutMs = 30000);
    const std::string& Report() const { return m_report; }
    // The folder, with its trailing back-slash, and a file in it.
    const std::string& Folder() const { return m_folder; }
    std::string Path(const std::string& name) const { return m_folder + name; }

    // The case a copy runs for, or "" in the ordinary run.
    static std::string CaseName();

private:
    std::string m_case;
    std::string m_folder;
    std::string m_program;
    std::string m_report;
};

}  // namespace uitest

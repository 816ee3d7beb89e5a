// Fixture of the VyxYmr tests: loads the DLL by full path from the program
// folder, as the program binds it, fresh for every test (a new store), and
// gives each test its own folder for settings files.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "VyxYmr.h"

// One row per setting: its exports, its key and what it accepts.
struct YmrFieldRow {
    const char* getter;
    const char* setter;
    bool isText;
    const char* section;
    const char* key;
    size_t limit;          // texts: longest accepted
    const char* fallback;  // texts: stored for an empty or too long text
    int initial;           // numbers: value before any Init
    const char* sample;    // texts: a value accepted
};

extern const YmrFieldRow kYmrFields[20];
extern const char* const kYmrExports[44];

class YmrTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh copy of the library, as in the program's next run.
    void Reload();
    FARPROC Proc(const char* name);
    template <class F> F Fn(const char* name)
    {
        return reinterpret_cast<F>(reinterpret_cast<void*>(Proc(name)));
    }

    int Init(const std::string& path, int checkOnly = 0);
    int Close();
    int GetValue(const char* getter);
    std::string GetText(const char* getter);
    int SetValue(const char* setter, int value);
    int SetText(const char* setter, const char* text);
    int Get(const YmrFieldRow& row);  // numbers only
    std::string Read(const YmrFieldRow& row);  // a number as its decimal text
    static const YmrFieldRow& RowOf(const char* getter);

    std::string PathOf(const char* name) const;  // in this test's folder

    static std::string Scrambled(std::string text);
    static void WriteRaw(const std::string& path, const std::string& bytes);
    static std::string ReadRaw(const std::string& path);
    static void WriteSettings(const std::string& path, const std::string& text);
    static std::string ReadSettings(const std::string& path);
    static bool Exists(const std::string& path);
    static DWORD Attributes(const std::string& path);
    static void Remove(const std::string& path);  // read-only or not; absent is fine

    HMODULE m_dll = nullptr;
    std::string m_folder;
};

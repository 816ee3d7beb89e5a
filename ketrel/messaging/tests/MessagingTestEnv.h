// What the messaging tests share: a data folder of their own beside the
// test program, the application data object pointing at it, and whole-file
// reads and writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

class DataFolder {
public:
    void Open();
    void Close();

    std::string Read(const std::string& name);
    bool Write(const std::string& name, const std::string& data);
    bool Exists(const std::string& name);

    std::string folder;
};

class MessagingTest : public ::testing::Test, public DataFolder {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { Close(); }
};

class CContactStruct;
// A contact with its names, one field set (none for -1), its state and its
// Outlook entry id.
CContactStruct* MakeContact(const char* first, const char* last, int field = -1, const char* value = "",
                            int state = 0, const char* entryId = "");

// Little-endian bytes of a number, for files written by hand.
std::string Le32(unsigned value);
std::string Le16(unsigned value);
// The record of a class the first time an archive meets it.
std::string ClassRecord(unsigned schema, const std::string& name);
// An archive string: its length prefix and bytes.
std::string ArString(const std::string& text);

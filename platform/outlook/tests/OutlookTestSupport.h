// What tests of the Outlook stand-in and of the phone book share: the
// stand-in as installed in the prefix, its contacts file in the test's
// folder, and its test settings.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace outlooktest {

// One item of the stand-in's file: kind "C" or "D", entry id, 13 fields.
struct Item {
    std::string kind = "C";
    std::string entryId;
    std::vector<std::string> fields = std::vector<std::string>(13);
};

// Registers the installed ZJOutlook.dll (again, after Unregister), points
// it at a contacts file of the test's own and clears every test setting.
bool Register();
void Unregister();
// Clears every test setting and writes the contacts file.
bool WriteItems(const std::vector<Item>& items, unsigned nextId = 100);
std::vector<Item> ReadItems();
// What Display does: save with these values ("" keeps a field, "-"
// empties it), or cancel when empty.
void SetDisplay(const std::vector<std::string>& saveValues);
// The next call of this dispatch id after `after` others fails once.
void FailCall(long dispid, unsigned after);
bool FaultPending();
// The contacts folder answers Items with no object (and no error).
void SetFolderWithoutItems(bool none);

}  // namespace outlooktest

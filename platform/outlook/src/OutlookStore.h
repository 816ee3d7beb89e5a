// The stand-in's contacts folder: contact items and distribution lists kept
// in a text file of its own, and the test settings that steer it (what a
// displayed form does, an error injected into a later call).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Fields of a contact item, in the order of its properties' table.
enum { kOutlookFields = 13 };

struct OutlookRecord {
    bool bDistList = false;
    std::string entryId;
    std::string fields[kOutlookFields];
};

class OutlookStore {
public:
    // The one store of the process; every call takes its lock.
    static OutlookStore& Get();

    // Reads the file again (a new application object does).
    void Reload();
    std::vector<std::string> EntryIds();
    bool Find(const std::string& entryId, OutlookRecord& record);
    // A new entry id for a record without one; false when the file cannot
    // be written.
    bool Save(OutlookRecord& record);
    bool Remove(const std::string& entryId);

    // Test hooks. The form's answer to Display: true to save with the
    // given values (fields left empty keep theirs).
    bool DisplaySaves(std::string (&values)[kOutlookFields]);
    // True when the call of this dispatch id is the one set to fail; the
    // setting is then removed, so the fault fires once.
    bool ShouldFail(LONG dispid);
    // True while the contacts folder is set to have no Items object.
    bool FolderWithoutItems();

    static std::wstring Widen(const std::string& text);
    static std::string Narrow(const wchar_t* text, int length = -1);

private:
    OutlookStore();
    std::string FilePath();
    bool WriteFile();

    CRITICAL_SECTION m_lock;
    std::vector<OutlookRecord> m_records;
    unsigned m_nextId = 1;
};

// The settings key of the stand-in under HKEY_CURRENT_USER.
extern const char kOutlookSettingsKey[];

// The store behind the exported functions: which ymr.cfg is open, its working
// text, and the file's reading, saving and removal. One instance lives in the
// library from load to unload; the program calls it from one thread only.
#pragma once

#include <windows.h>

#include <string>

#include "YmrConfig.h"

class YmrStore {
public:
    YmrStore(const YmrDefaults& defaults, unsigned char scrambleKey);
    YmrStore(const YmrStore&) = delete;
    YmrStore& operator=(const YmrStore&) = delete;

    // Opens the store on path (NULL or "" for ymr.cfg in the Windows folder).
    // Answers 1 when the file was loaded, or exists when checkOnly is set; 0
    // when it is missing, cannot be read or is not a settings text.
    int Init(const char* path, int checkOnly);
    // Saves the working text, if any, and makes the file read-only. Answers 0
    // when the save failed; the store then stays open and keeps its changes.
    int Close();
    // Deletes ymr.cfg and its plain copy in the Windows folder.
    int RemoveConfigFiles();

    // Setters: write the key into the working text, then store the value.
    int SetValue(YmrField field, int value);
    int SetText(YmrField field, const char* text);

    const YmrConfig& Config() const { return m_config; }

private:
    enum State {
        YMR_CLOSED,    // nothing open: setters refused, nothing to save
        YMR_NEW_FILE,  // the file was missing: setters start a new text
        YMR_LOADED     // the file was read: setters edit its text
    };

    bool WriteKey(YmrField field, const char* value);
    bool SaveFile();
    void Discard();

    YmrConfig m_config;
    unsigned char m_key;
    State m_state;
    char m_path[MAX_PATH];  // the open file; empty while closed
    bool m_hasText;
    std::string m_text;     // unscrambled; never written to disk in the clear
};

// The ZJ Profile page without its window: the vehicle modem's four
// connection set-ups (Profile 1 to 3 and Fallback), each a profile name,
// user name, password and dial string, read and written as the modem's
// 184-byte set-up blocks.
#pragma once

#include <afx.h>

#include <stddef.h>

#include "VyxCdma1x.h"

static_assert(sizeof(VYX_STRUCT_ZjVestaCnxSetup) == 184, "the modem's set-up block");
static_assert(offsetof(VYX_STRUCT_ZjVestaCnxSetup, szName) == 14, "profile name at 14");
static_assert(offsetof(VYX_STRUCT_ZjVestaCnxSetup, szUser) == 45, "user name at 45");
static_assert(offsetof(VYX_STRUCT_ZjVestaCnxSetup, szPassword) == 118, "password at 118");
static_assert(offsetof(VYX_STRUCT_ZjVestaCnxSetup, szDialString) == 150, "dial string at 150");

class CCfgZjProfileModel {
public:
    enum Text { Name, User, Password, DialString, TextCount };
    enum { SetupCount = 4 };
    using Texts = CString[TextCount];

    CCfgZjProfileModel();
    CCfgZjProfileModel(const CCfgZjProfileModel&) = delete;
    CCfgZjProfileModel& operator=(const CCfgZjProfileModel&) = delete;

    // t, the modem-call time-out; the page's calls take twice that.
    void SetTimeout(DWORD dwTimeout) { m_dwTimeout = dwTimeout; }

    // Reads the four set-ups; one that cannot be read shows empty texts.
    void Load();
    CString& Entry(int nSetup, int nText) { return m_entries[nSetup & 3][nText & 3]; }
    const Texts& Entries(int nSetup) const { return m_entries[nSetup & 3]; }
    BOOL IsReadFailed(int nSetup) const { return m_bReadFailed[nSetup & 3]; }

    // The set-up shown in the edits, 0 to 3.
    int Selected() const { return m_nSelected; }
    // The edits' texts go to the selected set-up (a difference is a
    // change), then the new set-up is the selected one.
    void Select(int nSetup, const Texts& edits);
    // The user typed in the selected set-up's edits.
    void Typed();

    BOOL IsModified() const { return m_bModified; }
    void ClearModified();
    // When modified: the edits' texts to the selected set-up, then every
    // set-up written in order, but never one whose read failed and that
    // the user did not type in: its empty texts are no one's values.
    void Write(const Texts& edits);

    // A block the modem returned as texts, each ending at its field's end
    // when no zero ends it sooner.
    static void BlockToTexts(const VYX_STRUCT_ZjVestaCnxSetup& block, Texts& texts);
    // A whole block for set-up 1 to 4; what the texts leave is zero.
    static VYX_STRUCT_ZjVestaCnxSetup TextsToBlock(int nNumber, const Texts& texts);

private:
    // Takes the edits into the selected set-up; true when they differ.
    bool StoreEdits(const Texts& edits);

    CString m_entries[SetupCount][TextCount];
    BOOL m_bReadFailed[SetupCount] = {FALSE, FALSE, FALSE, FALSE};
    BOOL m_bTyped[SetupCount] = {FALSE, FALSE, FALSE, FALSE};
    int m_nSelected = 0;
    BOOL m_bModified = FALSE;
    DWORD m_dwTimeout = 1000;
};

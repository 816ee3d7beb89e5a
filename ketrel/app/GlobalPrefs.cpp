// The values the program remembers by itself (\Global, \IOTA, \Stats) and
// the \NAM values through which other programs see whether a connection
// is up and ask for a disconnect. "Debug", "log" and "iota counter" are
// only ever read: nothing here writes them back.
#include "Preferences.h"

#include <stdio.h>

#include <iterator>

#include "AppData.h"
#include "RegHelper.h"
#include "RegNames.h"

namespace {

// One value under \Global: a DWORD (pnField) or a REG_SZ (pstrField) read
// up to nCapacity characters.
struct GlobalValue {
    LPCSTR pszName;
    // Exactly one of the two member pointers is set, and a null pnField is what sends both loading
    // and saving down the text branch.
    int GlobalPrefs::*pnField;
    CString GlobalPrefs::*pstrField;
    // Bounds a load only; a save writes the whole string.
    int nCapacity;
    // False marks a row that loading fills but WriteValues passes over.
    bool bSaved;
};

constexpr GlobalValue Dword(LPCSTR name, int GlobalPrefs::*field)
{
    return {name, field, nullptr, 0, true};
}

constexpr GlobalValue Text(LPCSTR name, CString GlobalPrefs::*field, int capacity, bool saved = true)
{
    return {name, nullptr, field, capacity, saved};
}

// In the order they are read; "log" follows them and then the columns.
const GlobalValue kGlobalValues[] = {
    Dword("Capture", &GlobalPrefs::m_nCapture),
    Dword("Scroll", &GlobalPrefs::m_nScroll),
    Dword("Buffer Max", &GlobalPrefs::m_nBufferMax),
    Dword("Volume", &GlobalPrefs::m_nVolume),
    Text("Last Conn", &GlobalPrefs::m_strLastConn, 512),
    Text("Last Conn Name", &GlobalPrefs::m_strLastConnName, 512),
    Dword("X Coord", &GlobalPrefs::m_nXCoord),
    Dword("Y Coord", &GlobalPrefs::m_nYCoord),
    Dword("X Coord Comp", &GlobalPrefs::m_nXCoordComp),
    Dword("Y Coord Comp", &GlobalPrefs::m_nYCoordComp),
    Dword("SMS Sort Column", &GlobalPrefs::m_nSmsSortColumn),
    Dword("SMS Sort Order", &GlobalPrefs::m_nSmsSortOrder),
    Dword("SMS UID", &GlobalPrefs::m_nSmsUid),
    Dword("Enable Packet", &GlobalPrefs::m_nEnablePacket),
    Text("Default Conn", &GlobalPrefs::m_strDefaultConn, 128),
    Dword("Last Update Check", &GlobalPrefs::m_nLastUpdateCheck),
    Dword("Update Check Reqd", &GlobalPrefs::m_nUpdateCheckReqd),
    Text("Update File", &GlobalPrefs::m_strUpdateFile, 128),
    Dword("Baud Rate", &GlobalPrefs::m_nBaudRate),
    Text("CNS Port", &GlobalPrefs::m_strCnsPort, 50),
    Text("Data Port", &GlobalPrefs::m_strDataPort, 50),
    Text("Debug", &GlobalPrefs::m_strDebug, 50, false),
};

// After the column widths.
const GlobalValue kGlobalValuesAfterColumns[] = {
    Dword("SMS Coord x1", &GlobalPrefs::m_nSmsCoordX1),
    Dword("SMS Coord y1", &GlobalPrefs::m_nSmsCoordY1),
    Dword("SMS Coord x2", &GlobalPrefs::m_nSmsCoordX2),
    Dword("SMS Coord y2", &GlobalPrefs::m_nSmsCoordY2),
    Dword("Call Log Filter", &GlobalPrefs::m_nCallLogFilter),
    Dword("Call Log Type Filter", &GlobalPrefs::m_nCallLogTypeFilter),
};

// Kept out of the tables because it loads under a stricter rule into a BYTE field, which an int
// member pointer cannot address.
const char kLog[] = "log";
// The index counts from 0, so the six inbox widths are "SMS Column Width 0" to "SMS Column Width
// 5".
const char kColumnWidth[] = "SMS Column Width %i";
const char kOutboxColumnWidth[] = "SMS Outbox Column Width %i";
const char kFlashBurnCount[] = "FBC[%u]";
// Must match the size of both width arrays in GlobalPrefs: the loops index them up to this count
// with no further check.
const int kColumns = 6;
const int kInboxWidths[kColumns] = {24, 16, 88, 175, 88, 142};
const int kOutboxWidths[kColumns] = {24, 16, 26, 175, 88, 142};

// The IOTA values live in the user sets; "iota counter" is never saved.
struct IotaValue {
    LPCSTR pszName;
    int UserPrefs::*pnField;
    bool bSaved;
};

const IotaValue kIotaValues[] = {
    {"IOTA Idle Time", &UserPrefs::m_nIotaIdleTime, true},
    {"IOTA Timeout", &UserPrefs::m_nIotaTimeout, true},
    {"IOTA Incomplete", &UserPrefs::m_nIotaIncomplete, true},
    {"iota counter", &UserPrefs::m_nIotaCounter, false},
};

// Writes one table's saved rows in table order. The cast keeps the bit pattern, so a coordinate of
// -8 goes out as 0xFFFFFFF8 and is not clamped.
void WriteValues(CRegHelper::Key& key, const GlobalValue* values, size_t count, const GlobalPrefs& prefs)
{
    for (size_t i = 0; i < count; i++) {
        const GlobalValue& value = values[i];
        if (!value.bSaved)
            continue;
        if (value.pnField)
            key.SetDword(value.pszName, static_cast<DWORD>(prefs.*value.pnField));
        else
            key.SetString(value.pszName, prefs.*value.pstrField);
    }
}

// The format must take exactly one integer. A result beyond 63 characters would be cut; the
// longest name built here, "SMS Outbox Column Width 5", has 25.
CString NumberedName(LPCSTR format, int index)
{
    char name[64];
    snprintf(name, sizeof name, format, index);
    return name;
}

}  // namespace

void CPreferences::SetGlobalDefaults(GlobalPrefs& prefs)
{
    // Clearing the whole structure first means that a field not named below ends as 0 or an empty
    // text, whatever it held before. A new field needs a line here only when its default is
    // something else.
    prefs = GlobalPrefs();
    prefs.m_nCapture = 1;
    prefs.m_nBufferMax = 5000;
    prefs.m_nScroll = 1;
    // The registry gives no default for it; that of the sound volume.
    prefs.m_nVolume = 2;
    prefs.m_nSmsSortColumn = 5;
    prefs.m_nSmsSortOrder = 1;
    for (int i = 0; i < kColumns; i++) {
        prefs.m_nSmsColumnWidth[i] = kInboxWidths[i];
        prefs.m_nSmsOutboxColumnWidth[i] = kOutboxWidths[i];
    }
    prefs.m_nSmsUid = 1;
    prefs.m_nCallLogFilter = 255;
    prefs.m_nCallLogTypeFilter = 255;
    prefs.m_bFirstRun = 1;
    prefs.m_nUpdateCheckReqd = 1;
    prefs.m_nBaudRate = 115200;
    prefs.m_strCnsPort = "COM1";
    prefs.m_strDataPort = "COM27";
}

// Fills m_global and, for the IOTA values, m_user as well. Without a registry helper it answers
// FALSE before touching either, so values set earlier, such as the defaults, stay in force.
BOOL CPreferences::LoadGlobalPrefs()
{
    if (!m_pReg)
        return FALSE;
    DWORD dw;
    // The stored flag has the opposite sense of the field: a stored 1 gives m_bFirstRun 0, while a
    // missing value or a stored 0 gives 1.
    m_global.m_bFirstRun = m_pReg->GetDword(GetGroupKey(kRegNam), kRegFirstRun, &dw) && dw != 0 ? 0 : 1;

    CRegHelper::Key key(*m_pReg, GetGroupKey(kRegGlobal), false);
    auto readValues = [&](const GlobalValue* values, size_t count) {
        for (size_t i = 0; i < count; i++) {
            if (values[i].pnField)
                ReadInt(key, values[i].pszName, m_global.*values[i].pnField);
            else
                ReadText(key, values[i].pszName, m_global.*values[i].pstrField, values[i].nCapacity);
        }
    };
    readValues(kGlobalValues, std::size(kGlobalValues));
    // Assigned on every load, so a missing value switches the log off even if the field was 1
    // before.
    m_global.m_bLog = key.GetDword(kLog, &dw) && dw == 1 ? 1 : 0;
    for (int i = 0; i < kColumns; i++)
        ReadInt(key, NumberedName(kColumnWidth, i), m_global.m_nSmsColumnWidth[i]);
    for (int i = 0; i < kColumns; i++)
        ReadInt(key, NumberedName(kOutboxColumnWidth, i), m_global.m_nSmsOutboxColumnWidth[i]);
    readValues(kGlobalValuesAfterColumns, std::size(kGlobalValuesAfterColumns));

    CRegHelper::Key iota(*m_pReg, GetGroupKey(kRegIota), false);
    // The bSaved mark plays no part in loading: the counter is read like the other three.
    for (const IotaValue& value : kIotaValues)
        ReadInt(iota, value.pszName, m_user.*value.pnField);
    return TRUE;
}

// Mirrors LoadGlobalPrefs name for name, leaving out the log switch and the rows marked as not
// saved. A value added to one of the tables is therefore both loaded and saved without a change
// here.
BOOL CPreferences::SaveGlobalPrefs()
{
    if (!m_pReg)
        return FALSE;
    // A constant, not the field: the next load then finds that a save has happened, while
    // m_bFirstRun in memory keeps its value for the rest of this run.
    m_pReg->SetDword(GetGroupKey(kRegNam), kRegFirstRun, 1);

    {
        // The block ends this key object's life before the one for the IOTA group is made.
        CRegHelper::Key key(*m_pReg, GetGroupKey(kRegGlobal), true);
        WriteValues(key, kGlobalValues, std::size(kGlobalValues), m_global);
        for (int i = 0; i < kColumns; i++)
            key.SetDword(NumberedName(kColumnWidth, i), static_cast<DWORD>(m_global.m_nSmsColumnWidth[i]));
        for (int i = 0; i < kColumns; i++)
            key.SetDword(NumberedName(kOutboxColumnWidth, i), static_cast<DWORD>(m_global.m_nSmsOutboxColumnWidth[i]));
        WriteValues(key, kGlobalValuesAfterColumns, std::size(kGlobalValuesAfterColumns), m_global);
    }

    CRegHelper::Key iota(*m_pReg, GetGroupKey(kRegIota), true);
    for (const IotaValue& value : kIotaValues) {
        if (value.bSaved)
            iota.SetDword(value.pszName, static_cast<DWORD>(m_user.*value.pnField));
    }
    return TRUE;
}

BOOL CPreferences::LoadStats()
{
    if (!m_pReg)
        return FALSE;
    CRegHelper::Key key(*m_pReg, GetGroupKey(kRegStats), false);
    for (int i = 0; i < 6; i++) {
        DWORD dw;
        // The registry holds 32 bits and the counter 16, so a stored 65537 would load as 1. A
        // missing value leaves its counter as it was.
        if (key.GetDword(NumberedName(kFlashBurnCount, i), &dw))
            m_flashBurnCount[i] = static_cast<WORD>(dw & 0xFFFF);
    }
    return TRUE;
}

BOOL CPreferences::SaveStats()
{
    if (!m_pReg)
        return FALSE;
    CRegHelper::Key key(*m_pReg, GetGroupKey(kRegStats), true);
    for (int i = 0; i < 6; i++)
        key.SetDword(NumberedName(kFlashBurnCount, i), m_flashBurnCount[i]);
    return TRUE;
}

// Any non-zero argument is stored as 1. Without a registry helper nothing is written and the
// answer is still TRUE, unlike in the load and save methods above.
BOOL CPreferences::SaveNamConnected(BOOL bConnected)
{
    if (m_pReg)
        m_pReg->SetDword(GetGroupKey(kRegNam), kRegConnected, bConnected ? 1 : 0);
    return TRUE;
}

// Polls for a request and consumes it: a stored 1 is answered with TRUE and set back to 0, so the
// next call answers FALSE until a 1 is written again. Other values are left untouched.
BOOL CPreferences::TakeDisconnectRequest()
{
    if (!m_pReg)
        return FALSE;
    CString key = GetGroupKey(kRegNam);
    DWORD dw;
    if (!m_pReg->GetDword(key, kRegDisconnect, &dw) || dw != 1)
        return FALSE;
    m_pReg->SetDword(key, kRegDisconnect, 0);
    return TRUE;
}

BOOL CPreferences::SaveAppPath()
{
    if (!m_pReg)
        return FALSE;
    CString key = GetGroupKey(kRegNam);
    // Without application data an empty path replaces the stored one. The cast gives both branches
    // one type; a CString and a literal convert into each other, which would make the conditional
    // ambiguous.
    m_pReg->SetString(key, kRegAppPath, g_pAppData ? (LPCSTR)g_pAppData->m_strAppDir : "");
    m_pReg->SetDword(key, kRegLaunch, static_cast<DWORD>(m_user.m_nLaunch));
    return TRUE;
}

/*
 * Keeps the values behind the statistics pages in static tables and fills them from the modem.
 * Plain counters are driven by one table of lists: a single call reads a whole block, and each
 * number becomes a row's text. The Network rows are filled by separate steps from modem calls and
 * a snapshot of the connection manager. Fingers, active set and errors stay as raw records, from
 * which the cell functions make texts on demand. Reads look at the stop flag between pieces of
 * work. Nothing here locks the tables, so reading and showing belong on one thread.
 */
#include "ProtoStatsModel.h"

#include <string.h>

#include <vector>

#include "ProtoStatsFormat.h"
#include "app/LogFormat.h"
#include "app/Utility.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace protostats {

namespace {

const int kLogMedium = 1;
const int kLogError = 3;
const char kNetworkSource[] = "PPPstNetwork";
const char kNetwork2Source[] = "PPPstNetwork2";
const char kErrorsSource[] = "PPPstErrors";
// Lies in the low 16 bits of the call state, so it survives the cut to a WORD in
// CurrentConnValues.
const WORD kDormantBit = 0x4000;
const DWORD kEndReasons = 20;
const int kErrorFileSize = 100;

typedef VYX_RCODE(WINAPI* Block16Fn)(WORD*, DWORD);
typedef VYX_RCODE(WINAPI* Block32Fn)(DWORD*, DWORD);

// A list of counters: its rows, the modem's calls for the block (16- or
// 32-bit elements), how a value reads and what a refused reset logs.
struct CounterList {
    ListShape shape;
    // The pair that is set tells the width of the modem's elements. Calls of the wrong width would
    // misread the block, so a list fills one pair and leaves the other NULL.
    Block16Fn pfnRead16, pfnReset16;
    Block32Fn pfnRead32, pfnReset32;
    const char* pszFormat;
    const char* pszResetFailed;
};

// Indexed by ListId, so the entries must stand in the order of its values. The Network list has a
// shape but no block calls; ReadCounters and ResetCounters return FALSE for it.
const CounterList kLists[kListCount] = {
    {{IDS_PST_NETWORK_FIRST, kNetworkRows}, NULL, NULL, NULL, NULL, NULL, NULL},
    {{IDS_PST_RLP_FIRST, 19}, VyxGetTechRlpStat, VyxSetTechRlpStat, NULL, NULL, "%u", "Set TechRlpStat failed!"},
    {{IDS_PST_RLP3_FIRST, 17}, NULL, NULL, VyxGetTechRlp33Stat, VyxSetTechRlp33Stat, "%u",
     "Set TechRlp33Stat failed!"},
    {{IDS_PST_IP_FIRST, 5}, VyxGetTechIpStat, VyxSetTechIpStat, NULL, NULL, "%u", "Set TechIpStat failed!"},
    {{IDS_PST_ICMP_FIRST, 8}, VyxGetTechIcmpStat, VyxSetTechIcmpStat, NULL, NULL, "%u", "Set TechICMPStat failed!"},
    {{IDS_PST_PPP_FIRST, 18}, VyxGetTechPppStat, VyxSetTechPppStat, NULL, NULL, "%u", "Set TechPPPStat failed!"},
    {{IDS_PST_TCP_FIRST, 10}, VyxGetTechTcpStat, VyxSetTechTcpStat, NULL, NULL, "%i", "Set TechTCPStat failed!"},
    {{IDS_PST_UDP_FIRST, 3}, VyxGetTechUdpStat, VyxSetTechUdpStat, NULL, NULL, "%i", "Set TechUDPStat failed!"},
};

// The rows live from the first page built to the program's end; the
// longest lists (Network, RLP) have 19.
const int kMaxRows = 19;
// List items on the pages hold pointers into this array, so it must not move or be reallocated.
StatField s_fields[kListCount][kMaxRows];
bool s_labelsLoaded[kListCount];
Network2Blocks s_network2;
TechErrorEntry s_errors[kErrorEntries];

CString LoadText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

void Log(LPCSTR lpszText, LPCSTR lpszSource, int nLevel, int nValue1 = 0, int nValue2 = 0, int nValue3 = 0)
{
    CUtility::LogMessage(lpszText, lpszSource, nLevel, __LINE__, nValue1, nValue2, nValue3);
}

// A line whose text the program made itself, values and all.
void LogMade(const CString& text, LPCSTR lpszSource, int nLevel)
{
    // Log takes a format, so a finished text passes through LogLiteral first; a percent sign in a
    // label would otherwise be read as a conversion.
    Log(LogLiteral(text), lpszSource, nLevel);
}

// The format must take exactly one int. The cast makes the argument match it, and a 32-bit counter
// keeps its bits: 4294967295 prints as 4294967295 with "%u" and as -1 with "%i".
CString Number(LPCSTR lpszFormat, long long value)
{
    CString text;
    text.Format(lpszFormat, (int)value);
    return text;
}

// The Network page's steps, each one modem call (or one value of the
// connection manager) and its rows.
struct NetworkStep {
    // Held by reference, so the caller's values must outlive the step object.
    const ConnValues& conn;
    StatField* rows;
    DWORD dwTimeout;

    // The modem steps share one pattern: a refused call is logged and leaves the row's last text
    // in place, and the steps after it still run.
    void Sid()
    {
        WORD value = 0;
        if (VyxGetTechSID(&value, dwTimeout) != VYX_RC_OK) {
            Log("Get TechSid failed!", kNetworkSource, kLogError);
            return;
        }
        rows[kRowSid].strValue = Number("%i", value);
        Log("TECH: Sid(%u)", kNetworkSource, kLogMedium, value);
    }

    void Nid()
    {
        WORD value = 0;
        if (VyxGetTechNID(&value, dwTimeout) != VYX_RC_OK) {
            Log("Get TechNid failed!", kNetworkSource, kLogError);
            return;
        }
        rows[kRowNid].strValue = Number("%i", value);
        Log("TECH: Nid(%u)", kNetworkSource, kLogMedium, value);
    }

    void Fer()
    {
        DWORD first = 0, second = 0;
        if (VyxGetTechFrame(&first, &second, dwTimeout) != VYX_RC_OK) {
            Log("Get TechFER failed!", kNetworkSource, kLogError);
            return;
        }
        // The second value the call gives is shown first, in the row and in the log alike.
        rows[kRowFer].strValue.Format("%u / %u", (unsigned)second, (unsigned)first);
        Log("TECH: FER(%u/%u)", kNetworkSource, kLogMedium, (int)second, (int)first);
    }

    // Comes from the connection manager's snapshot, so there is no call that could be refused.
    void Rssi() { rows[kRowRssi].strValue = Number("%i dBm", conn.nRssi); }

    void Ecio()
    {
        WORD value = 0;
        if (VyxGetECIO(&value, dwTimeout) != VYX_RC_OK) {
            Log("Get EC/IO failed!", kNetworkSource, kLogError);
            return;
        }
        // The row shows a negative number and the log the raw one: 12 is "-12 dBm" in the row and
        // Ec/Io(12) in the log.
        rows[kRowEcio].strValue = EcioText(value);
        Log("TECH: Ec/Io(%d)", kNetworkSource, kLogMedium, value);
    }

    void Channel()
    {
        DWORD value = 0;
        if (VyxGetChannelNumber(&value, dwTimeout) != VYX_RC_OK) {
            Log("Get ChannelNumber failed!", kNetworkSource, kLogError);
            return;
        }
        rows[kRowChannel].strValue = Number("%i", value);
        Log("TECH: Channel(%d)", kNetworkSource, kLogMedium, (int)value);
    }

    // The log shows the texts the rows show, so that a position below one
    // degree south or west keeps its sign there too.
    void BaseStation()
    {
        LONG latitude = 0, longitude = 0;
        // One call serves both rows, so a refusal keeps the old latitude and longitude together.
        if (VyxGetTechBSInfo(&latitude, &longitude, dwTimeout) != VYX_RC_OK) {
            Log("Get BSInfo failed!", kNetworkSource, kLogError);
            return;
        }
        rows[kRowLatitude].strValue = ToDegMinSec(latitude);
        rows[kRowLongitude].strValue = ToDegMinSec(longitude);
        LogMade("TECH: Lat(" + rows[kRowLatitude].strValue + ")", kNetworkSource, kLogMedium);
        LogMade("TECH: Long(" + rows[kRowLongitude].strValue + ")", kNetworkSource, kLogMedium);
    }

    // The flag picks the call, the row and the log texts together; a change for one direction must
    // keep the three in step.
    void Power(BOOL bTransmit)
    {
        SHORT value = 0;
        VYX_RCODE rc = bTransmit ? VyxGetTransmitPower(&value, dwTimeout) : VyxGetReceivePower(&value, dwTimeout);
        if (rc != VYX_RC_OK) {
            Log(bTransmit ? "Get TxPower failed!" : "Get RxPower failed!", kNetworkSource, kLogError);
            return;
        }
        CString text = PowerText(value);
        rows[bTransmit ? kRowTxPower : kRowRxPower].strValue = text;
        LogMade((bTransmit ? "TECH: TxPower(" : "TECH: RxPower(") + text + ")", kNetworkSource, kLogMedium);
    }

    void TxPower() { Power(TRUE); }
    void RxPower() { Power(FALSE); }

    void Temperature()
    {
        LONG value = 0;
        if (VyxGetTemperature(&value, dwTimeout) != VYX_RC_OK) {
            Log("Get Temperature failed!", kNetworkSource, kLogError);
            return;
        }
        rows[kRowTemperature].strValue = TemperatureText(value);
        Log("TECH: Temp(%i deg C)", kNetworkSource, kLogMedium, (int)value);
    }

    void BandClass()
    {
        VYX_TYPE_TechBandClass value = 0;
        if (VyxGetTechBandClass(&value, dwTimeout) != VYX_RC_OK) {
            Log("Get TechBandClass failed!", kNetworkSource, kLogError);
            return;
        }
        CString text = BandClassText(value);
        rows[kRowBandClass].strValue = text;
        // A class without a text, such as 5, empties the row, so only the log then tells its
        // number.
        if (text.IsEmpty())
            Log("TECH: Band(%u)", kNetworkSource, kLogMedium, (int)value);
        else
            LogMade("TECH: Band(" + text + ")", kNetworkSource, kLogMedium);
    }

    // The library writes the revision at the start of a base-station
    // record; the whole record has room.
    void Prev()
    {
        WORD record[32] = {};
        if (VyxGetCurrentBaseStation(record, dwTimeout) != VYX_RC_OK) {
            Log("Get PREV failed!", kNetworkSource, kLogError);
            return;
        }
        rows[kRowPrev].strValue = Number("%u", record[0]);
        Log("Tech: PREV(%u)", kNetworkSource, kLogMedium, record[0]);
    }

    void PacketZone()
    {
        WORD value = 0;
        if (VyxGetTechPacketZone(&value, dwTimeout) != VYX_RC_OK) {
            Log("Get PacketZone failed!", kNetworkSource, kLogError);
            return;
        }
        rows[kRowPacketZone].strValue = Number("%u", value);
        Log("Tech: PacketZone(%u)", kNetworkSource, kLogMedium, value);
    }

    void CallState()
    {
        rows[kRowCallState].strValue = Number("0x%x", conn.wCallState);
        Log("Tech: CallState(0x%x)", kNetworkSource, kLogMedium, conn.wCallState);
    }

    void CallType()
    {
        rows[kRowCallType].strValue = Number("0x%x", conn.wCallType);
        Log("Tech: CallType(0x%x)", kNetworkSource, kLogMedium, conn.wCallType);
    }

    void Dormant()
    {
        // A call state of 0x4003 reads as on and 0x0003 as off.
        CString text = LoadText((conn.wCallState & kDormantBit) ? IDS_ON : IDS_OFF);
        rows[kRowDormant].strValue = text;
        LogMade("Tech: Dormancy(" + text + ")", kNetworkSource, kLogMedium);
    }

    void EndReason()
    {
        CString text = EndReasonText(conn.dwEndReason);
        rows[kRowEndReason].strValue = text;
        LogMade("Tech: EndRsn(" + text + ")", kNetworkSource, kLogMedium);
    }

    void CallError()
    {
        rows[kRowCallError].strValue = Number("0x%x", conn.wCallError);
        Log("Tech: CallErr(0x%x)", kNetworkSource, kLogMedium, conn.wCallError);
    }
};

}  // namespace

// Holds the row count to the width of s_fields. Code that indexes the rows must take its count
// from here, while the buffers for the modem use the uncapped count in kLists.
ListShape Shape(ListId list)
{
    ListShape shape = kLists[list].shape;
    if (shape.nRows > kMaxRows)
        shape.nRows = kMaxRows;
    return shape;
}

// Gives the first of kMaxRows records; only as many as Shape reports carry labels and values.
StatField* Fields(ListId list)
{
    return s_fields[list];
}

void LoadLabels(ListId list)
{
    // Both the page and ReadNetwork ask for the labels; the strings are loaded the first time
    // only.
    if (s_labelsLoaded[list])
        return;
    ListShape shape = Shape(list);
    // Row i takes the string numbered nFirstLabel + i, so a list's strings must have consecutive
    // numbers in row order.
    for (int i = 0; i < shape.nRows; i++)
        s_fields[list][i].strLabel = LoadText(shape.nFirstLabel + i);
    s_labelsLoaded[list] = true;
}

BOOL ReadCounters(ListId list, const StopFlag& stop, DWORD dwTimeout)
{
    // The block has the modem's size; only the rows kept take its values.
    const CounterList& def = kLists[list];
    // The call is given no length, only the buffer and the timeout, so the buffer must have the
    // list's full uncapped size or the library would write past its end.
    std::vector<DWORD> values(def.shape.nRows);
    if (def.pfnRead16) {
        std::vector<WORD> block(def.shape.nRows);
        if (def.pfnRead16(block.data(), dwTimeout) != VYX_RC_OK)
            return FALSE;
        // Widened without a sign: a 16-bit 65535 stays 65535, also in the lists that print with
        // "%i".
        values.assign(block.begin(), block.end());
    } else if (def.pfnRead32) {
        if (def.pfnRead32(values.data(), dwTimeout) != VYX_RC_OK)
            return FALSE;
    } else {
        return FALSE;
    }
    // A stop on the way leaves the remaining rows with their earlier texts, and the result is
    // still TRUE.
    for (int i = 0; i < Shape(list).nRows && !stop; i++)
        s_fields[list][i].strValue = Number(def.pszFormat, values[i]);
    return TRUE;
}

// Works from the stored texts and not from the modem, so a row that has not been read yet logs an
// empty value.
void LogCounters(ListId list, LPCSTR lpszSource)
{
    for (int i = 0; i < Shape(list).nRows; i++) {
        const StatField& field = s_fields[list][i];
        LogMade("Tech: " + field.strLabel + " = " + field.strValue, lpszSource, kLogMedium);
    }
}

BOOL ResetCounters(ListId list, LPCSTR lpszSource, DWORD dwTimeout)
{
    const CounterList& def = kLists[list];
    VYX_RCODE rc = VYX_RC_OK;
    if (def.pfnReset16) {
        // Resetting means writing a block of zeros; the vector starts zeroed and has the same full
        // size as for reading.
        std::vector<WORD> zeros(def.shape.nRows);
        rc = def.pfnReset16(zeros.data(), dwTimeout);
    } else if (def.pfnReset32) {
        std::vector<DWORD> zeros(def.shape.nRows);
        rc = def.pfnReset32(zeros.data(), dwTimeout);
    } else {
        return FALSE;
    }
    if (rc != VYX_RC_OK) {
        Log(def.pszResetFailed, lpszSource, kLogError);
        return FALSE;
    }
    return TRUE;
}

ConnValues CurrentConnValues()
{
    // All values stay zero when there is no connection manager; the rows then show "0x0" and
    // dormancy off.
    ConnValues values = {};
    if (CObjConnMgr* pMgr = g_pConnMgr) {
        values.nRssi = pMgr->m_nRssi;
        // Only the low 16 bits are kept: 0x14003 becomes 0x4003.
        values.wCallState = (WORD)pMgr->m_dwCallState;
        values.wCallType = (WORD)pMgr->m_nCallType;
        values.dwEndReason = pMgr->m_nEndReason;
        values.wCallError = (WORD)pMgr->m_nCallError;
    }
    return values;
}

// Runs the steps one after another on the calling thread. The values in conn are a snapshot, so
// the rows taken from it agree with each other even if the call changes during the modem calls.
void ReadNetwork(const ConnValues& conn, const StopFlag& stop, DWORD dwTimeout)
{
    LoadLabels(kNetwork);
    NetworkStep step = {conn, s_fields[kNetwork], dwTimeout};
    // In row order.
    void (NetworkStep::*const steps[])() = {
        &NetworkStep::Sid,        &NetworkStep::Nid,       &NetworkStep::Fer,         &NetworkStep::Rssi,
        &NetworkStep::Ecio,       &NetworkStep::Channel,   &NetworkStep::BaseStation, &NetworkStep::TxPower,
        &NetworkStep::RxPower,    &NetworkStep::Temperature, &NetworkStep::BandClass, &NetworkStep::Prev,
        &NetworkStep::PacketZone, &NetworkStep::CallState, &NetworkStep::CallType,    &NetworkStep::Dormant,
        &NetworkStep::EndReason,  &NetworkStep::CallError,
    };
    // The flag is looked at before each step; a step already under way finishes, with its modem
    // call and its timeout.
    for (size_t i = 0; i < sizeof steps / sizeof steps[0] && !stop; i++)
        (step.*steps[i])();
}

CString EndReasonText(DWORD dwReason)
{
    CString text;
    // Reason 25 has no text and gives just "0x19: ".
    text.Format("0x%x: ", (unsigned)dwReason);
    // Only the twenty reasons have a text; a string past them is another's.
    if (dwReason < kEndReasons)
        text += LoadText(IDS_PST_END_REASON_FIRST + dwReason);
    return text;
}

// The page's sort keys and the cell functions read this same record, so the order and the texts
// belong to the same read.
Network2Blocks& Network2()
{
    return s_network2;
}

void ReadNetwork2(const StopFlag& stop, DWORD dwTimeout)
{
    VYX_STRUCT_TechFinger& fingers = s_network2.fingers;
    fingers.size = sizeof fingers;
    // The entry sizes are set anew for every read, because clearing the rows past the count below
    // also wipes their size members.
    for (VYX_STRUCT_TechFingerEntry& entry : fingers.entries)
        entry.size = sizeof entry;
    // A refusal here is only logged, and the active set is still asked for.
    if (VyxGetTechFinger(&fingers, dwTimeout) != VYX_RC_OK) {
        Log("Get TechFinger failed!", kNetwork2Source, kLogError);
    } else {
        // A count past the record's entries is the modem's fault; only the
        // entries the record holds are read.
        if (fingers.count > (DWORD)kFingerRows)
            fingers.count = kFingerRows;
        // With a count of 2 the entries from index 2 on are zeroed, so nothing of an earlier,
        // longer answer stays behind.
        for (DWORD i = fingers.count; i < (DWORD)kFingerRows; i++)
            memset(&fingers.entries[i], 0, sizeof fingers.entries[i]);
        for (DWORD i = 0; i < fingers.count; i++) {
            const VYX_STRUCT_TechFingerEntry& e = fingers.entries[i];
            CString line;
            line.Format("TECH: %i) PN(%d), Wsh(%u,%u), Rssi(%u)", (int)i, (int)e.pnOffset, (unsigned)e.walsh1,
                        (unsigned)e.walsh2, (unsigned)e.rssi);
            LogMade(line, kNetwork2Source, kLogMedium);
        }
    }
    // A stop between the two calls leaves the active set as the previous read left it.
    if (stop)
        return;
    VYX_STRUCT_TechActiveSet& activeSet = s_network2.activeSet;
    activeSet.size = sizeof activeSet;
    for (VYX_STRUCT_TechActiveSetEntry& entry : activeSet.entries)
        entry.size = sizeof entry;
    if (VyxGetTechActiveSet(&activeSet, dwTimeout) != VYX_RC_OK) {
        Log("Get TechActiveSet failed!", kNetwork2Source, kLogError);
        return;
    }
    // Same cap as for the fingers; the loops below index the entries by this count and would run
    // past the array without it.
    if (activeSet.count > (DWORD)kActiveSetRows)
        activeSet.count = kActiveSetRows;
    for (DWORD i = activeSet.count; i < (DWORD)kActiveSetRows; i++)
        memset(&activeSet.entries[i], 0, sizeof activeSet.entries[i]);
    for (DWORD i = 0; i < activeSet.count; i++) {
        const VYX_STRUCT_TechActiveSetEntry& e = activeSet.entries[i];
        CString line;
        // An ecio of 9 is logged as -4.5, the same number the page's cell shows.
        line.Format("TECH-AS: %i) PN(%d), Ecio(%.1f)", (int)i, (int)e.pnOffset, e.ecio * -0.5);
        LogMade(line, kNetwork2Source, kLogMedium);
    }
}

void FingerCells(int nRow, CString cells[3])
{
    const VYX_STRUCT_TechFinger& fingers = s_network2.fingers;
    // Emptied first, so that a row past the count wipes the texts it showed before.
    for (int i = 0; i < 3; i++)
        cells[i].Empty();
    if (nRow < 0 || nRow >= kFingerRows || (DWORD)nRow >= fingers.count)
        return;
    const VYX_STRUCT_TechFingerEntry& e = fingers.entries[nRow];
    cells[0].Format("%d", (int)e.pnOffset);
    cells[1].Format("{%u, %u}", (unsigned)e.walsh1, (unsigned)e.walsh2);
    cells[2].Format("%i", (int)e.rssi);
}

void ActiveSetCells(int nRow, CString cells[2])
{
    const VYX_STRUCT_TechActiveSet& activeSet = s_network2.activeSet;
    cells[0].Empty();
    cells[1].Empty();
    // The fixed row limit is tested as well as the count, so the array's bounds hold whatever the
    // count is.
    if (nRow < 0 || nRow >= kActiveSetRows || (DWORD)nRow >= activeSet.count)
        return;
    const VYX_STRUCT_TechActiveSetEntry& e = activeSet.entries[nRow];
    cells[0].Format("%d", (int)e.pnOffset);
    cells[1] = ActiveSetEcioText(e.ecio);
}

// Callers must look at bValid before using an entry; a zeroed one would pass for sequence number
// 0.
TechErrorEntry* ErrorTable()
{
    return s_errors;
}

void ReadErrors(const StopFlag& stop, DWORD dwTimeout)
{
    // Cleared before the modem is asked, so unlike the counter lists this one goes empty when the
    // error count is refused.
    memset(s_errors, 0, sizeof s_errors);
    WORD wCount = 0;
    if (VyxGetTechErrorNumber(&wCount, dwTimeout) != VYX_RC_OK) {
        Log("Get TechErrorNum failed!", kErrorsSource, kLogError);
        return;
    }
    // The modem may report more errors than the table holds; with a count of 50 the loop still
    // ends at kErrorEntries.
    for (WORD i = 0; i < wCount && i < kErrorEntries && !stop; i++) {
        TechErrorEntry& entry = s_errors[i];
        BYTE bMark = 0, nCount = 0;
        char szFile[kErrorFileSize] = {0};
        WORD wLine = 0;
        // The answer goes into locals first, so a refused entry stays zeroed and not valid, shows
        // as a blank row, and the next one is still read.
        if (VyxGetTechErrorStat(i, &bMark, &nCount, szFile, sizeof szFile, &wLine, dwTimeout) != VYX_RC_OK) {
            Log("Get TechErrorStat failed!", kErrorsSource, kLogError);
            continue;
        }
        // Ends the name even if the library filled the whole buffer.
        szFile[sizeof szFile - 1] = '\0';
        entry.nSeq = (BYTE)i;
        entry.bValid = 1;
        entry.bMark = bMark;
        entry.nCount = nCount;
        // Copies as many bytes as the entry's field has, so kErrorFileSize must not be smaller
        // than that field. The terminator set above is in the buffer's last byte, so the two sizes
        // have to be changed together.
        memcpy(entry.szFile, szFile, sizeof entry.szFile);
        entry.wLine = wLine;
    }
}

// Overwrites every slot with a zero mark, count and line and a one-blank file name, however many
// errors the modem reports. A refused slot is logged and the others still follow. The table here
// is untouched until ReadErrors runs again.
void ResetErrors(DWORD dwTimeout)
{
    for (WORD i = 0; i < kErrorEntries; i++)
        if (VyxSetTechErrorStat(i, 0, 0, " ", 0, dwTimeout) != VYX_RC_OK)
            Log("Set TechErrorStat failed!", kErrorsSource, kLogError);
}

void ErrorCells(int nEntry, CString cells[5])
{
    for (int i = 0; i < 5; i++)
        cells[i].Empty();
    // An entry that was not read leaves all five cells blank.
    if (nEntry < 0 || nEntry >= kErrorEntries || !s_errors[nEntry].bValid)
        return;
    const TechErrorEntry& e = s_errors[nEntry];
    cells[0].Format("%u", (unsigned)e.nSeq);
    // Any mark other than 1 leaves the cell empty.
    if (e.bMark == 1)
        cells[1] = "!";
    cells[2].Format("%u", (unsigned)e.nCount);
    cells[3] = e.szFile;
    cells[4].Format("%u", (unsigned)e.wLine);
}

}  // namespace protostats

// What the Protocol Statistics pages read, keep and reset, without their
// windows: the program-wide rows of each list of counters, the Network
// page's chain of reads, the rake fingers and active set, and the modem's
// error log. Every call runs on the user-interface thread; the stop flag is
// the window's, set from that thread and read here between modem calls.
#pragma once

#include <afx.h>

#include <atomic>

#include "VyxCdma1x.h"

// One row of a statistic list: its label and the last value read.
struct StatField {
    CString strLabel;
    CString strValue;
};

// One entry of the modem's error log as the Errors page keeps it.
struct TechErrorEntry {
    BYTE nSeq;
    BYTE bValid;
    BYTE bMark;
    BYTE nCount;
    char szFile[100];
    WORD wLine;
};
static_assert(sizeof(TechErrorEntry) == 106, "four bytes, a 100-character name, a 16-bit line");

namespace protostats {

typedef std::atomic<BYTE> StopFlag;

// The lists whose rows are kept program-wide, in the order of the pages.
enum ListId { kNetwork, kRlp, kRlp3, kIp, kIcmp, kPpp, kTcp, kUdp, kListCount };
enum NetworkRow {
    kRowSid, kRowNid, kRowFer, kRowRssi, kRowEcio, kRowChannel, kRowLatitude, kRowLongitude, kRowTxPower,
    kRowRxPower, kRowTemperature, kRowBandClass, kRowPrev, kRowPacketZone, kRowCallState, kRowCallType,
    kRowDormant, kRowEndReason, kRowCallError, kNetworkRows
};
const int kErrorEntries = 20;
const int kFingerRows = 4;
const int kActiveSetRows = 6;

// A list's rows: the first label's string and their number.
struct ListShape {
    UINT nFirstLabel;
    int nRows;
};
ListShape Shape(ListId list);
// The list's rows; the labels are loaded once, when a page first builds it.
StatField* Fields(ListId list);
void LoadLabels(ListId list);

// The counter lists (all but Network): read into the value texts; stops
// between values once the flag is set. FALSE when the modem refused.
BOOL ReadCounters(ListId list, const StopFlag& stop, DWORD dwTimeout);
// Logs each row as "Tech: <label> = <value>", under the page's source.
void LogCounters(ListId list, LPCSTR lpszSource);
// Clears the counters in the modem with a block of zeros; a refusal is logged.
BOOL ResetCounters(ListId list, LPCSTR lpszSource, DWORD dwTimeout);

// What the Network page shows of the connection manager.
struct ConnValues {
    int nRssi;
    WORD wCallState;
    WORD wCallType;
    DWORD dwEndReason;
    WORD wCallError;
};
ConnValues CurrentConnValues();
// Reads the Network rows one after the other; a failed step keeps its row.
void ReadNetwork(const ConnValues& conn, const StopFlag& stop, DWORD dwTimeout);
// "0x3: Intercept"; a reason without a text keeps only its number.
CString EndReasonText(DWORD dwReason);

// The rake fingers and the active set as the modem last gave them.
struct Network2Blocks {
    VYX_STRUCT_TechFinger fingers;
    VYX_STRUCT_TechActiveSet activeSet;
};
static_assert(sizeof(VYX_STRUCT_TechFinger) == 88, "size, count and four entries of 20 bytes");
static_assert(sizeof(VYX_STRUCT_TechActiveSet) == 80, "size, count and six entries of 12 bytes");
Network2Blocks& Network2();
void ReadNetwork2(const StopFlag& stop, DWORD dwTimeout);
// The cells of a row: PN, Walsh codes, RSSI; PN, Ec/Io. Empty past the count.
void FingerCells(int nRow, CString cells[3]);
void ActiveSetCells(int nRow, CString cells[2]);

// The error log's table of 20.
TechErrorEntry* ErrorTable();
void ReadErrors(const StopFlag& stop, DWORD dwTimeout);
void ResetErrors(DWORD dwTimeout);
// Sequence, mark, count, file and line; empty for an entry not read.
void ErrorCells(int nEntry, CString cells[5]);

}  // namespace protostats

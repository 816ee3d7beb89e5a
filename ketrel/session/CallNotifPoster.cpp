// The call notifications' table; see CallNotifPoster.h.
#include "CallNotifPoster.h"

#include <string.h>

#include <new>

#include "CallNotifMessages.h"

namespace {

// Texts from the modem are cut here; the copy is sized to what was read.
const size_t kMaxText = 255;

enum class Store { None, CallType, CallState, StateAndReason, CallError };
enum class Val { Zero, W8, W12, W16, Halves8And12, Text8, Text12 };

// A row ties a record id to the message it becomes, the call values it updates and the source of
// each parameter. Text8 belongs in wParam and Text12 in lParam: Post looks for a failed copy in
// just those two places and keeps one text pointer, so a row can carry one text.
struct Row {
    DWORD id;
    UINT message;
    Store store;
    Val wParam;
    Val lParam;
};

const Row kRows[] = {
    {9, UM_CNS_CALL_BYTE_COUNTER, Store::None, Val::W12, Val::W8},
    {10, UM_CNS_CALL_CONNECTING, Store::CallType, Val::W8, Val::W12},
    {11, UM_CNS_CALL_CONNECTED, Store::CallState, Val::W8, Val::W12},
    {12, UM_CNS_CALL_INCOMING, Store::CallType, Val::W8, Val::Zero},
    {13, UM_CNS_CALL_CALLER_ID, Store::None, Val::Text8, Val::Zero},
    {14, UM_CNS_CALL_EXTENDED_CALLER_ID, Store::None, Val::Text8, Val::Zero},
    {15, UM_CNS_CALL_DISCONNECTED, Store::StateAndReason, Val::W8, Val::W12},
    {16, UM_CNS_CALL_ERROR, Store::CallError, Val::Halves8And12, Val::W16},
    {34, UM_CNS_CALL_DORMANT, Store::CallState, Val::W8, Val::W12},
    {38, UM_CNS_OTASP, Store::None, Val::W8, Val::W12},
    {48, UM_NDIS_PPP_STATE, Store::None, Val::W8, Val::Text12},
};

// Copying the bytes avoids any demand on alignment. The record must extend at least four bytes
// past nOffset.
DWORD Word(const DWORD* pRecord, size_t nOffset)
{
    DWORD value;
    memcpy(&value, reinterpret_cast<const BYTE*>(pRecord) + nOffset, sizeof value);
    return value;
}

// An empty text still gives a one-byte copy, so NULL means only that memory ran out. The scan
// stops at 255 bytes, and the terminator is added here, not taken from the record.
char* CopyText(const DWORD* pRecord, size_t nOffset)
{
    const char* text = reinterpret_cast<const char*>(pRecord) + nOffset;
    size_t length = strnlen(text, kMaxText);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy) {
        memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

UINT_PTR Value(const DWORD* pRecord, Val from, char** ppText)
{
    switch (from) {
    case Val::W8: return Word(pRecord, 8);
    case Val::W12: return Word(pRecord, 12);
    case Val::W16: return Word(pRecord, 16);
    // The word at 12 goes into the high half and the low 16 bits of the word at 8 into the low
    // half: 3 at 8 and 5 at 12 give 0x00050003.
    case Val::Halves8And12: return (Word(pRecord, 12) << 16) | (Word(pRecord, 8) & 0xFFFF);
    case Val::Text8: return reinterpret_cast<UINT_PTR>(*ppText = CopyText(pRecord, 8));
    case Val::Text12: return reinterpret_cast<UINT_PTR>(*ppText = CopyText(pRecord, 12));
    case Val::Zero: break;
    }
    return 0;
}

void Set(std::atomic<DWORD>* pValue, DWORD dwValue)
{
    if (pValue)
        pValue->store(dwValue);
}

}  // namespace

// Finds the row for the id in the record's first word, stores the call values, then builds both
// parameters and posts them. The record must be long enough for its row; id 16 reads up to byte
// 20.
BOOL CCallNotifPoster::Post(HWND hWnd, const DWORD* pRecord, const Values& values)
{
    if (!pRecord)
        return FALSE;
    const Row* pRow = NULL;
    for (const Row& row : kRows)
        if (row.id == pRecord[0])
            pRow = &row;
    if (!pRow)
        return FALSE;

    // The stores come before the post, so a handler that reads these values finds this record's or
    // newer ones.
    switch (pRow->store) {
    case Store::CallType: Set(values.pnCallType, Word(pRecord, 8)); break;
    case Store::CallState: Set(values.pdwCallState, Word(pRecord, 8)); break;
    case Store::StateAndReason:
        Set(values.pdwCallState, Word(pRecord, 8));
        Set(values.pnEndReason, Word(pRecord, 12));
        break;
    case Store::CallError: Set(values.pnCallError, Word(pRecord, 12)); break;
    case Store::None: break;
    }

    char* pText = NULL;
    WPARAM wParam = Value(pRecord, pRow->wParam, &pText);
    LPARAM lParam = static_cast<LPARAM>(Value(pRecord, pRow->lParam, &pText));
    BOOL bTextMissing = (pRow->wParam == Val::Text8 || pRow->lParam == Val::Text12) && !pText;
    if (bTextMissing || !::PostMessageA(hWnd, pRow->message, wParam, lParam)) {
        // Without a posted message no handler will free the copy. After a successful post it
        // belongs to the handler and must not be touched here.
        delete[] pText;
        return FALSE;
    }
    return TRUE;
}

// The text is copied into the CString before the heap copy is freed, so each posted value may be
// taken once only. Zero gives an empty text.
CString CCallNotifPoster::TakeText(UINT_PTR nCopy)
{
    char* pText = reinterpret_cast<char*>(nCopy);
    CString text(pText ? pText : "");
    delete[] pText;
    return text;
}

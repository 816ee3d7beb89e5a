// The pump's library-thread side: one table row per notification kind says
// what is read out of the record and where it goes. Nothing here keeps a
// pointer into the record: numbers go in the message, payloads as copies.
#include "ProcNotif.h"

#include "ObjConnMgr.h"

#include <string.h>

#include <memory>
#include <new>

#include "ModemCallbackGate.h"
#include "NotifMessages.h"
#include "app/AppData.h"
#include "maintenance/DebugCapture.h"

// Takes modem notifications on the library's thread and passes them on according to a table.
// ModemApiCallback() enters the gate, picks up the pump from this pointer and hands over the
// record; the id then selects a row, and Dispatch() posts a message, calls the manager or serves a
// view directly. The pointer is atomic because the library's thread reads it while others may set
// it. Posted payloads are heap copies that belong to the receiver once the post succeeds, and
// DropWaitingCopies() frees those still queued.
std::atomic<ProcNotif*> g_pProcNotif(NULL);

namespace {

const DWORD kFirstId = 1;
// Ids outside these bounds are turned away before the table is searched; a row with a higher id
// needs this raised too.
const DWORD kLastId = 66;
// The call notification handler reads the id and the words at 8 and 12.
const size_t kCallRecordWords = 4;

// Post, PostToMgr and Copy queue a message and return at once. The others run their receiver on
// the library's thread, inside the callback.
enum class Act {
    Post,          // post to the pump's window
    PostToMgr,     // post to the connection manager's window, while it exists
    Call,          // a call notification, for the connection manager
    Copy,          // post with a copy of the payload
    DebugNotice,   // served here, into the debug capture ring
    DebugText,     // served here, to the open Modem Debug window
    FwUpdate,      // served here, to the open firmware-update window
    ZjDisconnect,  // the vehicle modem's own connection ended
};

// Where a message's wParam or lParam comes from: a constant, a word or half
// at a byte offset, or two halves packed high and low.
enum class Val { Zero, One, Two, W8, W12, W16, H8, H8Hi12Lo, H16Hi12Lo };

// The message is used by the posting kinds, and nCopyWords by Copy alone, counted in DWORDs after
// the id.
struct Row {
    DWORD id;
    Act act;
    UINT message;
    Val wParam;
    Val lParam;
    size_t nCopyWords;
};

// Ids without a row are dropped silently. Rows may stand in any order, since the search is linear.
// A new Copy row also needs its message in the list in DropWaitingCopies(), or copies waiting at
// shutdown leak.
const Row kRows[] = {
    {1, Act::Post, UM_CNS_HEART_BEAT, Val::Zero, Val::Zero, 0},
    {2, Act::Post, UM_CNS_RSSI, Val::W8, Val::Two, 0},
    {5, Act::Post, UM_CNS_SERVICE, Val::W8, Val::One, 0},
    {6, Act::Post, UM_CNS_ROAMING, Val::W8, Val::Zero, 0},
    {9, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {10, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {11, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {12, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {13, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {14, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {15, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {16, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {17, Act::Post, UM_CNS_SMS_RECEIVED_MSG_STATUS, Val::H8Hi12Lo, Val::W16, 0},
    {18, Act::Post, UM_CNS_SMS_SEND_STATUS, Val::W8, Val::H16Hi12Lo, 0},
    {19, Act::Post, UM_CNS_PREV, Val::W8, Val::Zero, 0},
    {20, Act::Post, UM_CNS_HEADSET, Val::W8, Val::Zero, 0},
    {27, Act::Post, UM_CNS_TECH_PACKET_ZONE, Val::W8, Val::Zero, 0},
    {32, Act::Post, UM_CNS_V42BIS_ENABLED, Val::W8, Val::Zero, 0},
    {34, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {35, Act::Post, UM_CNS_CALL_PRIVACY, Val::W8, Val::Zero, 0},
    {36, Act::Post, UM_CNS_E911_MODE, Val::W8, Val::Zero, 0},
    {38, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {39, Act::Post, UM_CNS_POWER_SAVE, Val::One, Val::Zero, 0},
    {40, Act::Post, UM_CNS_POWER_SAVE, Val::Zero, Val::Zero, 0},
    {41, Act::Post, UM_CNS_FLASH_BURN, Val::H8, Val::Zero, 0},
    {42, Act::Post, UM_CNS_EXCESS_SPC_FAILURES, Val::W8, Val::Zero, 0},
    {45, Act::Post, UM_CNS_RESET, Val::Zero, Val::Zero, 0},
    {46, Act::Post, UM_NDIS_IND_SHUTDOWN, Val::Zero, Val::Zero, 0},
    {47, Act::Post, UM_NDIS_IND_DHCP, Val::W8, Val::Zero, 0},
    {48, Act::Call, 0, Val::Zero, Val::Zero, 0},
    {49, Act::DebugNotice, 0, Val::Zero, Val::Zero, 0},
    {50, Act::PostToMgr, UM_MGR_CNS_IOTA_STATUS, Val::W8, Val::W12, 0},
    {51, Act::DebugText, 0, Val::Zero, Val::Zero, 0},
    {52, Act::FwUpdate, 0, Val::Zero, Val::Zero, 0},
    {53, Act::Copy, UM_CNS_POSITION, Val::Zero, Val::Zero, 35},
    {54, Act::Copy, UM_CNS_EXTIO_1, Val::Zero, Val::Zero, 3},
    {55, Act::Copy, UM_CNS_EXTIO_2, Val::Zero, Val::Zero, 11},
    {56, Act::Copy, UM_CNS_GPS_RECORD, Val::Zero, Val::Zero, 34},
    {58, Act::Copy, UM_CNS_58, Val::Zero, Val::Zero, 3},
    {63, Act::Copy, UM_CNS_HDR_ZJ_CONNECT, Val::Zero, Val::Zero, 3},
    {65, Act::ZjDisconnect, UM_CNS_ZJ_DISCONNECT, Val::Zero, Val::Zero, 0},
    {66, Act::Post, UM_CNS_ZJ_RADIO_DISCONNECT, Val::W12, Val::W8, 0},
};

// The offset is in bytes from the start of the record, with the id at 0. Copying by memcpy makes
// no demand on alignment.
DWORD Word(const DWORD* pRecord, size_t nOffset)
{
    DWORD value;
    memcpy(&value, reinterpret_cast<const BYTE*>(pRecord) + nOffset, sizeof value);
    return value;
}

DWORD Half(const DWORD* pRecord, size_t nOffset)
{
    WORD value;
    memcpy(&value, reinterpret_cast<const BYTE*>(pRecord) + nOffset, sizeof value);
    return value;
}

// Packs two halves for the receiver to split: for H8Hi12Lo, 3 at offset 8 and 0x0102 at offset 12
// give 0x00030102. Zero reads nothing from the record, so rows for short records can use it.
DWORD Value(const DWORD* pRecord, Val from)
{
    switch (from) {
    case Val::One: return 1;
    case Val::Two: return 2;
    case Val::W8: return Word(pRecord, 8);
    case Val::W12: return Word(pRecord, 12);
    case Val::W16: return Word(pRecord, 16);
    case Val::H8: return Half(pRecord, 8);
    case Val::H8Hi12Lo: return (Half(pRecord, 8) << 16) | Half(pRecord, 12);
    case Val::H16Hi12Lo: return (Half(pRecord, 16) << 16) | Half(pRecord, 12);
    case Val::Zero: break;
    }
    return 0;
}

const Row* FindRow(DWORD id)
{
    for (const Row& row : kRows)
        if (row.id == id)
            return &row;
    return NULL;
}

}  // namespace

BEGIN_MESSAGE_MAP(ProcNotif, CWnd)
    ON_MESSAGE(UM_COMPRESSION_STATUS, OnCompressionStatus)
END_MESSAGE_MAP()

ProcNotif::ProcNotif()
    : m_bPendingUser(0), m_bPendingForce(0), m_bCancelDuringValidation(0), m_pConnMgr(NULL),
      m_pDataCalls(NULL), m_pMainWnd(NULL), m_pMessaging(NULL), m_pViews(NULL)
{
}

ProcNotif::~ProcNotif() {}

// Each successful Enter() is paired with one Leave(), and a refused one with none. The pump
// pointer is read inside the gate, so a thread waiting for callbacks also waits for this use of
// it.
void WINAPI ModemApiCallback(const DWORD* pRecord)
{
    if (!CModemCallbackGate::Enter())
        return;
    if (ProcNotif* pPump = g_pProcNotif)
        ProcNotif::OnModemNotification(pPump, pRecord);
    CModemCallbackGate::Leave();
}

void ProcNotif::OnModemNotification(ProcNotif* pPump, const DWORD* pRecord)
{
    if (!pPump || !pRecord || IsShuttingDown())
        return;
    // The first word of the record is the notification id.
    if (pRecord[0] < kFirstId || pRecord[0] > kLastId)
        return;
    pPump->Dispatch(pRecord);
}

void ProcNotif::Dispatch(const DWORD* pRecord)
{
    const Row* pRow = FindRow(pRecord[0]);
    if (!pRow)
        return;
    HWND hWnd = GetSafeHwnd();
    // Worked out for every row before the action is known; rows that need no values name Zero for
    // both.
    WPARAM wParam = Value(pRecord, pRow->wParam);
    LPARAM lParam = Value(pRecord, pRow->lParam);
    switch (pRow->act) {
    case Act::Post:
        if (hWnd)
            ::PostMessageA(hWnd, pRow->message, wParam, lParam);
        break;
    case Act::PostToMgr:
        if (INotifConnMgr* pMgr = ConnMgr())
            ::PostMessageA(pMgr->GetWindow(), pRow->message, wParam, lParam);
        break;
    case Act::Call:
        // Handled before the callback returns, so the manager may read the library's record
        // directly but must not keep the pointer.
        if (INotifConnMgr* pMgr = ConnMgr())
            pMgr->OnModemCallNotification(pRecord);
        break;
    case Act::Copy:
        PostCopy(pRow->message, pRecord, pRow->nCopyWords);
        break;
    case Act::DebugNotice:
        // Skips the id, so the receiver gets the payload only.
        PostDebugNotification(pRecord + 1);
        break;
    case Act::DebugText:
        if (INotifViews* pViews = m_pViews) {
            // The cast comes before the addition, so 8 counts bytes, not DWORDs. The text has to
            // end in a zero byte, as strlen() sets its length.
            LPCSTR lpszText = reinterpret_cast<LPCSTR>(pRecord) + 8;
            pViews->OnDebugText(lpszText, static_cast<int>(strlen(lpszText)));
        }
        break;
    case Act::FwUpdate:
        if (INotifViews* pViews = m_pViews)
            pViews->OnFwUpdateInfo(Word(pRecord, 4), Word(pRecord, 8));
        break;
    case Act::ZjDisconnect:
        ServeZjDisconnect(pRecord);
        break;
    }
}

// For 35 words this copies 140 bytes, from offset 4 on, leaving the id out. The receiver of the
// message takes ownership and must free it with delete[] as a DWORD array.
void ProcNotif::PostCopy(UINT message, const DWORD* pRecord, size_t nWords)
{
    HWND hWnd = GetSafeHwnd();
    if (!hWnd)
        return;
    // When memory runs out the notification is dropped, rather than an exception passing through
    // the library's callback.
    DWORD* pCopy = new (std::nothrow) DWORD[nWords];
    if (!pCopy)
        return;
    memcpy(pCopy, pRecord + 1, nWords * sizeof(DWORD));
    // A failed post has no receiver, so the copy is freed here.
    if (!::PostMessageA(hWnd, message, reinterpret_cast<WPARAM>(pCopy), 0))
        delete[] pCopy;
}

void ProcNotif::ServeZjDisconnect(const DWORD* pRecord)
{
    // The record is the library's: the call handler gets a copy of its own
    // that reads as a call disconnection.
    if (INotifConnMgr* pMgr = ConnMgr()) {
        // Only the id changes; the three words after it reach the handler as the library sent
        // them. The pump's window is told afterwards, so the manager has already handled the end
        // of the call.
        DWORD call[kCallRecordWords];
        memcpy(call, pRecord, sizeof call);
        call[0] = 15;
        pMgr->OnModemCallNotification(call);
    }
    if (HWND hWnd = GetSafeHwnd())
        ::PostMessageA(hWnd, UM_CNS_ZJ_DISCONNECT, 0, 0);
}

void ProcNotif::SetConnMgr(INotifConnMgr* pConnMgr)
{
    // Stored before the wait, so callbacks that start later no longer read the old pointer; the
    // wait covers those already using it.
    m_pConnMgr = pConnMgr;
    if (!pConnMgr)
        CModemCallbackGate::WaitForCallbacks();
}

// Reads the member once into a local, so the pointer tested is the one returned. Without a set
// manager it falls back to the program's own, which can be NULL as well; callers check for that.
INotifConnMgr* ProcNotif::ConnMgr()
{
    if (INotifConnMgr* pMgr = m_pConnMgr)
        return pMgr;
    return g_pConnMgr.load();
}

void ProcNotif::SetDataCalls(INotifDataCalls* pDataCalls)
{
    m_pDataCalls = pDataCalls;
}

void ProcNotif::SetMainWindow(INotifMainWindow* pMainWnd)
{
    m_pMainWnd = pMainWnd;
}

void ProcNotif::SetMessaging(INotifMessaging* pMessaging)
{
    m_pMessaging = pMessaging;
}

void ProcNotif::SetViews(INotifViews* pViews)
{
    // Same order as in SetConnMgr(): after clearing, the wait lets a debug text or firmware notice
    // in progress finish with the old views.
    m_pViews = pViews;
    if (!pViews)
        CModemCallbackGate::WaitForCallbacks();
}

// Has to run while the window still exists and on the thread that owns it, because PeekMessage
// sees only the calling thread's messages. Each pass filters on a single message, so other waiting
// messages stay queued.
void ProcNotif::DropWaitingCopies()
{
    // Messages die with the window; the copies they carry must not.
    static const UINT kCopyMessages[] = {UM_CNS_POSITION, UM_CNS_EXTIO_1, UM_CNS_EXTIO_2, UM_CNS_GPS_RECORD,
                                         UM_CNS_HDR_ZJ_CONNECT, UM_CNS_58};
    MSG msg;
    for (UINT message : kCopyMessages)
        while (::PeekMessageA(&msg, m_hWnd, message, message, PM_REMOVE))
            delete[] reinterpret_cast<DWORD*>(msg.wParam);
}

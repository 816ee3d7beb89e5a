// The call log's list, its rules for which calls it keeps and counts, and
// its file.
#include "LogList.h"

#include "CallLogRecord.h"
#include "VyxCdma1x.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "LogList";

namespace {

// This host stands in until a window registers one, so the log can call through g_pHost without
// testing for NULL.
ICallLogHost g_quietHost;
ICallLogHost* g_pHost = &g_quietHost;

const DWORD kOwnNumberSize = 128;
const int kDigitsSearched = 100;

// Entries kept by the "Call Log" preference: 0 off, 1 (and any value it
// does not know) unlimited, 2 fifty, 3 a hundred.
int LimitOf(int nPreference)
{
    // The -1 fails the limit > 0 test in AddCallLogEntry, which then skips trimming.
    return nPreference == 2 ? 50 : nPreference == 3 ? 100 : -1;
}

BOOL HasDigit(const CString& strNumber)
{
    // Only the first 100 characters count: a number whose first digit stands at index 100 is
    // treated as having none.
    return strNumber.Left(kDigitsSearched).FindOneOf("0123456789") >= 0;
}

// An empty number is no activation number, whatever the dial string.
BOOL IsActivationCall(const CString& strNumber)
{
    return !strNumber.IsEmpty() && CUtility::IsOtaspNumber(strNumber);
}

// Builds the text for this side of a call from the phone's own number. If the number cannot be
// fetched, the text is still formatted, with an empty number in it.
CString OwnSideText()
{
    char number[kOwnNumberSize] = "";
    DWORD timeout = g_pAppData ? g_pAppData->m_nApiTimeout : 5000;
    if (VyxGetPhoneNumber(number, sizeof number, timeout) != 0) {
        CUtility::LogMessage("Get PhoneNumber Failed!", kLogSource, 3, __LINE__);
        number[0] = '\0';
    }
    // The last byte is forced to zero so that Format stops inside the buffer even if the number
    // fills all 128 bytes.
    number[sizeof number - 1] = '\0';
    CString format, text;
    if (format.LoadString(IDS_CALL_LOG_HERE))
        text.Format(format, number);
    return text;
}

}  // namespace

CLogList::CLogList() : m_nNewMissedCalls(0), m_bModified(FALSE), m_file("cl.dat")
{
    InitializeCriticalSection(&m_lock);
}

CLogList::~CLogList()
{
    // The array holds plain pointers and does not delete its elements, so they are freed here.
    RemoveAll();
    DeleteCriticalSection(&m_lock);
}

void CLogList::SetHost(ICallLogHost* pHost)
{
    g_pHost = pHost ? pHost : &g_quietHost;
}

CLogItem* CLogList::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return NULL;
    return static_cast<CLogItem*>(m_items[nIndex]);
}

// Matches by address, not by content, and deletes the item, so the caller's pointer is dead
// afterwards. The list is marked modified even when nothing matched.
void CLogList::RemoveEntry(CLogItem* pItem)
{
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
        if (m_items[i] == pItem) {
            delete pItem;
            m_items.RemoveAt(i);
            break;
        }
    }
    m_bModified = TRUE;
}

void CLogList::RemoveAll()
{
    for (INT_PTR i = 0; i < m_items.GetSize(); i++)
        delete m_items[i];
    m_items.RemoveAll();
    m_bModified = TRUE;
}

// Works in a fixed order: activation calls are dropped, a missed call is announced, and only then
// is the call stored and the list trimmed. The host's methods run while the lock is held, so they
// must not wait for another thread that needs it.
void CLogList::AddCallLogEntry(const CallLogRecord& info)
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bCallLog)
        return;
    EnterCriticalSection(&m_lock);
    if (IsActivationCall(info.strIncomingNumber) || IsActivationCall(info.strOutgoingNumber)) {
        LeaveCriticalSection(&m_lock);
        return;
    }
    // A voice call that rang here unanswered; one we made that nobody
    // answered is not missed.
    if (!info.bCompleted && info.dwCallType == CLogItem::kVoice && info.dwDirection != CLogItem::kOutgoing) {
        g_pHost->SetMissedCallIndicator(FALSE);
        ++m_nNewMissedCalls;
        g_pHost->SetMissedCallIndicator(TRUE);
        if (g_pHost->IsConnMgrIdle()) {
            if (HasDigit(info.strIncomingNumber))
                g_pHost->SetRedial(info.strIncomingNumber, info.strName);
            CString format, text;
            if (format.LoadString(IDS_TIP_MISSED_CALLS_FMT))
                text.Format(format, m_nNewMissedCalls);
            g_pHost->ShowMissedCalls(text);
        }
    }
    // This is tested after the missed-call block, so with preference 0 a missed call is still
    // counted and shown although no entry is stored.
    int preference = g_pAppData->m_prefs.m_user.m_nCallLog;
    if (preference == 0) {
        LeaveCriticalSection(&m_lock);
        return;
    }
    CLogItem* item = new CLogItem(info);
    CString own = OwnSideText();
    // Only the side that is this phone is overwritten; the other party's number stays as recorded.
    // An unknown direction leaves both sides alone.
    if (item->m_nDirection == CLogItem::kIncoming || item->m_nDirection == CLogItem::kMissed)
        item->m_strTo = own;
    else if (item->m_nDirection == CLogItem::kOutgoing)
        item->m_strFrom = own;
    m_items.InsertAt(0, item);
    m_bModified = TRUE;
    g_pHost->RefreshCallLog();
    int limit = LimitOf(preference);
    if (limit > 0) {
        // New calls go in at index 0, so the entries from index limit on are the oldest. With
        // limit 50 and 51 entries, index 50 goes; after a change from a hundred to fifty the loop
        // removes the whole surplus.
        while (GetCount() > limit) {
            delete m_items[limit];
            m_items.RemoveAt(limit);
        }
        g_pHost->RefreshCallLog();
    }
    LeaveCriticalSection(&m_lock);
}

BOOL CLogList::Load()
{
    EnterCriticalSection(&m_lock);
    RemoveAll();
    // Stays TRUE when LoadArchive succeeds without calling the reader. The list then keeps the
    // modified mark that RemoveAll has just set.
    BOOL empty = TRUE;
    BOOL ok = m_file.LoadArchive([&](CArchive& ar) {
        empty = FALSE;
        CDataFile::ReadRecords(ar, m_items, RUNTIME_CLASS(CLogItem));
    });
    // A failed read may already have added some records; they are dropped so that no partial log
    // is shown.
    if (!ok)
        RemoveAll();
    else if (!empty)
        m_bModified = FALSE;
    LeaveCriticalSection(&m_lock);
    return ok;
}

BOOL CLogList::Save()
{
    EnterCriticalSection(&m_lock);
    BOOL ok = m_file.SaveArchive([&](CArchive& ar) { CDataFile::WriteRecords(ar, m_items); });
    // After a failed write the mark stays set, so the changes still count as unsaved.
    if (ok)
        m_bModified = FALSE;
    LeaveCriticalSection(&m_lock);
    return ok;
}

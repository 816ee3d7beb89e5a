// An SMS store: its messages, identifiers, duplicates, delivery state,
// expiry and its file (a DWORD version, then the message array).
#include "SMSBox.h"

#include <mutex>
#include <vector>

#include "app/AppData.h"
#include "app/RegHelper.h"
#include "app/RegNames.h"
#include "app/Utility.h"
#include "resource.h"

// The log's source column names the class.
static const char kLogSource[] = "SMSBox";

namespace {

// Identifiers run from 1 to this value; GetNewId returns 0 for "none".
const DWORD kMaxId = 65535;
const LONGLONG kSecondsPerDay = 86400;
// Days a read message is kept, by the "SMS Inbox Expiry" index.
const int kExpiryDays[] = {0, 1, 2, 5, 15, 30};
// Acknowledgements kept for copies not stored yet; a send has at most a
// few recipients, so older ones are for messages that will never come.
const size_t kMaxPendingAcks = 32;

// Stands in while no host is set, so g_pHost is never null and Host() needs no check.
ISmsHost g_quietHost;
ISmsHost* g_pHost = &g_quietHost;
// Both stores and the sending thread take identifiers from one counter.
std::mutex g_idLock;

}  // namespace

// With m_nLastId at 1 and no higher counter in the preferences, the first identifier tried is 2.
CSMSBox::CSMSBox(LPCSTR lpszFileName)
    : m_bDirty(FALSE), m_nLastId(1), m_file(lpszFileName), m_bLoaded(FALSE), m_bSaveFailed(FALSE),
      m_bSaveFailureTold(FALSE)
{
}

CSMSBox::~CSMSBox()
{
    // A store neither loaded nor changed writes nothing, so it cannot replace a file it never
    // read. A failed save may call the host, which must therefore outlive the store.
    if ((m_bLoaded || m_bDirty) && (!g_pAppData || g_pAppData->m_bSaveAtExit))
        Save();
    for (INT_PTR i = 0; i < m_arrMessages.GetSize(); i++)
        delete m_arrMessages[i];
    m_arrMessages.RemoveAll();
}

// The host is not owned; passing NULL goes back to the quiet one.
void CSMSBox::SetHost(ISmsHost* pHost)
{
    g_pHost = pHost ? pHost : &g_quietHost;
}

ISmsHost& CSMSBox::Host()
{
    return *g_pHost;
}

BOOL CSMSBox::Load()
{
    // The views are refreshed here, while the store is empty, and not again after the records are
    // read. RemoveAll also sets m_bDirty, so both ways out below set it anew.
    RemoveAll(TRUE);
    if (g_pAppData)
        g_pAppData->m_nSmsFileVersion = 0;
    DWORD version = 0;
    BOOL ok = m_file.LoadArchive([&](CArchive& ar) {
        ar >> version;
        // Records of an unknown version would be read from whatever follows.
        if (version != CSMSMessage::kVersionNoOrigId && version != CSMSMessage::kVersionNoNames &&
            version != CSMSMessage::kVersionCurrent)
            AfxThrowArchiveException(CArchiveException::badSchema);
        // This member is static, one value for all messages, and is set before the first record is
        // read.
        CSMSMessage::s_dwReadVersion = version;
        CDataFile::ReadRecords(ar, m_arrMessages, RUNTIME_CLASS(CSMSMessage));
    });
    if (!ok) {
        // Nothing to save yet: the unreadable file stays as it is until the
        // store changes, and is then kept aside.
        RemoveAll(FALSE);
        // Without this, the flag left by RemoveAll would make the destructor save an empty store.
        m_bDirty = FALSE;
        return FALSE;
    }
    m_bLoaded = TRUE;
    if (g_pAppData)
        g_pAppData->m_nSmsFileVersion = version;
    // An empty file is a new store; an older one is rewritten at the next save.
    m_bDirty = version != 0 && version != CSMSMessage::kVersionCurrent;
    return TRUE;
}

BOOL CSMSBox::Save()
{
    BOOL ok = m_file.SaveArchive([&](CArchive& ar) {
        ar << (DWORD)CSMSMessage::kVersionCurrent;
        CDataFile::WriteRecords(ar, m_arrMessages);
    });
    if (!ok) {
        // Messages taken off the modem live only here now: a full disk or
        // a file that cannot be written must not pass unnoticed.
        DWORD error = GetLastError();
        CUtility::LogMessage("Save Failed! " + m_file.GetFileName() + " (%i)", __FILE_NAME__, 3, __LINE__,
                             (int)error);
        m_bSaveFailed = TRUE;
        // The user is told once per run of failures. If the host returns FALSE the next failure
        // tries again, and a successful save resets both flags.
        if (!m_bSaveFailureTold && Host().ShowSaveFailed(m_file.GetPath()))
            m_bSaveFailureTold = TRUE;
        return FALSE;
    }
    m_bSaveFailed = FALSE;
    m_bSaveFailureTold = FALSE;
    if (g_pAppData)
        g_pAppData->m_nSmsFileVersion = CSMSMessage::kVersionCurrent;
    // Cleared only after a successful write, so a failed save leaves the changes pending.
    m_bDirty = FALSE;
    return TRUE;
}

CString CSMSBox::SaveFailedText(const CString& strPath)
{
    // The path goes in as text, never as a format.
    CString text;
    text.LoadString(IDS_SMS_SAVE_FAILED);
    text.Replace("%s", strPath);
    return text;
}

// The store keeps ownership: the pointer is good until the message is deleted or the store
// reloaded. The cast relies on Load and AddOrUpdate putting nothing but CSMSMessage objects in the
// array.
CSMSMessage* CSMSBox::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount())
        return NULL;
    return static_cast<CSMSMessage*>(m_arrMessages[nIndex]);
}

// Matches a message's own identifier or that of a recipient slot in use; the first match wins.
// With message 10 sent to recipients 11 and 12, Find(12) gives that message while GetById(12)
// gives NULL. *ppMessage is left alone when nothing matches.
BOOL CSMSBox::Find(DWORD nId, CSMSMessage** ppMessage) const
{
    for (int i = 0; i < GetCount(); ++i) {
        CSMSMessage* message = GetAt(i);
        BOOL found = message->m_nMsgId == nId;
        for (int k = 0; !found && k < CSMSMessage::kMaxRecipients; ++k)
            found = message->m_Recipients[k].IsInUse() && message->m_Recipients[k].m_nMsgId == nId;
        if (found) {
            if (ppMessage)
                *ppMessage = message;
            return TRUE;
        }
    }
    return FALSE;
}

CSMSMessage* CSMSBox::GetById(DWORD nMsgId) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (GetAt(i)->m_nMsgId == nMsgId)
            return GetAt(i);
    }
    return NULL;
}

DWORD CSMSBox::GetNewId()
{
    // Held until SaveNewId has stored the new value, so two callers cannot start from the same
    // counter. The mutex is not recursive: nothing called from here may take it again.
    std::lock_guard<std::mutex> hold(g_idLock);
    DWORD last = m_nLastId;
    // The preference carries the counter between stores and program runs; the higher of it and
    // this store's own last value is the starting point.
    if (g_pAppData && (DWORD)g_pAppData->m_prefs.m_global.m_nSmsUid > last)
        last = (DWORD)g_pAppData->m_prefs.m_global.m_nSmsUid;
    // A stored 70000, or -1 turned into a huge DWORD, becomes 65535, and the search then starts at
    // 1.
    if (last > kMaxId)
        last = kMaxId;
    std::vector<bool> used(kMaxId + 1);
    for (int i = 0; i < GetCount(); ++i) {
        const CSMSMessage* message = GetAt(i);
        // Doubles as the bounds check for the table, which has entries 0 to 65535. Only this
        // store's messages are marked.
        if (message->m_nMsgId <= kMaxId)
            used[message->m_nMsgId] = true;
        for (const SMSRecipient& r : message->m_Recipients)
            if (r.IsInUse() && r.m_nMsgId <= kMaxId)
                used[r.m_nMsgId] = true;
    }
    // One full turn at most: with every identifier in use there is none to give.
    DWORD id = last;
    for (DWORD tries = 0; tries < kMaxId; ++tries) {
        // Wraps past 0, which is never given out: after 65534, with 65535 in use, 1 is tried next.
        id = id >= kMaxId ? 1 : id + 1;
        if (!used[id]) {
            m_nLastId = id;
            SaveNewId(id);
            return id;
        }
    }
    // Callers must take 0 as a failure, not as an identifier.
    return 0;
}

// Only this one value is written, not every global value on each message.
void CSMSBox::SaveNewId(DWORD nId)
{
    if (!g_pAppData)
        return;
    CPreferences& prefs = g_pAppData->m_prefs;
    // The value in memory is updated even without a registry helper, since GetNewId reads it from
    // here.
    prefs.m_global.m_nSmsUid = (int)nId;
    if (prefs.m_pReg)
        prefs.m_pReg->SetDword(CPreferences::GetGroupKey(kRegGlobal), "SMS UID", nId);
}

// Returns -1 when no message has the identifier, 0 when the first one that has it is equal, and 1
// when it differs. Only priority, text and the recipients' identifiers, states and addresses
// count, not times or the overall state.
int CSMSBox::Compare(const CSMSMessage& message) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CSMSMessage* stored = GetAt(i);
        if (stored->m_nMsgId != message.m_nMsgId)
            continue;
        if (stored->m_nPriority != message.m_nPriority || stored->m_strText != message.m_strText)
            return 1;
        // Slots are compared by position, used or not, so the same recipients in another order
        // count as a difference.
        for (int k = 0; k < CSMSMessage::kMaxRecipients; ++k) {
            const SMSRecipient& a = stored->m_Recipients[k];
            const SMSRecipient& b = message.m_Recipients[k];
            if (a.m_nMsgId != b.m_nMsgId || a.m_nStatus != b.m_nStatus || a.m_strAddress != b.m_strAddress)
                return 1;
        }
        return 0;
    }
    return -1;
}

// Works on a copy, so the caller's message is not changed. A message already in the store is
// overwritten in place, which keeps pointers to it valid; otherwise the store adds and owns a new
// one. The result is always 1.
int CSMSBox::AddOrUpdate(const CSMSMessage& message, DWORD nStatus)
{
    CSMSMessage copy(message);
    DWORD before = copy.m_nStatus;
    UpdateOverallStatus(copy);
    // nStatus applies only to a message that came in as unread or read. For others it is ignored,
    // and the state worked out from the recipients stands.
    if (before == CSMSMessage::kUnread || before == CSMSMessage::kRead)
        copy.m_nStatus = nStatus;
    copy.m_timeModified = CTime::GetCurrentTime();
    BOOL updated = FALSE;
    for (int i = 0; i < GetCount(); ++i) {
        CSMSMessage* stored = GetAt(i);
        if (stored->m_nMsgId == copy.m_nMsgId) {
            *stored = copy;
            updated = TRUE;
        }
    }
    if (!updated)
        m_arrMessages.Add(new CSMSMessage(copy));
    m_bDirty = TRUE;
    // Acknowledgements that came before their message are applied now;
    // the others keep waiting.
    std::vector<PendingAck> pending;
    // DeliveryAck puts an acknowledgement that still has no message back into m_pendingAcks;
    // looping over that same vector would invalidate the iterators.
    pending.swap(m_pendingAcks);
    for (const PendingAck& ack : pending)
        DeliveryAck(ack.nId, ack.received, ack.time);
    return 1;
}

BOOL CSMSBox::IsDuplicate(const CSMSMessage& message) const
{
    // For carrier 2 the priority is compared in place of the time stamp. The text is not compared
    // in either case.
    BOOL byPriority = g_pAppData && g_pAppData->m_prefs.m_pri.m_nCarrierId == 2;
    for (int i = 0; i < GetCount(); ++i) {
        const CSMSMessage* stored = GetAt(i);
        if (stored->m_nOrigMsgId != message.m_nOrigMsgId || stored->m_strFrom != message.m_strFrom ||
            stored->m_strCallback != message.m_strCallback)
            continue;
        if (byPriority ? stored->m_nPriority == message.m_nPriority : stored->m_timeStamp == message.m_timeStamp)
            return TRUE;
    }
    return FALSE;
}

// A delivered copy has been sent as well: it counts toward "sent".
void CSMSBox::UpdateOverallStatus(CSMSMessage& message)
{
    // Unread and read belong to received messages, whose state does not depend on recipients.
    if (message.m_nStatus == CSMSMessage::kUnread || message.m_nStatus == CSMSMessage::kRead)
        return;
    int inUse = 0, sent = 0, delivered = 0;
    for (const SMSRecipient& r : message.m_Recipients) {
        if (!r.IsInUse())
            continue;
        // One failed recipient decides the whole message, whatever the others say. This return
        // skips m_bDirty, so AddOrUpdate and DeliveryAck set it themselves.
        if (r.m_nStatus == CSMSMessage::kSendFailed) {
            message.m_nStatus = CSMSMessage::kSendFailed;
            return;
        }
        ++inUse;
        if (r.m_nStatus == CSMSMessage::kSent)
            ++sent;
        else if (r.m_nStatus == CSMSMessage::kDelivered)
            ++delivered;
    }
    // With three recipients, three delivered give kDelivered, one delivered and two sent give
    // kSent, and one delivered, one sent and one neither give kSending. With none sent or
    // delivered, or no slot in use, the result is kSavedUnsent.
    if (inUse > 0 && delivered == inUse)
        message.m_nStatus = CSMSMessage::kDelivered;
    else if (sent + delivered > 0)
        message.m_nStatus = sent + delivered == inUse ? CSMSMessage::kSent : CSMSMessage::kSending;
    else
        message.m_nStatus = CSMSMessage::kSavedUnsent;
    m_bDirty = TRUE;
}

void CSMSBox::DeliveryAck(DWORD nId, const CSMSMessage& received, const CTime& time)
{
    CUtility::LogMessage("Delivery Ack rec'd(%i)", kLogSource, 2, __LINE__, (int)nId);
    CSMSMessage* message = NULL;
    if (!Find(nId, &message)) {
        // At 32 waiting entries the oldest is dropped to make room.
        if (m_pendingAcks.size() >= kMaxPendingAcks)
            m_pendingAcks.erase(m_pendingAcks.begin());
        m_pendingAcks.push_back(PendingAck{nId, received, time});
        return;
    }
    SMSRecipient* slot = NULL;
    for (SMSRecipient& r : message->m_Recipients) {
        if (r.IsInUse() && r.m_nMsgId == nId) {
            slot = &r;
            break;
        }
    }
    // Find also matches a message's own identifier; when no recipient carries it there is nothing
    // to mark, and the acknowledgement is dropped rather than kept.
    if (!slot)
        return;
    CUtility::LogMessage("Delivery Ack Updated(%i)", kLogSource, 2, __LINE__, (int)nId);
    slot->m_nStatus = CSMSMessage::kDelivered;
    // The delivery time comes from the acknowledgement's own stamp, while the time passed in marks
    // the change.
    slot->m_timeDelivered = received.m_timeStamp;
    message->m_timeModified = time;
    UpdateOverallStatus(*message);
    NotifyChange(FALSE);
    // Needed although UpdateOverallStatus sets it too, because that returns early for a failed
    // recipient or a read or unread message.
    m_bDirty = TRUE;
    if (g_pAppData && g_pAppData->m_prefs.m_user.m_nEnhancedDelAcks)
        Host().ShowDelivered(received.m_strText, received.m_timeStamp);
}

// Urgent messages, those with priority 2, are counted among the unread as well. Either pointer may
// be NULL.
void CSMSBox::CountUnread(int* pnUnread, int* pnUrgent) const
{
    int unread = 0, urgent = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (GetAt(i)->m_nStatus != CSMSMessage::kUnread)
            continue;
        ++unread;
        if (GetAt(i)->m_nPriority == 2)
            ++urgent;
    }
    if (pnUnread)
        *pnUnread = unread;
    if (pnUrgent)
        *pnUrgent = urgent;
}

// Counts saved and failed messages, not those in state kSending. Unlike in CountUnread, the
// pointer must not be NULL.
void CSMSBox::CountUnsent(int* pnUnsent) const
{
    int unsent = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (GetAt(i)->m_nStatus == CSMSMessage::kSavedUnsent || GetAt(i)->m_nStatus == CSMSMessage::kSendFailed)
            ++unsent;
    *pnUnsent = unsent;
}

void CSMSBox::RemoveAll(BOOL bNotify)
{
    for (INT_PTR i = 0; i < m_arrMessages.GetSize(); i++)
        delete m_arrMessages[i];
    m_arrMessages.RemoveAll();
    // Called once the array is empty, so a view that reads the store during the refresh meets no
    // freed message.
    if (bNotify)
        NotifyChange(FALSE);
    m_bDirty = TRUE;
}

void CSMSBox::DeleteMarked()
{
    DeleteWhere(&CSMSMessage::m_bMarked);
}

void CSMSBox::DeleteFlagged()
{
    DeleteWhere(&CSMSMessage::m_bDeleteFlag);
}

// From the last to the first, so that the rest keep their order.
void CSMSBox::DeleteWhere(DWORD CSMSMessage::*pFlag)
{
    for (INT_PTR i = m_arrMessages.GetSize() - 1; i >= 0; --i) {
        // Only the value 1 selects a message; any other nonzero value keeps it. RemoveAt shifts
        // only messages already tested, so the countdown skips none.
        if (GetAt((int)i)->*pFlag == 1) {
            delete m_arrMessages[i];
            m_arrMessages.RemoveAt(i);
        }
    }
    NotifyChange(FALSE);
    m_bDirty = TRUE;
}

void CSMSBox::DeleteExpired()
{
    DeleteExpiredAt(CTime::GetCurrentTime());
}

void CSMSBox::DeleteExpiredAt(const CTime& now)
{
    // Index 0, an index outside the table, or missing application data turns expiry off; index 3
    // means 5 days.
    int index = g_pAppData ? g_pAppData->m_prefs.m_user.m_nSmsInboxExpiry : 0;
    if (index < 1 || index >= (int)(sizeof kExpiryDays / sizeof kExpiryDays[0]))
        return;
    // Works on the inbox, when there is one, whichever store the call was made on. g_pAppData is
    // not null here, since without it the index is 0.
    CSMSBox* inbox = g_pAppData->m_pInbox ? g_pAppData->m_pInbox : this;
    for (INT_PTR i = inbox->m_arrMessages.GetSize() - 1; i >= 0; --i) {
        CSMSMessage* message = inbox->GetAt((int)i);
        // Whole days only: at a limit of 5, a message aged 4 days and 23 hours counts as 4 and
        // stays.
        LONGLONG days = (now.GetTime() - message->m_timeStamp.GetTime()) / kSecondsPerDay;
        // A stamp ahead of the clock counts by its distance, so a read message dated 5 days ahead
        // also meets a limit of 5.
        if (days < 0)
            days = -days;
        if (message->m_nStatus == CSMSMessage::kRead && days >= kExpiryDays[index]) {
            delete inbox->m_arrMessages[i];
            inbox->m_arrMessages.RemoveAt(i);
        }
    }
    inbox->NotifyChange(FALSE);
    inbox->m_bDirty = TRUE;
    m_bDirty = TRUE;
}

// Refreshes the views on every call. The sound needs bAlert, at least one unread message in this
// store, and both sound preferences switched on.
void CSMSBox::NotifyChange(BOOL bAlert)
{
    int unread = 0;
    CountUnread(&unread, NULL);
    Host().RefreshViews();
    if (!bAlert || unread == 0 || !g_pAppData)
        return;
    const UserPrefs& user = g_pAppData->m_prefs.m_user;
    if (user.m_nSoundEnable && user.m_nIncomingSms)
        Host().PlaySmsSound(user.m_strFnSms);
}

// The pages' texts; see SmsPageText.h.
#include "SmsPageText.h"

#include <mbstring.h>

#include "SortListCtrl.h"
#include "app/Utility.h"
#include "resource.h"

namespace {

// Windows edit controls break a line at this pair and not at a lone line feed.
const char kLineEnd[] = "\r\n";

CString Loaded(UINT nStringId)
{
    CString text;
    text.LoadString(nStringId);
    return text;
}

// Ignores case and compares by whole multibyte characters, so the trail byte of a double-byte
// character is not taken for a letter.
int CompareTexts(const CString& first, const CString& second)
{
    return _mbsicmp((const unsigned char*)(LPCSTR)first, (const unsigned char*)(LPCSTR)second);
}

CString CountsText(UINT nStringId, int nCount, int nOfThem)
{
    CString text;
    // The loaded string must hold two long conversions, the total first and the part second; a
    // changed or translated resource has to keep both and their order.
    text.Format(Loaded(nStringId), (long)nCount, (long)nOfThem);
    return text;
}

// With a cause of 3 and an error of 97 this gives "   (3, 97)"; carrier 5 gets the wording of the
// string resource instead. The leading blanks set it off from the text before it.
CString CodeSuffix(DWORD nCause, DWORD nError, int nCarrierId)
{
    CString codes;
    if (nCarrierId == 5)
        codes.Format(Loaded(IDS_SMS_CAUSE_ERROR), (int)nCause, (int)nError);
    else
        codes.Format("(%i, %i)", (int)nCause, (int)nError);
    return "   " + codes;
}

}  // namespace

CString CSmsPageText::Label(UINT nStringId)
{
    CString label = Loaded(nStringId);
    // Pads to 11 characters, so a label of five gets six blanks and the values line up below each
    // other in a fixed-pitch font.
    return label + CUtility::Spaces(kLabelWidth - label.GetLength());
}

CString CSmsPageText::PriorityText(DWORD nPriority)
{
    switch (nPriority) {
    case 2: return Loaded(IDS_SMS_URGENT);
    case 3: return Loaded(IDS_SMS_EMERGENCY);
    // Any value other than 2 and 3 reads as normal, including ones this code does not know.
    default: return Loaded(IDS_SMS_NORMAL);
    }
}

int CSmsPageText::PriorityImage(DWORD nPriority)
{
    return nPriority == 2 || nPriority == 3 ? 1 : 0;
}

CString CSmsPageText::InboxSender(const CSMSMessage& message)
{
    // The plain sender address stands in when no name is stored.
    return message.m_strFromName.IsEmpty() ? message.m_strFrom : message.m_strFromName;
}

CString CSmsPageText::InboxCallback(const CSMSMessage& message, BOOL bHyphenate)
{
    if (!message.m_strCallbackName.IsEmpty())
        return message.m_strCallbackName;
    // Hyphenation applies to the number only; a stored name is returned unchanged above.
    return bHyphenate ? CUtility::FormatPhoneNumber(message.m_strCallback) : message.m_strCallback;
}

// Shows the stored sender and callback number, not the names that InboxSender and InboxCallback
// prefer. The callback line is left out when there is no number, and an empty line separates the
// header from the message text.
CString CSmsPageText::InboxPreview(const CSMSMessage& message, BOOL bHyphenate)
{
    CString text = Label(IDS_SMS_LABEL_RECEIVED) + CUtility::FormatDateTime(message.m_timeStamp, FALSE) + kLineEnd;
    text += Label(IDS_SMS_LABEL_FROM) + message.m_strFrom + kLineEnd;
    if (!message.m_strCallback.IsEmpty()) {
        CString callback = bHyphenate ? CUtility::FormatPhoneNumber(message.m_strCallback) : message.m_strCallback;
        text += Label(IDS_SMS_LABEL_CALLBACK) + callback + kLineEnd;
    }
    text += Label(IDS_SMS_LABEL_PRIORITY) + PriorityText(message.m_nPriority) + kLineEnd;
    return text + kLineEnd + message.m_strText;
}

CString CSmsPageText::InboxStatus(int nCount, int nUnread)
{
    return CountsText(IDS_SMS_INBOX_STATUS, nCount, nUnread);
}

int CSmsPageText::OutboxStatusImage(DWORD nStatus)
{
    switch (nStatus) {
    case CSMSMessage::kSending: return 4;
    case CSMSMessage::kSent: return 5;
    case CSMSMessage::kDelivered: return 6;
    case CSMSMessage::kSavedUnsent: return 2;
    case CSMSMessage::kSendFailed: return 3;
    // Messages not yet sent land here too, as kNotSent has no case of its own.
    default: return 0;
    }
}

CString CSmsPageText::FailureText(DWORD nCause, DWORD nError, const Switches& switches)
{
    // Only the low 16 bits are judged and shown: 0x10061 becomes 0x61, which is 97 and gives the
    // no-service text.
    DWORD error = nError & 0xFFFF;
    DWORD cause = nCause & 0xFFFF;
    CString suffix = CodeSuffix(cause, error, switches.nCarrierId);
    UINT known = 0;
    // These single codes must be tested before the ranges below, where all four would otherwise
    // end up in the general group up to 255.
    switch (error) {
    case 97: known = IDS_SMS_FAIL_NO_SERVICE; break;
    case 98: known = IDS_SMS_FAIL_DESTINATION; break;
    case 100: known = IDS_SMS_FAIL_NOT_SUPPORTED; break;
    case 106: known = IDS_SMS_FAIL_TOO_LONG; break;
    }
    if (known) {
        // For the known failures the text explains enough, so the codes are added only for carrier
        // 5 or in debug mode.
        BOOL codes = switches.nCarrierId == 5 || switches.bDebug;
        return Loaded(known) + (codes ? suffix : CString());
    }
    // The limits rise from test to test, so each range starts where the last one ended: 0 to 31,
    // 32 to 63, 64 to 95, then 96 to 255. An error of 40 is therefore a terminal failure. These
    // groups show the codes for every carrier.
    if (error <= 31)
        return Loaded(IDS_SMS_FAIL_NETWORK) + suffix;
    if (error <= 63)
        return Loaded(IDS_SMS_FAIL_TERMINAL) + suffix;
    if (error <= 95)
        return Loaded(IDS_SMS_FAIL_RADIO) + suffix;
    if (error <= 255)
        return Loaded(IDS_SMS_FAIL_GENERAL) + suffix;
    if (switches.nCarrierId == 5) {
        if (error == 16384 || error == 16385)
            return Loaded(IDS_SMS_FAIL_NO_SERVICE) + suffix;
        if (error >= 32768 && error <= 32779)
            return Loaded(IDS_SMS_FAIL_INTERNAL_5) + suffix;
        // Carrier 5 errors outside the two groups above, such as 20000, have no wording and show
        // the codes alone.
        return suffix;
    }
    return Loaded(IDS_SMS_FAIL_INTERNAL) + (switches.bDebug ? suffix : CString());
}

CString CSmsPageText::RecipientState(const SMSRecipient& recipient, const Switches& switches)
{
    CString state;
    switch (recipient.m_nStatus) {
    case CSMSMessage::kNotSent:
    case CSMSMessage::kSending:
    case CSMSMessage::kSavedUnsent:
        state = Loaded(IDS_SMS_STATE_NOT_SENT);
        break;
    case CSMSMessage::kSent:
        state = Loaded(IDS_SMS_STATE_SENT);
        // A time of 0 means that none was recorded, so the date is left out instead of showing the
        // start of the epoch.
        if (recipient.m_timeSent.GetTime() != 0)
            state += " " + CUtility::FormatDateTime(recipient.m_timeSent, TRUE);
        break;
    case CSMSMessage::kDelivered:
        state = Loaded(IDS_SMS_STATE_SENT) + " ";
        if (recipient.m_timeSent.GetTime() != 0)
            state += CUtility::FormatDateTime(recipient.m_timeSent, TRUE);
        state += ";  " + Loaded(IDS_SMS_STATE_DELIVERED) + " ";
        if (recipient.m_timeDelivered.GetTime() != 0)
            state += CUtility::FormatDateTime(recipient.m_timeDelivered, TRUE);
        break;
    case CSMSMessage::kSendFailed:
        // Returns directly because FailureText decides about the codes itself; falling through
        // would append them a second time in debug mode.
        return FailureText(recipient.m_nCause, recipient.m_nError, switches);
    default:
        break;
    }
    if (switches.bDebug) {
        CString codes;
        // Unlike in FailureText, the values are not cut to 16 bits here, so the full numbers are
        // visible.
        codes.Format(Loaded(IDS_SMS_CAUSE_ERROR), (int)recipient.m_nCause, (int)recipient.m_nError);
        state += "   " + codes;
    }
    return state;
}

CString CSmsPageText::OutboxPreview(const CSMSMessage& message, const Switches& switches)
{
    CString text = Label(IDS_SMS_LABEL_STATUS);
    switch (message.m_nStatus) {
    case CSMSMessage::kNotSent:
    case CSMSMessage::kSending:
    case CSMSMessage::kSavedUnsent: text += Loaded(IDS_SMS_STATE_NOT_SENT); break;
    case CSMSMessage::kSent: text += Loaded(IDS_SMS_STATE_SENT); break;
    case CSMSMessage::kDelivered: text += Loaded(IDS_SMS_STATE_DELIVERED); break;
    case CSMSMessage::kSendFailed: text += Loaded(IDS_SMS_TRANSMISSION_ERROR); break;
    default: break;
    }
    text += kLineEnd;
    text += Label(IDS_SMS_LABEL_TO);
    BOOL first = TRUE;
    for (const SMSRecipient& recipient : message.m_Recipients) {
        if (!recipient.IsInUse())
            continue;
        // From the second recipient on, blanks take the label's place, so the addresses stand
        // below the first one.
        if (!first)
            text += CUtility::Spaces(kLabelWidth);
        first = FALSE;
        text += recipient.m_strAddress + " (" + RecipientState(recipient, switches) + ")" + kLineEnd;
    }
    // Each recipient ends its own line; with no slot in use the label's line is still open and is
    // closed here.
    if (first)
        text += kLineEnd;
    text += Label(IDS_SMS_LABEL_CALLBACK) + message.m_strCallback + kLineEnd;
    text += Label(IDS_SMS_LABEL_PRIORITY) + PriorityText(message.m_nPriority) + kLineEnd;
    return text + kLineEnd + message.m_strText;
}

CString CSmsPageText::OutboxStatus(int nCount, int nUnsent)
{
    return CountsText(IDS_SMS_OUTBOX_STATUS, nCount, nUnsent);
}

// The cases are the list's column numbers. Column 0 compares the stored marks, so the ticks must
// have been read from the list before a sort by it.
int CSmsPageText::CompareInbox(const CSMSMessage& first, const CSMSMessage& second, int nColumn)
{
    switch (nColumn) {
    case 0: return CSortListCtrl::CompareInts((int)first.m_bMarked, (int)second.m_bMarked);
    case 1: return CSortListCtrl::CompareInts((int)first.m_nPriority, (int)second.m_nPriority);
    case 2: return CompareTexts(first.m_strFrom, second.m_strFrom);
    case 3: return CompareTexts(first.m_strText, second.m_strText);
    case 4: return CompareTexts(first.m_strCallback, second.m_strCallback);
    case 5: return CSortListCtrl::CompareTimes(first.m_timeStamp, second.m_timeStamp);
    default: return 0;
    }
}

int CSmsPageText::CompareOutbox(const CSMSMessage& first, const CSMSMessage& second, int nColumn)
{
    switch (nColumn) {
    case 0: return CSortListCtrl::CompareInts((int)first.m_bMarked, (int)second.m_bMarked);
    case 1: return CSortListCtrl::CompareInts((int)first.m_nPriority, (int)second.m_nPriority);
    // Sorts by the numeric value of the status, not by its wording.
    case 2: return CSortListCtrl::CompareInts((int)first.m_nStatus, (int)second.m_nStatus);
    // Only the first slot counts for the order, however many recipients the message has.
    case 3: return CompareTexts(first.m_Recipients[0].m_strAddress, second.m_Recipients[0].m_strAddress);
    case 4: return CompareTexts(first.m_strText, second.m_strText);
    case 5: return CSortListCtrl::CompareTimes(first.m_timeModified, second.m_timeModified);
    default: return 0;
    }
}

// The compose window's rules; see SmsComposeRules.h.
#include "SmsComposeRules.h"

#include <windows.h>

#include <vector>

#include "app/Utility.h"
#include "resource.h"

// The fetch compares senders with the same digits in a constant of its own, so a change here needs
// one there.
const char CSmsComposeRules::kEmailGateway[] = "6245";

namespace {

const int kCarrierWirelessAddresses = 5;
// The counter converts at most this many UTF-16 units.
const int kCountUnits = 512;

// The length is passed explicitly, so no closing zero is counted. A two-byte character of the ANSI
// code page can count as one unit.
int Utf16Units(const CString& strText)
{
    if (strText.IsEmpty())
        return 0;
    int units = ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), NULL, 0);
    return units < kCountUnits ? units : kCountUnits;
}

}  // namespace

CString CSmsComposeRules::GetRecipientText(const CSMSMessage& message)
{
    CString text;
    for (const SMSRecipient& slot : message.m_Recipients) {
        if (!slot.IsInUse())
            continue;
        if (!text.IsEmpty())
            text += "; ";
        text += slot.m_strAddress;
    }
    return text;
}

// Rebuilds the slots from the typed text, while an address that was there before keeps its
// identifier, status and times. "A, B;" fills two slots and returns "A; B; ". Addresses after the
// tenth are dropped.
CString CSmsComposeRules::ParseRecipients(CSMSMessage& message, const CString& strTyped)
{
    SMSRecipient before[CSMSMessage::kMaxRecipients];
    for (int i = 0; i < CSMSMessage::kMaxRecipients; ++i)
        before[i] = message.m_Recipients[i];
    message.ResetRecipients();

    CString typed(strTyped);
    typed.Remove(' ');
    CUtility::CleanText(typed, 0);

    int next = 0;
    int start = 0;
    // start may equal the length after a closing separator; that pass finds an empty address and
    // skips it, and the next start ends the loop.
    while (start <= typed.GetLength() && next < CSMSMessage::kMaxRecipients) {
        int end = start;
        while (end < typed.GetLength() && typed[end] != ';' && typed[end] != ',')
            ++end;
        CString address = typed.Mid(start, end - start);
        start = end + 1;
        if (address.IsEmpty())
            continue;
        SMSRecipient& slot = message.m_Recipients[next++];
        for (SMSRecipient& old : before) {
            if (old.m_strAddress == address) {
                slot = old;
                // A repeated address takes a fresh slot.
                old.m_strAddress.Empty();
                break;
            }
        }
        slot.m_strAddress = address;
    }

    CString text = GetRecipientText(message);
    // Without this a separator just typed would vanish from the returned text, since
    // GetRecipientText puts separators only between addresses.
    if (!typed.IsEmpty() && (typed.Right(1) == ";" || typed.Right(1) == ","))
        text += "; ";
    return text;
}

BOOL CSmsComposeRules::AddRecipient(CSMSMessage& message, const CString& strAddress)
{
    for (SMSRecipient& slot : message.m_Recipients) {
        if (slot.IsInUse())
            continue;
        CString address(strAddress);
        if (!CUtility::IsValidNai(address))
            CUtility::RemoveChar(address);
        // A slot counts as free by its empty address alone, so its other fields may still hold an
        // old delivery state.
        slot.Reset();
        slot.m_strAddress = address;
        return TRUE;
    }
    return FALSE;
}

// TRUE when any UTF-16 unit is 0x80 or above, so an accented letter is enough. The first
// conversion asks for the size and the second fills the buffer; a text that cannot be converted
// counts as plain.
BOOL CSmsComposeRules::IsUnicode(const CString& strText)
{
    if (strText.IsEmpty())
        return FALSE;
    int units = ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), NULL, 0);
    if (units <= 0)
        return FALSE;
    std::vector<wchar_t> wide(units);
    ::MultiByteToWideChar(CP_ACP, 0, strText, strText.GetLength(), wide.data(), units);
    for (wchar_t unit : wide)
        if (unit >= 0x80)
            return TRUE;
    return FALSE;
}

// With a maximum of 160, a plain text may have 160 units and a Unicode one 80. A Unicode character
// in an e-mail recipient halves the limit too.
CSmsComposeRules::Count CSmsComposeRules::CountLength(const CString& strText, const CSMSMessage& message,
                                                      int nMaxLength, BOOL bInterimEmail)
{
    Count count = {};
    count.bUnicode = IsUnicode(strText);
    int longestEmail = -1;
    for (const SMSRecipient& slot : message.m_Recipients) {
        if (!slot.IsInUse() || !CUtility::IsValidNai(slot.m_strAddress))
            continue;
        if (IsUnicode(slot.m_strAddress))
            count.bUnicode = TRUE;
        if (slot.m_strAddress.GetLength() > longestEmail)
            longestEmail = slot.m_strAddress.GetLength();
    }
    count.nLimit = count.bUnicode ? nMaxLength / 2 : nMaxLength;
    // Only the longest e-mail address counts, plus one: an address of 12 characters and a text of
    // 20 give a length of 33.
    if (bInterimEmail && longestEmail >= 0)
        count.nEmailPart = longestEmail + 1;
    count.nLength = Utf16Units(strText) + count.nEmailPart;
    return count;
}

// Returns the string resource of the complaint, or 0 when the address will do. The length limit
// applies to e-mail addresses only.
UINT CSmsComposeRules::CheckAddress(const CString& strAddress, int nCarrierId, const CString& strOwnNumber,
                                    BOOL bSelfCheck)
{
    BOOL valid = (CUtility::IsValidNai(strAddress) && strAddress.GetLength() <= kMaxEmailLength) ||
                 CUtility::IsValidMobileNumber(strAddress);
    if (!valid)
        return nCarrierId == kCarrierWirelessAddresses ? IDS_SMS_BAD_DESTINATION_5 : IDS_SMS_BAD_DESTINATION;
    // The numbers are compared as text, so the same number written in another form is not
    // recognised.
    if (bSelfCheck && nCarrierId == kCarrierWirelessAddresses && !strOwnNumber.IsEmpty() &&
        strAddress == strOwnNumber)
        return IDS_SMS_TO_YOURSELF;
    return 0;
}

// Finds the address as a whole entry only. In "1555; 555" the search for "555" first hits index 1,
// is refused because of the "1" before it, and returns 6.
int CSmsComposeRules::FindInBox(const CString& strBox, const CString& strAddress)
{
    if (strAddress.IsEmpty())
        return -1;
    for (int from = 0;;) {
        int at = strBox.Find(strAddress, from);
        if (at < 0)
            return -1;
        int after = at + strAddress.GetLength();
        bool startOk = at == 0 || strBox[at - 1] == ' ';
        bool endOk = after == strBox.GetLength() || strBox[after] == ';';
        if (startOk && endOk)
            return at;
        // Going on one character later, not after the match, keeps an overlapping match from being
        // missed.
        from = at + 1;
    }
}

CString CSmsComposeRules::BuildTitle(const CString& strService, const CString& strSuffix, const CString& strText)
{
    CString title;
    if (strText.IsEmpty()) {
        title = strService + strSuffix;
        return title;
    }
    // Ten characters at most are shown. The dots follow even a shorter text: "Hi" gives "(Hi
    // ...)".
    CString start = strText.Left(10);
    CUtility::CleanText(start, ' ');
    title = strService + strSuffix + " (" + start + " ...)";
    return title;
}

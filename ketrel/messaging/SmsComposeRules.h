// The rules of the compose window that need no window: the recipient list
// typed into its box, the length counter and limit, the address checks
// and the caption. The window feeds them its texts and shows the results.
#pragma once

#include <afx.h>

#include "SMSMessage.h"

class CSmsComposeRules {
public:
    // The carrier's e-mail gateway, the destination of e-mail recipients
    // while the interim e-mail solution is on.
    static const char kEmailGateway[];
    // Longest e-mail address a message may be sent to.
    static const int kMaxEmailLength = 48;

    // The addresses of the slots in use, in slot order, joined by "; ".
    static CString GetRecipientText(const CSMSMessage& message);
    // Fills the slots from the typed text (blanks and control characters
    // dropped, ";" and "," separate): an address already in a slot keeps
    // that slot's state, a new one gets a fresh slot, more than ten are
    // dropped. Answers the box's new text.
    static CString ParseRecipients(CSMSMessage& message, const CString& strTyped);
    // Puts an address into the first free slot; FALSE when all are used.
    static BOOL AddRecipient(CSMSMessage& message, const CString& strAddress);

    struct Count {
        int nLimit;      // characters the message may hold
        int nLength;     // the text's UTF-16 units and the e-mail part
        int nEmailPart;  // the longest e-mail recipient plus 1, or 0
        BOOL bUnicode;
    };
    // nMaxLength: the carrier's maximum length of a sent message.
    static Count CountLength(const CString& strText, const CSMSMessage& message, int nMaxLength,
                             BOOL bInterimEmail);
    static BOOL IsUnicode(const CString& strText);

    // 0 when the address may be sent to, else the id of the text that says
    // why. bSelfCheck: the own number is refused.
    static UINT CheckAddress(const CString& strAddress, int nCarrierId, const CString& strOwnNumber,
                             BOOL bSelfCheck);
    // Where the address stands as a whole entry of the box's text, or -1.
    static int FindInBox(const CString& strBox, const CString& strAddress);

    // The caption: the service name, the suffix and the text's first ten
    // characters (control characters as blanks).
    static CString BuildTitle(const CString& strService, const CString& strSuffix, const CString& strText);
};

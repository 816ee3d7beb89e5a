// What the Inbox and Outbox pages show of a message, apart from the
// windows: the texts of the list's columns, the preview, the failure text
// of a recipient the network refused, the status pictures and the order of
// two messages by a column.
#pragma once

#include <afx.h>

#include "SMSMessage.h"

class CSmsPageText {
public:
    // The switches the texts depend on.
    struct Switches {
        int nCarrierId;
        BOOL bDebug;       // the main window's debug switch
        BOOL bHyphenate;   // the voice preference "AutoHyphenation"
    };
    static const int kLabelWidth = 11;

    // A loaded string followed by blanks up to the label width.
    static CString Label(UINT nStringId);
    static CString PriorityText(DWORD nPriority);

    // Inbox.
    static CString InboxSender(const CSMSMessage& message);
    static CString InboxCallback(const CSMSMessage& message, BOOL bHyphenate);
    static CString InboxPreview(const CSMSMessage& message, BOOL bHyphenate);
    static CString InboxStatus(int nCount, int nUnread);
    // 1 for an urgent or emergency message, else 0.
    static int PriorityImage(DWORD nPriority);

    // Outbox.
    static int OutboxStatusImage(DWORD nStatus);
    static CString OutboxPreview(const CSMSMessage& message, const Switches& switches);
    static CString RecipientState(const SMSRecipient& recipient, const Switches& switches);
    static CString FailureText(DWORD nCause, DWORD nError, const Switches& switches);
    static CString OutboxStatus(int nCount, int nUnsent);

    // For ascending order; the list turns the answer round.
    static int CompareInbox(const CSMSMessage& first, const CSMSMessage& second, int nColumn);
    static int CompareOutbox(const CSMSMessage& first, const CSMSMessage& second, int nColumn);
};

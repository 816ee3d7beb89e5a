// The phone book's side of Outlook: one connection per operation (the
// NameSpace held from connect to disconnect), the copying of the thirteen
// contact properties both ways, and the synchronisation that pushes the
// program's pending changes and rereads the contacts folder. What the user
// sees of it (messages, the conflict dialog, progress) goes through
// IOutlookSyncUi, so that tests answer in place of the user.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include "OutlookSyncDispatch.h"

class CContactStruct;
class CPhoneBook;

class IOutlookSyncUi {
public:
    virtual ~IOutlookSyncUi() = default;
    // Outlook cannot be started.
    virtual void ShowUnavailable() = 0;
    // After an automation error: TRUE when the user switches Outlook
    // integration off.
    virtual BOOL AskDisable(BOOL bFirstFailure) = 0;
    // Both sides changed a contact: 7 writes the program's version to
    // Outlook, anything else keeps Outlook's.
    virtual int ResolveConflict(const CContactStruct& outlook, const CContactStruct& program) = 0;
    // Changed contacts whose Outlook item was deleted; their changes were
    // sent as new contacts.
    virtual void ReportGone(const CStringArray& names) = 0;
    // The phone book's file could not be written during the synchronisation.
    virtual void ReportSaveFailed() = 0;
    // The reread: its length, each item read, its end.
    virtual void ProgressStart(int nCount) = 0;
    virtual void ProgressStep() = 0;
    virtual void ProgressEnd() = 0;
};

class COutlookSync {
public:
    explicit COutlookSync(IOutlookSyncUi& ui);
    ~COutlookSync();

    // 1 with the contacts folder (and the application kept by the caller),
    // -1 when Outlook cannot be started or answers with an error.
    int Connect(COutlookFolder& folder, COutlookApplication& app);
    // 1 after logging off, -1 when no connection was held.
    int Disconnect();
    BOOL IsConnected() const { return m_nameSpace.m_lpDispatch != NULL; }

    // 1 after filling the record from the item, 0 on an automation error.
    static int ReadContact(CContactStruct& record, COutlookContactItem& item);
    // Writes fields 0 to 12 and saves the item; throws on errors.
    static void WriteContact(const CContactStruct& record, COutlookContactItem& item);
    // The item a linked record was read from; throws when it is gone.
    LPDISPATCH FindItem(COutlookFolder& folder, LPCSTR lpszEntryId);
    // Displays the item as a modal form; throws on errors.
    static void DisplayModal(COutlookContactItem& item);

    // Synchronises the phone book; 1 when done, -1 on failure (the file
    // then holds every change Outlook already has), 0 when it was done but
    // the file could not be written (the phone book holds the result; the
    // user has been told).
    int Sync(CPhoneBook& book);

    // Logs the error and offers to switch Outlook integration off.
    void ReportError(CException* pError, BOOL bFirstForm);

    // Cleared by the first connection that succeeds or fails at logon.
    static BOOL s_bFirstFailure;

private:
    void PushChanges(COutlookApplication& app, COutlookFolder& folder, CObArray& contacts, CObArray& syncBase);
    void Reread(COutlookItems& items, CObArray& contacts);

    // Writes the phone book's file, noting a failure for the end of the
    // synchronisation.
    void Save(const CObArray& contacts, const CObArray& syncBase);

    IOutlookSyncUi& m_ui;
    COutlookNameSpace m_nameSpace;
    BOOL m_bSaveFailed = FALSE;
};

// One SMS store (the inbox or the outbox) and its file in the program
// folder, named when the store is built. The messages are kept in display
// order; GetNewSMS fetches what waits in the modem into the Inbox.
#pragma once

#include <afxwin.h>

#include <vector>

#include "DataFile.h"
#include "SMSMessage.h"
#include "SmsHost.h"
#include "config/PsaSms.h"

struct VYX_STRUCT_SMS_RetrieveSms;

// The fields of a bootstrap message: one per letter, A-Z then a-z.
struct CBootstrapFields {
    CBootstrapFields();
    static int IndexOf(char chLetter);

    DWORD m_bPresent[52];
    CString m_strValue[52];
};

class CSMSBox {
public:
    explicit CSMSBox(LPCSTR lpszFileName);
    // Saves the store, then frees its messages. A store that was neither
    // loaded nor changed, or a program that must keep the files as they are,
    // saves nothing: an empty store never replaces another copy's messages.
    virtual ~CSMSBox();

    // FALSE when the store file cannot be read; the store is then empty
    // and clean, so that the file is kept as it is until the store changes.
    BOOL Load();
    // Writes the store file whole; FALSE when it could not be written: the
    // failure is logged, the user told once until a save works again, and
    // the store stays changed for the next save.
    BOOL Save();
    // A failed save has not been told to the user yet.
    BOOL IsSaveFailureUntold() const { return m_bSaveFailed && !m_bSaveFailureTold; }
    CString GetPath() const { return m_file.GetPath(); }
    // What the user is told when the file at this path cannot be written.
    static CString SaveFailedText(const CString& strPath);
    CString GetFileName() const { return m_file.GetFileName(); }

    int GetCount() const { return (int)m_arrMessages.GetSize(); }
    // NULL outside the store.
    CSMSMessage* GetAt(int nIndex) const;
    // A free identifier, 1 to 65535; 0 only when every one is in use.
    DWORD GetNewId();
    BOOL Find(DWORD nId, CSMSMessage** ppMessage = NULL) const;
    // The message with this identifier of its own (a recipient's does not
    // count), or NULL.
    CSMSMessage* GetById(DWORD nMsgId) const;
    int Compare(const CSMSMessage& message) const;
    int AddOrUpdate(const CSMSMessage& message, DWORD nStatus);
    BOOL IsDuplicate(const CSMSMessage& message) const;
    void DeliveryAck(DWORD nId, const CSMSMessage& received, const CTime& time);
    void CountUnread(int* pnUnread, int* pnUrgent) const;
    void CountUnsent(int* pnUnsent) const;
    void RemoveAll(BOOL bNotify);
    void DeleteMarked();
    void DeleteFlagged();
    // Removes read messages older than the "SMS Inbox Expiry" preference.
    void DeleteExpired();
    // As DeleteExpired, with the time taken once by the caller.
    void DeleteExpiredAt(const CTime& now);
    void NotifyChange(BOOL bAlert);
    // The overall status of an outbox message from its recipients.
    void UpdateOverallStatus(CSMSMessage& message);

    // Fetches every waiting message (SMSBoxRetrieve.cpp); TRUE when a new
    // one was noticed.
    BOOL GetNewSMS(BOOL bStartup);
    CString GetSmsHeaderDebugText(const VYX_STRUCT_SMS_RetrieveSms& record, DWORD nMsgId);
    static int IsBootstrapSms(const CString& strText, CBootstrapFields& fields);
    int ProcessBootstrapSms(const CBootstrapFields& fields);

    // The windows' side; NULL puts back the one that shows nothing.
    static void SetHost(ISmsHost* pHost);
    static ISmsHost& Host();

    BYTE m_bDirty;
    DWORD m_nLastId;
    CPsaSms m_PSA_SMS;

private:
    void HandleMessage(VYX_STRUCT_SMS_RetrieveSms& record, const BYTE* pData, CSMSMessage& message,
                       BOOL bStartup, BOOL& bAdded, BOOL& bNew);
    // TRUE when the trigger message goes into the Inbox.
    BOOL HandleTrigger(const BYTE* pData, DWORD nLength);
    BOOL FollowServer(const CString& strServer);
    void AddReceived(CSMSMessage& message, BOOL& bAdded, BOOL& bNew);
    void SaveNewId(DWORD nId);
    void DeleteWhere(DWORD CSMSMessage::*pFlag);

    // Acknowledgements of copies that are not stored yet: a send puts its
    // message into the Outbox only at its end, and the network may answer
    // before that.
    struct PendingAck {
        DWORD nId;
        CSMSMessage received;
        CTime time;
    };
    std::vector<PendingAck> m_pendingAcks;

    CObArray m_arrMessages;
    CDataFile m_file;
    BOOL m_bLoaded;
    BOOL m_bSaveFailed;
    BOOL m_bSaveFailureTold;
};

// The window in which the user writes one outgoing message: recipients,
// priority, the text and a counter of the characters left, with a section
// of raw header values for advanced users. It owns the message it edits,
// stores it in the Outbox and sends it (DlgSMSOutSend.cpp). The SMS
// manager creates, lists and destroys these windows.
#pragma once

#include <afxwin.h>

#include "SMSMessage.h"
#include "SmsSendThread.h"
#include "SmsStoreRecord.h"

class CDlgAddSMSRecipients;
class CDlgSMSManager;
class CDlgSMSResendWarning;

class CDlgSMSOut : public CDialog, private ISmsSendSteps {
public:
    enum { IDD = 168 };
    // Window messages of a send.
    enum {
        UM_SMS_SENT_STATUS = WM_USER + 110,  // 1134: id; cause low word, error high word
        UM_SMS_SEND_DONE = WM_USER + 112,    // 1136: failure text id or 0
        UM_SMS_SEND = WM_USER + 113,         // 1137
        UM_SMS_STORE = WM_USER + 114,        // 1138: recipient slot
    };
    // The key under which a sending window is registered.
    static const DWORD kSendingWindowKey = 640;

    explicit CDlgSMSOut(CDlgSMSManager* pManager = NULL);
    ~CDlgSMSOut() override;

    // Before the window is created: the message to edit, reply to or
    // forward; FALSE when the window has one already.
    BOOL PrepareForEdit(const CSMSMessage& message);
    BOOL PrepareForReply(const CString& strAddress);
    BOOL PrepareForForward(const CSMSMessage& message);

    DWORD GetMessageId() const { return m_pMessage ? m_pMessage->m_nMsgId : 0; }
    const CSMSMessage* GetMessage() const { return m_pMessage; }
    // Asks the user as needed; TRUE when the window may be destroyed. A
    // send under way is stopped and waited for when the user agrees.
    BOOL CanClose();
    // Set by the manager just before it destroys the window.
    void SetClosing() { m_bClosing = TRUE; }
    BOOL IsSending() const { return m_bSending; }

    BOOL AddRecipient(LPCSTR lpszName, LPCSTR lpszAddress);
    static CString GetRecipientText(const CSMSMessage& message);
    // The modem's own number; empty when it cannot be read.
    static CString OwnNumber();

    // The recipient and re-send dialogs report here with IDOK or IDCANCEL;
    // the dialog is destroyed and deleted.
    void CloseAddRecipients(int nResult);
    void CloseResendWarning(int nResult);

    BOOL Validate();
    void ReadControls();
    void StartSend();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnSend();
    afx_msg void OnSave();
    afx_msg void OnRecipientsButton();
    afx_msg void OnClose();
    afx_msg void OnFileClose();
    afx_msg void OnEditCommand(UINT nId);
    afx_msg void OnRecipientsChange();
    afx_msg void OnTextChange();
    afx_msg void OnTextKillFocus();
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSentAck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSendDoneMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSendMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnStoreMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The sending thread's steps (DlgSMSOutSend.cpp), asked of this window
    // by SendMessage and answered here on the user-interface thread.
    int StoreCopy(int nSlot) override;
    BOOL SendStoredCopies() override;
    int CountWaiting() override;
    void ExpireWaiting() override;
    void PostDone(UINT nStringId) override;

    void ParseRecipients();
    void UpdateCounters();
    void UpdateTitle();
    BOOL SaveToOutbox();
    void ShowOverrides(BOOL bShow);
    int MaxLength() const;

    void InitStoreRecord();
    void ApplyHeaderOverride();
    BOOL GetOverrideValue(UINT nId, int* pnValue);
    void SetSendingUi(BOOL bSending);
    void OnSendDone(UINT nStringId);
    // Ends a send on every path: the thread joined, the registration and
    // the sending lock given back. Once only.
    void EndSend();
    void StopSending();
    void CloseSelf();

    CSmsStoreRecord m_storeRecord;
    BOOL m_bClosing;
    CDlgSMSManager* m_pManager;
    BOOL m_bUiLocked;
    int m_nFailures;
    CSMSMessage* m_pMessage;
    CMenu* m_pMenu;
    CSmsSendThread m_sendThread;
    BOOL m_bCancel;
    BOOL m_bSending;
    BOOL m_bLockHeld;
    CDlgAddSMSRecipients* m_pAddRecipientsDlg;
    CDlgSMSResendWarning* m_pResendDlg;
};

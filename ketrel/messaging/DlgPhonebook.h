// The PhoneBook window and the program's one phone book: the tree of
// contacts and their numbers, the contact commands, the update thread that
// loads the file or synchronises with Outlook, and the lookups and contact
// requests of other windows. The arrays and the rules live in CPhoneBook;
// Outlook in COutlookSync.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

#include <functional>
#include <vector>

#include "OutlookSync.h"
#include "PhoneBook.h"

// A contact was created (to the main window).
#define UM_CONTACTS_CHANGED (WM_USER + 185)
// Auto Sync Outlook was switched on (to the phone book).
#define UM_PHONEBOOK_SYNC_OUTLOOK (WM_USER + 186)
// The phone book's own dial request.
#define UM_PHONEBOOK_DIAL (WM_USER + 187)
// The update thread has finished (to the phone book).
#define UM_PHONEBOOK_UPDATED (WM_USER + 188)
// The reread's progress from the update thread: wParam 0 start (lParam
// the count), 1 one more item, 2 end.
#define UM_PHONEBOOK_PROGRESS (WM_USER + 189)

class CDlgPhonebook : public CDialog, private IOutlookSyncUi {
public:
    enum { IDD = 160 };

    CDlgPhonebook();
    ~CDlgPhonebook() override;

    // The phone book while it exists, else NULL.
    static CDlgPhonebook* GetInstance();
    // The phone book, created hidden when none exists. One made here for
    // a lookup loads its file and does not synchronise until the user
    // opens it.
    static CDlgPhonebook* GetOrCreate();

    static CString FormatContactName(LPCSTR lpszFirst, LPCSTR lpszLast)
    {
        return CPhoneBook::FormatContactName(lpszFirst, lpszLast);
    }

    // A command of the phone book, an update thread, or one of its
    // dialogs is at work.
    BOOL IsBusy() const;
    // Also refuses while the Call Log or the SMS Inbox runs an Add Phone
    // Number dialog, and brings that window to the front.
    BOOL CanModify(LPCSTR lpszPrefix, CWnd* pOwner);
    // A request made while a thread runs is carried out after it.
    int StartUpdateThread(BOOL bReload, BOOL bRecipientMode, HWND hTree, BOOL bSync);
    static void EnsureExpandedVisible(HWND hTree);
    // bForAddNumber: an Add Phone Number dialog asks as it opens; the
    // window that runs it counts as busy because of it, and does not hold
    // it back.
    BOOL SyncIfNeeded(BOOL bForAddNumber = FALSE);

    // Lookups and contact requests of other windows.
    BOOL FindByNumber(LPCSTR lpszNumber, CString& strFirst, CString& strLast);
    BOOL FindByEmail(LPCSTR lpszAddress, CString& strFirst, CString& strLast);
    // Each item's data is the contact's index in the phone book, good
    // while GetContactsVersion stays as it was.
    void FillContactCombo(CComboBox* pCombo);
    LONG GetContactsVersion() { return m_book.GetVersion(); }
    // Both refuse while the update thread runs, with the busy message.
    BOOL AddNumberToContact(LPCSTR lpszNumber, int nContact, int nField, CWnd* pOwner);
    BOOL CreateContact(LPCSTR lpszFirst, LPCSTR lpszLast, LPCSTR lpszNumber, int nField, CWnd* pOwner);
    // An SMS to this recipient: the SMS window opens with its first compose
    // window, or a new one, addressed to it.
    static void AddSMSAction(LPCSTR lpszName, LPCSTR lpszNumber);

    BOOL LoadFile() { return m_book.LoadFile(); }
    BOOL SaveFile() { return m_book.SaveFile(); }
    BOOL InsertSorted(CContactStruct* pContact) { return m_book.InsertSorted(pContact); }
    int ConnectOutlook(COutlookFolder& folder, COutlookApplication& app);
    int DisconnectOutlook();
    int SyncWithOutlook();

    CPhoneBook m_book;
    BOOL m_bSynchronised;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}

    afx_msg void OnLetter(UINT nId);
    afx_msg void OnDial();
    afx_msg void OnSpeedDial();
    afx_msg void OnRefresh();
    afx_msg void OnAddContact();
    afx_msg void OnEditContact();
    afx_msg void OnDeleteContact();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnInitMenu(CMenu* pMenu);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnTreeDblClk(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnTreeExpanded(NMHDR* pNotify, LRESULT* pResult);
    afx_msg LRESULT OnDialRequest(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOutlookSyncOn(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUpdated(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct UpdateRequest {
        BOOL bReload;
        BOOL bRecipientMode;
        HWND hTree;
        BOOL bSync;
    };

    static DWORD WINAPI UpdateThread(LPVOID pParam);
    BOOL IsUpdating() const;
    void RunUpdate(const UpdateRequest& request);
    void FillTree(HWND hTree, BOOL bRecipientMode);
    BOOL CheckModify(LPCSTR lpszPrefix, CWnd* pOwner, BOOL bOtherWindows);
    void UpdateMenuState(CMenu* pMenu);
    void BuildMenus();
    void LayoutLetters();
    void ShowLoading(BOOL bShow);
    // The contact of the selected row (under the lock), or NULL.
    CContactStruct* SelectedContact(CString* pRowText = NULL);
    BOOL GetSelectedEntry(CString& strNumber, CString& strDisplayName);
    void Refill();
    void NotifyContactsChanged();
    BOOL AutoSync() const;
    BOOL AskOverwrite(const CString& strOld, CWnd* pOwner);
    // Connects, runs the work and disconnects; an automation error is
    // reported (questions owned by hErrorOwner) and answers OutlookLocal,
    // as does a connection that fails: the caller then works on the file.
    enum OutlookResult { OutlookLocal, OutlookDone, OutlookRefused };
    OutlookResult RunWithOutlook(HWND hErrorOwner,
                                 const std::function<OutlookResult(COutlookApplication&, COutlookFolder&)>& work);

    // IOutlookSyncUi
    void ShowUnavailable() override;
    BOOL AskDisable(BOOL bFirstFailure) override;
    int ResolveConflict(const CContactStruct& outlook, const CContactStruct& program) override;
    void ReportGone(const CStringArray& names) override;
    void ReportSaveFailed() override;
    void ProgressStart(int nCount) override;
    void ProgressStep() override;
    void ProgressEnd() override;

    COutlookSync m_outlook;
    CTreeCtrl m_tree;
    CProgressCtrl m_progress;
    CMenu m_contextMenu;
    // Set by Add, Edit and Delete for the whole command; the update thread
    // counts as busy while it runs or a request waits for it.
    BOOL m_bBusy;
    HANDLE m_hThread;
    UpdateRequest m_running;
    std::vector<UpdateRequest> m_pending;
    // The owner of Outlook error questions on the user-interface thread.
    HWND m_hErrorOwner;
    // Made for a lookup: the first update does not synchronise.
    BOOL m_bForLookups;
    // RunWithOutlook holds the Outlook session: a refill asked meanwhile,
    // whose update may synchronise on that same session, waits until it
    // has been let go.
    BOOL m_bInOutlook;
    BOOL m_bRefillDeferred;
    CDialog* m_pOpenDialog;
    LONG m_nOpenConflicts;

    static CDlgPhonebook* s_pInstance;
};

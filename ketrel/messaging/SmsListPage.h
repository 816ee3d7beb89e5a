// What the Inbox and Outbox pages share: a sortable list of one store's
// messages with check boxes, the message shown in a preview below it, the
// delete commands, the layout and the report to the manager when the page
// becomes active. Rows carry the message's identifier, never a pointer or
// an array index, so that a refill or a re-filed store between two clicks
// still acts on the message the user chose.
#pragma once

#include <afxcmn.h>
#include <afxdlgs.h>

#include "RichMessageView.h"
#include "SortListCtrl.h"

class CDlgSMSManager;
class CSMSBox;
class CSMSMessage;

class CSmsListPage : public CPropertyPage {
public:
    explicit CSmsListPage(UINT nIDTemplate);
    ~CSmsListPage() override;

    void SetManager(CDlgSMSManager* pManager) { m_pManager = pManager; }
    void Refresh();
    // The message of the row at the list's selection mark, or NULL.
    CSMSMessage* GetSelectedMessage();
    // The row showing the message, or -1.
    int FindRow(const CSMSMessage* pMessage) const;
    // The message in the preview, or NULL.
    CSMSMessage* GetPreviewMessage() const;
    // Shows the row's message in the preview; a negative row or an empty
    // store empties it.
    void ShowPreview(int nRow);

protected:
    struct Column {
        UINT nTitle;        // 0: a header picture instead
        int nHeaderImage;
        int nWidth;         // -1: the width kept in the preferences
    };

    // The store the page lists; NULL while there is none.
    virtual CSMSBox* Store() const = 0;
    virtual void FillRow(int nRow, const CSMSMessage& message) = 0;
    virtual CString PreviewText(const CSMSMessage& message) = 0;
    virtual int Compare(const CSMSMessage& first, const CSMSMessage& second, int nColumn) const = 0;
    virtual void UpdateStatus() = 0;
    virtual void UpdateMenu() = 0;
    // Before a row is shown (the Inbox marks the message it leaves read)
    // and after.
    virtual void BeforeShowRow(int /*nRow*/) {}
    virtual void AfterShowRow() {}
    virtual void OnRowDoubleClick(int /*nRow*/) {}

    // Creates the list over the placeholder and the rich preview over the
    // plain one; pnWidths holds the preference widths of the six columns.
    void CreateControls(UINT nTemplateId, UINT nListId, UINT nHeaderId, const Column* pColumns, const int* pnWidths,
                        CSortListCtrl::BoldFunc pfnBold);
    void StoreColumnWidths(int* pnWidths);
    void FillList();
    void SetPreviewText(LPCSTR lpszText);
    void SetPicture(CWnd* pPicture) { m_pPicture = pPicture; }
    // Each row's check box into its message's mark.
    void ReadMarks();
    // After reading the ticks: whether any message is marked.
    BOOL AnyMarked();
    void DeleteMarked();
    void DeleteAll();
    void DeleteThis();
    void Layout();
    // TRUE for a link notification of the rich preview; a release of the
    // left or right button gives the link's text and that button's
    // message, anything else 0.
    BOOL IsPreviewLink(LPARAM lParam, CString& strLink, UINT& nButtonUp) const;
    CMenu* ManagerMenu() const;
    void EnableMenuItem(UINT nId, BOOL bEnable);
    CString Str(UINT nId) const;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The delete commands, the Delete key, the menu update and the list's
    // clicks.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CDlgSMSManager* m_pManager;
    CSortListCtrl m_list;
    CEdit m_edit;
    CStatic m_status;
    CRichMessageView* m_pRichView;
    // The message in the preview; 0 for none.
    DWORD m_nPreviewId;

private:
    static int CALLBACK CompareRows(LPARAM lData1, LPARAM lData2, LPARAM lList);
    int AskYesNo(UINT nStringId);

    CWnd* m_pPicture;
};

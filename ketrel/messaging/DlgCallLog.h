// The Call Log window: the calls of the call log in a sortable list, with
// filters by kind and direction, delete, dial, copy, add to the phone book
// and save as text. Modeless, parented to the desktop; the main window
// makes it on its Call Log command and the call log asks it to refill
// after every change.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>
#include <afxdlgs.h>

#include <map>

#include "CallLogExport.h"
#include "CallLogFilter.h"
#include "app/WndList.h"
#include "app/SortListCtrl.h"

class CDlgAddPhoneNumber;
class CLogItem;

class CDlgCallLog : public CDialog {
public:
    enum { IDD = 235, kColumns = 6, kNameColumn = 4 };

    explicit CDlgCallLog(CWnd* pParent = NULL);
    ~CDlgCallLog() override;

    // TRUE: missed calls only, the filters shown so far saved first; FALSE
    // only ends that view (the filters on screen stay).
    void SetMissedView(BOOL bMissed);
    // While it runs the Add Phone Number dialog the phone book must not
    // change underneath it.
    BOOL IsBusy() const { return m_pAddNumberDlg != NULL; }

    // The list as shown, written to the file; FALSE (and the user told)
    // when it could not be created.
    BOOL ExportTo(LPCSTR lpszPath);
    void Fill();

    // The texts of a row, in column order, as the list shows them.
    static CCallLogExport::Row RowTexts(const CLogItem& item, BOOL bHyphenate);

    CDlgAddPhoneNumber* m_pAddNumberDlg;
    CButton m_template;
    CSortListCtrl m_list;
    CImageList* m_pImageList;
    CMenu* m_pMenu;
    CFileDialog* m_pFileDlg;
    CWndList m_titles;
    CCallLogFilter m_filter;
    BOOL m_bMissedView;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override { SendMessage(WM_CLOSE); }

    afx_msg void OnDial();
    afx_msg void OnSaveAs();
    afx_msg void OnCloseCommand();
    afx_msg void OnCopyNumber();
    afx_msg void OnAddNumber();
    afx_msg void OnDelete();
    afx_msg void OnDeleteAll();
    afx_msg void OnByteCounter();
    afx_msg void OnAllDirections();
    afx_msg void OnAllKinds();
    afx_msg LRESULT OnRefreshView(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnContactsChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListNotify(WPARAM wParam, LPARAM lParam);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static int CALLBACK CompareEntries(LPARAM lData1, LPARAM lData2, LPARAM lList);

    CString SortName(const CLogItem* pItem) const;
    CLogItem* GetSelectedItem() const;
    void PrepareMenu();
    void UpdateMenuState();
    void ReadFilters();
    void SaveFilters();
    void Refilter();
    // The caption of a box this window opens, kept for closing time.
    CString BoxCaption();

    // The names the Name column sorts by, read once per fill so that the
    // sort neither looks them up nor sees them change.
    std::map<const CLogItem*, CString> m_sortNames;
};

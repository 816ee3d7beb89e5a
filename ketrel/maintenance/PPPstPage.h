// The common body of the Protocol Statistics pages: the three messages that
// read, show and reset a page, the page that tells the window it is the
// visible one, and the lists of label and value rows. The modem is read
// only here, on the user-interface thread, when a message arrives.
#pragma once

#include <afxdlgs.h>

#include "ProtoStatsModel.h"
#include "app/SortListCtrl.h"
#include "resource.h"

class CDlgProtoStats;

class CPPPstPage : public CPropertyPage {
public:
    // Posted to a page: show the values read, read them, reset them.
    enum { UM_PST_SHOW = 1119, UM_PST_READ = 1121, UM_PST_RESET = 1122 };

    explicit CPPPstPage(UINT nIDTemplate);
    void Init(CDlgProtoStats* pDlg) { m_pDlg = pDlg; }
    BOOL OnSetActive() override;

    // The page's work; each message calls one of them.
    virtual void ReadStats() = 0;
    virtual void ShowStats() = 0;
    virtual void ResetStats() = 0;

    // Rows by label and value, case-insensitively, in the list's sort column.
    static int CALLBACK CompareStatFields(LPARAM lField1, LPARAM lField2, LPARAM lList);

    // A list column: its title's string and width in pixels.
    struct Column {
        UINT nTitle;
        int nWidth;
    };

protected:
    afx_msg LRESULT OnShowMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnReadMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnResetMsg(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    const protostats::StopFlag& Stop() const;
    DWORD Timeout() const;
    // A report list over the placeholder's rectangle, with these columns.
    BOOL CreateList(CSortListCtrl& list, UINT nPlaceId, UINT nListId, const Column* columns, int nColumns);
    // A "Field" and "Value" list of the rows of a counter list.
    BOOL CreateStatList(CSortListCtrl& list, UINT nPlaceId, UINT nListId);
    void FillStatList(CSortListCtrl& list, protostats::ListId id);
    // Each row's value text into its "Value" cell, wherever sorting put it.
    static void ShowStatList(CSortListCtrl& list);

    CDlgProtoStats* m_pDlg = nullptr;
};

// A page of one or two lists of plain counters.
class CPPPstCounterPage : public CPPPstPage {
public:
    struct ListPlace {
        protostats::ListId id;
        UINT nPlaceId;
    };
    // The lists in the order they are read.
    CPPPstCounterPage(UINT nIDTemplate, LPCSTR lpszSource, ListPlace first, ListPlace second);
    CPPPstCounterPage(UINT nIDTemplate, LPCSTR lpszSource, ListPlace only);

    void ReadStats() override;
    void ShowStats() override;
    void ResetStats() override;

    int GetListCount() const { return m_nLists; }
    CSortListCtrl& GetList(int nList) { return m_lists[nList]; }
    protostats::ListId GetListId(int nList) const { return m_places[nList].id; }

protected:
    BOOL OnInitDialog() override;

private:
    LPCSTR m_lpszSource;
    int m_nLists;
    ListPlace m_places[2];
    CSortListCtrl m_lists[2];
};

// The window side shared by the Options dialog's pages: each page binds
// its controls to its model's fields with the changed bit each sets, so
// one handler serves every check box, list and edit of every page; the
// model is shown again after a fill; F1 shows the page's help.
#pragma once

#include <afxdlgs.h>

#include <vector>

#include "PrefPage.h"

class CDlgPref;

class CPPPrefPage : public CPropertyPage {
public:
    CPPPrefPage(UINT nIDTemplate, CPrefPage& model) : CPropertyPage(nIDTemplate), m_model(model) {}

    void SetOwner(CDlgPref* pOwner) { m_pOwner = pOwner; }
    CPrefPage& Model() { return m_model; }
    // Puts the model's values into the controls (after a fill).
    virtual void ShowModel();

protected:
    enum Kind { Check, List, Text };
    // A control and the field it edits. Bit 0: the control enables Apply
    // instead of marking the page.
    struct Binding {
        UINT nId;
        Kind kind;
        DWORD dwBit;
        BOOL* pCheck;
        int* pIndex;
        CString* pText;
    };
    void BindCheck(UINT nId, DWORD dwBit, BOOL& field) { m_bindings.push_back({nId, Check, dwBit, &field, 0, 0}); }
    void BindList(UINT nId, DWORD dwBit, int& field) { m_bindings.push_back({nId, List, dwBit, 0, &field, 0}); }
    void BindText(UINT nId, DWORD dwBit, CString& field) { m_bindings.push_back({nId, Text, dwBit, 0, 0, &field}); }

    // Fills a drop-down list with a run of the string table.
    void FillList(UINT nId, UINT nFirstString, UINT nLastString);
    void ShowControl(UINT nId, BOOL bShow);
    // Marks the page, or enables Apply for a page without bits.
    void Changed(DWORD dwBit);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A page's own command after its binding was read; TRUE when handled.
    virtual BOOL OnPageCommand(UINT, UINT) { return FALSE; }
    // A bound control changed (after the model took its value).
    virtual void OnBoundChanged(UINT) {}

    CDlgPref* m_pOwner = nullptr;
    CPrefPage& m_model;
    std::vector<Binding> m_bindings;
    // Raised while the page puts values into its own controls.
    BOOL m_bShowing = FALSE;
};

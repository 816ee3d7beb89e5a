// The scratch pad: a note area the main window shows in place of its
// status display. Its text lives in "scratch.dat" in the program folder,
// read when the pad is made and written when it is destroyed.
#pragma once

#include <afxwin.h>

#include "DataFile.h"
#include "Scratch.h"

class CDlgScratchPad : public CDialog {
public:
    enum { IDD = 287 };

    explicit CDlgScratchPad(CWnd* pParent = NULL);

    // The text field, once the window exists.
    CEdit* GetEdit() { return (CEdit*)GetDlgItem(1097); }

    // FALSE, with an empty text, when the file is missing, empty or could
    // not be read. A file that could not be read is kept (moved aside by
    // the next save) and the user is told.
    BOOL Load();
    // Writes the field's text; a failure loses this run's text silently.
    void Save();
    // Keys of the voice pane: the character goes at the end, in view.
    void AppendChar(char ch);
    void ClearText();

    CScratch m_scratch;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    // A child of the main window: Enter and Esc must not end it.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnOkButton();
    afx_msg void OnClearButton();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnShowLoadFailure(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CDataFile m_file;
};

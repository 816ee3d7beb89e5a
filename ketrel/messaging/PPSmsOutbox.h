// The Outbox tab of the SMS window: sent and saved messages with their
// overall status, the delivery state of each recipient in the preview, and
// the way back into a compose window to edit or re-send one.
#pragma once

#include "SmsListPage.h"

class CBitmapWnd;

class CPPSmsOutbox : public CSmsListPage {
public:
    CPPSmsOutbox();
    ~CPPSmsOutbox() override;

protected:
    CSMSBox* Store() const override;
    void FillRow(int nRow, const CSMSMessage& message) override;
    CString PreviewText(const CSMSMessage& message) override;
    int Compare(const CSMSMessage& first, const CSMSMessage& second, int nColumn) const override;
    void UpdateStatus() override;
    void UpdateMenu() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnRowDoubleClick(int nRow) override;
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CBitmapWnd* m_pIcon;
};

// The small form of the main window: a caption-less skinned popup with a
// taskbar button that shows the signal panel and the indicator strip when
// the user switches to the compact view. It has its own close, minimise
// and view buttons, a draggable title and a context menu copied from the
// main menu; everything else it hands to the main window.
#pragma once

#include <afxwin.h>

#include <vector>

class CPaletteBitmap;
class CSkinArea;
class CSkinButton;

class CDlgCompact : public CDialog {
public:
    enum { IDD = 293, kSkinBitmaps = 3 };

    explicit CDlgCompact(CWnd* pParent = NULL);
    ~CDlgCompact() override;

    // Copies the chosen items of the main menu, once.
    void BuildContextMenu(CMenu* pMainMenu);
    // Gives the copied items the checks, greying and SMS name they have
    // now, as before each showing.
    void SyncContextMenu();
    CMenu* GetContextMenu() { return m_pContextMenu; }

    CPaletteBitmap* m_pSkinBitmaps[kSkinBitmaps];
    CSkinArea* m_pSkinArea;
    CSkinButton* m_pBtnExit;
    CSkinButton* m_pBtnMinimize;
    CSkinButton* m_pBtnViewToggle;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CDlgCompact(const CDlgCompact&) = delete;
    CDlgCompact& operator=(const CDlgCompact&) = delete;

    void RestorePlace();
    void ToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);

    CMenu* m_pContextMenu;
    CMenu* m_pMainMenu;
    std::vector<DWORD> m_copiedIds;
};

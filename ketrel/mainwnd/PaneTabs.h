// The call-key strip at the bottom of the main window: Talk, Clear and End.
// Its keys belong to the voice pane, so every click on them goes on to the
// voice pane's window unchanged.
#pragma once

#include <afxwin.h>

class CPaletteBitmap;
class CSkinButton;

class CPaneTabs : public CDialog {
public:
    enum { IDD = 292 };
    enum { kKeys = 3 };

    // Clicks go on to pVoicePane's window.
    explicit CPaneTabs(CWnd* pVoicePane);
    ~CPaneTabs() override;

    // The main window's three skin bitmaps; not owned. Without them the
    // strip makes no keys.
    void SetImages(CPaletteBitmap* pFirst, CPaletteBitmap* pSecond, CPaletteBitmap* pThird);
    CSkinButton* GetKey(UINT nId) const;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CPaneTabs(const CPaneTabs&) = delete;
    CPaneTabs& operator=(const CPaneTabs&) = delete;

    CWnd* m_pVoicePane;
    CPaletteBitmap* m_pImages[3];
    bool m_bImagesGiven;
    CSkinButton* m_pKeys[kKeys];
};

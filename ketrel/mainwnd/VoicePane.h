// The voice pane: the telephone keypad of the main window. Its keys are
// skinned buttons over the main window's placeholders; what each key does
// is CVoiceKeys' business. It also takes the PC keyboard's keys.
#pragma once

#include <afxwin.h>

#include <memory>

#include "VoiceKeys.h"

class CPaletteBitmap;
class CPaneTabs;
class CSkinButton;
class CSkinTipButton;
class IVoiceKeysHost;

class CVoicePane : public CDialog {
public:
    enum { IDD = 255 };
    enum { kButtons = 15, kTipButtons = 2 };

    CVoicePane();
    ~CVoicePane() override;

    // The main window's three skin bitmaps; not owned. Without them the
    // pane makes no keys.
    void SetImages(CPaletteBitmap* pFirst, CPaletteBitmap* pSecond, CPaletteBitmap* pThird);
    // What the keys reach, and the strip that holds Talk, End and Clear.
    void SetKeysHost(IVoiceKeysHost* pHost, CPaneTabs* pCallKeys);

    // The dial key handler (see CVoiceKeys::OnKey).
    void OnKey(char chDisplay, char chKey, bool bPressed, bool bFromKeypad);
    // A keyboard character as WM_KEYDOWN or WM_KEYUP; true when it is one
    // of the pane's keys.
    bool PressKey(char ch, UINT message);
    CWnd* GetKeyWindow(UINT nId) const;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    CVoicePane(const CVoicePane&) = delete;
    CVoicePane& operator=(const CVoicePane&) = delete;

    // Handles one key's message; false for messages that are no key's.
    bool OnKeyMessage(UINT message, WPARAM wParam);
    void Click(CWnd* pKey, UINT mouseMessage);

    CPaletteBitmap* m_pImages[3];
    bool m_bImagesGiven;
    std::unique_ptr<CVoiceKeys> m_pKeys;
    CPaneTabs* m_pCallKeys;
    CSkinButton* m_pButtons[kButtons];
    CSkinTipButton* m_pTipButtons[kTipButtons];
    // The key the keyboard holds down, one for the whole program.
    static UINT s_nHeldKey;
};

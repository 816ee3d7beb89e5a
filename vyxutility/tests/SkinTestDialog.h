// The tests' dialog with one of each skinned control, opened modeless on
// the test's thread; what the controls post to it is recorded. Controls are
// declared through small subclasses that make the protected state the
// tests read public. Canvas is a memory DC the tests draw controls into.
#pragma once

#include <gtest/gtest.h>

#include <afxcmn.h>
#include <afxwin.h>

#include "MemDC.h"
#include "VyxBmpAniBtn.h"
#include "VyxBmpBtn.h"
#include "VyxBmpCtrl.h"
#include "VyxBmpKeyPad.h"
#include "VyxBmpMenu.h"
#include "VyxBmpSlideCtrl.h"
#include "VyxBmpSysBtn.h"
#include "VyxBmpTabCtrl.h"
#include "VyxBmpTextBtn.h"
#include "VyxBtmTitleBar.h"
#include "VyxComboItem.h"
#include "VyxConnectionCtrl.h"
#include "VyxHelper.h"
#include "VyxListCtrl.h"
#include "VyxProgressCtrl.h"
#include "VyxTextCtrl.h"
#include "VyxTooltipButton.h"
#include "VyxVolumeCtrl.h"

#include <functional>
#include <string>
#include <vector>

#include "SkinTestIds.h"

template <class Base>
class Exposed : public Base {
public:
    using Base::Base;
    using Base::m_bSized;
    using Base::m_nAnimTimer;
    using Base::m_nCommandID;
    using Base::m_nSoundTimer;
    using Base::m_pBitmap;
    using Base::m_ToolTip;
    // Tool 1's text, "" without a tool tip.
    std::string TipText()
    {
        if (this->m_ToolTip.GetSafeHwnd() == NULL)
            return "";
        char text[256] = "";
        TTTOOLINFOA info{};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = this->m_hWnd;
        info.uId = 1;
        info.lpszText = text;
        this->m_ToolTip.SendMessage(TTM_GETTEXTA, sizeof text, (LPARAM)&info);
        return text;
    }
};

class TestKeyPad : public Exposed<CVyxBmpKeyPad> {
public:
    using CVyxBmpKeyPad::m_rcCurrent;
    using CVyxBmpKeyPad::m_rcPrevious;
};

class TestTextButton : public Exposed<CVyxBmpTextBtn> {
public:
    using CVyxBmpTextBtn::m_Font;
};

class TestSlider : public Exposed<CVyxBmpSlideCtrl> {
public:
    using CVyxBmpSlideCtrl::DrawBitmap;
    using CVyxBmpSlideCtrl::DrawButton;
    using CVyxBmpSlideCtrl::m_ptKnob;
    using CVyxBmpSlideCtrl::m_rcTravel;
    using CVyxBmpSlideCtrl::PixelToUser;
    using CVyxBmpSlideCtrl::UserToPixel;
};

class TestProgress : public CVyxProgressCtrl {
public:
    int m_nPaints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Records the label edits that an in-place combo box reports.
class TestList : public CVyxListCtrl {
public:
    using CVyxListCtrl::CVyxListCtrl;
    struct Edit {
        int nItem, nSubItem;
        bool bHasText;
        std::string text;
        LPARAM lParam;
    };
    std::vector<Edit> m_edits;

protected:
    afx_msg void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// A message a control posted to the dialog.
struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted& other) const
    {
        return message == other.message && wParam == other.wParam && lParam == other.lParam;
    }
};
void PrintTo(const Posted& posted, std::ostream* os);

class CSkinTestDialog : public CDialog {
public:
    CSkinTestDialog();
    ~CSkinTestDialog() override;

    // Creates and shows the dialog, off the screen; false when it could not.
    bool Open();
    // For what needs the screen: pop-up menus and pictures.
    void MoveOnScreen(int x, int y);
    // Handles what is queued, then answers and forgets what arrived.
    std::vector<Posted> Take();

    Exposed<CVyxBmpCtrl> m_states;
    Exposed<CVyxBmpCtrl> m_clearStates;  // transparent
    Exposed<CVyxBmpAniBtn> m_aniButton;
    TestTextButton m_textButton;
    Exposed<CVyxBmpBtn> m_pushButton;
    Exposed<CVyxBmpSysBtn> m_sysButton;
    Exposed<CVyxBmpMenu> m_menuButton;
    CMenu m_menu;
    CBitmap m_titleBitmap;
    Exposed<CVyxBtmTitleBar> m_titleBar;
    Exposed<CVyxVolumeCtrl> m_volume;
    TestKeyPad m_keyPad;
    TestSlider m_slider;
    Exposed<CVyxBmpTabCtrl> m_tabs;
    TestProgress m_progress;
    CVyxTextCtrl m_text;
    CVyxConnectionCtrl m_connection;
    TestList m_list;
    CVyxTooltipButton m_tipButton;

    std::vector<Posted> m_posted;

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// A test with the dialog open.
class SkinDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Open()); }
    CSkinTestDialog dialog;
};

// Handles this thread's messages for the time given (at least once).
void Pump(DWORD dwMilliseconds = 0);
// Handles messages until done() answers true or the time is up; answers
// done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD dwMilliseconds);

// Mouse messages as the control would get them, at a client point.
void Mouse(CWnd& control, UINT message, int x, int y);

// A memory DC over a bitmap like the screen's, filled with one colour.
class Canvas {
public:
    Canvas(int nWidth, int nHeight, COLORREF crFill);
    ~Canvas();
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
    // How many pixels of the rectangle have the colour.
    int Count(const CRect& rect, COLORREF colour) const;

    CDC m_dc;

private:
    CBitmap m_bitmap;
    CBitmap* m_pOld;
};

// The colours of the strips, as res/make_skins.py draws them.
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kStateColours[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200)};

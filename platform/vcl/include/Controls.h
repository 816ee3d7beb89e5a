// The base of our small VCL: an object with a name, and a control that owns
// one window, links it to itself once at creation and lays out the children
// that fill it. Only what the position viewer's form uses.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TObject {
public:
    virtual ~TObject() {}
    std::string Name;
};

enum TAlign { alNone, alClient };

// System colours as the VCL writes them: the colour index with the top bit.
typedef DWORD TColor;
const TColor clBtnFace = 0x80000000u | COLOR_BTNFACE;
const TColor clHighlight = 0x80000000u | COLOR_HIGHLIGHT;

class TWinControl : public TObject {
public:
    TWinControl(const TWinControl&) = delete;
    TWinControl& operator=(const TWinControl&) = delete;
    virtual ~TWinControl();

    HWND Handle() const { return m_handle; }
    TWinControl* Parent() const { return m_parent; }

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);

protected:
    // A child control when parent is given, else a hidden top-level window.
    TWinControl(TWinControl* parent, const char* className, DWORD style, DWORD exStyle);

    // Messages not handled here go to DefWindowProc.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The control's client area has a new size.
    virtual void Resized() {}

    void AlignChildren();

    HWND m_handle = nullptr;

private:
    static LRESULT CALLBACK StdWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HBRUSH Brush();

    TWinControl* m_parent;
    std::vector<TWinControl*> m_children;
    TAlign m_align = alNone;
    TColor m_color = clBtnFace;
    HBRUSH m_brush = nullptr;
};

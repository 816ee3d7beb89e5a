// Window classes are registered on first use under the control's class
// name, as the VCL does, so that a window tells which control it is.
#include "Controls.h"

#include <algorithm>

namespace {

// Ties C++ control objects to Win32 windows so that messages reach a virtual WndProc. The
// constructor passes the object through CreateWindowExA; StdWndProc stores it as a window property
// at WM_NCCREATE and looks it up for later messages. A size change goes from WM_SIZE to
// AlignChildren and then to Resized, while the background is filled with a brush cached in the
// control. The destructor cuts the property before it destroys the window.
const char* kObjectProp = "ZjVclObject";

bool RegisterControlClass(const char* className, WNDPROC proc)
{
    WNDCLASSA existing;
    if (GetClassInfoA(GetModuleHandleA(nullptr), className, &existing))
        return true;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    return RegisterClassA(&wc) != 0;
}

// A set top bit marks a system colour index in the low byte: clBtnFace is 0x8000000F, so index 15
// goes to GetSysColor. Otherwise the value already is a COLORREF.
COLORREF ColorToRgb(TColor color)
{
    if (color & 0x80000000u)
        return GetSysColor(color & 0xFF);
    return color;
}

}  // namespace

TWinControl::TWinControl(TWinControl* parent, const char* className, DWORD style, DWORD exStyle)
    : m_parent(parent)
{
    RegisterControlClass(className, StdWndProc);
    HWND parentWindow = parent ? parent->Handle() : nullptr;
    if (parent)
        style |= WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    m_handle = CreateWindowExA(exStyle, className, "", style, 0, 0, 100, 100, parentWindow, nullptr,
                               GetModuleHandleA(nullptr), this);
    if (parent)
        parent->m_children.push_back(this);
}

TWinControl::~TWinControl()
{
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (m_handle) {
        // With the property gone, the messages DestroyWindow sends go to DefWindowProcA instead of
        // to an object that is already partly destroyed.
        RemovePropA(m_handle, kObjectProp);
        DestroyWindow(m_handle);
    }
    if (m_brush)
        DeleteObject(m_brush);
}

void TWinControl::SetAlign(TAlign align)
{
    m_align = align;
    if (m_parent)
        m_parent->AlignChildren();
}

void TWinControl::SetColor(TColor color)
{
    m_color = color;
    if (m_brush) {
        DeleteObject(m_brush);
        m_brush = nullptr;
    }
    if (m_handle)
        InvalidateRect(m_handle, nullptr, TRUE);
}

HBRUSH TWinControl::Brush()
{
    if (!m_brush)
        m_brush = CreateSolidBrush(ColorToRgb(m_color));
    return m_brush;
}

// Gives alClient children the whole client area, so several of them overlap; other children keep
// their place.
void TWinControl::AlignChildren()
{
    if (!m_handle)
        return;
    RECT client;
    GetClientRect(m_handle, &client);
    for (TWinControl* child : m_children) {
        if (child->m_align == alClient && child->m_handle)
            MoveWindow(child->m_handle, 0, 0, client.right, client.bottom, TRUE);
    }
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        AlignChildren();
        Resized();
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(m_handle, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, Brush());
        return 1;
    }
    }
    return DefWindowProcA(m_handle, message, wParam, lParam);
}

LRESULT CALLBACK TWinControl::StdWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* control = static_cast<TWinControl*>(create->lpCreateParams);
        // Set before CreateWindowExA returns, because WndProc already uses m_handle for messages
        // sent during creation.
        control->m_handle = window;
        SetPropA(window, kObjectProp, control);
    }
    auto* control = static_cast<TWinControl*>(GetPropA(window, kObjectProp));
    if (!control)
        return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        RemovePropA(window, kObjectProp);
        LRESULT result = control->WndProc(message, wParam, lParam);
        // Cleared only after WndProc has used it; the destructor then skips a window that Windows
        // has already destroyed, for example along with its parent.
        control->m_handle = nullptr;
        return result;
    }
    return control->WndProc(message, wParam, lParam);
}

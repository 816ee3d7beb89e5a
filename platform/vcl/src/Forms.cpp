// The form's border, size and position are Win32 window styles and
// rectangles; the state is applied to the window once it is shown.
#include "Forms.h"

#include "AppEvnts.h"
#include "ExtCtrls.h"

#include <algorithm>

// Runs a program's top-level windows and its message loop. The first TApplication built publishes
// itself in this global, which the forms and TApplicationEvents consult, so it has to exist before
// them. Run shows the main form and then passes messages through the hooks to their windows.
// Closing the main form destroys its window, which posts the quit message that ends the loop. Form
// settings made before Show are kept in the window style or in m_state and take effect when the
// window appears.
TApplication* Application = nullptr;

namespace {

// There is no WS_VISIBLE here, so a new form stays hidden until Show.
const DWORD kSizeableStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                             WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN;

}  // namespace

TForm::TForm(const char* className) : TWinControl(nullptr, className, kSizeableStyle, 0)
{
    HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
    if (!icon)
        icon = LoadIcon(nullptr, IDI_APPLICATION);
    SendMessageA(m_handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(m_handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

std::string TForm::Caption() const
{
    // Text longer than 255 characters comes back cut, as the buffer also holds the terminating
    // null.
    char text[256] = "";
    GetWindowTextA(m_handle, text, sizeof text);
    return text;
}

void TForm::SetCaption(const std::string& caption)
{
    SetWindowTextA(m_handle, caption.c_str());
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    LONG bits = GetWindowLongA(m_handle, GWL_STYLE);
    if (style == bsSingle)
        bits &= ~WS_THICKFRAME;
    else
        bits |= WS_THICKFRAME;
    SetWindowLongA(m_handle, GWL_STYLE, bits);
    // SWP_FRAMECHANGED makes Windows recalculate the frame, which a style change alone does not
    // do. The outer size stays, so the client area changes; set the border before the client size.
    SetWindowPos(m_handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::SetClientSize(int width, int height)
{
    // Grows the wanted client area by the frame of the current style. With borders of 8, a width
    // of 300 becomes -8 to 308, so the window is made 316 wide.
    RECT rect = {0, 0, width, height};
    AdjustWindowRectEx(&rect, GetWindowLongA(m_handle, GWL_STYLE), FALSE,
                       GetWindowLongA(m_handle, GWL_EXSTYLE));
    SetWindowPos(m_handle, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TWindowState TForm::WindowState() const
{
    // Once visible, the window itself is asked, since the user may have changed its state; before
    // that the requested state is the answer.
    if (IsWindowVisible(m_handle)) {
        if (IsZoomed(m_handle))
            return wsMaximized;
        if (IsIconic(m_handle))
            return wsMinimized;
        return wsNormal;
    }
    return m_state;
}

void TForm::SetWindowState(TWindowState state)
{
    m_state = state;
    if (!IsWindowVisible(m_handle))
        return;
    ShowWindow(m_handle, state == wsMaximized ? SW_MAXIMIZE : state == wsMinimized ? SW_MINIMIZE
                                                                                   : SW_RESTORE);
}

void TForm::Show()
{
    if (m_position == poDesktopCenter) {
        RECT rect;
        GetWindowRect(m_handle, &rect);
        int width = rect.right - rect.left;
        int height = rect.bottom - rect.top;
        // Centres on the primary screen: a form 800 wide on a screen of 1920 gets its left edge at
        // (1920 - 800) / 2 = 560.
        SetWindowPos(m_handle, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The handler runs while the window is still hidden, so a SetWindowState call in it only
    // stores m_state, which ShowWindow then applies. Centring is already done, so a size set here
    // does not move the form.
    if (OnShow)
        OnShow(this);
    ShowWindow(m_handle, m_state == wsMaximized ? SW_SHOWMAXIMIZED
                                                : m_state == wsMinimized ? SW_SHOWMINIMIZED : SW_SHOW);
    UpdateWindow(m_handle);
}

void TForm::Close()
{
    // Posted rather than sent, so the caller returns before the window is destroyed by the default
    // handling of WM_CLOSE.
    PostMessageA(m_handle, WM_CLOSE, 0, 0);
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only the main form ends the loop; other forms can close while the program runs on.
    if (message == WM_DESTROY && Application && Application->MainForm() == this)
        PostQuitMessage(0);
    return TWinControl::WndProc(message, wParam, lParam);
}

TApplication::TApplication()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TApplication";
    RegisterClassA(&wc);
    m_handle = CreateWindowExA(0, "TApplication", "", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0,
                               nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!Application)
        Application = this;
}

TApplication::~TApplication()
{
    if (m_handle)
        DestroyWindow(m_handle);
    // Balances only a successful OleInitialize. SUCCEEDED also accepts S_FALSE, which needs its
    // own OleUninitialize too.
    if (m_comStarted)
        OleUninitialize();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // In-place activation of the browser control needs OLE, not just COM.
    if (!m_comStarted)
        m_comStarted = SUCCEEDED(OleInitialize(nullptr));
}

std::string TApplication::Title() const
{
    char text[256] = "";
    GetWindowTextA(m_handle, text, sizeof text);
    return text;
}

void TApplication::SetTitle(const std::string& title)
{
    SetWindowTextA(m_handle, title.c_str());
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    m_mainForm->Show();
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchOne(msg);
}

void TApplication::ProcessMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the loop that owns the program's end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Without this return the loop would pick up the reposted WM_QUIT again and never end.
            return;
        }
        DispatchOne(msg);
    }
}

void TApplication::DispatchOne(MSG& msg)
{
    bool handled = false;
    // A copy: a hook may add or remove hooks.
    auto hooks = m_hooks;
    // Hooks run in the order they were added. The first to set handled stops the later hooks and
    // keeps the message from its window.
    for (auto& hook : hooks) {
        hook.second(msg, handled);
        if (handled)
            return;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

void TApplication::AddMessageHook(TObject* owner, TMessageEvent hook)
{
    m_hooks.emplace_back(owner, std::move(hook));
}

void TApplication::RemoveMessageHooks(TObject* owner)
{
    m_hooks.erase(std::remove_if(m_hooks.begin(), m_hooks.end(),
                                 [owner](const auto& hook) { return hook.first == owner; }),
                  m_hooks.end());
}

TApplicationEvents::TApplicationEvents()
{
    if (Application) {
        // OnMessage is looked up when a message arrives, so it may be assigned after construction.
        // The hook holds this object's address, which is why the destructor must remove it.
        Application->AddMessageHook(this, [this](MSG& msg, bool& handled) {
            if (OnMessage)
                OnMessage(msg, handled);
        });
    }
}

TApplicationEvents::~TApplicationEvents()
{
    if (Application)
        Application->RemoveMessageHooks(this);
}

// WS_BORDER matches the initial bvRaised of m_bevelOuter.
TPanel::TPanel(TWinControl* parent) : TWinControl(parent, "TPanel", WS_VISIBLE | WS_BORDER, 0) {}

void TPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    LONG bits = GetWindowLongA(m_handle, GWL_STYLE);
    if (bevel == bvNone)
        bits &= ~WS_BORDER;
    else
        bits |= WS_BORDER;
    SetWindowLongA(m_handle, GWL_STYLE, bits);
    SetWindowPos(m_handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

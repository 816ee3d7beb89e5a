// CWnd's tie to its HWND: the handle map, creation through a CBT hook that
// attaches the object before the window's first message, subclassing, the
// window procedure every object window shares, and destruction.
#include <afxwin.h>

#include <set>
#include <string>

#include "HandleMap.h"
#include "WindowState.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

// Marks the stand-ins for HWND_TOP and its kin, which own no window.
static const UINT kWndSpecial = 0x8000;
static const char kDefaultClass[] = "AfxWnd42";

// Never inlined, not even here: seen through, the check on a null object
// pointer would be taken for always true.
__attribute__((noipa)) BOOL AFXAPI AfxNotNull_(const void* p)
{
    return p != NULL;
}

AFX_WINDOW_THREAD_STATE& AfxWindowThreadState()
{
    static thread_local AFX_WINDOW_THREAD_STATE state;
    return state;
}

using WndWrapper = AfxTempWrapper<CWnd, HWND, &CWnd::m_hWnd>;

// The steps of creation and destruction that reach into CWnd's protected
// state from outside a member: the hook and the window procedure.
class CWndCreation {
public:
    static void AttachCreated(CWnd* pWnd, HWND hWnd)
    {
        pWnd->Attach(hWnd);
        pWnd->PreSubclassWindow();
        WNDPROC oldProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
        if (oldProc != AfxWndProc)
            pWnd->m_pfnSuper = oldProc;
    }

    // After WM_NCDESTROY: the window is gone, so the object lets go of it
    // and gets its last call. PostNcDestroy may delete the object.
    static void AfterNcDestroy(CWnd* pWnd, HWND hWnd)
    {
        if (CWinThread* pThread = AfxGetThread()) {
            if (pThread->m_pMainWnd == pWnd) {
                // The thread's main window closing ends its message loop.
                pThread->m_pMainWnd = NULL;
                AfxPostQuitMessage(0);
            }
            if (pThread->m_pActiveWnd == pWnd)
                pThread->m_pActiveWnd = NULL;
        }
        if ((WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == AfxWndProc && pWnd->m_pfnSuper)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)pWnd->m_pfnSuper);
        pWnd->m_pfnSuper = NULL;
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
};

static LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AFX_WINDOW_THREAD_STATE& state = AfxWindowThreadState();
    if (code == HCBT_CREATEWND && state.pWndInit != NULL) {
        CWnd* pWndInit = state.pWndInit;
        state.pWndInit = NULL;
        CWndCreation::AttachCreated(pWndInit, (HWND)wParam);
    }
    return ::CallNextHookEx(state.hHookCbt, code, wParam, lParam);
}

void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    AFX_WINDOW_THREAD_STATE& state = AfxWindowThreadState();
    state.pWndInit = pWnd;
    if (state.hHookCbt == NULL)
        state.hHookCbt = ::SetWindowsHookExA(WH_CBT, CbtFilterHook, NULL, ::GetCurrentThreadId());
}

BOOL AFXAPI AfxUnhookWindowCreate()
{
    AFX_WINDOW_THREAD_STATE& state = AfxWindowThreadState();
    if (state.hHookCbt != NULL) {
        ::UnhookWindowsHookEx(state.hHookCbt);
        state.hHookCbt = NULL;
    }
    if (state.pWndInit != NULL) {
        state.pWndInit = NULL;
        return FALSE;  // no window was created
    }
    return TRUE;
}

WNDPROC AFXAPI AfxGetAfxWndProc()
{
    return AfxWndProc;
}

// What a handler that threw leaves behind: creation fails, a paint does
// not repeat for ever, and the user hears of anything but a validation.
static LRESULT ResultAfterException(HWND hWnd, UINT nMsg, CException* e)
{
    if (e != NULL && !e->IsKindOf(RUNTIME_CLASS(CUserException))) {
        char text[256] = "";
        if (!e->GetErrorMessage(text, sizeof text))
            lstrcpynA(text, "An unexpected error occurred.", sizeof text);
        ::MessageBoxA(NULL, text, AfxGetAppName(), MB_OK | MB_ICONSTOP);
    }
    if (e != NULL)
        e->Delete();
    if (nMsg == WM_CREATE)
        return -1;
    if (nMsg == WM_PAINT)
        ::ValidateRect(hWnd, NULL);
    return 0;
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AFX_WINDOW_THREAD_STATE& state = AfxWindowThreadState();
    MSG oldMsg = state.lastSentMsg;
    state.lastSentMsg.hwnd = hWnd;
    state.lastSentMsg.message = nMsg;
    state.lastSentMsg.wParam = wParam;
    state.lastSentMsg.lParam = lParam;

    LRESULT lResult;
    // Nothing may unwind through Windows' own frames.
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        lResult = ResultAfterException(hWnd, nMsg, e);
    } catch (...) {
        lResult = ResultAfterException(hWnd, nMsg, NULL);
        ::MessageBoxA(NULL, "An unexpected error occurred.", AfxGetAppName(), MB_OK | MB_ICONSTOP);
    }
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd)
        CWndCreation::AfterNcDestroy(pWnd, hWnd);

    state.lastSentMsg = oldMsg;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_nFlags(0), m_nModalResult(0) {}

CWnd::CWnd(HWND hWndSpecial) : m_hWnd(hWndSpecial), m_pfnSuper(NULL), m_nFlags(kWndSpecial), m_nModalResult(0) {}

CWnd::~CWnd()
{
    // No thread may keep a main window that is gone (a dialog that never
    // got its window leaves no WM_NCDESTROY to clear it).
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this)
            pThread->m_pMainWnd = NULL;
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = NULL;
    }
    if (m_hWnd == NULL || (m_nFlags & kWndSpecial) || FromHandlePermanent(m_hWnd) != this)
        return;
    // The derived object is gone already, so its OnDestroy and
    // PostNcDestroy are not called; the window still must not outlive us.
    HWND hWnd = m_hWnd;
    ::DestroyWindow(hWnd);
    if (m_hWnd != NULL) {
        // A window of another thread, which this thread cannot destroy.
        if ((WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == AfxWndProc && m_pfnSuper)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        Detach();
    }
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    return (CWnd*)AfxFromHandle(afxMapWnd, hWnd, WndWrapper::ops);
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    return (CWnd*)AfxLookupPermanent(afxMapWnd, hWnd);
}

void PASCAL CWnd::DeleteTempMap()
{
    AfxDeleteAllTempObjects();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    return AfxAttachHandle(afxMapWnd, m_hWnd, hWndNew, this);
}

HWND CWnd::Detach()
{
    return AfxDetachHandle(afxMapWnd, m_hWnd, this);
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // A window belongs to one object at a time.
    if (hWnd == NULL || m_hWnd != NULL || FromHandlePermanent(hWnd) != NULL)
        return FALSE;
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC oldProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (oldProc == NULL) {
        Detach();
        return FALSE;
    }
    if (oldProc != AfxWndProc)
        m_pfnSuper = oldProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == NULL)
        return NULL;
    if (m_pfnSuper != NULL)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

static void RegisterDefaultClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wndcls;
    if (::GetClassInfoA(hInst, kDefaultClass, &wndcls))
        return;
    memset(&wndcls, 0, sizeof wndcls);
    wndcls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wndcls.lpfnWndProc = ::DefWindowProcA;
    wndcls.hInstance = hInst;
    wndcls.hCursor = ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wndcls.lpszClassName = kDefaultClass;
    ::RegisterClassA(&wndcls);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (cs.lpszClass == NULL) {
        RegisterDefaultClass();
        cs.lpszClass = kDefaultClass;
    }
    return TRUE;
}

LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The names live as long as the process; callers keep the pointer.
    static CRITICAL_SECTION* lock = [] {
        auto* cs = new CRITICAL_SECTION;
        InitializeCriticalSection(cs);
        return cs;
    }();
    static std::set<std::string>* names = new std::set<std::string>;

    HINSTANCE hInst = AfxGetInstanceHandle();
    char name[128];
    if (hCursor == NULL && hbrBackground == NULL && hIcon == NULL)
        snprintf(name, sizeof name, "Afx:%llx:%x", (unsigned long long)(UINT_PTR)hInst, nClassStyle);
    else
        snprintf(name, sizeof name, "Afx:%llx:%x:%llx:%llx:%llx", (unsigned long long)(UINT_PTR)hInst,
                 nClassStyle, (unsigned long long)(UINT_PTR)hCursor,
                 (unsigned long long)(UINT_PTR)hbrBackground, (unsigned long long)(UINT_PTR)hIcon);

    EnterCriticalSection(lock);
    LPCSTR result = names->insert(name).first->c_str();
    WNDCLASSA wndcls;
    if (!::GetClassInfoA(hInst, result, &wndcls)) {
        memset(&wndcls, 0, sizeof wndcls);
        wndcls.style = nClassStyle;
        wndcls.lpfnWndProc = ::DefWindowProcA;
        wndcls.hInstance = hInst;
        wndcls.hIcon = hIcon;
        wndcls.hCursor = hCursor;
        wndcls.hbrBackground = hbrBackground;
        wndcls.lpszClassName = result;
        if (!::RegisterClassA(&wndcls))
            result = NULL;
    }
    LeaveCriticalSection(lock);
    return result;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    if (m_hWnd != NULL)
        return FALSE;
    CREATESTRUCTA cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();  // failed before the window existed
    return hWnd != NULL;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    HWND hWnd = m_hWnd;
    BOOL bPermanent = FromHandlePermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    if (!bPermanent) {
        m_hWnd = NULL;  // a temporary wrapper
    } else if (FromHandlePermanent(hWnd) == this) {
        // Attached without subclassing, so WM_NCDESTROY never reached us.
        // (Otherwise this object may have been deleted by PostNcDestroy.)
        if (!::IsWindow(hWnd))
            Detach();
    }
    return bResult;
}

void CWnd::PreSubclassWindow() {}

void CWnd::PostNcDestroy() {}

void CWnd::DoDataExchange(CDataExchange*) {}

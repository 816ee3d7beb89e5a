// Message maps: the table of a class that sends window messages, commands
// and notifications to its handlers, chained to the table of its base. Part
// of <afxwin.h>. Each entry carries a small generated function that unpacks
// the message's parameters and calls the member through a pointer of the
// exact type MFC documents for that handler, so a handler with another
// signature does not compile.
#pragma once

class CCmdTarget;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;

#define afx_msg

// The arguments of one handler call, as the dispatcher unpacked them.
struct AFX_MSGCALL {
    UINT nMsg;         // window message (for WM_CTLCOLOR the real WM_CTLCOLORxxx)
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;          // command or control id (ranges pass it on)
    NMHDR* pNMHDR;     // notifications
    LRESULT* pResult;  // notifications: where the handler leaves its answer
};

typedef LRESULT (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, const AFX_MSGCALL& call);

// How the dispatcher treats an entry's result.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,  // marks the end of a table
    AfxSig_msg,      // window message: the result is the message's result
    AfxSig_cmd,      // command or control notification: handled, no result
    AfxSig_notify,   // WM_NOTIFY: handled, the answer is in *pResult
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message, WM_COMMAND, WM_NOTIFY or their reflected forms
    UINT nCode;     // control notification code, or WM_NOTIFY code
    UINT nID;       // control id, or the first of a range
    UINT nLastID;   // the last id of a range
    UINT_PTR nSig;  // an AfxSig; for registered messages the address of the message's variable
    AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The parameters of a WM_NOTIFY on its way through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Who would handle a command, for callers that only ask.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSGTHUNK pfn;
};

// Notifications a control sends its parent come back to the control itself
// as these messages when its own table asks for them.
#define WM_REFLECT_BASE 0xBC00
// The 16-bit message that ON_WM_CTLCOLOR's entry stands under; Windows
// sends the WM_CTLCOLORxxx messages instead.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
// Registered messages share one entry kind; the entry holds the variable.
#define AFX_REGISTERED_MESSAGE 0xC000

#define CN_COMMAND 0

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, AfxSig_end, nullptr} \
        }; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

// The generated caller of one entry: pThis_ is the object, call_ the
// unpacked arguments. Only ever used inside BEGIN_MESSAGE_MAP.
#define AFX_MSG_THUNK(...) \
    [](CCmdTarget* pTarget_, [[maybe_unused]] const AFX_MSGCALL& call_) -> LRESULT { \
        ThisClass* pThis_ = static_cast<ThisClass*>(pTarget_); \
        __VA_ARGS__ \
    }
// Calls a member that must have exactly the signature given.
template <class TClass, class TFunction>
using AfxMemberFn_ = TFunction TClass::*;
#define AFX_CALL(type, memberFxn) (pThis_->*static_cast<AfxMemberFn_<ThisClass, type>>(memberFxn))

// ---------------------------------------------------------------------------
// Window messages. Each handler takes MFC's parameters for its message.

#define AFX_ON_VOID(msg, name) \
    {msg, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK(AFX_CALL(void(), &ThisClass::name)(); return 0;)},
#define AFX_ON_MOUSE(msg, name) \
    {msg, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK(AFX_CALL(void(UINT, CPoint), &ThisClass::name)( \
        (UINT)call_.wParam, CPoint(call_.lParam)); return 0;)},
#define AFX_ON_KEY(msg, name) \
    {msg, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK(AFX_CALL(void(UINT, UINT, UINT), &ThisClass::name)( \
        (UINT)call_.wParam, (UINT)LOWORD(call_.lParam), (UINT)HIWORD(call_.lParam)); return 0;)},
#define AFX_ON_WND(msg, name, wnd) \
    {msg, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK(AFX_CALL(void(CWnd*), &ThisClass::name)( \
        CWnd::FromHandle((HWND)(wnd))); return 0;)},

#define ON_WM_CREATE() \
    {WM_CREATE, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(int(LPCREATESTRUCT), &ThisClass::OnCreate)((LPCREATESTRUCT)call_.lParam);)},
#define ON_WM_DESTROY() AFX_ON_VOID(WM_DESTROY, OnDestroy)
#define ON_WM_NCDESTROY() AFX_ON_VOID(WM_NCDESTROY, OnNcDestroy)
#define ON_WM_PAINT() AFX_ON_VOID(WM_PAINT, OnPaint)
#define ON_WM_CLOSE() AFX_ON_VOID(WM_CLOSE, OnClose)
#define ON_WM_SYSCOLORCHANGE() AFX_ON_VOID(WM_SYSCOLORCHANGE, OnSysColorChange)
#define ON_WM_TIMER() \
    {WM_TIMER, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(UINT_PTR), &ThisClass::OnTimer)((UINT_PTR)call_.wParam); return 0;)},
#define ON_WM_SIZE() \
    {WM_SIZE, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK(AFX_CALL(void(UINT, int, int), &ThisClass::OnSize)( \
        (UINT)call_.wParam, (int)LOWORD(call_.lParam), (int)HIWORD(call_.lParam)); return 0;)},
#define ON_WM_MOVE() \
    {WM_MOVE, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK(AFX_CALL(void(int, int), &ThisClass::OnMove)( \
        (int)(short)LOWORD(call_.lParam), (int)(short)HIWORD(call_.lParam)); return 0;)},
#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK(AFX_CALL(void(UINT, LPARAM), &ThisClass::OnSysCommand)( \
        (UINT)call_.wParam, call_.lParam); return 0;)},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(HCURSOR(), &ThisClass::OnQueryDragIcon)();)},
#define ON_WM_HELPINFO() \
    {WM_HELP, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(BOOL(HELPINFO*), &ThisClass::OnHelpInfo)((HELPINFO*)call_.lParam);)},
#define ON_WM_KEYDOWN() AFX_ON_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_ON_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_ON_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_ON_KEY(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(BOOL(CDC*), &ThisClass::OnEraseBkgnd)(CDC::FromHandle((HDC)call_.wParam));)},
// One entry serves every WM_CTLCOLORxxx; nCtlColor says which (CTLCOLOR_*).
#define ON_WM_CTLCOLOR() \
    {WM_CTLCOLOR, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(HBRUSH(CDC*, CWnd*, UINT), &ThisClass::OnCtlColor)( \
            CDC::FromHandle((HDC)call_.wParam), CWnd::FromHandle((HWND)call_.lParam), \
            call_.nMsg - WM_CTLCOLORMSGBOX);)},
#define ON_WM_SETFOCUS() AFX_ON_WND(WM_SETFOCUS, OnSetFocus, call_.wParam)
#define ON_WM_KILLFOCUS() AFX_ON_WND(WM_KILLFOCUS, OnKillFocus, call_.wParam)
#define ON_WM_PALETTECHANGED() AFX_ON_WND(WM_PALETTECHANGED, OnPaletteChanged, call_.wParam)
#define ON_WM_CAPTURECHANGED() AFX_ON_WND(WM_CAPTURECHANGED, OnCaptureChanged, call_.lParam)
#define ON_WM_QUERYNEWPALETTE() \
    {WM_QUERYNEWPALETTE, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(BOOL(), &ThisClass::OnQueryNewPalette)();)},
#define ON_WM_INITMENU() \
    {WM_INITMENU, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(CMenu*), &ThisClass::OnInitMenu)(CMenu::FromHandle((HMENU)call_.wParam)); return 0;)},
#define ON_WM_INITMENUPOPUP() \
    {WM_INITMENUPOPUP, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(CMenu*, UINT, BOOL), &ThisClass::OnInitMenuPopup)(CMenu::FromHandle((HMENU)call_.wParam), \
            (UINT)LOWORD(call_.lParam), (BOOL)HIWORD(call_.lParam)); return 0;)},
#define ON_WM_CONTEXTMENU() \
    {WM_CONTEXTMENU, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(CWnd*, CPoint), &ThisClass::OnContextMenu)(CWnd::FromHandle((HWND)call_.wParam), \
            CPoint(call_.lParam)); return 0;)},
#define ON_WM_QUERYENDSESSION() \
    {WM_QUERYENDSESSION, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(BOOL(), &ThisClass::OnQueryEndSession)();)},
#define ON_WM_ENDSESSION() \
    {WM_ENDSESSION, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(BOOL), &ThisClass::OnEndSession)((BOOL)call_.wParam); return 0;)},
#define ON_WM_DEVICECHANGE() \
    {WM_DEVICECHANGE, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(BOOL(UINT, DWORD_PTR), &ThisClass::OnDeviceChange)( \
            (UINT)call_.wParam, (DWORD_PTR)call_.lParam);)},
#define ON_WM_SHOWWINDOW() \
    {WM_SHOWWINDOW, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(BOOL, UINT), &ThisClass::OnShowWindow)((BOOL)call_.wParam, (UINT)call_.lParam); return 0;)},
#define ON_WM_LBUTTONDOWN() AFX_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_HSCROLL() \
    {WM_HSCROLL, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(UINT, UINT, CScrollBar*), &ThisClass::OnHScroll)((UINT)LOWORD(call_.wParam), \
            (UINT)HIWORD(call_.wParam), (CScrollBar*)CWnd::FromHandle((HWND)call_.lParam)); return 0;)},
#define ON_WM_VSCROLL() \
    {WM_VSCROLL, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(UINT, UINT, CScrollBar*), &ThisClass::OnVScroll)((UINT)LOWORD(call_.wParam), \
            (UINT)HIWORD(call_.wParam), (CScrollBar*)CWnd::FromHandle((HWND)call_.lParam)); return 0;)},
#define ON_WM_DRAWITEM() \
    {WM_DRAWITEM, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(int, LPDRAWITEMSTRUCT), &ThisClass::OnDrawItem)((int)call_.wParam, \
            (LPDRAWITEMSTRUCT)call_.lParam); return TRUE;)},
#define ON_WM_MEASUREITEM() \
    {WM_MEASUREITEM, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(int, LPMEASUREITEMSTRUCT), &ThisClass::OnMeasureItem)((int)call_.wParam, \
            (LPMEASUREITEMSTRUCT)call_.lParam); return TRUE;)},
#define ON_WM_SETCURSOR() \
    {WM_SETCURSOR, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(BOOL(CWnd*, UINT, UINT), &ThisClass::OnSetCursor)( \
            CWnd::FromHandle((HWND)call_.wParam), (UINT)LOWORD(call_.lParam), (UINT)HIWORD(call_.lParam));)},
#define ON_WM_NCHITTEST() \
    {WM_NCHITTEST, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return AFX_CALL(LRESULT(CPoint), &ThisClass::OnNcHitTest)(CPoint(call_.lParam));)},
#define ON_WM_ACTIVATE() \
    {WM_ACTIVATE, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(UINT, CWnd*, BOOL), &ThisClass::OnActivate)((UINT)LOWORD(call_.wParam), \
            CWnd::FromHandle((HWND)call_.lParam), (BOOL)HIWORD(call_.wParam)); return 0;)},
#define ON_WM_ACTIVATEAPP() \
    {WM_ACTIVATEAPP, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(BOOL, DWORD), &ThisClass::OnActivateApp)((BOOL)call_.wParam, (DWORD)call_.lParam); return 0;)},
#define ON_WM_MOUSEACTIVATE() \
    {WM_MOUSEACTIVATE, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(int(CWnd*, UINT, UINT), &ThisClass::OnMouseActivate)( \
            CWnd::FromHandle((HWND)call_.wParam), (UINT)LOWORD(call_.lParam), (UINT)HIWORD(call_.lParam));)},
#define ON_WM_GETMINMAXINFO() \
    {WM_GETMINMAXINFO, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(MINMAXINFO*), &ThisClass::OnGetMinMaxInfo)((MINMAXINFO*)call_.lParam); return 0;)},
#define ON_WM_WINDOWPOSCHANGING() \
    {WM_WINDOWPOSCHANGING, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(WINDOWPOS*), &ThisClass::OnWindowPosChanging)((WINDOWPOS*)call_.lParam); return 0;)},
#define ON_WM_WINDOWPOSCHANGED() \
    {WM_WINDOWPOSCHANGED, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        AFX_CALL(void(WINDOWPOS*), &ThisClass::OnWindowPosChanged)((WINDOWPOS*)call_.lParam); return 0;)},
#define ON_WM_GETDLGCODE() \
    {WM_GETDLGCODE, 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return (LRESULT)AFX_CALL(UINT(), &ThisClass::OnGetDlgCode)();)},

// Any message, by number, to LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) \
    {(UINT)(message), 0, 0, 0, AfxSig_msg, AFX_MSG_THUNK( \
        return AFX_CALL(LRESULT(WPARAM, LPARAM), memberFxn)(call_.wParam, call_.lParam);)},
// A message registered at run time; the entry reads the variable that holds its number.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
    {AFX_REGISTERED_MESSAGE, 0, 0, 0, (UINT_PTR)(const UINT*)(&nMessageVariable), AFX_MSG_THUNK( \
        return AFX_CALL(LRESULT(WPARAM, LPARAM), memberFxn)(call_.wParam, call_.lParam);)},

// ---------------------------------------------------------------------------
// Commands (menus, accelerators, BN_CLICKED) and control notifications.

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_cmd, AFX_MSG_THUNK( \
        AFX_CALL(void(), memberFxn)(); return 0;)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_cmd, AFX_MSG_THUNK( \
        AFX_CALL(void(UINT), memberFxn)(call_.nID); return 0;)},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_cmd, AFX_MSG_THUNK( \
        AFX_CALL(void(), memberFxn)(); return 0;)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND, (UINT)(WORD)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_cmd, AFX_MSG_THUNK( \
        AFX_CALL(void(UINT), memberFxn)(call_.nID); return 0;)},

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// WM_NOTIFY from a child control: void handler(NMHDR*, LRESULT* pResult).
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_notify, AFX_MSG_THUNK( \
        AFX_CALL(void(NMHDR*, LRESULT*), memberFxn)(call_.pNMHDR, call_.pResult); return 0;)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_notify, AFX_MSG_THUNK( \
        AFX_CALL(void(UINT, NMHDR*, LRESULT*), memberFxn)(call_.nID, call_.pNMHDR, call_.pResult); return 0;)},

// A control's own handling of what it notifies its parent of; the parent
// then does not see the notification.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(int)(wNotifyCode), 0, 0, AfxSig_notify, AFX_MSG_THUNK( \
        AFX_CALL(void(NMHDR*, LRESULT*), memberFxn)(call_.pNMHDR, call_.pResult); return 0;)},
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(wNotifyCode), 0, 0, AfxSig_cmd, AFX_MSG_THUNK( \
        AFX_CALL(void(), memberFxn)(); return 0;)},

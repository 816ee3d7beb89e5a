// The skinned-control test dialog: its controls take their pixel sizes and
// strips here, in one table, so that the tests can rely on exact geometry.
#include "SkinTestDialog.h"

#include <ostream>

namespace {

// Runs real controls on a live dialog without a user. The constructor registers the window class,
// Open creates the dialog, and OnInitDialog attaches the control objects to its child windows and
// fills them. WindowProc notes the messages that IsRecorded picks, and Take pumps the queue and
// hands the notes over. Mouse sends straight to a control, PumpUntil runs the message loop up to a
// condition or a time limit, and Canvas is a separate off-screen bitmap whose pixels can be
// counted by colour.
const char kPlaceholderClass[] = "VyxSkinTestCtrl";

// The placeholders' class: a plain window the controls subclass.
void RegisterPlaceholderClass()
{
    WNDCLASSA windowClass{};
    // Each dialog constructed comes through here, and registering the same class name twice in a
    // process fails, so a known class ends the work.
    if (GetClassInfoA(GetModuleHandleA(NULL), kPlaceholderClass, &windowClass))
        return;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.lpszClassName = kPlaceholderClass;
    RegisterClassA(&windowClass);
}

bool IsRecorded(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= UM_BMPCTRL_RELEASED && message <= UM_BMPCTRL_CLICKED)
        return true;
    // The list posts its key navigation under its own control id, hence an id compared with a
    // message number.
    if (message == IDC_SKIN_LIST)
        return true;
    // Commands from menus and skinned controls, not control notifications.
    return message == WM_COMMAND && lParam == 0 && HIWORD(wParam) == 0;
}

}  // namespace

LRESULT TestProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        m_nPaints++;
    return CVyxProgressCtrl::WindowProc(message, wParam, lParam);
}

BEGIN_MESSAGE_MAP(TestList, CVyxListCtrl)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITA, &TestList::OnEndLabelEdit)
END_MESSAGE_MAP()

void TestList::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMLVDISPINFOA* pInfo = (const NMLVDISPINFOA*)pNMHDR;
    // A cancelled edit arrives with a NULL text; the flag keeps it apart from an edit that ended
    // with an empty text, since both store "". The result 0 makes the list keep its old label.
    m_edits.push_back({pInfo->item.iItem, pInfo->item.iSubItem, pInfo->item.pszText != NULL,
                       pInfo->item.pszText != NULL ? pInfo->item.pszText : "", pInfo->item.lParam});
    *pResult = 0;
}

void PrintTo(const Posted& posted, std::ostream* os)
{
    *os << "{" << posted.message << ", " << (long long)posted.wParam << ", " << (long long)posted.lParam << "}";
}

CSkinTestDialog::CSkinTestDialog()
    : CDialog(IDD_SKIN_ALL),
      m_titleBar(this, &m_titleBitmap, CRect(0, 0, 240, 18), CPoint(0, 0), true),
      m_list(this, TRUE)
{
    RegisterPlaceholderClass();
}

CSkinTestDialog::~CSkinTestDialog()
{
    // The window has to go while this class's members still exist, because destroying it sends
    // messages through WindowProc, which may add to m_posted.
    if (m_hWnd != NULL)
        DestroyWindow();
}

bool CSkinTestDialog::Open()
{
    // Off the screen, out of the pointer's way and never active: the tests
    // send their mouse and key messages, so nothing here needs the display's
    // focus, and no test leaves the next one a focus or pointer it moved.
    // Windows off the screen are painted all the same.
    SetCursorPos(0, 0);
    if (!Create(IDD_SKIN_ALL, NULL))
        return false;
    SetWindowPos(NULL, -2000, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    UpdateWindow();
    // Drops what creation and the first painting recorded, so that a test starts with an empty
    // list.
    Take();
    return true;
}

BOOL CSkinTestDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    struct Placement {
        CWnd* pControl;
        int nID, cx, cy;
    };
    const Placement placements[] = {
        {&m_titleBar, IDC_SKIN_TITLE_BAR, 240, 18},   {&m_states, IDC_SKIN_STATES, 30, 30},
        {&m_clearStates, IDC_SKIN_CLEAR_STATES, 30, 30}, {&m_aniButton, IDC_SKIN_ANI_BUTTON, 64, 22},
        {&m_textButton, IDC_SKIN_TEXT_BUTTON, 80, 22}, {&m_pushButton, IDC_SKIN_PUSH_BUTTON, 22, 22},
        {&m_sysButton, IDC_SKIN_SYS_BUTTON, 16, 16},   {&m_menuButton, IDC_SKIN_MENU_BUTTON, 40, 18},
        {&m_keyPad, IDC_SKIN_KEYPAD, 90, 120},         {&m_slider, IDC_SKIN_SLIDER, 110, 20},
        {&m_tabs, IDC_SKIN_TABS, 120, 20},             {&m_volume, IDC_SKIN_VOLUME, 130, 24},
        {&m_progress, IDC_SKIN_PROGRESS, 200, 20},     {&m_text, IDC_SKIN_TEXT, 200, 30},
        {&m_connection, IDC_SKIN_CONNECTION, 200, 40},
    };
    for (const Placement& placement : placements) {
        placement.pControl->SubclassDlgItem(placement.nID, this);
        // SWP_NOMOVE ignores the two zeros and keeps the template's position. The size is set in
        // pixels because template units scale with the dialog font.
        placement.pControl->SetWindowPos(NULL, 0, 0, placement.cx, placement.cy, SWP_NOMOVE | SWP_NOZORDER);
    }
    m_list.SubclassDlgItem(IDC_SKIN_LIST, this);
    m_tipButton.SubclassDlgItem(IDC_SKIN_TIP_BUTTON, this);

    m_states.Initialize(IDB_SKIN_STATES, 3, 0, false, 0, NULL, true);
    m_clearStates.Initialize(IDB_SKIN_STATES, 3, 0, true, 0, NULL, true);
    m_aniButton.Initialize(IDB_SKIN_ANI_BUTTON, 3, 0, true, 0, NULL, true, IDC_SKIN_ANI_BUTTON);
    m_textButton.Initialize(NULL, IDB_SKIN_ANI_BUTTON, 3, 0, true, 0, NULL, false, "Connect", 16);
    m_pushButton.Initialize(IDB_SKIN_PUSH_BUTTON, 3, 0, true, 0, NULL, true, IDC_SKIN_PUSH_BUTTON);
    m_sysButton.Initialize(IDB_SKIN_SYS_BUTTON, 2, 0, false, 0, "Close", true, IDC_SKIN_SYS_BUTTON);
    m_menuButton.Initialize(IDB_SKIN_MENU_BUTTON, 3, 0, true, 0, NULL, true, IDC_SKIN_MENU_BUTTON);
    m_menu.LoadMenu(IDM_SKIN_MENU);
    m_menuButton.SetMenu(&m_menu, 0);
    m_titleBitmap.LoadBitmap(IDB_SKIN_TITLE_BAR);
    m_titleBar.Initialize(&m_titleBitmap, 1, 0, false, 0, NULL, true);
    m_volume.Initialize(IDB_SKIN_VOLUME, 1, 0, false, 0, NULL, true, IDC_SKIN_VOLUME);
    m_keyPad.Initialize(IDB_SKIN_KEYPAD, 3, 0, false, 0, NULL, false, IDC_SKIN_KEYPAD);
    m_keyPad.SetSize(4, 3);
    m_slider.Initialize(IDB_SKIN_SLIDE_TRACK, IDB_SKIN_SLIDE_KNOB, CRect(0, 0, 100, 100), CPoint(50, 0), 0, NULL);
    m_tabs.Initialize(IDB_SKIN_TABS, 2, 0, false, IDS_SKIN_TIP, NULL);
    m_text.Initialize(IDS_SKIN_PANEL_TEXT, -1);
    m_connection.Initialize();

    m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 110);
    m_list.InsertColumn(1, "Size", LVCFMT_RIGHT, 60);
    const char* names[] = {"alpha", "delta", "bravo", "echo", "charlie"};
    for (int i = 0; i < 5; i++) {
        m_list.InsertItem(i, names[i]);
        // For i from 0 to 4 this gives 0, 2, 4, 1, 3: no ties, and an insertion order that is
        // sorted neither by size nor by name. The item data repeats the number for use by compare
        // functions.
        m_list.SetItemText(i, 1, std::to_string((i * 7) % 5).c_str());
        m_list.SetItemData(i, (DWORD_PTR)((i * 7) % 5));
    }
    return FALSE;  // no focus given: see Open
}

LRESULT CSkinTestDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Noted before the handler runs, so a message sent from inside that handler comes later in the
    // list.
    if (IsRecorded(message, wParam, lParam))
        m_posted.push_back({message, wParam, lParam});
    return CDialog::WindowProc(message, wParam, lParam);
}

void CSkinTestDialog::MoveOnScreen(int x, int y)
{
    SetWindowPos(NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<Posted> CSkinTestDialog::Take()
{
    // Posted messages reach WindowProc only when pumped; the swap then leaves m_posted empty for
    // the next call.
    Pump();
    std::vector<Posted> posted;
    posted.swap(m_posted);
    return posted;
}

void Pump(DWORD dwMilliseconds)
{
    PumpUntil([] { return false; }, dwMilliseconds);
}

bool PumpUntil(const std::function<bool()>& done, DWORD dwMilliseconds)
{
    DWORD dwStart = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            // DispatchMessage alone would skip PreTranslateMessage, which CVyxTooltipButton
            // overrides. The condition is tested after the queue is drained and before the time,
            // so a limit of 0 still gives one full pass.
            if (!CWnd::WalkPreTranslateTree(NULL, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (done())
            return true;
        // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 0x20,
        // or 32 ms.
        if (GetTickCount() - dwStart >= dwMilliseconds)
            return false;
        // Wakes for new input or after 10 ms, so that a condition no message announces is still
        // tested.
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
}

void Mouse(CWnd& control, UINT message, int x, int y)
{
    WPARAM keys = message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
    // The handler has finished when this returns. A sent message bypasses the queue, and with it
    // PreTranslateMessage.
    control.SendMessage(message, keys, MAKELPARAM(x, y));
}

Canvas::Canvas(int nWidth, int nHeight, COLORREF crFill) : m_pOld(NULL)
{
    CClientDC screen(CWnd::GetDesktopWindow());
    m_dc.CreateCompatibleDC(&screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would have no colours.
    m_bitmap.CreateCompatibleBitmap(&screen, nWidth, nHeight);
    m_pOld = m_dc.SelectObject(&m_bitmap);
    m_dc.FillSolidRect(0, 0, nWidth, nHeight, crFill);
}

Canvas::~Canvas()
{
    // GDI does not delete a bitmap that is still selected, so the old one goes back before the
    // members are destroyed.
    m_dc.SelectObject(m_pOld);
}

int Canvas::Count(const CRect& rect, COLORREF colour) const
{
    int count = 0;
    // Right and bottom edges are excluded: CRect(0, 0, 3, 2) covers 6 pixels.
    for (int y = rect.top; y < rect.bottom; y++)
        for (int x = rect.left; x < rect.right; x++)
            count += At(x, y) == colour;
    return count;
}

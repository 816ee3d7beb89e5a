// CUtility's window helpers on real GDI and USER objects: bitmaps drawn into
// memory contexts and read back by pixel, the message pump, menus, a combo
// box, the clipboard and the sound player (through a recorder).
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AppData.h"
#include "Utility.h"
#include "VyxUtility.h"
#include "resource.h"

namespace {

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
// Pixels are compared exactly, so these tests rely on a screen depth that keeps 10, 20 and 30
// unrounded.
const COLORREF kGrey = RGB(10, 20, 30);

// A memory context with a screen-compatible bitmap of its own, filled with
// one colour.
class Canvas {
public:
    Canvas(int w, int h, COLORREF fill) : m_w(w), m_h(h)
    {
        CClientDC screen(NULL);
        m_dc.CreateCompatibleDC(&screen);
        // The bitmap is made compatible with the screen and not with m_dc, because a new memory
        // context holds a monochrome bitmap of one pixel and would pass that format on.
        m_bitmap.CreateCompatibleBitmap(&screen, w, h);
        m_pOld = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(0, 0, w, h, fill);
    }
    // Members are destroyed in reverse order, so m_bitmap is deleted while m_dc still exists. GDI
    // does not delete a bitmap that is selected into a context, so it has to be taken out first.
    ~Canvas() { m_dc.SelectObject(m_pOld); }

    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) { return m_dc.GetPixel(x, y); }
    // Hands the bitmap over (deselected) to be drawn elsewhere.
    CBitmap* Release()
    {
        // A bitmap can be selected into only one context at a time, so it must leave this one
        // before another can take it. The Canvas still owns it and must outlive its use, and DC()
        // and At() no longer reach the picture afterwards.
        m_dc.SelectObject(m_pOld);
        m_pOld = NULL;
        return &m_bitmap;
    }

private:
    int m_w, m_h;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld;
};

}  // namespace

TEST(UtilityDraw, BitmapIsCopiedAtItsOwnSize)
{
    Canvas picture(2, 2, kRed);
    picture.DC()->SetPixel(1, 1, kBlue);
    CBitmap* pBitmap = picture.Release();

    Canvas target(6, 6, kGrey);
    // The size of 99 by 99 must have no effect. The 2 by 2 picture covers x 3 to 4 and y 2 to 3,
    // so the pixels just right of it, below it and left of it stay grey.
    CUtility::DrawBitmap(target.DC(), 3, 2, 99, 99, pBitmap);
    EXPECT_EQ(kRed, target.At(3, 2));
    EXPECT_EQ(kBlue, target.At(4, 3));
    EXPECT_EQ(kGrey, target.At(5, 2));
    EXPECT_EQ(kGrey, target.At(3, 4));
    EXPECT_EQ(kGrey, target.At(2, 2));

    // A null bitmap is allowed and leaves the target as it was.
    CUtility::DrawBitmap(target.DC(), 0, 0, 0, 0, NULL);
    EXPECT_EQ(kGrey, target.At(0, 0));
}

TEST(UtilityDraw, TransparentColourLeavesTheTargetAsItWas)
{
    // With invert set, the opaque red (255, 0, 0) is expected as its complement (0, 255, 255). The
    // magenta pixels are left out in both cases.
    struct Row {
        int invert;
        COLORREF opaque;
    } rows[] = {{0, kRed}, {1, RGB(0, 255, 255)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.invert);
        Canvas picture(3, 1, kMagenta);
        picture.DC()->SetPixel(1, 0, kRed);
        CBitmap* pBitmap = picture.Release();

        Canvas target(5, 3, kGrey);
        // Blits between monochrome and colour bitmaps use the text and background colours of the
        // context, so drawing through a mask may have to change them. Unusual values make a
        // missing restore visible.
        target.DC()->SetTextColor(RGB(1, 2, 3));
        target.DC()->SetBkColor(RGB(4, 5, 6));
        CUtility::DrawTransparentBitmap(target.DC(), target.DC(), 1, 1, 0, 0, pBitmap, kMagenta, row.invert);
        // The 3 by 1 picture lies on x 1 to 3 of row 1 and only its middle pixel is opaque, so
        // only (2, 1) may change.
        EXPECT_EQ(kGrey, target.At(1, 1));
        EXPECT_EQ(row.opaque, target.At(2, 1));
        EXPECT_EQ(kGrey, target.At(3, 1));
        EXPECT_EQ(kGrey, target.At(2, 0));
        // The target's colours are its own again.
        EXPECT_EQ(RGB(1, 2, 3), target.DC()->GetTextColor());
        EXPECT_EQ(RGB(4, 5, 6), target.DC()->GetBkColor());
    }
}

namespace {

// A window that records the messages dispatched to it.
struct Recorder {
    // A window procedure is a plain function without an object, so it finds the current list
    // through this static pointer. Only one Recorder can therefore record at a time.
    static std::vector<UINT>* s_pSeen;

    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Only the messages the tests look for are kept. Activation, painting and the like would
        // upset the comparisons with exact lists.
        if (s_pSeen && (message == WM_APP + 1 || message == WM_CLOSE || message == WM_TIMER ||
                        message == WM_KEYDOWN || message == WM_LBUTTONDOWN))
            s_pSeen->push_back(message);
        // DefWindowProc would answer WM_CLOSE by destroying the window, which the rest of the test
        // still needs.
        if (message == WM_CLOSE)
            return 0;
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }

    Recorder()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "ZJPumpRecorder";
        // The class stays registered until the process ends, so this call fails for each later
        // Recorder. The result is not checked because CreateWindowA then finds the class that is
        // already there.
        RegisterClassA(&wc);
        hWnd = CreateWindowA("ZJPumpRecorder", "Pump recorder", WS_POPUP, 0, 0, 50, 50, NULL, NULL,
                             GetModuleHandleA(NULL), NULL);
        // Set after the window exists, so messages sent during its creation are not recorded.
        s_pSeen = &seen;
    }
    ~Recorder()
    {
        // Cleared first, so that nothing sent by DestroyWindow is added to the list.
        s_pSeen = NULL;
        DestroyWindow(hWnd);
        MSG msg;
        // Empties the queue of the whole thread, a pending WM_QUIT included, so the next test does
        // not find messages of this one.
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }

    HWND hWnd;
    std::vector<UINT> seen;
};
std::vector<UINT>* Recorder::s_pSeen = NULL;

}  // namespace

TEST(UtilityDraw, WaitOfZeroTakesOneStepAtMost)
{
    Recorder recorder;
    DWORD start = GetTickCount();
    CUtility::WaitPumpingMessages(0);
    EXPECT_LT(GetTickCount() - start, 150u);

    PostMessageA(recorder.hWnd, WM_APP + 1, 0, 0);
    start = GetTickCount();
    CUtility::WaitPumpingMessages(0);
    // Even a wait of zero handles a message that is already queued, and this case is given more
    // time than the empty queue above, 450 ms against 150.
    DWORD elapsed = GetTickCount() - start;
    EXPECT_LT(elapsed, 450u);
    EXPECT_EQ(std::vector<UINT>{WM_APP + 1}, recorder.seen);
}

TEST(UtilityDraw, WaitKeepsTimersAndPostedMessagesFlowing)
{
    Recorder recorder;
    SetTimer(recorder.hWnd, 1, 50, NULL);
    PostMessageA(recorder.hWnd, WM_APP + 1, 0, 0);
    DWORD start = GetTickCount();
    CUtility::WaitPumpingMessages(1000);
    DWORD elapsed = GetTickCount() - start;
    KillTimer(recorder.hWnd, 1);
    // The lower bounds lie a little under the time asked, since GetTickCount advances in steps of
    // some 10 to 16 ms.
    EXPECT_GE(elapsed, 950u);
    EXPECT_LT(elapsed, 1600u);
    ASSERT_FALSE(recorder.seen.empty());
    // WM_TIMER is produced only when no posted message is waiting, so the posted one comes first
    // although the timer was set before it.
    EXPECT_EQ((UINT)(WM_APP + 1), recorder.seen[0]);
    EXPECT_NE(recorder.seen.end(), std::find(recorder.seen.begin(), recorder.seen.end(), (UINT)WM_TIMER));
}

TEST(UtilityDraw, WaitLastsTheTimeAskedHoweverManyMessagesItHandles)
{
    Recorder recorder;
    for (int i = 0; i < 20; i++)
        PostMessageA(recorder.hWnd, WM_APP + 1, 0, 0);
    DWORD start = GetTickCount();
    CUtility::WaitPumpingMessages(300);
    DWORD elapsed = GetTickCount() - start;
    EXPECT_EQ(20u, recorder.seen.size());
    // The wait must also not end early once the queue has run empty.
    EXPECT_GE(elapsed, 290u);
    // Counting a fixed step per message handled made this four seconds.
    EXPECT_LT(elapsed, 1500u);
}

TEST(UtilityDraw, WaitHoldsClosingRequestsAndTheQuitUntilItEnds)
{
    Recorder recorder;
    PostMessageA(recorder.hWnd, WM_CLOSE, 0, 0);
    PostMessageA(recorder.hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(recorder.hWnd, WM_LBUTTONDOWN, 0, 0);
    // PostQuitMessage only sets a mark on the queue, and WM_QUIT is delivered once no posted
    // message is left. That is why it comes last below, whatever the order of the calls here.
    PostQuitMessage(7);
    PostMessageA(recorder.hWnd, WM_APP + 1, 0, 0);
    CUtility::WaitPumpingMessages(600);
    // Inside the wait only the program's own message ran.
    EXPECT_EQ(std::vector<UINT>{WM_APP + 1}, recorder.seen);

    // Afterwards the held requests are there again, in order, and the quit.
    std::vector<UINT> queued;
    WPARAM quitCode = 0;
    MSG msg;
    // The messages are taken out without being dispatched, so the window does not act on them.
    // PeekMessage returns nonzero for WM_QUIT too, so the loop runs on until the queue is empty.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        queued.push_back(msg.message);
        if (msg.message == WM_QUIT)
            quitCode = msg.wParam;
    }
    EXPECT_EQ((std::vector<UINT>{WM_CLOSE, WM_SYSCOMMAND, WM_LBUTTONDOWN, WM_QUIT}), queued);
    EXPECT_EQ(7u, quitCode);
}

TEST(UtilityDraw, MenusLoseDoubledAndOuterSeparators)
{
    // Letters are commands (their code is the id), '-' a separator.
    struct Row {
        const char* items;
        const char* tidied;
    } rows[] = {
        {"AB--", "AB"},
        {"-A-B-", "A-B"},
        {"A--B", "A-B"},
        {"A---B", "A-B"},
        {"--", ""},
        {"-", ""},
        {"AAB", "AB"},
        {"A-B", "A-B"},
        {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.items);
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        for (const char* p = row.items; *p; ++p) {
            if (*p == '-')
                menu.AppendMenu(MF_SEPARATOR, 0, (LPCSTR)NULL);
            else
                menu.AppendMenu(MF_STRING, (UINT_PTR)*p, "item");
        }
        // In spite of its name the call takes no id. It tidies the given menu in place.
        CUtility::DeleteMenuItemById(&menu);
        std::string tidied;
        for (int i = 0; i < (int)menu.GetMenuItemCount(); ++i) {
            // A separator reports the id 0, which no command here has, since the ids are letter
            // codes.
            UINT id = menu.GetMenuItemID(i);
            tidied += id == 0 ? '-' : (char)id;
        }
        EXPECT_EQ(row.tidied, tidied);
    }
    CUtility::DeleteMenuItemById(NULL);
}

TEST(UtilityDraw, NeighbouringSubMenusStayAndEachSubMenuIsTidied)
{
    CMenu top;
    ASSERT_TRUE(top.CreateMenu());
    CMenu first, second;
    first.CreatePopupMenu();
    first.AppendMenu(MF_STRING, 'A', "a");
    first.AppendMenu(MF_SEPARATOR, 0, (LPCSTR)NULL);
    second.CreatePopupMenu();
    second.AppendMenu(MF_SEPARATOR, 0, (LPCSTR)NULL);
    second.AppendMenu(MF_STRING, 'B', "b");
    // Detach gives up the handle, so the sub-menu now belongs to the top menu and is destroyed
    // with it. Otherwise the CMenu object would destroy it a second time.
    top.AppendMenu(MF_POPUP, (UINT_PTR)first.Detach(), "First");
    top.AppendMenu(MF_POPUP, (UINT_PTR)second.Detach(), "Second");

    CUtility::DeleteSubMenuItem(&top);
    ASSERT_EQ(2u, top.GetMenuItemCount());
    ASSERT_EQ(1u, top.GetSubMenu(0)->GetMenuItemCount());
    EXPECT_EQ((UINT)'A', top.GetSubMenu(0)->GetMenuItemID(0));
    ASSERT_EQ(1u, top.GetSubMenu(1)->GetMenuItemCount());
    EXPECT_EQ((UINT)'B', top.GetSubMenu(1)->GetMenuItemID(0));

    // Two sub-menus side by side are no doubles.
    CUtility::DeleteMenuItemById(&top);
    // GetMenuItemID returns -1 for every item that opens a sub-menu, so comparing ids alone would
    // take these two for equal neighbours.
    EXPECT_EQ(2u, top.GetMenuItemCount());
}

TEST(UtilityDraw, ComboIsFilledFromTheStringTable)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "STATIC", "owner", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 150, 100), &owner, 1));
    // This entry must be gone after the fill, which shows that the list is emptied first.
    combo.AddString("left over");

    // Both ends of the id range belong to it: the first entry is the text of IDS_BYTES and the
    // third that of IDS_MEGABYTES.
    CUtility::FillComboFromStrings(&combo, IDS_BYTES, IDS_MEGABYTES);
    ASSERT_EQ(3, combo.GetCount());
    CString text;
    combo.GetLBText(0, text);
    EXPECT_STREQ(" B", text);
    combo.GetLBText(2, text);
    EXPECT_STREQ(" MB", text);

    // A range that runs backwards adds nothing, but the three earlier entries are still removed.
    CUtility::FillComboFromStrings(&combo, IDS_MEGABYTES, IDS_BYTES);
    EXPECT_EQ(0, combo.GetCount());
    owner.DestroyWindow();
}

TEST(UtilityDraw, ClipboardTakesTheFirst99Characters)
{
    std::string text(150, 'x');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = (char)('a' + i % 26);
    CUtility::CopyToClipboard(text.c_str());

    ASSERT_TRUE(OpenClipboard(NULL));
    HANDLE hData = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, hData);
    // The handle belongs to the clipboard, so the text is copied while it is locked and before the
    // clipboard is closed, and the handle is not freed here.
    std::string copied = (const char*)GlobalLock(hData);
    GlobalUnlock(hData);
    CloseClipboard();
    EXPECT_EQ(text.substr(0, 99), copied);
}

namespace {

struct SoundCall {
    std::string file;
    DWORD flags;
    DWORD tick;
};
std::vector<SoundCall> g_sounds;

// Takes the place of the system's PlaySound and makes no sound. A null name, which asks PlaySound
// to stop the current sound, is recorded as an empty file name, so the tests can tell stops from
// plays.
BOOL WINAPI RecordSound(LPCSTR lpszFile, HMODULE, DWORD dwFlags)
{
    g_sounds.push_back({lpszFile ? lpszFile : "", dwFlags, GetTickCount()});
    return TRUE;
}

class SoundRecorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_sounds.clear();
        // The function pointer is static and shared by all tests, so the old one is kept and put
        // back; otherwise later tests would still call the recorder.
        m_pfnSaved = CUtility::s_pfnPlaySound;
        CUtility::s_pfnPlaySound = RecordSound;
    }
    void TearDown() override { CUtility::s_pfnPlaySound = m_pfnSaved; }

    BOOL(WINAPI* m_pfnSaved)(LPCSTR, HMODULE, DWORD);
};

}  // namespace

TEST_F(SoundRecorder, BareNamesComeFromTheProgramFolder)
{
    const DWORD flags = SND_FILENAME | SND_ASYNC;
    EXPECT_TRUE(CUtility::PlaySoundFile("C:\\sounds\\ring.wav", 0, flags, 0, 0));
    EXPECT_TRUE(CUtility::PlaySoundFile("ring.wav", 0, flags, 0, 0));
    // Two plays make four records, a stop and a play for each.
    ASSERT_EQ(4u, g_sounds.size());
    // Each play stops what is playing first.
    EXPECT_EQ("", g_sounds[0].file);
    EXPECT_EQ("C:\\sounds\\ring.wav", g_sounds[1].file);
    EXPECT_EQ(flags, g_sounds[1].flags);
    EXPECT_EQ("", g_sounds[2].file);
    EXPECT_EQ(std::string(GetExeDirectory()) + "ring.wav", g_sounds[3].file);
}

TEST_F(SoundRecorder, ProgramFolderIsTheApplicationDatas)
{
    CAppData data;
    g_pAppData = &data;
    // The folder may be given with or without its last backslash, and both forms must lead to
    // exactly one between folder and name.
    struct Row {
        const char* folder;
        const char* played;
    } rows[] = {
        {"C:\\Program Files\\Ketrel\\", "C:\\Program Files\\Ketrel\\ring.wav"},
        {"C:\\Ketrel", "C:\\Ketrel\\ring.wav"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        g_sounds.clear();
        data.m_strAppDir = row.folder;
        // SND_NOSTOP keeps the stop call away, so each row leaves a single record.
        CUtility::PlaySoundFile("ring.wav", 0, SND_FILENAME | SND_ASYNC | SND_NOSTOP, 0, 0);
        ASSERT_EQ(1u, g_sounds.size());
        EXPECT_EQ(row.played, g_sounds[0].file);
    }
    g_pAppData = NULL;
}

TEST_F(SoundRecorder, NoStopLetsTheCurrentSoundPlayOn)
{
    CUtility::PlaySoundFile("C:\\a.wav", 0, SND_FILENAME | SND_ASYNC | SND_NOSTOP, 0, 0);
    ASSERT_EQ(1u, g_sounds.size());
    EXPECT_EQ("C:\\a.wav", g_sounds[0].file);
}

TEST_F(SoundRecorder, DingPlaysThreeTimesAQuarterSecondApart)
{
    CUtility::PlayDing();
    std::vector<SoundCall> plays;
    for (const SoundCall& call : g_sounds) {
        // Stop calls are left out, as the count and the spacing concern only the plays.
        if (!call.file.empty())
            plays.push_back(call);
    }
    ASSERT_EQ(3u, plays.size());
    for (size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::string(GetExeDirectory()) + "ding.wav", plays[i].file);
        EXPECT_EQ((DWORD)(SND_FILENAME | SND_ASYNC), plays[i].flags);
        if (i > 0) {
            // The limit is below a quarter of a second because the tick counter is coarse.
            EXPECT_GE(plays[i].tick - plays[i - 1].tick, 200u);
        }
    }
}

TEST(UtilityDraw, WaitLeavesTheUsersInputQueued)
{
    Recorder recorder;
    // Keyboard input from SendInput goes to the window with the focus in the foreground, so the
    // recorder must be shown and get both before the key is typed.
    ShowWindow(recorder.hWnd, SW_SHOW);
    SetForegroundWindow(recorder.hWnd);
    SetFocus(recorder.hWnd);
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = 'Q';
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    DWORD typedAt = GetTickCount();
    ASSERT_EQ(2u, SendInput(2, keys, sizeof(INPUT)));
    CUtility::WaitPumpingMessages(400);
    EXPECT_TRUE(recorder.seen.empty());
    // The key is still the user's input, untouched: it carries the time it
    // was typed, not the end of the wait.
    MSG msg;
    bool typed = false;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_KEYDOWN && msg.wParam == 'Q') {
            typed = true;
            // A message taken out and posted again would carry a time near the end of the 400 ms
            // wait. The limit of 200 ms tells the two cases apart.
            EXPECT_LT(msg.time - typedAt, 200u);
        }
        DispatchMessageA(&msg);
    }
    EXPECT_TRUE(typed);
}

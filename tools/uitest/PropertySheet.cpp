// See PropertySheet.h.
#include "PropertySheet.h"

#include <commctrl.h>
#include <prsht.h>

namespace uitest {
namespace sheet {

// "#32770" is the window class of dialogs, which a property sheet has as well. Only direct
// children are searched, and the first one found is taken.
HWND Sheet(HWND dialog)
{
    return FindWindowExA(dialog, NULL, "#32770", NULL);
}

HWND Page(HWND dialog)
{
    return (HWND)SendMessageA(Sheet(dialog), PSM_GETCURRENTPAGEHWND, 0, 0);
}

// TCM_GETITEMA carries a pointer that Windows does not translate between processes, so the dialog
// must belong to this process. Captions are cut at 63 characters.
std::vector<std::string> Captions(HWND dialog)
{
    HWND tabs = (HWND)SendMessageA(Sheet(dialog), PSM_GETTABCONTROL, 0, 0);
    std::vector<std::string> captions;
    int count = (int)SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, i, (LPARAM)&item);
        captions.push_back(text);
    }
    return captions;
}

void ShowPage(HWND dialog, int index)
{
    SendMessageA(Sheet(dialog), PSM_SETCURSEL, index, 0);
}

// The caption must match exactly, and the first match wins. The page is asked for after the
// switch, so if the old page refuses to be left, that one is returned.
HWND ShowPage(HWND dialog, const char* caption)
{
    std::vector<std::string> captions = Captions(dialog);
    for (size_t i = 0; i < captions.size(); i++) {
        if (captions[i] == caption) {
            ShowPage(dialog, (int)i);
            return Page(dialog);
        }
    }
    return NULL;
}

// Sent, not posted: it returns once the click is handled, so a click that opens a modal box blocks
// the caller until the box closes.
void Click(HWND window, int id)
{
    SendMessageA(GetDlgItem(window, id), BM_CLICK, 0, 0);
}

void Type(HWND page, int id, const char* text)
{
    SendMessageA(GetDlgItem(page, id), WM_SETTEXT, 0, (LPARAM)text);
}

bool Checked(HWND page, int id)
{
    return SendMessageA(GetDlgItem(page, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A control also counts as hidden while its page is, so bring the page to the front first.
bool Visible(HWND page, int id)
{
    return IsWindowVisible(GetDlgItem(page, id)) != FALSE;
}

std::string Selected(HWND page, int id)
{
    HWND combo = GetDlgItem(page, id);
    int index = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return "";
    int length = (int)SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0)
        return "";
    // The length leaves out the closing null that CB_GETLBTEXT writes: "Auto" needs 5 bytes and is
    // cut back to 4.
    std::string text(length + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)&text[0]);
    text.resize(length);
    return text;
}

std::vector<std::string> Items(HWND page, int id)
{
    HWND combo = GetDlgItem(page, id);
    std::vector<std::string> items;
    int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        char text[128] = "";
        // A text of 128 characters or more would overrun the buffer; it is listed as empty, which
        // keeps positions equal to combo indexes.
        if (SendMessageA(combo, CB_GETLBTEXTLEN, i, 0) < (LRESULT)sizeof text)
            SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    return items;
}

void Choose(HWND page, int id, int index)
{
    HWND combo = GetDlgItem(page, id);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    // CB_SETCURSEL does not notify the parent, so the message is sent by hand, after the selection
    // the page will read is in place.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
}

// GetFocus sees only the calling thread's focus. If the query fails, the zeroed structure gives
// null.
HWND Focus(HWND dialog)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog, NULL), &info);
    return info.hwndFocus;
}

}  // namespace sheet
}  // namespace uitest

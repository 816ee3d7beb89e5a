/*
 * Drives a property sheet inside a dialog by sending messages to its windows. The sheet functions
 * look the sheet up anew on each call and keep no state; the page they return is what the combo
 * box functions take, along with a control id.
 */
#include "SheetTest.h"

#include <commctrl.h>

namespace uitest {

HWND SheetOf(HWND dialog)
{
    return FindWindowExA(dialog, NULL, "#32770", NULL);
}

std::vector<std::string> SheetCaptions(HWND dialog)
{
    HWND tab = (HWND)SendMessageA(SheetOf(dialog), PSM_GETTABCONTROL, 0, 0);
    std::vector<std::string> captions;
    int count = (int)SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        char text[64] = "";
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tab, TCM_GETITEMA, i, (LPARAM)&item);
        captions.push_back(text);
    }
    return captions;
}

// A caption no tab has leaves the sheet alone and returns the page already in front, not null.
// Among equal captions the last one wins, as the loop goes on.
HWND ShowSheetPage(HWND dialog, const char* caption)
{
    std::vector<std::string> captions = SheetCaptions(dialog);
    for (size_t i = 0; i < captions.size(); i++)
        if (captions[i] == caption)
            SendMessageA(SheetOf(dialog), PSM_SETCURSEL, i, 0);
    return CurrentSheetPage(dialog);
}

HWND CurrentSheetPage(HWND dialog)
{
    return (HWND)SendMessageA(SheetOf(dialog), PSM_GETCURRENTPAGEHWND, 0, 0);
}

std::string ComboSelection(HWND page, int id)
{
    HWND combo = GetDlgItem(page, id);
    int index = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return "";
    char text[128] = "";
    // CB_GETLBTEXT takes no buffer size, so a text of 128 characters or more is given up as empty.
    if (SendMessageA(combo, CB_GETLBTEXTLEN, index, 0) >= (LRESULT)sizeof text)
        return "";
    SendMessageA(combo, CB_GETLBTEXT, index, (LPARAM)text);
    return text;
}

std::vector<std::string> ComboItems(HWND page, int id)
{
    HWND combo = GetDlgItem(page, id);
    std::vector<std::string> items;
    int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        char text[128] = "";
        if (SendMessageA(combo, CB_GETLBTEXTLEN, i, 0) < (LRESULT)sizeof text)
            SendMessageA(combo, CB_GETLBTEXT, i, (LPARAM)text);
        // Added even when the text was too long, so positions still match what ChooseInCombo
        // takes.
        items.push_back(text);
    }
    return items;
}

void ChooseInCombo(HWND page, int id, int index)
{
    HWND combo = GetDlgItem(page, id);
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    // Setting the selection by message raises no CBN_SELCHANGE of its own.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
}

}  // namespace uitest

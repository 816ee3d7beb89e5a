// A property sheet held inside a dialog, as the window tests drive it: the
// sheet and its page on show, its tabs, and the controls of a page, used as
// the user uses them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace uitest {
namespace sheet {

// The sheet inside the dialog, and its page on show.
HWND Sheet(HWND dialog);
HWND Page(HWND dialog);
// The tabs' captions, in order.
std::vector<std::string> Captions(HWND dialog);
void ShowPage(HWND dialog, int index);
// The page with this tab caption brought to the front; null when no tab
// has the caption.
HWND ShowPage(HWND dialog, const char* caption);

// A click as the user makes it: the control's notification reaches its page.
void Click(HWND window, int id);
// Typed into an edit: its change notification marks the page modified.
void Type(HWND page, int id, const char* text);
bool Checked(HWND page, int id);
bool Visible(HWND page, int id);
// The text of a combo box's selected item; empty when none is selected.
std::string Selected(HWND page, int id);
// The texts of a combo box's items, in order.
std::vector<std::string> Items(HWND page, int id);
// A pick in a combo box as the user makes it: the list tells its page.
void Choose(HWND page, int id, int index);
// The focus of the dialog's thread, seen from another.
HWND Focus(HWND dialog);

}  // namespace sheet
}  // namespace uitest

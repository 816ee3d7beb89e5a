// Helpers for tests of a property sheet placed inside a dialog: its tab
// captions, bringing a page to the front by caption, and the drop-down
// lists of a page read and chosen as a user does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace uitest {

// The sheet inside the dialog (the first child dialog).
HWND SheetOf(HWND dialog);
std::vector<std::string> SheetCaptions(HWND dialog);
// The page with this tab caption brought to the front; its window.
HWND ShowSheetPage(HWND dialog, const char* caption);
HWND CurrentSheetPage(HWND dialog);
// The text of a drop-down list's selection, empty without one.
std::string ComboSelection(HWND page, int id);
std::vector<std::string> ComboItems(HWND page, int id);
// A pick in a list as the user makes it: the list tells its page.
void ChooseInCombo(HWND page, int id, int index);

}  // namespace uitest

// The file dialogs: MFC's "|"-separated filter becomes the list Windows
// reads, ending in two NULs whatever the caller wrote, and a name typed in
// the dialog comes back as the full path with the default extension.
#include <gtest/gtest.h>

#include <afxdlgs.h>

#include <string>
#include <vector>

#include "WinTestSupport.h"

namespace {

std::vector<std::string> FilterParts(const char* filter)
{
    std::vector<std::string> parts;
    for (const char* p = filter; *p != '\0'; p += strlen(p) + 1)
        parts.push_back(p);
    return parts;
}

struct EditSearch {
    const char* text;
    HWND found;
};

BOOL CALLBACK MatchEdit(HWND hWnd, LPARAM lParam)
{
    EditSearch* search = (EditSearch*)lParam;
    char cls[32] = "";
    GetClassNameA(hWnd, cls, sizeof cls);
    if (lstrcmpiA(cls, "Edit") == 0 && uitest::GetText(hWnd) == search->text) {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindNameEdit(HWND hDlg, const char* text)
{
    EditSearch search = {text, NULL};
    EnumChildWindows(hDlg, MatchEdit, (LPARAM)&search);
    return search.found;
}

}  // namespace

TEST(FileDialog, FilterBecomesTheListWindowsReads)
{
    struct Row {
        const char* filter;
        std::vector<std::string> parts;
    };
    const Row rows[] = {
        {"Sound Files (*.wav)|*.wav|All Files (*.*)|*.*||",
         {"Sound Files (*.wav)", "*.wav", "All Files (*.*)", "*.*"}},
        {"Text (*.txt)|*.txt|", {"Text (*.txt)", "*.txt"}},
        {"Text (*.txt)|*.txt", {"Text (*.txt)", "*.txt"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filter);
        CFileDialog dlg(TRUE, "txt", NULL, OFN_HIDEREADONLY, row.filter);
        EXPECT_EQ(row.parts, FilterParts(dlg.m_ofn.lpstrFilter));
    }
    CFileDialog none(TRUE);
    EXPECT_EQ(NULL, none.m_ofn.lpstrFilter);
}

TEST(FileDialog, SaveDialogAnswersThePathTyped)
{
    char folder[MAX_PATH];
    ASSERT_NE(0u, GetTempPathA(MAX_PATH, folder));
    CFileDialog dlg(FALSE, "vyx", "first", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "VYX Log Files (*.vyx)|*.vyx|All Files (*.*)|*.*||");
    dlg.m_ofn.lpstrInitialDir = folder;
    INT_PTR result;
    {
        UserThread user("Save As", [&](HWND hDlg) {
            // The name field is the edit (inside whatever combo box) that
            // holds the name given at the start.
            HWND hEdit = FindNameEdit(hDlg, "first");
            if (hEdit != NULL)
                SendMessageA(hEdit, WM_SETTEXT, 0, (LPARAM)"zjmfc-capture");
            uitest::ClickButton(hDlg, IDOK);
            uitest::WaitForWindowGone(hDlg);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(CString(folder) + "zjmfc-capture.vyx", dlg.GetPathName());
    EXPECT_EQ(CString("zjmfc-capture.vyx"), dlg.GetFileName());
    EXPECT_EQ(CString("vyx"), dlg.GetFileExt());
    EXPECT_EQ(CString("zjmfc-capture"), dlg.GetFileTitle());
}

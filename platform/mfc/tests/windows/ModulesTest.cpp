// The class library seen from several modules: a dialog and a string come
// from an extension library's resource library once that library has
// joined the chain, and every module meets the same window objects.
#include <gtest/gtest.h>

#include "ChainIds.h"
#include "WinTestSupport.h"
#include "WndProbe.h"

TEST(Modules, DialogAndStringComeFromAnExtensionLibrarysResourceLibrary)
{
    CString text;
    EXPECT_FALSE(text.LoadString(IDS_CHAIN_LIBRARY_ONLY));
    CDialog missing(IDD_CHAIN_BOX);
    EXPECT_EQ(-1, missing.DoModal());

    HINSTANCE hExtension = AfxLoadLibrary((uitest::ProgramFolder() + "ChainExt.dll").c_str());
    ASSERT_NE(nullptr, hExtension);
    EXPECT_TRUE(text.LoadString(IDS_CHAIN_LIBRARY_ONLY));
    EXPECT_EQ(CString("string of the resource library"), text);

    CDialog dlg(IDD_CHAIN_BOX);
    bool photographed = false;
    INT_PTR result;
    {
        UserThread user("Chain", [&](HWND hDlg) {
            photographed = Photograph("mfc-dialog-from-extension", hDlg);
            uitest::ClickButton(hDlg, IDOK);
        });
        result = dlg.DoModal();
    }
    EXPECT_EQ(IDOK, result);
    EXPECT_TRUE(photographed);

    EXPECT_TRUE(AfxFreeLibrary(hExtension));
    CDialog gone(IDD_CHAIN_BOX);
    EXPECT_EQ(-1, gone.DoModal());
}

TEST(Modules, EveryModuleMeetsTheSameWindowObjects)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "modules", WS_POPUP, 0, 0, 50, 50, NULL, NULL));
    EXPECT_EQ(&parent, WndProbeFind(parent.m_hWnd));

    CWnd* pChild = WndProbeCreateChild(parent.m_hWnd, 77);
    ASSERT_NE(nullptr, pChild);
    EXPECT_EQ(pChild, CWnd::FromHandlePermanent(pChild->m_hWnd));
    EXPECT_EQ(pChild, parent.GetDlgItem(77));
    EXPECT_EQ(1234, ::SendMessageA(pChild->m_hWnd, UM_PROBE_ASK, 0, 0));

    WndProbeDelete(pChild);
    EXPECT_EQ(nullptr, ::GetDlgItem(parent.m_hWnd, 77));
    parent.DestroyWindow();
}

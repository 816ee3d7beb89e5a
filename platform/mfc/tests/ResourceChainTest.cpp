// The resource chain: the program's resources first, then those of each
// extension library and the resource libraries they loaded, for as long as
// each is loaded; and classes that extension libraries bring.
#include <gtest/gtest.h>

#include <afx.h>

#include "chain/ChainIds.h"

namespace {

CString ProgramFolder()
{
    char path[MAX_PATH];
    GetModuleFileNameA(NULL, path, MAX_PATH);
    CString folder(path);
    return folder.Left(folder.ReverseFind('\\') + 1);
}

CString Load(UINT nID)
{
    CString s("<none>");
    s.LoadString(nID);
    return s;
}

// When no module in the chain has the resource, the answer is the program's handle and not NULL,
// so that result alone does not prove that the program contains it.
HINSTANCE FindIn(LPCSTR lpszType, UINT nID)
{
    return AfxFindResourceHandle(MAKEINTRESOURCE(nID), lpszType);
}

TEST(ResourceChainTest, ProgramStringsLoadByIdAndByConstruction)
{
    EXPECT_EQ(GetModuleHandleA(NULL), AfxGetInstanceHandle());
    EXPECT_EQ(AfxGetInstanceHandle(), AfxGetResourceHandle());
    // A pointer made by MAKEINTRESOURCE is taken as a string ID to load, not as the address of a
    // text. The assignment below works the same way.
    EXPECT_STREQ("string of the program", CString(MAKEINTRESOURCE(IDS_CHAIN_PROGRAM_ONLY)));
    CString s;
    s = MAKEINTRESOURCE(IDS_CHAIN_BOTH);
    EXPECT_STREQ("the program's copy", s);
    CString longText = Load(IDS_CHAIN_LONG);
    // At 280 characters the text would not fit a buffer of 256, so checking its length and its
    // last three characters shows that nothing was cut off.
    EXPECT_EQ(280, longText.GetLength());
    EXPECT_STREQ("789", longText.Right(3));
    // The format text itself comes from the resources; it has no placeholders, so it is passed no
    // arguments.
    s.Format(IDS_CHAIN_PROGRAM_ONLY);
    EXPECT_STREQ("string of the program", s);
}

TEST(ResourceChainTest, ExtensionLibraryBringsItsResourceLibraryIntoTheChain)
{
    const HINSTANCE program = AfxGetResourceHandle();
    // This is the state before loading: neither the string nor the class is known, so whatever
    // appears below came with the library.
    EXPECT_STREQ("<none>", Load(IDS_CHAIN_LIBRARY_ONLY));
    EXPECT_EQ(NULL, CRuntimeClass::FromName("CChainRecord"));

    HINSTANCE ext = AfxLoadLibrary(ProgramFolder() + "ChainExt.dll");
    ASSERT_NE((HINSTANCE)NULL, ext);
    // The extension exports a function that tells which resource library it loaded, and that
    // handle is what the lookups are compared with.
    auto resourceOf = reinterpret_cast<HINSTANCE (*)()>(
        reinterpret_cast<void*>(GetProcAddress(ext, "ChainExtResourceHandle")));
    ASSERT_NE(nullptr, resourceOf);
    HINSTANCE res = resourceOf();
    ASSERT_NE((HINSTANCE)NULL, res);

    EXPECT_STREQ("string of the resource library", Load(IDS_CHAIN_LIBRARY_ONLY));
    EXPECT_STREQ("the program's copy", Load(IDS_CHAIN_BOTH)) << "the program comes first";
    EXPECT_EQ(res, FindIn(RT_BITMAP, IDB_CHAIN_DOT));
    EXPECT_EQ(res, FindIn(RT_DIALOG, IDD_CHAIN_BOX));
    // String resources are stored in blocks of sixteen, and a block is found by ID / 16 + 1; an ID
    // of 100, for example, lies in block 7.
    EXPECT_EQ(program, FindIn(RT_STRING, IDS_CHAIN_PROGRAM_ONLY / 16 + 1));
    HBITMAP dot = LoadBitmapA(FindIn(RT_BITMAP, IDB_CHAIN_DOT), MAKEINTRESOURCE(IDB_CHAIN_DOT));
    EXPECT_NE((HBITMAP)NULL, dot);
    DeleteObject(dot);

    CRuntimeClass* record = CRuntimeClass::FromName("CChainRecord");
    ASSERT_NE(nullptr, record);
    CObject* made = CRuntimeClass::CreateObject("CChainRecord");
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(made->IsSerializable());
    // The object must go before the library is freed, because its class and its destructor's code
    // belong to that library.
    delete made;

    EXPECT_TRUE(AfxFreeLibrary(ext));
    EXPECT_STREQ("<none>", Load(IDS_CHAIN_LIBRARY_ONLY));
    EXPECT_EQ(program, FindIn(RT_BITMAP, IDB_CHAIN_DOT)) << "nothing left points into a freed module";
    EXPECT_EQ(NULL, CRuntimeClass::FromName("CChainRecord"));
}

TEST(ResourceChainTest, ResourceLibraryStaysInTheChainUntilItsLastFree)
{
    CString path = ProgramFolder() + "chainres\\ChainRes.dll";
    HINSTANCE first = AfxLoadLibrary(path);
    // Loading the same path again answers the same handle and adds one more use, so two frees are
    // needed; after the first the resources must still be found.
    HINSTANCE second = AfxLoadLibrary(path);
    ASSERT_NE((HINSTANCE)NULL, first);
    EXPECT_EQ(first, second);
    EXPECT_STREQ("string of the resource library", Load(IDS_CHAIN_LIBRARY_ONLY));

    EXPECT_TRUE(AfxFreeLibrary(second));
    EXPECT_EQ(first, FindIn(RT_DIALOG, IDD_CHAIN_BOX));
    EXPECT_TRUE(AfxFreeLibrary(first));
    EXPECT_STREQ("<none>", Load(IDS_CHAIN_LIBRARY_ONLY));
    EXPECT_FALSE(AfxFreeLibrary(NULL));
    EXPECT_EQ(NULL, AfxLoadLibrary(ProgramFolder() + "chainres\\NoSuch.dll"));
}

TEST(ResourceChainTest, TheResourceHandleIsSearchedFirst)
{
    HINSTANCE res = AfxLoadLibrary(ProgramFolder() + "chainres\\ChainRes.dll");
    ASSERT_NE((HINSTANCE)NULL, res);
    HINSTANCE program = AfxGetResourceHandle();
    // Putting the library's handle first reverses the winner for an ID that both modules define.
    // The old handle is restored before the library is freed, since it would otherwise name an
    // unloaded module.
    AfxSetResourceHandle(res);
    EXPECT_STREQ("the resource library's copy", Load(IDS_CHAIN_BOTH));
    AfxSetResourceHandle(program);
    EXPECT_STREQ("the program's copy", Load(IDS_CHAIN_BOTH));
    EXPECT_TRUE(AfxFreeLibrary(res));
}

TEST(ResourceChainTest, ExtensionModuleLinksLeaveOnTermination)
{
    AFX_EXTENSION_MODULE state = {};
    HINSTANCE res = LoadLibraryA(ProgramFolder() + "chainres\\ChainRes.dll");
    ASSERT_NE((HINSTANCE)NULL, res);
    EXPECT_FALSE(AfxInitExtensionModule(state, NULL));
    EXPECT_TRUE(AfxInitExtensionModule(state, res));
    // The object is not kept in a variable: its constructor links it into the chain and
    // AfxTermExtensionModule removes and deletes it. That must happen before FreeLibrary, while
    // the module is still loaded.
    new CDynLinkLibrary(state);
    EXPECT_STREQ("string of the resource library", Load(IDS_CHAIN_LIBRARY_ONLY));
    AfxTermExtensionModule(state);
    EXPECT_STREQ("<none>", Load(IDS_CHAIN_LIBRARY_ONLY));
    FreeLibrary(res);
}

}  // namespace

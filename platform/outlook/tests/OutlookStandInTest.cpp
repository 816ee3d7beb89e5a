// The Outlook stand-in through the class library's dispatch driver, with
// the dispatch ids and argument forms the phone book uses: the stand-in
// registered in the prefix, created by its ProgID, its contacts in its file.
#include <afxdisp.h>

#include <gtest/gtest.h>

#include "OutlookTestSupport.h"

namespace {

// The driver calls take these numbers directly, with no lookup by name. FailCall uses the same ids
// to choose the call that fails.
enum : DISPID {
    kCreateItem = 266,
    kGetNamespace = 272,
    kLogon = 8453,
    kGetItemFromID = 8457,
    kGetDefaultFolder = 8459,
    kItems = 12544,
    kStoreID = 12552,
    kCount = 80,
    kGetFirst = 86,
    kGetNext = 87,
    kEntryID = 61470,
    kDelete = 61514,
    kDisplay = 61606,
    kSave = 61512,
    kFirstName = 14854,
    kLastName = 14865,
    kMobile = 14876,
};

// Every test starts from the same state: cleared settings, contact E1, distribution list E2 and a
// logged-on session with its folder open.
class OutlookStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        OleInitialize(NULL);
        ASSERT_TRUE(outlooktest::Register());
        outlooktest::Item anna;
        anna.entryId = "E1";
        anna.fields[0] = "Anna";
        anna.fields[1] = "Smith";
        anna.fields[6] = "2125550100";
        outlooktest::Item list;
        list.kind = "D";
        list.entryId = "E2";
        list.fields[0] = "Team";
        // The file has to be written before the application object is created, since that is when
        // the store reads it.
        ASSERT_TRUE(outlooktest::WriteItems({anna, list}));
        ASSERT_TRUE(app.CreateDispatch("Outlook.Application"));
        LPDISPATCH p = NULL;
        app.InvokeHelper(kGetNamespace, DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_BSTR, "MAPI");
        // The driver takes over the reference in p, so p is not released separately and can be
        // used again below.
        ns.AttachDispatch(p);
        VARIANT missing;
        VariantInit(&missing);
        // This is how Automation marks an optional argument that the caller leaves out.
        missing.vt = VT_ERROR;
        missing.scode = DISP_E_PARAMNOTFOUND;
        ns.InvokeHelper(kLogon, DISPATCH_METHOD, VT_EMPTY, NULL,
                        (const BYTE*)VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT, &missing, &missing, &missing,
                        &missing);
        ns.InvokeHelper(kGetDefaultFolder, DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_I4, 10L);
        folder.AttachDispatch(p);
    }
    void TearDown() override
    {
        // Released by hand because the drivers are members: their destructors run after TearDown,
        // when OLE would already be closed.
        folder.ReleaseDispatch();
        ns.ReleaseDispatch();
        app.ReleaseDispatch();
        OleUninitialize();
    }

    // Looks an item up by entry id, passing the folder's store id along. A failed lookup leaves
    // here as an MFC exception, which the tests catch to read its code.
    COleDispatchDriver Item(const CString& entryId)
    {
        CString store;
        folder.GetProperty(kStoreID, VT_BSTR, &store);
        VARIANT storeId;
        VariantInit(&storeId);
        storeId.vt = VT_BSTR;
        // The blanks only give the BSTR its length. The conversion below writes over them and
        // leaves the terminating zero that SysAllocString added.
        storeId.bstrVal = SysAllocString(std::wstring(store.GetLength(), L' ').c_str());
        MultiByteToWideChar(CP_ACP, 0, store, store.GetLength(), storeId.bstrVal, store.GetLength());
        LPDISPATCH p = NULL;
        try {
            ns.InvokeHelper(kGetItemFromID, DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_BSTR VTS_VARIANT,
                            (LPCSTR)entryId, &storeId);
        } catch (...) {
            // InvokeHelper reports errors by throwing, and a VARIANT does not free its string by
            // itself, so it is cleared here before the exception goes on.
            VariantClear(&storeId);
            throw;
        }
        VariantClear(&storeId);
        return COleDispatchDriver(p);
    }

    COleDispatchDriver app, ns, folder;
};

CString Text(COleDispatchDriver& item, DISPID id)
{
    CString text;
    item.GetProperty(id, VT_BSTR, &text);
    return text;
}

TEST_F(OutlookStandIn, WalksTheFolderAndRaisesOnAListsContactProperty)
{
    LPDISPATCH p = NULL;
    folder.GetProperty(kItems, VT_DISPATCH, &p);
    COleDispatchDriver items(p);
    long count = 0;
    items.GetProperty(kCount, VT_I4, &count);
    EXPECT_EQ(2, count);

    items.InvokeHelper(kGetFirst, DISPATCH_METHOD, VT_DISPATCH, &p, NULL);
    COleDispatchDriver first(p);
    EXPECT_EQ("E1", Text(first, kEntryID));
    EXPECT_EQ("Smith", Text(first, kLastName));
    EXPECT_EQ("2125550100", Text(first, kMobile));

    items.InvokeHelper(kGetNext, DISPATCH_METHOD, VT_DISPATCH, &p, NULL);
    COleDispatchDriver list(p);
    EXPECT_EQ("E2", Text(list, kEntryID));
    try {
        // Reaching the next line means that no exception came, which is the failure this test
        // looks for.
        Text(list, kFirstName);
        ADD_FAILURE() << "a distribution list answered a contact property";
    } catch (COleDispatchException* e) {
        EXPECT_FALSE(e->m_strDescription.IsEmpty());
        // MFC throws exceptions by pointer, and the handler that ends them must delete them.
        e->Delete();
    }
    items.InvokeHelper(kGetNext, DISPATCH_METHOD, VT_DISPATCH, &p, NULL);
    // Going past the last item is no error but a null object. Before this call p still held the
    // list's pointer, so null shows that the result was stored.
    EXPECT_EQ(nullptr, p);
}

TEST_F(OutlookStandIn, SaveGivesAnEntryIdAndADeletedItemCannotBeFound)
{
    LPDISPATCH p = NULL;
    app.InvokeHelper(kCreateItem, DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_I4, 2L);
    COleDispatchDriver item(p);
    // An unsaved item has an empty entry id; the id appears only with Save.
    EXPECT_EQ("", Text(item, kEntryID));
    item.SetProperty(kFirstName, VT_BSTR, "Bob");
    item.InvokeHelper(kSave, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
    CString id = Text(item, kEntryID);
    ASSERT_FALSE(id.IsEmpty());

    std::vector<outlooktest::Item> stored = outlooktest::ReadItems();
    // Two items come from SetUp, and a new record is appended, so Bob is at index 2.
    ASSERT_EQ(3u, stored.size());
    EXPECT_EQ(std::string(id), stored[2].entryId);
    EXPECT_EQ("Bob", stored[2].fields[0]);

    COleDispatchDriver found = Item(id);
    EXPECT_EQ("Bob", Text(found, kFirstName));
    found.InvokeHelper(kDelete, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
    // The file is read back directly, which shows that the deletion reached the disk and not just
    // the store's memory.
    EXPECT_EQ(2u, outlooktest::ReadItems().size());
    // A missing item answers MAPI's "not found", which an injected failure
    // of the same lookup does not.
    const struct {
        const char* entryId;
        bool inject;
        // The first row asks for the item just deleted. The second asks for E1, which does exist,
        // so its E_FAIL can come only from the injected fault.
        SCODE expected;
    } lookups[] = {{id, false, (SCODE)0x8004010F}, {"E1", true, E_FAIL}};
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.entryId);
        // A count of 0 makes the very next lookup fail, so the fault is set right before it.
        if (lookup.inject)
            outlooktest::FailCall(kGetItemFromID, 0);
        SCODE raised = S_OK;
        try {
            Item(lookup.entryId);
        } catch (COleDispatchException* e) {
            raised = e->m_scError;
            e->Delete();
        }
        EXPECT_EQ(lookup.expected, raised);
    }
}

TEST_F(OutlookStandIn, DisplaySavesOrCancelsAsTheTestSays)
{
    // The cancel case comes first because a save changes the stored name for whatever follows. In
    // the second case "" leaves the first name Anna, "Jones" replaces Smith, and "-" in position 6
    // empties the phone number.
    struct Case {
        std::vector<std::string> display;
        const char* lastName;
    } cases[] = {
        {{}, "Smith"},
        {{"", "Jones", "", "", "", "", "-"}, "Jones"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastName);
        outlooktest::SetDisplay(c.display);
        COleDispatchDriver item = Item("E1");
        VARIANT modal;
        VariantInit(&modal);
        modal.vt = VT_BOOL;
        modal.boolVal = VARIANT_TRUE;
        item.InvokeHelper(kDisplay, DISPATCH_METHOD, VT_EMPTY, NULL, (const BYTE*)VTS_VARIANT, &modal);
        // The item is fetched anew, so the checks see what was stored and not what the displayed
        // object holds.
        COleDispatchDriver again = Item("E1");
        EXPECT_EQ(c.lastName, Text(again, kLastName));
        EXPECT_EQ("Anna", Text(again, kFirstName));
    }
    // Field 6 of E1 started as "2125550100"; only the "-" of the second case can have emptied it.
    EXPECT_EQ("", outlooktest::ReadItems()[0].fields[6]);
}

TEST_F(OutlookStandIn, AnInjectedErrorFiresOnceAtTheChosenCall)
{
    LPDISPATCH p = NULL;
    folder.GetProperty(kItems, VT_DISPATCH, &p);
    COleDispatchDriver items(p);
    // One GetNext may pass before the fault. GetFirst has another dispatch id and does not use up
    // the count.
    outlooktest::FailCall(kGetNext, 1);
    items.InvokeHelper(kGetFirst, DISPATCH_METHOD, VT_DISPATCH, &p, NULL);
    // The temporary driver serves only to drop the reference; ReleaseDispatch also clears its
    // pointer, so the destructor does not release it twice.
    COleDispatchDriver(p).ReleaseDispatch();
    items.InvokeHelper(kGetNext, DISPATCH_METHOD, VT_DISPATCH, &p, NULL);
    COleDispatchDriver(p).ReleaseDispatch();
    EXPECT_THROW(items.InvokeHelper(kGetNext, DISPATCH_METHOD, VT_DISPATCH, &p, NULL), COleDispatchException*);
    EXPECT_FALSE(outlooktest::FaultPending());
    // The fault must leave the collection usable: after it a new walk can start on the same
    // object.
    items.InvokeHelper(kGetFirst, DISPATCH_METHOD, VT_DISPATCH, &p, NULL);
    COleDispatchDriver(p).ReleaseDispatch();
}

TEST_F(OutlookStandIn, AFolderSetWithoutItemsAnswersNoObject)
{
    outlooktest::SetFolderWithoutItems(true);
    LPDISPATCH p = NULL;
    folder.GetProperty(kItems, VT_DISPATCH, &p);
    EXPECT_EQ(nullptr, p);
    outlooktest::SetFolderWithoutItems(false);
    // The same folder object is asked again. The setting is read at each call, so clearing it
    // takes effect without a new session.
    folder.GetProperty(kItems, VT_DISPATCH, &p);
    EXPECT_NE(nullptr, p);
    COleDispatchDriver(p).ReleaseDispatch();
}

TEST_F(OutlookStandIn, AnswersOnlyTheFormsItKnows)
{
    LPDISPATCH p = NULL;
    // A known call with a wrong argument raises an exception with a description, which MFC throws
    // as COleDispatchException.
    EXPECT_THROW(app.InvokeHelper(kGetNamespace, DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_BSTR, "X"),
                 COleDispatchException*);
    EXPECT_THROW(app.InvokeHelper(kCreateItem, DISPATCH_METHOD, VT_DISPATCH, &p, (const BYTE*)VTS_I4, 7L),
                 COleDispatchException*);
    try {
        app.InvokeHelper(4242, DISPATCH_METHOD, VT_EMPTY, NULL, NULL);
        ADD_FAILURE();
    } catch (COleException* e) {
        // An unknown dispatch id comes back as a plain error code instead. MFC throws that as
        // COleException, which is not a base of COleDispatchException, so this handler would not
        // take the other kind.
        EXPECT_EQ(DISP_E_MEMBERNOTFOUND, e->m_sc);
        e->Delete();
    }
}

}  // namespace

// Thin wrappers of Outlook's automation objects, one method per member the
// phone book calls, each by its fixed dispatch id. Every failure throws
// the class library's automation exceptions; a wrapper releases its object
// when it goes out of scope.
#pragma once

#include <afxdisp.h>

// One Outlook contact. SetField changes the open item only; Save has to follow for the change to
// last.
class COutlookContactItem : public COleDispatchDriver {
public:
    COutlookContactItem() = default;
    // Takes over the caller's reference without adding one, so the caller must not release the
    // pointer as well. The other wrappers' pointer constructors work the same way.
    explicit COutlookContactItem(LPDISPATCH p) : COleDispatchDriver(p) {}

    // The contact properties by field index 0 to 12.
    static DISPID FieldDispid(int nField)
    {
        // The position in this table is the field index that ReadContact and WriteContact count
        // through, so its order must agree with the field numbering of CContactStruct. One table
        // serves both directions, which keeps reading and writing in step.
        static const DISPID ids[] = {0x3A06, 0x3A11, 0x3A08, 0x3A1B, 0x3A09, 0x3A2F, 0x3A1C,
                                     0x3A21, 0x3A24, 0x3A25, 0x8083, 0x8093, 0x80A3};
        // The index is not checked; it must lie between 0 and 12.
        return ids[nField];
    }
    CString GetField(int nField)
    {
        CString text;
        // For VT_BSTR the class library expects a CString as the result and converts the returned
        // string into it.
        InvokeHelper(FieldDispid(nField), DISPATCH_PROPERTYGET, VT_BSTR, &text, NULL);
        return text;
    }
    void SetField(int nField, LPCSTR lpszText)
    {
        static const BYTE params[] = VTS_BSTR;
        InvokeHelper(FieldDispid(nField), DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, params, lpszText);
    }
    // The ID identifies the item within its store; FindItem passes it together with the folder's
    // store ID to get the item back.
    CString GetEntryID()
    {
        CString text;
        InvokeHelper(0xF01E, DISPATCH_PROPERTYGET, VT_BSTR, &text, NULL);
        return text;
    }
    void Delete() { InvokeHelper(0xF04A, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); }
    void Save() { InvokeHelper(0xF048, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); }
    void Display(const VARIANT& modal)
    {
        static const BYTE params[] = VTS_VARIANT;
        // VTS_VARIANT stands for a pointer to a VARIANT, hence the address.
        InvokeHelper(0xF0A6, DISPATCH_METHOD, VT_EMPTY, NULL, params, &modal);
    }
};

// The items of a folder, read one after the other. The place reached belongs to this object, so
// GetFirst and the GetNext calls after it must go through the same wrapper.
class COutlookItems : public COleDispatchDriver {
public:
    COutlookItems() = default;
    explicit COutlookItems(LPDISPATCH p) : COleDispatchDriver(p) {}

    long GetCount()
    {
        long n = 0;
        InvokeHelper(0x50, DISPATCH_PROPERTYGET, VT_I4, &n, NULL);
        return n;
    }
    // The caller receives a reference it has to release; NULL means there is no item, which is how
    // Reread's loop ends.
    LPDISPATCH GetFirst()
    {
        LPDISPATCH p = NULL;
        InvokeHelper(0x56, DISPATCH_METHOD, VT_DISPATCH, &p, NULL);
        return p;
    }
    LPDISPATCH GetNext()
    {
        LPDISPATCH p = NULL;
        InvokeHelper(0x57, DISPATCH_METHOD, VT_DISPATCH, &p, NULL);
        return p;
    }
};

// A folder gives access to its items and names the store it lives in, the second half of the key
// for GetItemFromID.
class COutlookFolder : public COleDispatchDriver {
public:
    COutlookFolder() = default;
    explicit COutlookFolder(LPDISPATCH p) : COleDispatchDriver(p) {}

    LPDISPATCH GetItems()
    {
        LPDISPATCH p = NULL;
        InvokeHelper(0x3100, DISPATCH_PROPERTYGET, VT_DISPATCH, &p, NULL);
        return p;
    }
    CString GetStoreID()
    {
        CString text;
        InvokeHelper(0x3108, DISPATCH_PROPERTYGET, VT_BSTR, &text, NULL);
        return text;
    }
};

// The MAPI session. COutlookSync holds it from Logon to Logoff, and both the contacts folder and
// single items are reached through it.
class COutlookNameSpace : public COleDispatchDriver {
public:
    COutlookNameSpace() = default;
    explicit COutlookNameSpace(LPDISPATCH p) : COleDispatchDriver(p) {}

    void Logon(const VARIANT& profile, const VARIANT& password, const VARIANT& showDialog, const VARIANT& newSession)
    {
        // The adjacent literals join into one list with an entry for each argument. InvokeHelper
        // takes a variable argument list, so the compiler cannot check that number and types
        // agree.
        static const BYTE params[] = VTS_VARIANT VTS_VARIANT VTS_VARIANT VTS_VARIANT;
        InvokeHelper(0x2105, DISPATCH_METHOD, VT_EMPTY, NULL, params, &profile, &password, &showDialog, &newSession);
    }
    void Logoff() { InvokeHelper(0x2106, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); }
    // Looks an item up by entry ID and store ID. A failed lookup throws, and PushChanges reads the
    // cause from the exception's m_scError.
    LPDISPATCH GetItemFromID(LPCSTR lpszEntryId, const VARIANT& storeId)
    {
        static const BYTE params[] = VTS_BSTR VTS_VARIANT;
        LPDISPATCH p = NULL;
        InvokeHelper(0x2109, DISPATCH_METHOD, VT_DISPATCH, &p, params, lpszEntryId, &storeId);
        return p;
    }
    LPDISPATCH GetDefaultFolder(long nFolderType)
    {
        static const BYTE params[] = VTS_I4;
        LPDISPATCH p = NULL;
        InvokeHelper(0x210B, DISPATCH_METHOD, VT_DISPATCH, &p, params, nFolderType);
        return p;
    }
};

// The application object has no constructor from a pointer: Connect starts it by name with
// CreateDispatch.
class COutlookApplication : public COleDispatchDriver {
public:
    COutlookApplication() = default;

    // The new item exists only in memory until its Save is called.
    LPDISPATCH CreateItem(long nItemType)
    {
        static const BYTE params[] = VTS_I4;
        LPDISPATCH p = NULL;
        InvokeHelper(0x10A, DISPATCH_METHOD, VT_DISPATCH, &p, params, nItemType);
        return p;
    }
    LPDISPATCH GetNamespace(LPCSTR lpszType)
    {
        static const BYTE params[] = VTS_BSTR;
        LPDISPATCH p = NULL;
        InvokeHelper(0x110, DISPATCH_METHOD, VT_DISPATCH, &p, params, lpszType);
        return p;
    }
};

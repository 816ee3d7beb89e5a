// The stand-in's object model, as far as the phone book reaches into it.
#include "OutlookObjects.h"

#include <vector>

#include "OutlookStore.h"

// Answers late-bound automation calls from records kept in OutlookStore. A caller starts at the
// application object and goes through the name space and folder to the items, or creates a new
// item directly. Each call enters through the shared Invoke, which consults the store for a forced
// failure, passes the call to the object's own Call and turns an error text into a COM exception.
// Items work on copies of records, so edits reach the store only when an item is saved.
LONG DispatchObject::s_nObjects = 0;

namespace {

// Dispatch ids the phone book calls.
enum : DISPID {
    kCreateItem = 266,
    kGetNamespace = 272,
    kLogon = 8453,
    kLogoff = 8454,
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
};

// The position here is the index into a record's fields, so the order must match the store's field
// order. For example, id 14865 is field 1.
const DISPID kFieldIds[kOutlookFields] = {14854, 14865, 14856, 14875, 14857, 14895, 14876,
                                          14881, 14884, 14885, 32899, 32915, 32931};
const char kStoreId[] = "ZJSTANDINSTORE0001";
// MAPI's "not found", which Outlook raises for an item that is not there.
const HRESULT kMapiNotFound = (HRESULT)0x8004010F;
const int kContactItemType = 2;
const int kContactsFolder = 10;

// Returns -1 for an id that is not a field, which ItemObject reports as an unknown member.
int FieldOf(DISPID dispid)
{
    for (int i = 0; i < kOutlookFields; ++i) {
        if (kFieldIds[i] == dispid)
            return i;
    }
    return -1;
}

// The i-th argument in the caller's order, converted; false when missing
// or of another kind.
bool ArgAs(DISPPARAMS* params, UINT i, VARTYPE vt, VARIANT& out)
{
    VariantInit(&out);
    if (!params || i >= params->cArgs)
        return false;
    // Automation passes arguments last to first. With two arguments, index 0 is read from
    // rgvarg[1] and index 1 from rgvarg[0].
    VARIANT& arg = params->rgvarg[params->cArgs - 1 - i];
    // Script-like callers may pass a reference to another VARIANT, so the inner value is converted
    // instead.
    const VARIANT* src = arg.vt == (VT_BYREF | VT_VARIANT) ? arg.pvarVal : &arg;
    return SUCCEEDED(VariantChangeType(&out, const_cast<VARIANT*>(src), 0, vt));
}

// Leaves the text untouched on failure. The converted copy owns a BSTR, so it is cleared once the
// text has been taken.
bool ArgString(DISPPARAMS* params, UINT i, std::string& text)
{
    VARIANT v;
    if (!ArgAs(params, i, VT_BSTR, v))
        return false;
    text = OutlookStore::Narrow(v.bstrVal, (int)SysStringLen(v.bstrVal));
    VariantClear(&v);
    return true;
}

void SetString(VARIANT* result, const std::string& text)
{
    if (!result)
        return;
    std::wstring wide = OutlookStore::Widen(text);
    // Overwrites the result without clearing it, which relies on Invoke having initialised it. The
    // caller of Invoke owns the BSTR.
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(wide.data(), (UINT)wide.size());
}

// Takes over the object's reference: it goes to the caller in the result, or is released when
// there is no result to hold it. A null object is still returned as VT_DISPATCH, with a NULL
// pointer.
void SetObject(VARIANT* result, IDispatch* object)
{
    if (!result) {
        if (object)
            object->Release();
        return;
    }
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
}

// Holds its own copy of a record. Two objects made for the same entry do not see each other's
// edits until one is saved and the item is fetched again.
class ItemObject : public DispatchObject {
public:
    explicit ItemObject(const OutlookRecord& record) : m_record(record) {}

protected:
    HRESULT Call(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, std::string& error) override
    {
        switch (dispid) {
        case kEntryID:
            SetString(result, m_record.entryId);
            return S_OK;
        case kSave:
            // Distribution lists cannot be saved here. In the return, the assignment binds tighter
            // than the comma, so the text is set and E_FAIL is what is returned.
            if (m_record.bDistList || !OutlookStore::Get().Save(m_record))
                return error = "The item could not be saved.", E_FAIL;
            return S_OK;
        case kDelete:
            if (m_record.entryId.empty() || !OutlookStore::Get().Remove(m_record.entryId))
                return error = "The item could not be deleted.", E_FAIL;
            // Without an id, a second delete of the same object fails instead of reaching the
            // store.
            m_record.entryId.clear();
            return S_OK;
        case kDisplay: {
            std::string values[kOutlookFields];
            // Imitates a user editing and saving in the displayed window. An empty value leaves a
            // field alone and "-" clears it: with "Ann" stored, "" keeps "Ann", "-" gives an empty
            // field and "Bob" replaces it.
            if (!m_record.bDistList && OutlookStore::Get().DisplaySaves(values)) {
                for (int i = 0; i < kOutlookFields; ++i) {
                    if (!values[i].empty())
                        m_record.fields[i] = values[i] == "-" ? std::string() : values[i];
                }
                if (!OutlookStore::Get().Save(m_record))
                    return error = "The item could not be saved.", E_FAIL;
            }
            return S_OK;
        }
        default:
            break;
        }
        int field = FieldOf(dispid);
        if (field < 0)
            return DISP_E_MEMBERNOTFOUND;
        // Field access fails for a distribution list, though its entry id can still be read.
        if (m_record.bDistList)
            return error = "The property is not supported by this kind of item.", E_FAIL;
        if (flags & DISPATCH_PROPERTYPUT) {
            // A put carries the new value as its only argument. If it cannot be converted to text,
            // the field keeps its old value.
            if (!ArgString(params, 0, m_record.fields[field]))
                return DISP_E_TYPEMISMATCH;
            return S_OK;
        }
        SetString(result, m_record.fields[field]);
        return S_OK;
    }

private:
    OutlookRecord m_record;
};

// Returns a new object with one reference for the caller, or NULL when the store has no such
// entry.
IDispatch* MakeItem(const std::string& entryId)
{
    OutlookRecord record;
    if (!OutlookStore::Get().Find(entryId, record))
        return NULL;
    return new ItemObject(record);
}

// A live view of the folder, as Outlook's: items saved after it was taken
// are counted and walked from the next GetFirst.
class ItemsObject : public DispatchObject {
protected:
    HRESULT Call(DISPID dispid, WORD, DISPPARAMS*, VARIANT* result, std::string&) override
    {
        if (dispid == kCount || dispid == kGetFirst)
            m_ids = OutlookStore::Get().EntryIds();
        switch (dispid) {
        case kCount:
            if (result) {
                result->vt = VT_I4;
                result->lVal = (LONG)m_ids.size();
            }
            return S_OK;
        case kGetFirst:
            m_next = 0;
            // fall through
        case kGetNext: {
            IDispatch* item = NULL;
            // Entries removed since the list of ids was taken are passed over. If B is deleted
            // during a walk of A, B and C, the caller gets A, then C, then a NULL object with S_OK
            // to mark the end.
            while (!item && m_next < m_ids.size())
                item = MakeItem(m_ids[m_next++]);
            SetObject(result, item);
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    std::vector<std::string> m_ids;
    size_t m_next = 0;
};

class FolderObject : public DispatchObject {
protected:
    HRESULT Call(DISPID dispid, WORD, DISPPARAMS*, VARIANT* result, std::string&) override
    {
        if (dispid == kItems) {
            // Outlook may answer with no object at all, and no error.
            SetObject(result, OutlookStore::Get().FolderWithoutItems() ? NULL : new ItemsObject());
            return S_OK;
        }
        if (dispid == kStoreID) {
            SetString(result, kStoreId);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

class NameSpaceObject : public DispatchObject {
protected:
    HRESULT Call(DISPID dispid, WORD, DISPPARAMS* params, VARIANT* result, std::string& error) override
    {
        switch (dispid) {
        case kLogon:
        case kLogoff:
            return S_OK;
        case kGetItemFromID: {
            std::string entryId;
            std::string store;
            if (!ArgString(params, 0, entryId) || !ArgString(params, 1, store))
                return DISP_E_TYPEMISMATCH;
            // Both ids have to match; an unknown store is reported the same way as a missing item.
            IDispatch* item = store == kStoreId ? MakeItem(entryId) : NULL;
            // Outlook tells a missing item from other failures by this code.
            if (!item)
                return error = "The operation failed. An object could not be found.", kMapiNotFound;
            SetObject(result, item);
            return S_OK;
        }
        case kGetDefaultFolder: {
            VARIANT type;
            // The type is converted to a long first, so a short 10 is accepted as well. A VT_I4
            // value owns nothing and needs no clearing.
            if (!ArgAs(params, 0, VT_I4, type) || type.lVal != kContactsFolder)
                return error = "Only the contacts folder is kept here.", E_INVALIDARG;
            SetObject(result, new FolderObject());
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }
};

class ApplicationObject : public DispatchObject {
protected:
    HRESULT Call(DISPID dispid, WORD, DISPPARAMS* params, VARIANT* result, std::string& error) override
    {
        if (dispid == kGetNamespace) {
            std::string type;
            if (!ArgString(params, 0, type) || type != "MAPI")
                return error = "Only the MAPI name space is kept here.", E_INVALIDARG;
            SetObject(result, new NameSpaceObject());
            return S_OK;
        }
        if (dispid == kCreateItem) {
            VARIANT type;
            if (!ArgAs(params, 0, VT_I4, type) || type.lVal != kContactItemType)
                return error = "Only contact items are made here.", E_INVALIDARG;
            // The new item starts from a default record and is not in the store until it is saved.
            SetObject(result, new ItemObject(OutlookRecord()));
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

}  // namespace

// The count starts at one, and that reference passes to whoever receives the object.
DispatchObject::DispatchObject() : m_nRefs(1)
{
    InterlockedIncrement(&s_nObjects);
}

DispatchObject::~DispatchObject()
{
    InterlockedDecrement(&s_nObjects);
}

STDMETHODIMP DispatchObject::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) DispatchObject::AddRef()
{
    return (ULONG)InterlockedIncrement(&m_nRefs);
}

STDMETHODIMP_(ULONG) DispatchObject::Release()
{
    // The local keeps the new count readable after the object has deleted itself.
    LONG n = InterlockedDecrement(&m_nRefs);
    if (n == 0)
        delete this;
    return (ULONG)n;
}

STDMETHODIMP DispatchObject::GetTypeInfoCount(UINT* pctinfo)
{
    if (pctinfo)
        *pctinfo = 0;
    return S_OK;
}

STDMETHODIMP DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo**)
{
    return E_NOTIMPL;
}

STDMETHODIMP DispatchObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    // Names are not resolved, so callers must already know the numeric dispatch ids.
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP DispatchObject::Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                    EXCEPINFO* excep, UINT*)
{
    // Call writes into the result without clearing it, so it must be empty before any handler
    // runs.
    if (result)
        VariantInit(result);
    std::string error;
    // A forced failure is decided before Call, so the requested action has no effect in that case.
    HRESULT hr = OutlookStore::Get().ShouldFail(dispid) ? (error = "Injected failure.", E_FAIL)
                                                        : Call(dispid, flags, params, result, error);
    // Only failures with a text become exceptions. An unknown member returns DISP_E_MEMBERNOTFOUND
    // directly, while a missing item returns DISP_E_EXCEPTION with kMapiNotFound in scode.
    if (SUCCEEDED(hr) || error.empty())
        return hr;
    if (result)
        VariantClear(result);
    if (excep) {
        // Zeroed first so that unused members, such as the deferred fill-in pointer, are null. The
        // caller frees the strings.
        ZeroMemory(excep, sizeof(*excep));
        excep->bstrSource = SysAllocString(L"Outlook stand-in");
        std::wstring text = OutlookStore::Widen(error);
        excep->bstrDescription = SysAllocStringLen(text.data(), (UINT)text.size());
        excep->scode = hr;
    }
    return DISP_E_EXCEPTION;
}

IDispatch* CreateOutlookApplication()
{
    // The store is reloaded for each new application object, before any call can read from it. The
    // caller owns the returned reference.
    OutlookStore::Get().Reload();
    return new ApplicationObject();
}

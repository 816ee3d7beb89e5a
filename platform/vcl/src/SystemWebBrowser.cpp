// The system's WebBrowser control hosted in place in the wrapper's window:
// the site and frame interfaces the control asks its container for, and the
// DWebBrowserEvents2 sink its events arrive on. One object plays all parts;
// the wrapper owns it, and COM references only keep it alive until the
// control has let go after Detach.
#include "SHDocVw.h"

#include <exdisp.h>
#include <exdispid.h>
#include <ole2.h>

namespace {

// Connects the system's browser control to one host window and turns its COM events into
// IWebBrowserEvents calls. Attach creates the control, gives it this object as its site, activates
// it in place and subscribes to its events, which then come in through Invoke. Detach undoes this
// in a fixed order and may follow a partly failed Attach, since it tests the pointers it releases.
// Between the two, Resize, PutSilent and Navigate drive the control through the held interfaces.
// The calling thread must have OLE started before Attach, as TApplication::Initialize does.
class SystemWebBrowser : public IWebBrowserEngine,
                         public IOleClientSite,
                         public IOleInPlaceSite,
                         public IOleInPlaceFrame,
                         public IDispatch {
public:
    HRESULT Attach(HWND host, IWebBrowserEvents* events) override;
    void Detach() override;
    void Resize(const RECT& rect) override;
    HRESULT PutSilent(bool silent) override;
    HRESULT Navigate(const std::wstring& url) override;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The new count is kept in a local variable because m_refs no longer exists after the
        // delete.
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return refs;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, shared by the site and the frame
    STDMETHODIMP GetWindow(HWND* out) override
    {
        *out = m_host;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus or tool bars.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE means the key was not used here, so the control goes on handling it.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the DWebBrowserEvents2 sink
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                        UINT*) override;

private:
    // The initial count belongs to SystemWebBrowserHandle, whose destructor gives it up.
    LONG m_refs = 1;
    HWND m_host = nullptr;
    // Not owned. Null before Attach and after Detach, and Invoke then drops the event.
    IWebBrowserEvents* m_events = nullptr;
    IOleObject* m_object = nullptr;
    IWebBrowser2* m_browser = nullptr;
    IConnectionPoint* m_eventPoint = nullptr;
    DWORD m_cookie = 0;
};

// Owned by the wrapper through a unique_ptr; the COM count is what keeps
// the object while the control still holds it.
class SystemWebBrowserHandle : public IWebBrowserEngine {
public:
    SystemWebBrowserHandle() : m_browser(new SystemWebBrowser) {}
    // Releases instead of deleting: if the control still holds a reference, the object lives until
    // that one is released too.
    ~SystemWebBrowserHandle() { m_browser->Release(); }
    HRESULT Attach(HWND host, IWebBrowserEvents* events) override { return m_browser->Attach(host, events); }
    void Detach() override { m_browser->Detach(); }
    void Resize(const RECT& rect) override { m_browser->Resize(rect); }
    HRESULT PutSilent(bool silent) override { return m_browser->PutSilent(silent); }
    HRESULT Navigate(const std::wstring& url) override { return m_browser->Navigate(url); }

private:
    SystemWebBrowser* m_browser;
};

// Each step needs the one before it. On failure the error is returned with the interfaces obtained
// so far still held, and Detach releases them.
HRESULT SystemWebBrowser::Attach(HWND host, IWebBrowserEvents* events)
{
    m_host = host;
    m_events = events;
    HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      reinterpret_cast<void**>(&m_object));
    if (FAILED(result))
        return result;
    // The site must be set before activation, because the control asks it for the host window and
    // the frame while it activates.
    result = m_object->SetClientSite(static_cast<IOleClientSite*>(this));
    if (FAILED(result))
        return result;
    RECT rect;
    GetClientRect(host, &rect);
    // Activates the control at the full client size, so it fills the host before the first Resize.
    result = m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0,
                              host, &rect);
    if (FAILED(result))
        return result;
    result = m_object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser));
    if (FAILED(result))
        return result;

    IConnectionPointContainer* points = nullptr;
    result = m_object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points));
    if (FAILED(result))
        return result;
    result = points->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_eventPoint);
    // The container was needed only to find the connection point; m_eventPoint holds its own
    // reference.
    points->Release();
    if (FAILED(result))
        return result;
    // The cookie identifies this subscription and is needed again for Unadvise. From here on the
    // control holds a reference to this object.
    return m_eventPoint->Advise(static_cast<IDispatch*>(this), &m_cookie);
}

void SystemWebBrowser::Detach()
{
    // Cleared first, so that events raised while the control shuts down no longer reach the
    // wrapper.
    m_events = nullptr;
    if (m_eventPoint) {
        // A zero cookie means Advise did not succeed, so there is no subscription to end.
        if (m_cookie)
            m_eventPoint->Unadvise(m_cookie);
        m_eventPoint->Release();
        m_eventPoint = nullptr;
        m_cookie = 0;
    }
    if (m_browser) {
        m_browser->Release();
        m_browser = nullptr;
    }
    if (m_object) {
        // Close deactivates the control while it still has its site; only then is the site taken
        // away, which lets the control drop its references to this object.
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
        m_object->Release();
        m_object = nullptr;
    }
}

void SystemWebBrowser::Resize(const RECT& rect)
{
    if (!m_object)
        return;
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(m_object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
        // The same rectangle serves as position and clip, so the control is shown whole. It is in
        // client coordinates of the host window.
        inPlace->SetObjectRects(&rect, &rect);
        inPlace->Release();
    }
}

HRESULT SystemWebBrowser::PutSilent(bool silent)
{
    if (!m_browser)
        return E_FAIL;
    // Through the dispatch interface by number, as the control's type
    // library gives the property.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    // A COM boolean is 16 bits wide with true as -1, so a C++ bool must be converted rather than
    // copied.
    value.boolVal = silent ? VARIANT_TRUE : VARIANT_FALSE;
    // A property put has to pass its value as an argument named DISPID_PROPERTYPUT, hence one
    // argument and one name in params.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    return m_browser->Invoke(551, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                             nullptr, nullptr);
}

HRESULT SystemWebBrowser::Navigate(const std::wstring& url)
{
    if (!m_browser)
        return E_FAIL;
    // Navigate takes a BSTR, which the caller still owns after the call and frees below.
    BSTR address = SysAllocString(url.c_str());
    if (!address)
        return E_OUTOFMEMORY;
    VARIANT empty;
    // VT_EMPTY stands for the optional flags, target frame, post data and headers, which are left
    // out.
    VariantInit(&empty);
    HRESULT result = m_browser->Navigate(address, &empty, &empty, &empty, &empty);
    SysFreeString(address);
    return result;
}

STDMETHODIMP SystemWebBrowser::QueryInterface(REFIID iid, void** out)
{
    // Each interface has its own base subobject, so the cast picks the matching pointer. IUnknown
    // is answered from the same base every time, because COM compares that pointer to tell whether
    // two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
        *out = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
        *out = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
        *out = static_cast<IOleInPlaceFrame*>(this);
    else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2)
        *out = static_cast<IDispatch*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The caller receives a counted reference; the failing branch returns before this.
    AddRef();
    return S_OK;
}

STDMETHODIMP SystemWebBrowser::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                LPRECT position, LPRECT clip,
                                                LPOLEINPLACEFRAMEINFO info)
{
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer is handed out as a counted reference, which the control releases.
    AddRef();
    *document = nullptr;
    // Position and clip both cover the host's client area, the same rectangle that Attach passes
    // to DoVerb.
    GetClientRect(m_host, position);
    GetClientRect(m_host, clip);
    info->fMDIApp = FALSE;
    // The frame window is the top-level window around the host, not the host itself.
    info->hwndFrame = GetAncestor(m_host, GA_ROOT);
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
}

// Arguments arrive in reverse order; only strings are read, and only when
// they are strings.
std::wstring StringArgument(DISPPARAMS* params, UINT fromEnd)
{
    if (!params || fromEnd >= params->cArgs)
        return std::wstring();
    // Despite its name, fromEnd counts from the first declared parameter. DocumentComplete has two
    // arguments, so position 1, the URL, is rgvarg[2 - 1 - 1], which is rgvarg[0].
    VARIANT* arg = &params->rgvarg[params->cArgs - 1 - fromEnd];
    // The length comes from the BSTR itself, so embedded null characters are kept.
    if (arg->vt == VT_BSTR && arg->bstrVal)
        return std::wstring(arg->bstrVal, SysStringLen(arg->bstrVal));
    // The control passes some strings, such as the URL of DocumentComplete, as a reference to
    // another variant, which is followed one level.
    if (arg->vt == (VT_BYREF | VT_VARIANT) && arg->pvarVal && arg->pvarVal->vt == VT_BSTR &&
        arg->pvarVal->bstrVal)
        return std::wstring(arg->pvarVal->bstrVal, SysStringLen(arg->pvarVal->bstrVal));
    return std::wstring();
}

// Uses the same index rule as StringArgument; a missing argument or a type other than VT_I4 gives
// 0.
long LongArgument(DISPPARAMS* params, UINT fromEnd)
{
    if (!params || fromEnd >= params->cArgs)
        return 0;
    VARIANT* arg = &params->rgvarg[params->cArgs - 1 - fromEnd];
    return arg->vt == VT_I4 ? arg->lVal : 0;
}

// Receives the control's events by number and forwards five of them; other numbers are accepted
// and ignored with S_OK.
STDMETHODIMP SystemWebBrowser::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                      EXCEPINFO*, UINT*)
{
    if (!m_events)
        return S_OK;
    switch (id) {
    case DISPID_TITLECHANGE:
        m_events->TitleChange(StringArgument(params, 0));
        break;
    case DISPID_DOCUMENTCOMPLETE:
        // Position 0 is the browser object that finished, so the URL is at position 1.
        m_events->DocumentComplete(StringArgument(params, 1));
        break;
    case DISPID_DOWNLOADBEGIN:
        m_events->DownloadBegin();
        break;
    case DISPID_DOWNLOADCOMPLETE:
        m_events->DownloadComplete();
        break;
    case DISPID_PROGRESSCHANGE:
        m_events->ProgressChange(LongArgument(params, 0), LongArgument(params, 1));
        break;
    }
    return S_OK;
}

}  // namespace

// Builds only the handle and its site object; the control itself is created in Attach.
std::unique_ptr<IWebBrowserEngine> CreateSystemWebBrowser()
{
    return std::unique_ptr<IWebBrowserEngine>(new SystemWebBrowserHandle);
}

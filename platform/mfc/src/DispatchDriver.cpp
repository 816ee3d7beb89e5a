// COleDispatchDriver and the automation exceptions: late-bound calls by
// dispatch id through IDispatch::Invoke, with ANSI texts on our side and
// BSTRs on the server's.
#include <afxdisp.h>

#include <stdarg.h>

#include "ExceptionText.h"

// Holds one IDispatch pointer per driver and turns variable argument lists into automation calls.
// InvokeHelper and SetProperty both end in InvokeHelperV, which packs the arguments, invokes,
// clears them and lets StoreResult convert the answer into the caller's variable. Failed calls are
// thrown as pointers: COleDispatchException for an error the server raised, COleException for the
// rest. CreateDispatch instead answers FALSE and fills an optional error object. The auto-release
// flag decides whether the driver gives up a reference when it lets go of its pointer.
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {

// The automation calls take at most this many arguments here.
const int kMaxArgs = 16;

BSTR AnsiToBstr(LPCSTR lpsz)
{
    if (!lpsz)
        lpsz = "";
    // The count includes the terminator: "abc" gives 4, so a BSTR of 3 characters is allocated.
    // SysAllocStringLen adds room for a terminator, so the second pass can write all 4.
    int n = MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
    BSTR bstr = SysAllocStringLen(NULL, n > 0 ? n - 1 : 0);
    if (bstr && n > 0)
        MultiByteToWideChar(CP_ACP, 0, lpsz, -1, bstr, n);
    return bstr;
}

CString BstrToAnsi(BSTR bstr)
{
    CString text;
    if (!bstr)
        return text;
    // The explicit length keeps embedded nulls, and n then counts no terminator. An empty BSTR
    // gives 0 and ends as an empty text.
    int n = WideCharToMultiByte(CP_ACP, 0, bstr, (int)SysStringLen(bstr), NULL, 0, NULL, NULL);
    if (n <= 0)
        return text;
    LPSTR p = text.GetBuffer(n);
    WideCharToMultiByte(CP_ACP, 0, bstr, (int)SysStringLen(bstr), p, n, NULL, NULL);
    text.ReleaseBuffer(n);
    return text;
}

}  // namespace

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    char text[64];
    wsprintfA(text, "Automation error 0x%08lX.", (unsigned long)m_sc);
    return CopyExceptionMessage(text, lpszError, nMaxError, pnHelpContext);
}

SCODE PASCAL COleException::Process(const CException* pAnyException)
{
    if (const COleException* pOle = dynamic_cast<const COleException*>(pAnyException))
        return pOle->m_sc;
    // A dispatch exception starts with m_scError at S_OK, so a zero code is answered as
    // DISP_E_EXCEPTION, never as success. A null pointer fails both casts and gives E_UNEXPECTED.
    if (const COleDispatchException* pDisp = dynamic_cast<const COleDispatchException*>(pAnyException))
        return pDisp->m_scError ? pDisp->m_scError : DISP_E_EXCEPTION;
    return E_UNEXPECTED;
}

COleDispatchException::COleDispatchException(LPCSTR lpszDescription, UINT, WORD wCode)
    : m_wCode(wCode), m_scError(S_OK), m_strDescription(lpszDescription ? lpszDescription : "")
{
}

BOOL COleDispatchException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    return CopyExceptionMessage(m_strDescription, lpszError, nMaxError, pnHelpContext);
}

void AFXAPI AfxThrowOleException(SCODE sc)
{
    throw new COleException(sc);
}

void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription, UINT nHelpId)
{
    throw new COleDispatchException(lpszDescription, nHelpId, wCode);
}

COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(NULL), m_bAutoRelease(TRUE) {}

// Takes the pointer without AddRef: with bAutoRelease set, the driver uses up the caller's
// reference; without it, the pointer is only borrowed and must outlive the driver's use.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease)
{
}

COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE)
{
    // The copy holds a reference of its own, so it releases automatically even when the source
    // only borrowed its pointer.
    if (m_lpDispatch)
        m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other)
{
    if (this != &other) {
        // AddRef comes before the release: if both drivers hold the same object, releasing first
        // could destroy it.
        if (other.m_lpDispatch)
            other.m_lpDispatch->AddRef();
        ReleaseDispatch();
        m_lpDispatch = other.m_lpDispatch;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

COleDispatchDriver::~COleDispatchDriver()
{
    ReleaseDispatch();
}

BOOL COleDispatchDriver::CreateDispatch(LPCSTR lpszProgID, COleException* pError)
{
    CLSID clsid;
    BSTR progId = AnsiToBstr(lpszProgID);
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    SysFreeString(progId);
    // A failed lookup returns before the other overload runs, so the driver still holds its
    // earlier pointer. A failure in that overload leaves it empty.
    if (FAILED(hr)) {
        if (pError)
            pError->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError)
{
    ReleaseDispatch();
    LPDISPATCH lpDispatch = NULL;
    HRESULT hr = CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                  (void**)&lpDispatch);
    if (FAILED(hr) || !lpDispatch) {
        if (pError)
            pError->m_sc = FAILED(hr) ? hr : E_NOINTERFACE;
        return FALSE;
    }
    // Hands over the reference that CoCreateInstance returned, so no AddRef is needed.
    AttachDispatch(lpDispatch, TRUE);
    return TRUE;
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease)
{
    // The old reference goes first, so the incoming pointer must carry its own even when it names
    // the same object.
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    LPDISPATCH lpDispatch = m_lpDispatch;
    m_lpDispatch = NULL;
    return lpDispatch;
}

void COleDispatchDriver::ReleaseDispatch()
{
    if (m_lpDispatch && m_bAutoRelease)
        m_lpDispatch->Release();
    m_lpDispatch = NULL;
}

void AFX_CDECL COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                                const BYTE* pbParamInfo, ...)
{
    va_list args;
    va_start(args, pbParamInfo);
    try {
        InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

// Reads the arguments in the order given into a VARIANT array in the
// reverse order that IDispatch::Invoke expects.
static int ReadArguments(const BYTE* pbParamInfo, va_list argList, VARIANTARG* pArgs)
{
    // The parameter info is a zero-terminated string of VARTYPE bytes, one per argument, so its
    // length is the argument count; NULL means no arguments.
    int nArgs = pbParamInfo ? lstrlenA((LPCSTR)pbParamInfo) : 0;
    if (nArgs > kMaxArgs)
        AfxThrowOleException(E_INVALIDARG);
    for (int i = 0; i < nArgs; ++i) {
        // With three arguments, the first lands in slot 2 and the last in slot 0.
        VARIANTARG& arg = pArgs[nArgs - 1 - i];
        VariantInit(&arg);
        switch (pbParamInfo[i]) {
        case VT_I2:
            arg.vt = VT_I2;
            // A short is promoted to int in a variable argument list, so it must be read as one.
            arg.iVal = (SHORT)va_arg(argList, int);
            break;
        case VT_I4:
            arg.vt = VT_I4;
            arg.lVal = va_arg(argList, long);
            break;
        case VT_BOOL:
            arg.vt = VT_BOOL;
            arg.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case VT_BSTR:
            arg.vt = VT_BSTR;
            arg.bstrVal = AnsiToBstr(va_arg(argList, LPCSTR));
            break;
        case VT_DISPATCH:
            arg.vt = VT_DISPATCH;
            arg.pdispVal = va_arg(argList, LPDISPATCH);
            // Balances the VariantClear after the call; the caller's own reference stays
            // untouched.
            if (arg.pdispVal)
                arg.pdispVal->AddRef();
            break;
        case VT_VARIANT: {
            const VARIANT* pValue = va_arg(argList, const VARIANT*);
            // A null pointer leaves the argument VT_EMPTY, as VariantInit set it.
            if (pValue)
                VariantCopy(&arg, const_cast<VARIANT*>(pValue));
            break;
        }
        default:
            // Frees what was already packed, since the caller never learns the count once this
            // throws. With three arguments and a bad third type, slots 2 and 1 are cleared.
            for (int k = 0; k < i; ++k)
                VariantClear(&pArgs[nArgs - 1 - k]);
            AfxThrowOleException(E_INVALIDARG);
        }
    }
    return nArgs;
}

static void StoreResult(VARTYPE vtRet, void* pvRet, VARIANT& result)
{
    if (vtRet == VT_EMPTY || !pvRet)
        return;
    if (vtRet == VT_VARIANT) {
        *(VARIANT*)pvRet = result;
        // Ownership moved with the bitwise copy, so the source is reset without being cleared. The
        // target is overwritten as it stands and must own nothing beforehand.
        VariantInit(&result);
        return;
    }
    // Converts in place, so a server may answer VT_I2 where VT_I4 was asked for.
    if (result.vt != vtRet && FAILED(VariantChangeType(&result, &result, 0, vtRet))) {
        VariantClear(&result);
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    }
    switch (vtRet) {
    case VT_I2:
        *(short*)pvRet = result.iVal;
        break;
    case VT_I4:
        *(long*)pvRet = result.lVal;
        break;
    case VT_BOOL:
        *(BOOL*)pvRet = result.boolVal != VARIANT_FALSE;
        break;
    case VT_BSTR:
        *(CString*)pvRet = BstrToAnsi(result.bstrVal);
        break;
    case VT_DISPATCH:
        *(LPDISPATCH*)pvRet = result.pdispVal;
        // The caller now owns the reference; resetting the variant keeps the VariantClear below
        // from releasing it.
        VariantInit(&result);
        break;
    default:
        break;
    }
    VariantClear(&result);
}

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList)
{
    if (!m_lpDispatch)
        AfxThrowOleException(E_POINTER);

    VARIANTARG args[kMaxArgs];
    DISPPARAMS params = {};
    params.cArgs = ReadArguments(pbParamInfo, argList, args);
    params.rgvarg = params.cArgs ? args : NULL;
    // Invoke wants the new value of a property named with this id. Named arguments come first in
    // the array, and slot 0 holds the last one given, so the value must be passed last.
    DISPID named = DISPID_PROPERTYPUT;
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        params.cNamedArgs = 1;
        params.rgdispidNamedArgs = &named;
    }

    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info = {};
    UINT nArgErr = 0;
    HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params,
                                      vtRet == VT_EMPTY ? NULL : &result, &info, &nArgErr);
    // Cleared before the result is looked at, so no path below has to free the arguments.
    for (UINT i = 0; i < params.cArgs; ++i)
        VariantClear(&args[i]);

    if (hr == DISP_E_EXCEPTION) {
        // A server may put off filling in the texts; they must be fetched before they are read.
        if (info.pfnDeferredFillIn)
            info.pfnDeferredFillIn(&info);
        COleDispatchException* pError =
            new COleDispatchException(BstrToAnsi(info.bstrDescription), info.dwHelpContext, info.wCode);
        pError->m_strSource = BstrToAnsi(info.bstrSource);
        // A server may report only wCode and leave scode zero; the exception still needs a failure
        // code.
        pError->m_scError = info.scode ? info.scode : DISP_E_EXCEPTION;
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        VariantClear(&result);
        throw pError;
    }
    if (FAILED(hr)) {
        VariantClear(&result);
        AfxThrowOleException(hr);
    }
    StoreResult(vtRet, pvRet, result);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, NULL);
}

void AFX_CDECL COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    // A type list of one entry and its terminator, as ReadArguments expects.
    BYTE info[2] = {(BYTE)vtProp, 0};
    va_list args;
    va_start(args, vtProp);
    try {
        InvokeHelperV(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, info, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

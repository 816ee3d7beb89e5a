// Automation: control containment and the late-bound dispatch driver.
// The suite hosts no ActiveX controls in its dialogs, so enabling
// containment has nothing to set up; it is kept so start-up code reads as
// it would with MFC.
#pragma once

#include <afxwin.h>
#include <ole2.h>
#include <oleauto.h>

void AFXAPI AfxEnableControlContainer();

// Parameter kinds of InvokeHelper's list, one byte each.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"

// A failed automation call: the result code of the call.
class COleException : public CException {
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(SCODE sc = S_OK) : m_sc(sc) {}
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;
    static SCODE PASCAL Process(const CException* pAnyException);

    SCODE m_sc;
};

// The server raised an error of its own (DISP_E_EXCEPTION): its
// description, source and code.
class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)
public:
    COleDispatchException(LPCSTR lpszDescription, UINT nHelpId, WORD wCode);
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;

    WORD m_wCode;
    SCODE m_scError;
    CString m_strSource;
    CString m_strDescription;
};

void AFXAPI AfxThrowOleException(SCODE sc);
void AFXAPI AfxThrowOleDispatchException(WORD wCode, LPCSTR lpszDescription, UINT nHelpId = 0);

// Holds one IDispatch and calls its members by dispatch id. Strings pass
// as ANSI texts (VTS_BSTR takes an LPCSTR, a VT_BSTR result fills a
// CString); failures throw COleException or COleDispatchException.
class COleDispatchDriver {
public:
    COleDispatchDriver();
    explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    COleDispatchDriver(const COleDispatchDriver& other);
    COleDispatchDriver& operator=(const COleDispatchDriver& other);
    virtual ~COleDispatchDriver();

    // The object of a ProgID, created in-process or as a local server.
    BOOL CreateDispatch(LPCSTR lpszProgID, COleException* pError = NULL);
    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);
    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    LPDISPATCH DetachDispatch();
    void ReleaseDispatch();

    // wFlags: DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT.
    // vtRet VT_EMPTY takes no result; VT_I4 fills a long, VT_BOOL a BOOL,
    // VT_BSTR a CString, VT_DISPATCH an LPDISPATCH (the caller releases it),
    // VT_VARIANT a VARIANT (the caller clears it).
    void AFX_CDECL InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                const BYTE* pbParamInfo, ...);
    void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                       va_list argList);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    void AFX_CDECL SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

    operator LPDISPATCH() { return m_lpDispatch; }

    LPDISPATCH m_lpDispatch;
    BOOL m_bAutoRelease;
};

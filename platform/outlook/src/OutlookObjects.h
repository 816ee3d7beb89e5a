// The automation objects of the stand-in: Application, NameSpace, the
// contacts folder, its Items and the items themselves. They answer only
// calls by dispatch id (no names, no type information), with the argument
// forms the phone book uses; an error is raised as DISP_E_EXCEPTION with a
// description.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

// The base: reference counting and IDispatch over one virtual call.
class DispatchObject : public IDispatch {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override;

    // Objects alive in the process; the server stays loaded while any is.
    static LONG s_nObjects;

protected:
    DispatchObject();
    virtual ~DispatchObject();
    // S_OK, or an error with its text in error (raised as an exception) or
    // without (returned as it is).
    virtual HRESULT Call(DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, std::string& error) = 0;

private:
    LONG m_nRefs;
};

// The object that CoCreateInstance gives for "Outlook.Application".
IDispatch* CreateOutlookApplication();

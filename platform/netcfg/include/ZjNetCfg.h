// The network-configuration objects the program uses, declared by us from
// the interfaces Windows 2000 and XP publish: the slots keep the system's
// order, so that the program's calls reach the same methods there as in
// our stand-in, which is built from this same header.
#pragma once

#include <objbase.h>

// {5B035261-40F9-11D1-AAEC-00805FC1270E}
const CLSID CLSID_CNetCfg = {0x5B035261, 0x40F9, 0x11D1, {0xAA, 0xEC, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
// Each identifier must match the system's byte for byte, because QueryInterface finds an interface
// by this value alone. Being const, they have internal linkage in C++, so several source files can
// include the header without duplicate definitions.
const IID IID_INetCfg = {0xC0E8AE93, 0x306E, 0x11D1, {0xAA, 0xCF, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
const IID IID_INetCfgLock = {0xC0E8AE9F, 0x306E, 0x11D1, {0xAA, 0xCF, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
const IID IID_INetCfgComponent = {0xC0E8AE99, 0x306E, 0x11D1, {0xAA, 0xCF, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
const IID IID_INetCfgComponentBindings = {0xC0E8AE9E, 0x306E, 0x11D1,
                                          {0xAA, 0xCF, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
const IID IID_INetCfgBindingPath = {0xC0E8AE96, 0x306E, 0x11D1, {0xAA, 0xCF, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};
const IID IID_IEnumNetCfgBindingPath = {0xC0E8AE91, 0x306E, 0x11D1,
                                        {0xAA, 0xCF, 0x00, 0x80, 0x5F, 0xC1, 0x27, 0x0E}};

// The write lock is held by another program.
const HRESULT NETCFG_E_NO_WRITE_LOCK = static_cast<HRESULT>(0x8004A024);

// Binding paths that start at a component and go down to the adapters.
const DWORD EBP_ABOVE = 1;
// A separate bit from EBP_ABOVE; one of the two is passed to EnumBindingPaths to choose the
// direction.
const DWORD EBP_BELOW = 2;

struct INetCfgComponent;
struct INetCfgBindingPath;
// This type and IEnumNetCfgBindingInterface are only declared, which is enough for the pointer
// parameters that keep their slots in place. Calling a method on either needs a full definition
// first.
struct IEnumNetCfgComponent;
struct IEnumNetCfgBindingInterface;

// IUnknown takes slots 0 to 2, so Initialize is slot 3, Apply slot 5 and FindComponent slot 8.
// Adding, removing or moving a method shifts those after it, and calls would then land in the
// wrong system method without any compile error.
struct INetCfg : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Initialize(PVOID pvReserved) = 0;
    virtual HRESULT STDMETHODCALLTYPE Uninitialize() = 0;
    // Changes made through the other interfaces take effect only with this call; Cancel drops them
    // instead.
    virtual HRESULT STDMETHODCALLTYPE Apply() = 0;
    virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumComponents(const GUID* pguidClass, IEnumNetCfgComponent** ppenum) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindComponent(LPCWSTR pszwInfId, INetCfgComponent** pComponent) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryNetCfgClass(const GUID* pguidClass, REFIID riid, void** ppvObject) = 0;
};

// Reached through QueryInterface on the INetCfg object. To change the configuration, the lock is
// taken before Initialize and released after Uninitialize.
struct INetCfgLock : IUnknown {
    // Returns S_FALSE when the wait runs out, which SUCCEEDED accepts, so compare with S_OK. The
    // last parameter then receives the holder's description, to be freed with CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE AcquireWriteLock(DWORD cmsTimeout, LPCWSTR pszwClientDescription,
                                                       LPWSTR* ppszwClientDescription) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReleaseWriteLock() = 0;
    virtual HRESULT STDMETHODCALLTYPE IsWriteLocked(LPWSTR* ppszwClientDescription) = 0;
};

// Strings returned through LPWSTR* are allocated by the callee and freed by the caller with
// CoTaskMemFree. OpenParamKey hands out an open registry key that the caller closes.
struct INetCfgComponent : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDisplayName(LPWSTR* ppszwDisplayName) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDisplayName(LPCWSTR pszwDisplayName) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetHelpText(LPWSTR* pszwHelpText) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetId(LPWSTR* ppszwId) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCharacteristics(LPDWORD pdwCharacteristics) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInstanceGuid(GUID* pGuid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPnpDevNodeId(LPWSTR* ppszwDevNodeId) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClassGuid(GUID* pGuid) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetBindName(LPWSTR* ppszwBindName) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDeviceStatus(ULONG* pulStatus) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenParamKey(HKEY* phkey) = 0;
    virtual HRESULT STDMETHODCALLTYPE RaisePropertyUi(HWND hwndParent, DWORD dwFlags, IUnknown* punkContext) = 0;
};

struct IEnumNetCfgBindingPath : IUnknown {
    // Each path returned holds a reference that the caller must release. At the end the result is
    // S_FALSE, not a failure code, so a loop should test for S_OK.
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, INetCfgBindingPath** rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumNetCfgBindingPath** ppenum) = 0;
};

// Obtained from a component through QueryInterface.
struct INetCfgComponentBindings : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE BindTo(INetCfgComponent* pnccItem) = 0;
    virtual HRESULT STDMETHODCALLTYPE UnbindFrom(INetCfgComponent* pnccItem) = 0;
    virtual HRESULT STDMETHODCALLTYPE SupportsBindingInterface(DWORD dwFlags, LPCWSTR pszwInterfaceName) = 0;
    // The answer is S_OK for yes and S_FALSE for no. Both pass SUCCEEDED, so only a comparison
    // with S_OK tells them apart.
    virtual HRESULT STDMETHODCALLTYPE IsBoundTo(INetCfgComponent* pnccItem) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsBindableTo(INetCfgComponent* pnccItem) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumBindingPaths(DWORD dwFlags, IEnumNetCfgBindingPath** ppIEnum) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveBefore(INetCfgBindingPath* pncbItemSrc,
                                                 INetCfgBindingPath* pncbItemDest) = 0;
    virtual HRESULT STDMETHODCALLTYPE MoveAfter(INetCfgBindingPath* pncbItemSrc,
                                                INetCfgBindingPath* pncbItemDest) = 0;
};

// One chain of bindings, which can be switched on or off as a whole. As with IsBoundTo, the
// yes-or-no methods here answer S_OK or S_FALSE.
struct INetCfgBindingPath : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE IsSamePathAs(INetCfgBindingPath* pPath) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsSubPathOf(INetCfgBindingPath* pPath) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsEnabled() = 0;
    virtual HRESULT STDMETHODCALLTYPE Enable(BOOL fEnable) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPathToken(LPWSTR* ppszwPathToken) = 0;
    // Hands out a reference to the component, which the caller releases.
    virtual HRESULT STDMETHODCALLTYPE GetOwner(INetCfgComponent** ppComponent) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDepth(ULONG* pcInterfaces) = 0;
    virtual HRESULT STDMETHODCALLTYPE EnumBindingInterfaces(IEnumNetCfgBindingInterface** ppenumInterface) = 0;
};

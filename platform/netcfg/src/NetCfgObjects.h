// The stand-in's network-configuration objects. They are small and know
// each other's insides, so they share this one pair of files: the
// configuration object with its write lock, the two components
// "ms_msclient" and "ms_server", their binding paths and the enumerator.
// What is applied lands in HKEY_CURRENT_USER "Software\ZJ Stand-ins\netcfgx",
// where a test can also name a program that holds the write lock
// ("LockHolder") or take the modem card away ("CardInstalled" 0).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ZjNetCfg.h"

// What one configuration object has read and changed but not yet applied.
struct NetCfgSession {
    // Set by Initialize and cleared by Uninitialize. While it is false, the configuration object
    // finds no components and paths answer E_UNEXPECTED.
    bool initialized = false;
    // Needed by both Enable and Apply. It belongs to the session rather than to the lock
    // interface, so releasing an INetCfgLock pointer does not clear it while the object lives.
    bool locked = false;
    // Keyed by the full path token, which is also the registry value name. Paths search it on each
    // call instead of keeping an iterator, since Initialize and Uninitialize clear it.
    std::map<std::wstring, bool> enabled;
};

// Reference counting for an object that implements the given COM interface; QueryInterface is left
// to the derived class. Objects must be created with new, because the last Release deletes them.
template <class Interface>
class CUnknownImpl : public Interface {
public:
    // Release deletes through this base, so the destructor must be virtual for the derived members
    // to be destroyed.
    virtual ~CUnknownImpl() = default;
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The result is kept in a local because m_refs no longer exists after the delete.
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return refs;
    }

protected:
    // Starts at one for the creator, so a new object can be handed out without another AddRef.
    LONG m_refs = 1;
};

// Starts a session and shares it with whatever FindComponent returns. Its two interfaces are
// separate bases with different pointers, so QueryInterface has to cast to the one requested.
class CNetCfg : public CUnknownImpl<INetCfg>, public INetCfgLock {
public:
    CNetCfg();
    ~CNetCfg() override;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    // INetCfgLock brings its own pure AddRef and Release. Overriding them here serves both bases
    // with the single count in CUnknownImpl; without these two lines the class would stay
    // abstract.
    ULONG STDMETHODCALLTYPE AddRef() override { return CUnknownImpl<INetCfg>::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CUnknownImpl<INetCfg>::Release(); }

    HRESULT STDMETHODCALLTYPE Initialize(PVOID) override;
    HRESULT STDMETHODCALLTYPE Uninitialize() override;
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE Cancel() override;
    HRESULT STDMETHODCALLTYPE EnumComponents(const GUID*, IEnumNetCfgComponent**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindComponent(LPCWSTR pszwInfId, INetCfgComponent** pComponent) override;
    HRESULT STDMETHODCALLTYPE QueryNetCfgClass(const GUID*, REFIID, void**) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE AcquireWriteLock(DWORD cmsTimeout, LPCWSTR pszwClientDescription,
                                               LPWSTR* ppszwClientDescription) override;
    HRESULT STDMETHODCALLTYPE ReleaseWriteLock() override;
    HRESULT STDMETHODCALLTYPE IsWriteLocked(LPWSTR* ppszwClientDescription) override;

private:
    // Shared rather than owned alone, so that components and paths remain usable after the
    // configuration object has been released.
    std::shared_ptr<NetCfgSession> m_session;
};

// Holds only an id and the session. The id is the start of each path token that EnumBindingPaths
// builds, while the on/off state stays in the session.
class CNetCfgComponent : public CUnknownImpl<INetCfgComponent>, public INetCfgComponentBindings {
public:
    CNetCfgComponent(std::shared_ptr<NetCfgSession> session, std::wstring id);
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return CUnknownImpl<INetCfgComponent>::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CUnknownImpl<INetCfgComponent>::Release(); }

    HRESULT STDMETHODCALLTYPE GetDisplayName(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDisplayName(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHelpText(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR* ppszwId) override;
    HRESULT STDMETHODCALLTYPE GetCharacteristics(LPDWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetInstanceGuid(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPnpDevNodeId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClassGuid(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBindName(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenParamKey(HKEY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RaisePropertyUi(HWND, DWORD, IUnknown*) override { return E_NOTIMPL; }

    HRESULT STDMETHODCALLTYPE BindTo(INetCfgComponent*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnbindFrom(INetCfgComponent*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SupportsBindingInterface(DWORD, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsBoundTo(INetCfgComponent*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsBindableTo(INetCfgComponent*) override { return E_NOTIMPL; }
    // Builds the path list at the time of the call, so an enumerator obtained earlier keeps its
    // old list when the installed card changes.
    HRESULT STDMETHODCALLTYPE EnumBindingPaths(DWORD dwFlags, IEnumNetCfgBindingPath** ppIEnum) override;
    HRESULT STDMETHODCALLTYPE MoveBefore(INetCfgBindingPath*, INetCfgBindingPath*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE MoveAfter(INetCfgBindingPath*, INetCfgBindingPath*) override { return E_NOTIMPL; }

private:
    std::shared_ptr<NetCfgSession> m_session;
    std::wstring m_id;
};

// A handle that names one entry in the session by its token. It stores no state of its own, so two
// handles with the same token in one session always agree.
class CNetCfgBindingPath : public CUnknownImpl<INetCfgBindingPath> {
public:
    CNetCfgBindingPath(std::shared_ptr<NetCfgSession> session, std::wstring token);
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE IsSamePathAs(INetCfgBindingPath*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsSubPathOf(INetCfgBindingPath*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsEnabled() override;
    HRESULT STDMETHODCALLTYPE Enable(BOOL fEnable) override;
    HRESULT STDMETHODCALLTYPE GetPathToken(LPWSTR* ppszwPathToken) override;
    HRESULT STDMETHODCALLTYPE GetOwner(INetCfgComponent**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDepth(ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumBindingInterfaces(IEnumNetCfgBindingInterface**) override { return E_NOTIMPL; }

private:
    std::shared_ptr<NetCfgSession> m_session;
    std::wstring m_token;
};

// Walks a private copy of the tokens and makes a new path object for each one it returns. It keeps
// the session only to pass it on to those paths.
class CNetCfgPathEnum : public CUnknownImpl<IEnumNetCfgBindingPath> {
public:
    CNetCfgPathEnum(std::shared_ptr<NetCfgSession> session, std::vector<std::wstring> tokens);
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE Next(ULONG celt, INetCfgBindingPath** rgelt, ULONG* pceltFetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG celt) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumNetCfgBindingPath**) override { return E_NOTIMPL; }

private:
    std::shared_ptr<NetCfgSession> m_session;
    std::vector<std::wstring> m_tokens;
    // Index of the next token to return, from 0 up to the number of tokens; at that upper end Next
    // returns S_FALSE when asked for more.
    size_t m_next = 0;
};

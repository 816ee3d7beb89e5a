// The stand-in's network-configuration objects; see NetCfgObjects.h.
#include "NetCfgObjects.h"

#include <utility>

namespace {

// Keeps an on/off flag for each network binding path in memory and writes the flags to the current
// user's registry on request. A configuration object creates one session and shares it with the
// components, enumerators and paths reached from it, so a change made through a path is what the
// configuration object later applies. To change a path, a caller takes the write lock,
// initialises, finds a component, walks its paths, calls Enable and then Apply. Without the lock
// or before Initialize, both Enable and Apply are refused.
const wchar_t kKey[] = L"Software\\ZJ Stand-ins\\netcfgx";
const wchar_t kBindingsKey[] = L"Software\\ZJ Stand-ins\\netcfgx\\Bindings";
// The adapters below TCP/IP: the vehicle modem's card and a wired one.
const wchar_t kCard[] = L"MF\\PCMCIA#CORVANE-LINKORA_VESTA-5A3C\\1#CHILD0001";
const wchar_t kWired[] = L"PCI\\VEN_10EC&DEV_8139\\3&61AAA01&0&28";
const wchar_t* const kComponents[] = {L"ms_msclient", L"ms_server"};

// Returns the fallback when the key or value is missing, the type is not REG_DWORD or the data is
// larger than four bytes. A caller therefore cannot tell an absent value from one stored equal to
// the fallback.
DWORD ReadDword(LPCWSTR key, LPCWSTR name, DWORD fallback)
{
    DWORD value = fallback, size = sizeof value, type = 0;
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return fallback;
    if (RegQueryValueExW(h, name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD)
        value = fallback;
    RegCloseKey(h);
    return value;
}

// A missing key, a missing value, another type and text too long for the buffer all come back as
// an empty string, which AcquireWriteLock and IsWriteLocked take to mean that there is no holder.
std::wstring ReadText(LPCWSTR key, LPCWSTR name)
{
    wchar_t value[256] = L"";
    DWORD size = sizeof value - sizeof(wchar_t), type = 0;
    HKEY h;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return std::wstring();
    if (RegQueryValueExW(h, name, NULL, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        value[0] = L'\0';
    // Registry text need not end in a terminator, so one is added after the bytes read. Four bytes
    // without a terminator put it at index 2; the largest read, 510 bytes, puts it at index 255,
    // the last element. The limit also covers a failed query that reports a size larger than the
    // buffer.
    value[size / sizeof(wchar_t) < 255 ? size / sizeof(wchar_t) : 255] = L'\0';
    RegCloseKey(h);
    return value;
}

// The caller frees the copy with CoTaskMemFree, as COM expects of returned strings. The terminator
// is included, so two characters take 6 bytes.
LPWSTR CoTaskCopy(const std::wstring& text)
{
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    LPWSTR copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (copy)
        memcpy(copy, text.c_str(), bytes);
    return copy;
}

// The paths below a component, as "component->ms_netbt->ms_tcpip->adapter".
std::vector<std::wstring> PathsBelow(const std::wstring& id)
{
    std::vector<std::wstring> tokens;
    std::wstring stem = id + L"->ms_netbt->ms_tcpip->";
    // Read on each call, so a card removed after Initialize disappears from the next enumeration
    // although the session still has its entry. The card's path comes first when present.
    if (ReadDword(kKey, L"CardInstalled", 1))
        tokens.push_back(stem + kCard);
    tokens.push_back(stem + kWired);
    return tokens;
}

// Ignores case; a null id matches nothing, which makes FindComponent answer S_FALSE.
bool IsComponent(LPCWSTR id)
{
    for (const wchar_t* known : kComponents)
        if (id && lstrcmpiW(id, known) == 0)
            return true;
    return false;
}

}  // namespace

CNetCfg::CNetCfg() : m_session(std::make_shared<NetCfgSession>()) {}

CNetCfg::~CNetCfg()
{
    // Paths can outlive this object because they share the session. Clearing the flag here stops
    // them from changing it afterwards.
    ReleaseWriteLock();
}

HRESULT CNetCfg::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_INetCfg))
        *ppv = static_cast<INetCfg*>(this);
    else if (IsEqualIID(riid, IID_INetCfgLock))
        *ppv = static_cast<INetCfgLock*>(this);
    else {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT CNetCfg::Initialize(PVOID)
{
    if (m_session->initialized)
        return HRESULT_FROM_WIN32(ERROR_ALREADY_INITIALIZED);
    // The map gets one entry per component and path: four with the card installed, two without. A
    // path that was never applied has no registry value and starts as enabled.
    m_session->enabled.clear();
    for (const wchar_t* id : kComponents)
        for (const std::wstring& token : PathsBelow(id))
            m_session->enabled[token] = ReadDword(kBindingsKey, token.c_str(), 1) != 0;
    m_session->initialized = true;
    return S_OK;
}

HRESULT CNetCfg::Uninitialize()
{
    if (!m_session->initialized)
        return S_FALSE;
    // Unapplied changes are lost here, but the write lock stays held until it is released.
    m_session->initialized = false;
    m_session->enabled.clear();
    return S_OK;
}

HRESULT CNetCfg::Apply()
{
    if (!m_session->initialized || !m_session->locked)
        return NETCFG_E_NO_WRITE_LOCK;
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kBindingsKey, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return E_FAIL;
    // Writes each entry of the session, changed or not, with the whole path token as the value
    // name.
    for (const auto& path : m_session->enabled) {
        DWORD value = path.second ? 1 : 0;
        RegSetValueExW(key, path.first.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
    return S_OK;
}

HRESULT CNetCfg::Cancel()
{
    if (!m_session->initialized)
        return E_UNEXPECTED;
    // Initialize refuses a session that is already initialised, so the flag is cleared first. The
    // map is then refilled from the registry, and paths handed out earlier see the restored values
    // because they look themselves up by token.
    m_session->initialized = false;
    return Initialize(NULL);
}

HRESULT CNetCfg::FindComponent(LPCWSTR pszwInfId, INetCfgComponent** pComponent)
{
    if (!pComponent)
        return E_POINTER;
    *pComponent = NULL;
    if (!m_session->initialized)
        return E_UNEXPECTED;
    if (!IsComponent(pszwInfId))
        return S_FALSE;
    *pComponent = new CNetCfgComponent(m_session, pszwInfId);
    return S_OK;
}

HRESULT CNetCfg::AcquireWriteLock(DWORD, LPCWSTR pszwClientDescription, LPWSTR* ppszwClientDescription)
{
    if (ppszwClientDescription)
        *ppszwClientDescription = NULL;
    if (!pszwClientDescription)
        return E_POINTER;
    // Another program holds it: S_FALSE and that program's name.
    std::wstring holder = ReadText(kKey, L"LockHolder");
    if (!holder.empty()) {
        if (ppszwClientDescription)
            *ppszwClientDescription = CoTaskCopy(holder);
        return S_FALSE;
    }
    // The timeout is not used: a named holder is reported at once. The lock does not depend on
    // Initialize, so it can be taken before or after it.
    m_session->locked = true;
    return S_OK;
}

HRESULT CNetCfg::ReleaseWriteLock()
{
    if (!m_session->locked)
        return S_FALSE;
    m_session->locked = false;
    return S_OK;
}

HRESULT CNetCfg::IsWriteLocked(LPWSTR* ppszwClientDescription)
{
    std::wstring holder = ReadText(kKey, L"LockHolder");
    if (ppszwClientDescription)
        *ppszwClientDescription = holder.empty() ? NULL : CoTaskCopy(holder);
    // Either a named holder or this session's own lock gives S_OK. With only the own lock, the
    // description is NULL.
    return holder.empty() && !m_session->locked ? S_FALSE : S_OK;
}

CNetCfgComponent::CNetCfgComponent(std::shared_ptr<NetCfgSession> session, std::wstring id)
    : m_session(std::move(session)), m_id(std::move(id))
{
}

HRESULT CNetCfgComponent::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_INetCfgComponent))
        *ppv = static_cast<INetCfgComponent*>(this);
    else if (IsEqualIID(riid, IID_INetCfgComponentBindings))
        *ppv = static_cast<INetCfgComponentBindings*>(this);
    else {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

HRESULT CNetCfgComponent::GetId(LPWSTR* ppszwId)
{
    if (!ppszwId)
        return E_POINTER;
    *ppszwId = CoTaskCopy(m_id);
    return *ppszwId ? S_OK : E_OUTOFMEMORY;
}

HRESULT CNetCfgComponent::EnumBindingPaths(DWORD dwFlags, IEnumNetCfgBindingPath** ppIEnum)
{
    if (!ppIEnum)
        return E_POINTER;
    // Nothing lies above the client or the server.
    std::vector<std::wstring> tokens;
    // Other flags give an empty enumerator and S_OK rather than an error.
    if (dwFlags == EBP_BELOW)
        tokens = PathsBelow(m_id);
    *ppIEnum = new CNetCfgPathEnum(m_session, tokens);
    return S_OK;
}

CNetCfgBindingPath::CNetCfgBindingPath(std::shared_ptr<NetCfgSession> session, std::wstring token)
    : m_session(std::move(session)), m_token(std::move(token))
{
}

HRESULT CNetCfgBindingPath::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_INetCfgBindingPath)) {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    *ppv = this;
    AddRef();
    return S_OK;
}

HRESULT CNetCfgBindingPath::IsEnabled()
{
    auto found = m_session->enabled.find(m_token);
    // Uninitialize empties the map, so a path kept past that point gets E_UNEXPECTED until the
    // session is initialised again.
    if (!m_session->initialized || found == m_session->enabled.end())
        return E_UNEXPECTED;
    return found->second ? S_OK : S_FALSE;
}

HRESULT CNetCfgBindingPath::Enable(BOOL fEnable)
{
    auto found = m_session->enabled.find(m_token);
    if (!m_session->initialized || found == m_session->enabled.end())
        return E_UNEXPECTED;
    if (!m_session->locked)
        return NETCFG_E_NO_WRITE_LOCK;
    // Changes only the session; the registry follows on Apply. Other path objects of this session
    // with the same token see the new state at once.
    found->second = fEnable != FALSE;
    return S_OK;
}

HRESULT CNetCfgBindingPath::GetPathToken(LPWSTR* ppszwPathToken)
{
    if (!ppszwPathToken)
        return E_POINTER;
    *ppszwPathToken = CoTaskCopy(m_token);
    return *ppszwPathToken ? S_OK : E_OUTOFMEMORY;
}

CNetCfgPathEnum::CNetCfgPathEnum(std::shared_ptr<NetCfgSession> session, std::vector<std::wstring> tokens)
    : m_session(std::move(session)), m_tokens(std::move(tokens))
{
}

HRESULT CNetCfgPathEnum::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IEnumNetCfgBindingPath)) {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    *ppv = this;
    AddRef();
    return S_OK;
}

HRESULT CNetCfgPathEnum::Next(ULONG celt, INetCfgBindingPath** rgelt, ULONG* pceltFetched)
{
    if (!rgelt)
        return E_POINTER;
    ULONG got = 0;
    // Each element handed out carries one reference that the caller must release. With two tokens,
    // Next(3) stores two paths, reports 2 and returns S_FALSE.
    while (got < celt && m_next < m_tokens.size())
        rgelt[got++] = new CNetCfgBindingPath(m_session, m_tokens[m_next++]);
    if (pceltFetched)
        *pceltFetched = got;
    return got == celt ? S_OK : S_FALSE;
}

HRESULT CNetCfgPathEnum::Skip(ULONG celt)
{
    m_next = m_next + celt < m_tokens.size() ? m_next + celt : m_tokens.size();
    return m_next < m_tokens.size() ? S_OK : S_FALSE;
}

HRESULT CNetCfgPathEnum::Reset()
{
    m_next = 0;
    return S_OK;
}

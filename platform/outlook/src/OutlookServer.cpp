// The in-process server of "Outlook.Application": its class factory and
// its registration in the prefix (HKEY_CLASSES_ROOT, ProgID and class id).
#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include <stdio.h>

#include <string>

#include "OutlookObjects.h"

// {5B2E1C47-8A3D-4F6B-9C21-7E4D0A6B3F58}: the stand-in's own class id.
static const CLSID kClsid = {0x5b2e1c47, 0x8a3d, 0x4f6b, {0x9c, 0x21, 0x7e, 0x4d, 0x0a, 0x6b, 0x3f, 0x58}};
// This text and kClsid are the same id in two forms and must change together: registration writes
// the text, while DllGetClassObject compares the binary form.
static const char kClsidText[] = "{5B2E1C47-8A3D-4F6B-9C21-7E4D0A6B3F58}";
static const char kProgId[] = "Outlook.Application";

// DllMain fills this in at process attach; DllRegisterServer needs it to find the path of this
// module rather than of the host program.
static HMODULE s_module = NULL;
static LONG s_nLocks = 0;

namespace {

// The one factory is a static object that lives as long as the module, so AddRef and Release
// return constants and nothing is ever deleted through them.
class Factory : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = NULL;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        IDispatch* app = CreateOutlookApplication();
        HRESULT hr = app->QueryInterface(riid, ppv);
        // The local reference is given up whatever the query answered: on success the caller holds
        // its own, and on failure nothing here keeps the object.
        app->Release();
        return hr;
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock)
            InterlockedIncrement(&s_nLocks);
        else
            InterlockedDecrement(&s_nLocks);
        return S_OK;
    }
};

Factory s_factory;

// Creates the key if it is missing and writes one string value; an empty name sets the key's
// default value, which is where COM looks for class ids and server paths.
bool SetKey(const char* path, const char* name, const char* value)
{
    HKEY key = NULL;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return false;
    // The length of a REG_SZ value counts the terminating zero, hence the + 1.
    bool ok = RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)value, (DWORD)lstrlenA(value) + 1) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        s_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!IsEqualCLSID(clsid, kClsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    return s_factory.QueryInterface(riid, ppv);
}

// Outstanding objects and LockServer calls both hold the module; either count above zero answers
// S_FALSE.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return DispatchObject::s_nObjects == 0 && s_nLocks == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    char module[MAX_PATH] = "";
    if (!GetModuleFileNameA(s_module, module, MAX_PATH))
        return SELFREG_E_CLASS;
    char clsidKey[96];
    sprintf(clsidKey, "CLSID\\%s", kClsidText);
    char serverKey[128];
    sprintf(serverKey, "%s\\InprocServer32", clsidKey);
    char progIdKey[96];
    sprintf(progIdKey, "%s\\ProgID", clsidKey);
    // The chain stops at the first key that cannot be written and the call then reports failure;
    // keys written before it stay.
    bool ok = SetKey(kProgId, "", "Outlook stand-in") && SetKey("Outlook.Application\\CLSID", "", kClsidText) &&
              SetKey(clsidKey, "", "Outlook stand-in") && SetKey(serverKey, "", module) &&
              SetKey(serverKey, "ThreadingModel", "Both") && SetKey(progIdKey, "", kProgId);
    return ok ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    char clsidKey[96];
    sprintf(clsidKey, "CLSID\\%s", kClsidText);
    // RegDeleteKey refuses a key that still has subkeys, so the children go first and their
    // parents after them. Results are ignored, so unregistering twice still answers S_OK.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(clsidKey) + "\\InprocServer32").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(clsidKey) + "\\ProgID").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, clsidKey);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "Outlook.Application\\CLSID");
    RegDeleteKeyA(HKEY_CLASSES_ROOT, kProgId);
    return S_OK;
}

// Writes ymr.cfg in the Windows folder with VyxYmr.dll itself: Ymr_Init on
// the missing file, the settings set one by one, Ymr_Close creating it.
#include "YmrFile.h"

#include <windows.h>

#include "UiTest.h"
#include "VyxYmr.h"

namespace {

template <class F> F Proc(HMODULE module, const char* name)
{
    // The step through void* lets the cast to another function type compile without a warning. The
    // callers call the result at once, so each name must be one that the library exports.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::string YmrDefaultFile()
{
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    // GetWindowsDirectoryA answers the size it needs when the buffer is too small, and 0 on
    // failure; both leave the folder empty instead of using a broken path.
    return std::string(folder, length < MAX_PATH ? length : 0) + "\\ymr.cfg";
}

int UnloadYmr()
{
    int references = 0;
    while (HMODULE ymr = GetModuleHandleA("VyxYmr.dll")) {
        // Each FreeLibrary drops one reference, and the loop ends once the module is no longer
        // found. The limit of 1000 stops it for a module that Windows never lets go, such as a
        // pinned one.
        if (!FreeLibrary(ymr) || ++references > 1000)
            break;
    }
    return references;
}

void RemoveYmrFile()
{
    std::string path = YmrDefaultFile();
    for (const std::string& file : {path, path + "2"}) {
        // DeleteFileA refuses a read-only file, and Ymr_Close leaves the file read-only, so the
        // attribute is cleared first. For a missing file both calls just fail, which is fine here.
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(file.c_str());
    }
}

bool WriteYmrFile(const YmrSettings& settings)
{
    RemoveYmrFile();
    std::string path = YmrDefaultFile();
    HMODULE ymr = LoadLibraryA((uitest::ProgramFolder() + "VyxYmr.dll").c_str());
    if (!ymr)
        return false;
    // An answer of 0 is the success here: the file was removed above, so the library must find
    // none and start without old settings.
    bool ok = Proc<decltype(&Ymr_Init)>(ymr, "Ymr_Init")(path.c_str(), 0) == 0;
    struct {
        const char* setter;
        int value;
    } values[] = {
        {"Ymr_SetYmrMode", settings.mode},
        {"Ymr_SetIsAutoConnectEnabled", settings.autoConnect},
        {"Ymr_SetIsAutoConnectDefaultON", settings.autoConnectDefaultOn},
        {"Ymr_SetIsMSBindingsEnabled", settings.msBindings},
        {"Ymr_SetIsInstallBMEnabled", settings.installBm},
    };
    // These setters are all called through the type of Ymr_SetYmrMode, so a new entry must take
    // one int as well. After a first failure the rest are skipped.
    for (const auto& value : values)
        ok = ok && Proc<decltype(&Ymr_SetYmrMode)>(ymr, value.setter)(value.value) == 1;
    struct {
        const char* setter;
        const std::string& text;
    } texts[] = {
        {"Ymr_SetCorpRealm", settings.realm},
        {"Ymr_SetCorpSupportNum", settings.supportNumber},
        {"Ymr_SetProxyAddress", settings.proxyAddress},
        {"Ymr_SetCorpSupportString", settings.supportText},
        {"Ymr_SetSWUpdateServer", settings.updateServer},
        {"Ymr_SetPrimaryHomeAgent", settings.primaryHomeAgent},
        {"Ymr_SetSecondaryHomeAgent", settings.secondaryHomeAgent},
        {"Ymr_SetHomeAgentSSD", settings.homeAgentSecret},
    };
    for (const auto& text : texts) {
        if (!text.text.empty())
            ok = ok && Proc<decltype(&Ymr_SetCorpRealm)>(ymr, text.setter)(text.text.c_str()) == 1;
    }
    // Ymr_Close stands to the left of && so that it runs even when a setter failed; the other way
    // round a failure would leave the library open.
    ok = Proc<decltype(&Ymr_Close)>(ymr, "Ymr_Close")() == 1 && ok;
    FreeLibrary(ymr);
    return ok;
}

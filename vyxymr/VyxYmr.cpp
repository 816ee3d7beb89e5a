// The 44 exports of VyxYmr.dll, each a thin call into the one store of the
// library. The Mobile IP defaults and the scrambling key come from the build
// (YmrBuildSettings.h), so the code that reads the file holds no secret.
#include <windows.h>

#include <cstring>

#include "VyxYmr.h"
#include "YmrBuildSettings.h"
#include "YmrStore.h"

namespace {

// The single object behind the exports, so what one caller sets, the others read. As a global of
// the DLL it is constructed while the library loads, before an export can be called.
YmrStore g_store(YmrDefaults{YMR_DEFAULT_PRIMARY_HOME_AGENT, YMR_DEFAULT_SECONDARY_HOME_AGENT,
                             YMR_DEFAULT_HOME_AGENT_SECRET},
                 YMR_SCRAMBLE_KEY);

}  // namespace

// These macros each define one complete export. Getters read through Config() and change nothing.
// The text getter passes on the pointer it is given and makes no copy, so a caller must not free
// it.
#define YMR_VALUE_GETTER(name, field) \
    int __cdecl name(void) { return g_store.Config().GetValue(field); }
#define YMR_TEXT_GETTER(name, field) \
    const char* __cdecl name(void) { return g_store.Config().GetText(field); }
// Setters go to the store itself, not to Config(), and hand its int answer back unchanged.
#define YMR_VALUE_SETTER(name, field) \
    int __cdecl name(int value) { return g_store.SetValue(field, value); }
#define YMR_TEXT_SETTER(name, field) \
    int __cdecl name(const char* text) { return g_store.SetText(field, text); }

int __cdecl Ymr_Init(const char* path, int checkOnly)
{
    return g_store.Init(path, checkOnly);
}

int __cdecl Ymr_Close(void)
{
    return g_store.Close();
}

int __cdecl Ymr_RemoveConfigFiles(void)
{
    return g_store.RemoveConfigFiles();
}

// The export name and the field are paired by hand, and the names don't always agree:
// Ymr_IsInstallBMEnabled reads YMR_MACARA_CLIENT. A getter and its setter must name the same
// field, or a value set would not be the one read back.
YMR_VALUE_GETTER(Ymr_GetYmrMode, YMR_MODE)
YMR_VALUE_GETTER(Ymr_IsSplitTunnelingEnabled, YMR_SPLIT_TUNNELING)
YMR_VALUE_GETTER(Ymr_IsInstallBMEnabled, YMR_MACARA_CLIENT)
YMR_VALUE_GETTER(Ymr_IsAutoConnectEnabled, YMR_AUTO_CONNECT)
YMR_VALUE_GETTER(Ymr_IsAutoConnectDefaultON, YMR_AUTO_CONNECT_DEFAULT)
YMR_VALUE_GETTER(Ymr_IsMSBindingsEnabled, YMR_MS_BINDINGS)
YMR_TEXT_GETTER(Ymr_GetCorpRealm, YMR_CORP_REALM)
YMR_TEXT_GETTER(Ymr_GetSWUpdateServer, YMR_SW_UPDATE_SERVER)
YMR_TEXT_GETTER(Ymr_GetCorpSupportNum, YMR_CORP_SUPPORT_NUM)
YMR_TEXT_GETTER(Ymr_GetCorpSupportString, YMR_CORP_SUPPORT_STRING)
YMR_TEXT_GETTER(Ymr_GetPrimaryHomeAgent, YMR_PRIMARY_HOME_AGENT)
YMR_TEXT_GETTER(Ymr_GetSecondaryHomeAgent, YMR_SECONDARY_HOME_AGENT)
YMR_TEXT_GETTER(Ymr_GetHomeAgentSSD, YMR_HOME_AGENT_SECRET)
YMR_VALUE_GETTER(Ymr_IsUseProxyServer, YMR_USE_PROXY_SERVER)
YMR_TEXT_GETTER(Ymr_GetPreferredDNS, YMR_PREFERRED_DNS)
YMR_TEXT_GETTER(Ymr_GetAlternateDNS, YMR_ALTERNATE_DNS)
YMR_TEXT_GETTER(Ymr_GetPreferredWINS, YMR_PREFERRED_WINS)
YMR_TEXT_GETTER(Ymr_GetAlternateWINS, YMR_ALTERNATE_WINS)
YMR_TEXT_GETTER(Ymr_GetProxyAddress, YMR_PROXY_ADDRESS)
YMR_TEXT_GETTER(Ymr_GetProxyPort, YMR_PROXY_PORT)

YMR_VALUE_SETTER(Ymr_SetYmrMode, YMR_MODE)
YMR_VALUE_SETTER(Ymr_SetIsSplitTunnelingEnabled, YMR_SPLIT_TUNNELING)
YMR_VALUE_SETTER(Ymr_SetIsInstallBMEnabled, YMR_MACARA_CLIENT)
YMR_VALUE_SETTER(Ymr_SetIsAutoConnectEnabled, YMR_AUTO_CONNECT)
YMR_VALUE_SETTER(Ymr_SetIsAutoConnectDefaultON, YMR_AUTO_CONNECT_DEFAULT)
YMR_VALUE_SETTER(Ymr_SetIsMSBindingsEnabled, YMR_MS_BINDINGS)
YMR_TEXT_SETTER(Ymr_SetCorpRealm, YMR_CORP_REALM)
YMR_TEXT_SETTER(Ymr_SetSWUpdateServer, YMR_SW_UPDATE_SERVER)
YMR_TEXT_SETTER(Ymr_SetCorpSupportNum, YMR_CORP_SUPPORT_NUM)
YMR_TEXT_SETTER(Ymr_SetCorpSupportString, YMR_CORP_SUPPORT_STRING)
YMR_TEXT_SETTER(Ymr_SetPrimaryHomeAgent, YMR_PRIMARY_HOME_AGENT)
YMR_TEXT_SETTER(Ymr_SetSecondaryHomeAgent, YMR_SECONDARY_HOME_AGENT)
YMR_TEXT_SETTER(Ymr_SetHomeAgentSSD, YMR_HOME_AGENT_SECRET)
YMR_VALUE_SETTER(Ymr_SetIsUseProxyServer, YMR_USE_PROXY_SERVER)
YMR_TEXT_SETTER(Ymr_SetPreferredDNS, YMR_PREFERRED_DNS)
YMR_TEXT_SETTER(Ymr_SetAlternateDNS, YMR_ALTERNATE_DNS)
YMR_TEXT_SETTER(Ymr_SetPreferredWINS, YMR_PREFERRED_WINS)
YMR_TEXT_SETTER(Ymr_SetAlternateWINS, YMR_ALTERNATE_WINS)
YMR_TEXT_SETTER(Ymr_SetProxyAddress, YMR_PROXY_ADDRESS)
YMR_TEXT_SETTER(Ymr_SetProxyPort, YMR_PROXY_PORT)

// Letters and digits by the ANSI code page in use, as the user types them in
// the corporate-account dialogs; the realm is compared byte for byte.
int __cdecl Ymr_CheckIsValidNAI(const char* nai, int requireRealm)
{
    // Tested first, since strchr and strlen below need a real string.
    if (!nai || !*nai)
        return 0;
    // The first "@" ends the user name. A second one falls into the realm part and has to match
    // there.
    const char* at = strchr(nai, '@');
    // Without an "@" the whole text is the user name.
    size_t userLength = at ? static_cast<size_t>(at - nai) : strlen(nai);
    for (size_t i = 0; i < userLength; ++i) {
        char c = nai[i];
        // A hyphen or blank in the user name is refused here. The realm isn't checked for
        // characters, only compared.
        if (!IsCharAlphaNumericA(c) && c != '.' && c != '_')
            return 0;
    }
    // Both limits are inclusive and leave out the "@" and the realm: "ab" fails, "abc" passes.
    if (userLength < 3 || userLength > 64)
        return 0;
    // requireRealm matters only when the realm is absent. One that is present gets compared below
    // even if it was not required.
    if (!at)
        return requireRealm ? 0 : 1;
    // Case counts: with the realm set to "corp", "joe@corp" gives 1 and "joe@Corp" gives 0. The
    // realm is read from the store at each call, so a change by Ymr_SetCorpRealm can alter the
    // answer.
    return strcmp(at + 1, g_store.Config().GetText(YMR_CORP_REALM)) == 0 ? 1 : 0;
}

// The language of the user interface: the default user's Windows language,
// unless the maker's Language key says otherwise. Only read here: a key that
// reading created would fix the answer at "enu" for good.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

#include <cstring>

namespace {

struct LanguagePrefix {
    const char* prefix;  // first two letters, upper case
    const char* abbr;
};
const LanguagePrefix kLanguages[] = {
    {"CH", "chs"}, {"DE", "deu"}, {"EN", "enu"}, {"ES", "esn"}, {"FR", "fra"}, {"IT", "ita"},
};

// The text value, or "" when the value is missing; false when the key is.
bool ReadText(HKEY hRoot, LPCSTR lpszKey, LPCSTR lpszValue, CString& text)
{
    CVyxRegistry key;
    if (!key.Connect(hRoot, NULL) || !key.Open(lpszKey, CVyxRegistry::permissionRead))
        return false;
    key.GetStringValue(lpszValue, text);
    return true;
}

}  // namespace

CString VyxGetCurrentLanguageAbbr()
{
    CString text;
    ReadText(HKEY_USERS, ".Default\\Control Panel\\International\\", "sLanguage", text);
    // Once the maker's key exists only its value counts, even an empty one.
    ReadText(HKEY_LOCAL_MACHINE, "Software\\Corvane Inc\\Language\\", "Current Language", text);

    text.MakeUpper();
    int length = text.GetLength();
    for (const LanguagePrefix& language : kLanguages)
        if (strncmp(text, language.prefix, 2) == 0) {
            text = language.abbr;
            break;
        }
    text.Trim();
    text.MakeLower();
    return length == 3 ? text : CString("enu");
}

bool VyxSetCurrentLanguageAbbr(LPCSTR lpszAbbr)
{
    if (!lpszAbbr || strlen(lpszAbbr) != 3)
        return false;
    CVyxRegistry key;
    if (!key.OpenC("Software\\" VYX_LANGUAGE_KEY, HKEY_CURRENT_USER,
                   CVyxRegistry::permissionAllAccess))
        return false;
    bool written = key.SetValue("strCurrentLanguageAbbr", lpszAbbr) != 0;
    key.Close();
    return written;
}

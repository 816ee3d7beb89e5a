// Single registry values under one root; see RegHelper.h. Every argument is
// checked before use, since a bad pointer here would take the program down.
#include "RegHelper.h"

#include <string.h>

// Reads and writes single DWORD and string values below a root chosen by number. Each get or set
// on the helper makes a temporary Key, which creates the subkey for writing or opens it for
// reading and closes it when the call ends; the static functions do the registry work for both
// classes. Failures come back as FALSE with the caller's output untouched. After Close the root is
// null, so later gets and sets fail.
CRegHelper::CRegHelper(int nRootKind)
{
    switch (nRootKind) {
    case 1:
        m_hRoot = HKEY_CURRENT_USER;
        break;
    case 2:
        m_hRoot = HKEY_USERS;
        break;
    default:
        m_hRoot = HKEY_LOCAL_MACHINE;
        break;
    }
}

CRegHelper::~CRegHelper()
{
    Close();
}

void CRegHelper::Close()
{
    if (m_hRoot) {
        RegCloseKey(m_hRoot);
        m_hRoot = nullptr;
    }
}

static HKEY CreateSubKey(HKEY root, LPCSTR subKey)
{
    HKEY key;
    if (!root || !subKey ||
        RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
        return nullptr;
    return key;
}

static HKEY OpenSubKey(HKEY root, LPCSTR subKey)
{
    HKEY key;
    // A missing subkey gives null here rather than being created, and the handle permits reading
    // only, so a set through it fails.
    if (!root || !subKey || RegOpenKeyExA(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

static BOOL SetIn(HKEY key, LPCSTR name, DWORD type, const BYTE* data, DWORD size)
{
    return key && RegSetValueExA(key, name, 0, type, data, size) == ERROR_SUCCESS;
}

static BOOL SetDwordIn(HKEY key, LPCSTR name, DWORD value)
{
    return SetIn(key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

static BOOL SetStringIn(HKEY key, LPCSTR name, LPCSTR text)
{
    if (!text)
        return FALSE;
    // The count includes the closing zero: "USB" is stored as 4 bytes.
    return SetIn(key, name, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
}

static BOOL GetDwordIn(HKEY key, LPCSTR name, DWORD* pdwValue)
{
    if (!key || !pdwValue)
        return FALSE;
    DWORD type = 0;
    // Reading into a local keeps the caller's value unchanged when the type or size is wrong; a
    // 4-byte REG_BINARY value is refused too.
    DWORD value = 0;
    DWORD size = sizeof value;
    LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return FALSE;
    *pdwValue = value;
    return TRUE;
}

static BOOL GetStringIn(HKEY key, LPCSTR name, LPSTR lpszBuffer, DWORD nBufferSize)
{
    if (!key || !lpszBuffer || nBufferSize == 0)
        return FALSE;
    // One byte more than the longest accepted text with its zero, so that a
    // text of kMaxString characters is seen as too long, not as cut.
    char text[CRegHelper::kMaxString + 1];
    DWORD type = 0;
    DWORD size = sizeof text;
    LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    if (result != ERROR_SUCCESS || type != REG_SZ || size > sizeof text)
        return FALSE;
    // Other writers may have left the zero out, or stored several.
    DWORD length = size;
    // "USB" followed by two zeros has size 5 and ends at length 3; stored without a zero, size 3
    // gives the same. A value of no bytes ends at 0 and is returned as an empty text.
    while (length > 0 && text[length - 1] == '\0')
        length--;
    if (length >= CRegHelper::kMaxString)
        return FALSE;
    // The check above keeps length at 2047 or less, so this write stays inside the array. The
    // strlen that follows then ends the text at the first zero inside the data, if there is one.
    text[length] = '\0';
    length = static_cast<DWORD>(strlen(text));
    // A cut text still returns TRUE: "SERIAL" with nBufferSize 4 gives length 3 and "SER", leaving
    // one byte for the zero.
    if (length >= nBufferSize)
        length = nBufferSize - 1;
    memcpy(lpszBuffer, text, length);
    lpszBuffer[length] = '\0';
    return TRUE;
}

BOOL CRegHelper::SetDword(LPCSTR lpszSubKey, LPCSTR lpszValueName, DWORD dwValue)
{
    Key key(*this, lpszSubKey, true);
    return key.SetDword(lpszValueName, dwValue);
}

BOOL CRegHelper::SetString(LPCSTR lpszSubKey, LPCSTR lpszValueName, LPCSTR lpszText)
{
    // Refused before the Key is made, since its constructor would already have created the subkey.
    if (!lpszText)
        return FALSE;
    Key key(*this, lpszSubKey, true);
    return key.SetString(lpszValueName, lpszText);
}

BOOL CRegHelper::GetDword(LPCSTR lpszSubKey, LPCSTR lpszValueName, DWORD* pdwValue)
{
    if (!pdwValue)
        return FALSE;
    Key key(*this, lpszSubKey, false);
    return key.GetDword(lpszValueName, pdwValue);
}

BOOL CRegHelper::GetString(LPCSTR lpszSubKey, LPCSTR lpszValueName, LPSTR lpszBuffer, DWORD nBufferSize)
{
    if (!lpszBuffer || nBufferSize == 0)
        return FALSE;
    Key key(*this, lpszSubKey, false);
    return key.GetString(lpszValueName, lpszBuffer, nBufferSize);
}

CRegHelper::Key::Key(CRegHelper& reg, LPCSTR lpszSubKey, bool bWrite)
    : m_hKey(bWrite ? CreateSubKey(reg.m_hRoot, lpszSubKey) : OpenSubKey(reg.m_hRoot, lpszSubKey))
{
}

CRegHelper::Key::~Key()
{
    if (m_hKey)
        RegCloseKey(m_hKey);
}

BOOL CRegHelper::Key::SetDword(LPCSTR lpszValueName, DWORD dwValue)
{
    return SetDwordIn(m_hKey, lpszValueName, dwValue);
}

BOOL CRegHelper::Key::SetString(LPCSTR lpszValueName, LPCSTR lpszText)
{
    return SetStringIn(m_hKey, lpszValueName, lpszText);
}

BOOL CRegHelper::Key::GetDword(LPCSTR lpszValueName, DWORD* pdwValue)
{
    return GetDwordIn(m_hKey, lpszValueName, pdwValue);
}

BOOL CRegHelper::Key::GetString(LPCSTR lpszValueName, LPSTR lpszBuffer, DWORD nBufferSize)
{
    return GetStringIn(m_hKey, lpszValueName, lpszBuffer, nBufferSize);
}

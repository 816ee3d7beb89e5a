// Single registry values under one root; see RegHelper.h. Every argument is
// checked before use, since a bad pointer here would take the program down.
#include "RegHelper.h"

#include <string.h>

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

static BOOL WriteValue(HKEY root, LPCSTR subKey, LPCSTR name, DWORD type, const BYTE* data, DWORD size)
{
    if (!root || !subKey)
        return FALSE;
    HKEY key;
    if (RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG result = RegSetValueExA(key, name, 0, type, data, size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

BOOL CRegHelper::SetDword(LPCSTR lpszSubKey, LPCSTR lpszValueName, DWORD dwValue)
{
    return WriteValue(m_hRoot, lpszSubKey, lpszValueName, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                      sizeof dwValue);
}

BOOL CRegHelper::SetString(LPCSTR lpszSubKey, LPCSTR lpszValueName, LPCSTR lpszText)
{
    if (!lpszText)
        return FALSE;
    return WriteValue(m_hRoot, lpszSubKey, lpszValueName, REG_SZ, reinterpret_cast<const BYTE*>(lpszText),
                      static_cast<DWORD>(strlen(lpszText) + 1));
}

BOOL CRegHelper::GetDword(LPCSTR lpszSubKey, LPCSTR lpszValueName, DWORD* pdwValue)
{
    if (!m_hRoot || !lpszSubKey || !pdwValue)
        return FALSE;
    HKEY key;
    if (RegOpenKeyExA(m_hRoot, lpszSubKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    LONG result = RegQueryValueExA(key, lpszValueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return FALSE;
    *pdwValue = value;
    return TRUE;
}

BOOL CRegHelper::GetString(LPCSTR lpszSubKey, LPCSTR lpszValueName, LPSTR lpszBuffer, DWORD nBufferSize)
{
    if (!m_hRoot || !lpszSubKey || !lpszBuffer || nBufferSize == 0)
        return FALSE;
    HKEY key;
    if (RegOpenKeyExA(m_hRoot, lpszSubKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    // One byte more than the longest accepted text with its zero, so that a
    // text of kMaxString characters is seen as too long, not as cut.
    char text[kMaxString + 1];
    DWORD type = 0;
    DWORD size = sizeof text;
    LONG result = RegQueryValueExA(key, lpszValueName, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ || size > sizeof text)
        return FALSE;
    // Other writers may have left the zero out, or stored several.
    DWORD length = size;
    while (length > 0 && text[length - 1] == '\0')
        length--;
    if (length >= kMaxString)
        return FALSE;
    text[length] = '\0';
    length = static_cast<DWORD>(strlen(text));
    if (length >= nBufferSize)
        length = nBufferSize - 1;
    memcpy(lpszBuffer, text, length);
    lpszBuffer[length] = '\0';
    return TRUE;
}

// Reads and writes single DWORD and string values below one predefined root
// key. The preferences keep one on HKEY_CURRENT_USER; other parts make one
// on the stack for a single value.
#pragma once

#include <windows.h>

class CRegHelper {
public:
    // Root kinds: 0 HKEY_LOCAL_MACHINE, 1 HKEY_CURRENT_USER, 2 HKEY_USERS;
    // any other kind is HKEY_LOCAL_MACHINE.
    explicit CRegHelper(int nRootKind);
    virtual ~CRegHelper();

    // Create the subkey when missing. Strings are stored with their zero.
    BOOL SetDword(LPCSTR lpszSubKey, LPCSTR lpszValueName, DWORD dwValue);
    BOOL SetString(LPCSTR lpszSubKey, LPCSTR lpszValueName, LPCSTR lpszText);

    // FALSE unless the value exists with type REG_DWORD.
    BOOL GetDword(LPCSTR lpszSubKey, LPCSTR lpszValueName, DWORD* pdwValue);
    // FALSE unless the value exists with type REG_SZ and holds fewer than
    // kMaxString characters. The text is cut to fit nBufferSize bytes with
    // its zero; the buffer is never written past nBufferSize.
    BOOL GetString(LPCSTR lpszSubKey, LPCSTR lpszValueName, LPSTR lpszBuffer, DWORD nBufferSize);

    void Close();

    // One subkey kept open for a run of its values: the same reads and
    // writes as the helper's own, without opening and closing the key for
    // each value. For writing the subkey is created when missing; a key
    // that could not be opened fails every value, as the helper's calls do.
    class Key {
    public:
        Key(CRegHelper& reg, LPCSTR lpszSubKey, bool bWrite);
        ~Key();

        BOOL SetDword(LPCSTR lpszValueName, DWORD dwValue);
        BOOL SetString(LPCSTR lpszValueName, LPCSTR lpszText);
        BOOL GetDword(LPCSTR lpszValueName, DWORD* pdwValue);
        BOOL GetString(LPCSTR lpszValueName, LPSTR lpszBuffer, DWORD nBufferSize);

    private:
        Key(const Key&) = delete;
        Key& operator=(const Key&) = delete;

        HKEY m_hKey;
    };

    HKEY GetRoot() const { return m_hRoot; }

    static const DWORD kMaxString = 2048;

private:
    CRegHelper(const CRegHelper&) = delete;
    CRegHelper& operator=(const CRegHelper&) = delete;

    HKEY m_hRoot;
};

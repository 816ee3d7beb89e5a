// CVyxRegistry: one open key of the registry, on this computer or another.
// Every operation answers 1 or 0 and keeps the system's result code of its
// last registry call (GetErrorCode). Operations call each other through
// their virtual slots, so a subclass can stand in for one (tests use that
// to play a registry that refuses to create or open a key).
#pragma once

#include <afxcoll.h>

// Holds a root handle and a key handle: Connect takes the root, Open or Create then takes a key by
// name, and OpenC runs Connect and Open in one call. Values pass through overloads chosen by the
// C++ type of the argument, so the type of a caller's variable also decides the stored form.
// Results that go through Answer or Fail overwrite one shared error code, which has to be read
// before the next operation replaces it. CObject forbids copying, so such an object is passed by
// reference or pointer.
class VYXUTILITY_API CVyxRegistry : public CObject {
    DECLARE_DYNAMIC(CVyxRegistry)
public:
    enum CreateOptions {
        optionsNonVolatile = REG_OPTION_NON_VOLATILE,
        optionsVolatile = REG_OPTION_VOLATILE,
    };
    // permissionRead already contains the query, enumerate and notify rights, and
    // permissionExecute has the same number as permissionRead. Joining two values with | gives an
    // int in C++, which must be cast back to CreatePermissions before it can be passed.
    enum CreatePermissions {
        permissionAllAccess = KEY_ALL_ACCESS,
        permissionCreateLink = KEY_CREATE_LINK,
        permissionCreateSubKey = KEY_CREATE_SUB_KEY,
        permissionEnumerateSubKeys = KEY_ENUMERATE_SUB_KEYS,
        permissionExecute = KEY_EXECUTE,
        permissionNotify = KEY_NOTIFY,
        permissionQueryValue = KEY_QUERY_VALUE,
        permissionRead = KEY_READ,
        permissionSetValue = KEY_SET_VALUE,
        permissionWrite = KEY_WRITE,
    };
    enum CreationDisposition {
        dispositionCreatedNewKey = REG_CREATED_NEW_KEY,
        dispositionOpenedExistingKey = REG_OPENED_EXISTING_KEY,
    };
    enum KeyValueTypes {
        typeNone = REG_NONE,
        typeString = REG_SZ,
        typeUnexpandedString = REG_EXPAND_SZ,
        typeBinary = REG_BINARY,
        typeDoubleWord = REG_DWORD,
        // Windows gives this the same number as REG_DWORD, so a switch that names both does not
        // compile.
        typeDoubleWordLittleEndian = REG_DWORD_LITTLE_ENDIAN,
        typeDoubleWordBigEndian = REG_DWORD_BIG_ENDIAN,
        typeSymbolicLink = REG_LINK,
        typeMultipleString = REG_MULTI_SZ,
        typeResourceList = REG_RESOURCE_LIST,
    };
    enum NotifyChangeFilter {
        changeKeyAndSubkeyNames = REG_NOTIFY_CHANGE_NAME,
        changeAttributes = REG_NOTIFY_CHANGE_ATTRIBUTES,
        changeLastSet = REG_NOTIFY_CHANGE_LAST_SET,
        changeSecurity = REG_NOTIFY_CHANGE_SECURITY,
    };

    CVyxRegistry();
    ~CVyxRegistry() override;

    virtual void Initialize();
    virtual BOOL Create(LPCSTR lpszName, LPCSTR lpszClass = NULL,
                        CreateOptions options = optionsNonVolatile,
                        CreatePermissions permissions = permissionAllAccess,
                        LPSECURITY_ATTRIBUTES pSecurity = NULL,
                        CreationDisposition* pDisposition = NULL);
    virtual BOOL Close();
    virtual BOOL Connect(HKEY hRoot = HKEY_CURRENT_USER, LPCSTR lpszComputer = NULL);
    virtual BOOL DeleteKey(LPCSTR lpszName, BOOL bRecursive = FALSE);
    virtual BOOL DeleteValue(LPCSTR lpszName);
    // The system's result code itself.
    virtual LONG EnumerateKeys(DWORD dwIndex, LPSTR lpszName, LPDWORD pdwNameSize,
                               LPSTR lpszClass = NULL, LPDWORD pdwClassSize = NULL);
    // Success is 1 here but ERROR_SUCCESS, that is 0, in the LONG form above, so a loop condition
    // cannot move from one form to the other unchanged.
    virtual BOOL EnumerateKeys(DWORD dwIndex, CString& strName, CString& strClass);
    virtual BOOL EnumerateKeys(DWORD dwIndex, CString& strName);
    virtual BOOL EnumerateValues(DWORD dwIndex, CString& strName, KeyValueTypes& type,
                                 LPBYTE pData, DWORD& dwDataSize);
    virtual BOOL EnumerateValues(DWORD dwIndex, CString& strName, KeyValueTypes& type);
    virtual BOOL EnumerateValues(DWORD dwIndex, CString& strName, KeyValueTypes* pType,
                                 LPBYTE pData, LPDWORD pdwDataSize);
    virtual BOOL Flush();
    virtual BOOL GetBinaryValue(LPCSTR lpszName, CByteArray& data);
    virtual BOOL GetDoubleWordValue(LPCSTR lpszName, DWORD& dwValue);
    virtual BOOL GetSecurity(SECURITY_INFORMATION info, PSECURITY_DESCRIPTOR pDescriptor,
                             LPDWORD pdwSize);
    virtual BOOL GetStringValue(LPCSTR lpszName, CString& strValue);
    virtual BOOL GetStringArrayValue(LPCSTR lpszName, CStringArray& values);
    // A subclass that declares one GetValue hides the other overloads of that name, the typed and
    // string-id ones further down included, unless it adds "using CVyxRegistry::GetValue". The
    // same holds for SetValue.
    virtual BOOL GetValue(LPCSTR lpszName, CString& strValue);
    virtual BOOL GetValue(LPCSTR lpszName, CStringArray& values);
    virtual BOOL GetValue(LPCSTR lpszName, DWORD& dwValue);
    virtual BOOL GetValue(LPCSTR lpszName, CByteArray& data);
    virtual BOOL Load(LPCSTR lpszSubkey, LPCSTR lpszFile);
    virtual BOOL NotifyChange(HANDLE hEvent, NotifyChangeFilter filter, BOOL bWatchSubtree,
                              BOOL bAsynchronous);
    // The default asks for full access, which Windows normally refuses an ordinary user below
    // HKEY_LOCAL_MACHINE; a caller that just reads should pass permissionRead.
    virtual BOOL Open(LPCSTR lpszName, CreatePermissions permissions = permissionAllAccess);
    virtual BOOL QueryInfo();
    virtual BOOL QueryValue(LPCSTR lpszName, KeyValueTypes& type, LPBYTE pData,
                            DWORD& dwDataSize);
    virtual BOOL Replace(LPCSTR lpszSubkey, LPCSTR lpszNewFile, LPCSTR lpszOldFile);
    virtual BOOL Restore(LPCSTR lpszFile, DWORD dwFlags = 0);
    virtual BOOL Save(LPCSTR lpszFile, LPSECURITY_ATTRIBUTES pSecurity = NULL);
    virtual BOOL SetBinaryValue(LPCSTR lpszName, const CByteArray& data);
    virtual BOOL SetDoubleWordValue(LPCSTR lpszName, DWORD dwValue);
    virtual BOOL SetSecurity(SECURITY_INFORMATION info, PSECURITY_DESCRIPTOR pDescriptor);
    virtual BOOL SetStringValue(LPCSTR lpszName, LPCSTR lpszValue);
    virtual BOOL SetStringArrayValue(LPCSTR lpszName, const CStringArray& values);
    virtual BOOL SetValue(LPCSTR lpszName, KeyValueTypes type, const BYTE* pData,
                          DWORD dwDataSize);
    virtual BOOL SetValue(LPCSTR lpszName, LPCSTR lpszValue);
    virtual BOOL SetValue(LPCSTR lpszName, const CStringArray& values);
    virtual BOOL SetValue(LPCSTR lpszName, DWORD dwValue);
    virtual BOOL SetValue(LPCSTR lpszName, const CByteArray& data);
    virtual BOOL UnLoad(LPCSTR lpszSubkey);

    // Connect (hRoot) and Open; a key that does not open is created with full
    // access and opened again.
    BOOL OpenC(LPCSTR lpszName, HKEY hRoot, CreatePermissions permissions = permissionAllAccess);
    BOOL OpenC(UINT nNameID, HKEY hRoot);

    BOOL GetDWORDValue(LPCSTR lpszName, DWORD& dwValue);
    BOOL SetDWORDValue(LPCSTR lpszName, DWORD dwValue);

    // Typed values: short, int, UINT and bool as REG_DWORD, long and double
    // as decimal text, RECT as 16 bytes of REG_BINARY (left, top, right,
    // bottom, little-endian).
    BOOL GetValue(LPCSTR lpszName, short& nValue);
    BOOL GetValue(LPCSTR lpszName, int& nValue);
    // UINT and DWORD are both unsigned and 32 bits wide but distinct types, and a non-const
    // reference does not convert between them, so each needs an overload.
    BOOL GetValue(LPCSTR lpszName, UINT& nValue);
    BOOL GetValue(LPCSTR lpszName, bool& bValue);
    BOOL GetValue(LPCSTR lpszName, long& lValue);
    BOOL GetValue(LPCSTR lpszName, double& dValue);
    BOOL GetValue(LPCSTR lpszName, RECT& rect);
    BOOL SetValue(LPCSTR lpszName, short nValue);
    // A plain 5 comes here, as does a BOOL, which is an int; 5UL goes to the DWORD form and 5L to
    // the long form, which stores text. Read a value back with the type that wrote it.
    BOOL SetValue(LPCSTR lpszName, int nValue);
    BOOL SetValue(LPCSTR lpszName, UINT nValue);
    // A pointer that is not a char pointer, such as a const BYTE*, converts to bool and would land
    // here; bytes belong in a CByteArray or in the form that takes a type and a size.
    BOOL SetValue(LPCSTR lpszName, bool bValue);
    BOOL SetValue(LPCSTR lpszName, long lValue);
    BOOL SetValue(LPCSTR lpszName, double dValue);
    // A right edge of 300 is 0x12C, so bytes 8 to 11 of the value are 2C 01 00 00. A CRect can be
    // passed as it is, since it derives from RECT.
    BOOL SetValue(LPCSTR lpszName, const RECT& rect);

    // The same with the value's name from the string table: 0, and the
    // registry untouched, when there is no such string.
    BOOL GetValue(UINT nNameID, CString& strValue);
    BOOL GetValue(UINT nNameID, CStringArray& values);
    BOOL GetValue(UINT nNameID, DWORD& dwValue);
    BOOL GetValue(UINT nNameID, CByteArray& data);
    BOOL GetValue(UINT nNameID, short& nValue);
    BOOL GetValue(UINT nNameID, int& nValue);
    BOOL GetValue(UINT nNameID, UINT& nValue);
    BOOL GetValue(UINT nNameID, bool& bValue);
    BOOL GetValue(UINT nNameID, long& lValue);
    BOOL GetValue(UINT nNameID, double& dValue);
    BOOL GetValue(UINT nNameID, RECT& rect);
    // A resource id constant is an int and converts to UINT, while a CString or a quoted name
    // converts to LPCSTR, so the first argument picks the family. A literal 0 fits both and is
    // ambiguous without a cast.
    BOOL SetValue(UINT nNameID, LPCSTR lpszValue);
    BOOL SetValue(UINT nNameID, const CStringArray& values);
    BOOL SetValue(UINT nNameID, DWORD dwValue);
    BOOL SetValue(UINT nNameID, const CByteArray& data);
    BOOL SetValue(UINT nNameID, short nValue);
    BOOL SetValue(UINT nNameID, int nValue);
    BOOL SetValue(UINT nNameID, UINT nValue);
    BOOL SetValue(UINT nNameID, bool bValue);
    BOOL SetValue(UINT nNameID, long lValue);
    BOOL SetValue(UINT nNameID, double dValue);
    BOOL SetValue(UINT nNameID, const RECT& rect);
    BOOL GetDWORDValue(UINT nNameID, DWORD& dwValue);
    BOOL SetDWORDValue(UINT nNameID, DWORD dwValue);

    static BOOL KeyToStr(HKEY hKey, CString& strName);
    static HKEY StrToKey(LPCSTR lpszName);
    // Drops one trailing "\"; with bNoLeading also one leading "\" (else an
    // empty path becomes "\").
    static CString NormalizeKey(const CString& strKey, BOOL bNoLeading);
    static CString ConcatenateKeys(const CString& strFirst, const CString& strSecond);

    LONG GetErrorCode() const { return m_lErrorCode; }
    // The handle is lent, not handed over: closing it outside leaves the object holding a dead
    // handle, because nothing resets m_hKeyHandle.
    HKEY GetKey() const { return m_hKeyHandle; }
    const CString& GetKeyName() const { return m_strKeyName; }
    const CString& GetRegistryName() const { return m_strRegistryName; }
    const CString& GetComputerName() const { return m_strComputerName; }
    const CString& GetClassName() const { return m_strClassName; }
    // This and the getters around it answer stored fields without a registry call, so changes made
    // by another process since the fields were filled do not show.
    DWORD GetNumberOfSubkeys() const { return m_dwNumberOfSubkeys; }
    DWORD GetNumberOfValues() const { return m_dwNumberOfValues; }
    DWORD GetLongestValueDataLength() const { return m_dwLongestValueDataLength; }
    const FILETIME& GetLastWriteFileTime() const { return m_fileTimeLastWrite; }
    BOOL IsRemote() const { return m_bRemote; }

protected:
    // Reads a value of any type into a buffer as long as the value is.
    BOOL ReadWholeValue(LPCSTR lpszName, CByteArray& data);
    BOOL NameFromId(UINT nNameID, CString& strName);
    // Keep a registry call's result as the error code; answer whether it worked.
    BOOL Answer(LONG lResult)
    {
        m_lErrorCode = lResult;
        // Answer(ERROR_FILE_NOT_FOUND) keeps 2 and answers 0; a later Answer(ERROR_SUCCESS)
        // answers 1 and wipes that 2.
        return lResult == ERROR_SUCCESS;
    }
    // Keep the error code and answer FALSE.
    BOOL Fail(LONG lError)
    {
        // The code is not tested, so pass a real error: ERROR_SUCCESS would give a FALSE whose
        // error code reads as success.
        m_lErrorCode = lError;
        return FALSE;
    }

    LONG m_lErrorCode;
    HKEY m_hKeyHandle;
    HKEY m_hRegistry;
    DWORD m_dwLongestSubkeyNameLength;
    DWORD m_dwLongestClassNameLength;
    DWORD m_dwLongestValueNameLength;
    DWORD m_dwLongestValueDataLength;
    DWORD m_dwSecurityDescriptorLength;
    FILETIME m_fileTimeLastWrite;
    CString m_strClassName;
    CString m_strComputerName;
    CString m_strKeyName;
    CString m_strRegistryName;
    DWORD m_dwNumberOfSubkeys;
    DWORD m_dwNumberOfValues;
    // Coarser than m_fileTimeLastWrite: CTime counts whole seconds, FILETIME steps of 100
    // nanoseconds, and the getter above answers the FILETIME.
    CTime m_timeLastWrite;
    BOOL m_bRemote;
};

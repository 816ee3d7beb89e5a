// CVyxRegistry: keys, values and enumeration over the Win32 registry calls.
// Value buffers are one byte longer than what the system may fill and start
// zeroed, so a text that fills its buffer still ends within it.
#include "VyxUtility.h"
#include "VyxUtilityInternal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

// Wraps a registry root and one key below it. Connect picks the root, Open or Create moves to a
// key, and the value methods work on that key through QueryValue and SetValue, which the typed
// overloads end in. Two handles carry the state: m_hRegistry for the root and m_hKeyHandle for the
// current key, equal while the object stands at the root. The last Win32 result is kept in
// m_lErrorCode, so a caller can ask why a method returned FALSE. Overloads taking a string ID look
// the name up and then call the named version.
IMPLEMENT_DYNAMIC(CVyxRegistry, CObject)

namespace {

const DWORD kTextBufferSize = 2048;  // texts and names, with their zero
const DWORD kClassBufferSize = 2048;

struct RootName {
    HKEY hKey;
    const char* name;
};
// Read in both directions: KeyToStr finds the name of a root and StrToKey finds the root again
// from that name.
const RootName kRootNames[] = {
    {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, "HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, "HKEY_USERS"},
    {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG"},
    {HKEY_DYN_DATA, "HKEY_DYN_DATA"},
};

// The path as the system wants it below a root: no back-slash at either end.
CString SubkeyPath(LPCSTR lpszName)
{
    return CVyxRegistry::NormalizeKey(lpszName, TRUE);
}

void PutLittleEndian(BYTE* p, LONG value)
{
    DWORD u = (DWORD)value;
    // Writes the lowest byte first: 0x01020304 becomes 04 03 02 01, whatever the byte order of the
    // machine.
    for (int i = 0; i < 4; i++)
        p[i] = (BYTE)(u >> (8 * i));
}

// A key's time as CTime, 0 before 1970 (a key never written has none).
CTime TimeOfFileTime(const FILETIME& fileTime)
{
    const LONGLONG kTicksTo1970 = 116444736000000000LL;  // 100 ns ticks since 1601
    // The high half is widened to 64 bits before the shift; shifting it as a 32-bit number would
    // lose it.
    LONGLONG ticks = (LONGLONG)((ULONGLONG)fileTime.dwHighDateTime << 32 | fileTime.dwLowDateTime);
    // Ten million ticks of 100 ns make one second, so a time 25,000,000 ticks after the start of
    // 1970 becomes second 2.
    return ticks > kTicksTo1970 ? CTime((__time64_t)((ticks - kTicksTo1970) / 10000000)) : CTime();
}

LONG GetLittleEndian(const BYTE* p)
{
    // Each byte is widened to DWORD before its shift, so that a high top byte isn't shifted into
    // the sign of an int. FF FF FF FF comes back as -1.
    return (LONG)((DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24);
}

}  // namespace

CVyxRegistry::CVyxRegistry()
    : m_lErrorCode(ERROR_SUCCESS),
      m_hKeyHandle(NULL),
      m_hRegistry(NULL),
      m_dwLongestSubkeyNameLength(0),
      m_dwLongestClassNameLength(0),
      m_dwLongestValueNameLength(0),
      m_dwLongestValueDataLength(0),
      m_dwSecurityDescriptorLength(0),
      m_fileTimeLastWrite(),
      m_dwNumberOfSubkeys(0),
      m_dwNumberOfValues(0),
      m_bRemote(FALSE)
{
}

CVyxRegistry::~CVyxRegistry()
{
    // Our own slot, not a subclass's: the subclass is gone by now.
    if (m_hKeyHandle || m_hRegistry)
        CVyxRegistry::Close();
}

// Forgets the handles without closing them, so they must have been closed, or never opened, before
// this is called.
void CVyxRegistry::Initialize()
{
    m_strClassName.Empty();
    m_strComputerName.Empty();
    m_strKeyName.Empty();
    m_strRegistryName.Empty();
    m_hKeyHandle = NULL;
    m_hRegistry = NULL;
    m_bRemote = FALSE;
    m_lErrorCode = ERROR_SUCCESS;
    m_dwLongestSubkeyNameLength = 0;
    m_dwLongestClassNameLength = 0;
    m_dwLongestValueNameLength = 0;
    m_dwLongestValueDataLength = 0;
    m_dwSecurityDescriptorLength = 0;
    m_dwNumberOfSubkeys = 0;
    m_dwNumberOfValues = 0;
    m_fileTimeLastWrite = FILETIME();
}

BOOL CVyxRegistry::Connect(HKEY hRoot, LPCSTR lpszComputer)
{
    // An object can be connected again at any time; what it held before is closed first, and
    // Initialize then clears the old names and figures.
    if (m_hKeyHandle || m_hRegistry)
        Close();
    Initialize();
    m_bRemote = lpszComputer && *lpszComputer;

    if (hRoot == HKEY_CLASSES_ROOT || hRoot == HKEY_CURRENT_USER) {
        // These two exist only for the user of this process.
        if (m_bRemote)
            return Fail(ERROR_INVALID_HANDLE);
        m_hRegistry = hRoot;
    } else {
        HKEY hConnected = NULL;
        if (!Answer(RegConnectRegistryA(m_bRemote ? lpszComputer : NULL, hRoot, &hConnected)))
            return FALSE;
        m_hRegistry = hConnected;
    }
    // Equal handles mean that the object stands at its root. Open, Create, Close and DeleteKey
    // test for this, so that the root isn't closed as if it were a subkey or closed twice.
    m_hKeyHandle = m_hRegistry;

    if (m_bRemote) {
        m_strComputerName = lpszComputer;
    } else {
        char name[MAX_PATH + 1] = "";
        DWORD size = MAX_PATH;
        // When the name of the local machine can't be had, it stays empty and the connection still
        // counts as made.
        if (::GetComputerNameA(name, &size))
            m_strComputerName = name;
    }
    // DeleteKey depends on this name: it turns it back into the root for its helper objects.
    KeyToStr(hRoot, m_strRegistryName);
    return TRUE;
}

BOOL CVyxRegistry::Open(LPCSTR lpszName, CreatePermissions permissions)
{
    // Opening without an earlier Connect works on HKEY_CLASSES_ROOT of this machine.
    if (!m_hRegistry && !Connect(HKEY_CLASSES_ROOT, NULL))
        return FALSE;
    if (m_hKeyHandle && m_hKeyHandle != m_hRegistry)
        RegCloseKey(m_hKeyHandle);
    // Paths run from the root, not from the key open before. Stepping back first also means that a
    // failed open leaves the object at its root rather than with a closed handle.
    m_hKeyHandle = m_hRegistry;

    CString path = SubkeyPath(lpszName);
    HKEY hKey = NULL;
    // A null name is passed on as null, which asks the system for the root key itself.
    if (!Answer(RegOpenKeyExA(m_hRegistry, lpszName ? (LPCSTR)path : NULL, 0, permissions, &hKey)))
        return FALSE;
    m_hKeyHandle = hKey;
    QueryInfo();
    m_lErrorCode = ERROR_SUCCESS;  // the key is open, whatever the query said
    m_strKeyName = lpszName ? lpszName : "";
    return TRUE;
}

BOOL CVyxRegistry::Create(LPCSTR lpszName, LPCSTR lpszClass, CreateOptions options,
                          CreatePermissions permissions, LPSECURITY_ATTRIBUTES pSecurity,
                          CreationDisposition* pDisposition)
{
    // Unlike Open, this doesn't connect by itself, so the object needs a root already.
    if (!lpszName)
        return Fail(ERROR_INVALID_PARAMETER);
    if (m_hKeyHandle && m_hKeyHandle != m_hRegistry)
        RegCloseKey(m_hKeyHandle);
    m_hKeyHandle = m_hRegistry;

    CString path = SubkeyPath(lpszName);
    HKEY hKey = NULL;
    DWORD disposition = 0;
    // The system's class parameter isn't declared const, hence the cast. An existing key is opened
    // rather than replaced, and the disposition tells which of the two happened.
    if (!Answer(RegCreateKeyExA(m_hRegistry, path, 0, (LPSTR)(lpszClass ? lpszClass : ""),
                                options, permissions, pSecurity, &hKey, &disposition)))
        return FALSE;
    m_hKeyHandle = hKey;
    if (pDisposition)
        *pDisposition = (CreationDisposition)disposition;
    m_strKeyName = lpszName;
    return TRUE;
}

BOOL CVyxRegistry::OpenC(LPCSTR lpszName, HKEY hRoot, CreatePermissions permissions)
{
    Connect(hRoot, NULL);
    if (Open(lpszName, permissions))
        return TRUE;
    // The key is created with full access, whatever was asked for; the second Open below then
    // swaps that handle for one with the requested permissions and fills in the key's figures.
    if (!Create(lpszName, NULL, optionsNonVolatile, permissionAllAccess, NULL, NULL))
        return FALSE;
    return Open(lpszName, permissions);
}

BOOL CVyxRegistry::OpenC(UINT nNameID, HKEY hRoot)
{
    CString name;
    if (!NameFromId(nNameID, name))
        return FALSE;
    return OpenC(name, hRoot, permissionAllAccess);
}

BOOL CVyxRegistry::Close()
{
    BOOL ok = TRUE;
    if (m_hKeyHandle) {
        LONG result = RegCloseKey(m_hKeyHandle);
        if (result != ERROR_SUCCESS) {
            m_lErrorCode = result;
            ok = FALSE;
        }
        // At the root both fields hold one handle. Clearing the second keeps it from being closed
        // again below.
        if (m_hKeyHandle == m_hRegistry)
            m_hRegistry = NULL;
    }
    if (m_hRegistry) {
        LONG result = RegCloseKey(m_hRegistry);
        if (result != ERROR_SUCCESS) {
            m_lErrorCode = result;
            ok = FALSE;
        }
    }
    // Initialize resets the error code, so a failed close is carried across it.
    LONG lastError = m_lErrorCode;
    Initialize();
    if (!ok)
        m_lErrorCode = lastError;
    return ok;
}

// Takes a snapshot of the open key's counts, longest lengths and time. Later writes or deletions
// don't update it until this is called again.
BOOL CVyxRegistry::QueryInfo()
{
    char className[kClassBufferSize] = "";
    DWORD classSize = kClassBufferSize - 1;
    if (!Answer(RegQueryInfoKeyA(m_hKeyHandle, className, &classSize, NULL,
                                 &m_dwNumberOfSubkeys, &m_dwLongestSubkeyNameLength,
                                 &m_dwLongestClassNameLength, &m_dwNumberOfValues,
                                 &m_dwLongestValueNameLength, &m_dwLongestValueDataLength,
                                 &m_dwSecurityDescriptorLength, &m_fileTimeLastWrite)))
        return FALSE;
    m_strClassName = className;
    m_timeLastWrite = TimeOfFileTime(m_fileTimeLastWrite);
    return TRUE;
}

// DeleteKey: below the open key first (unless the name starts at the root),
// then from the root; subkeys go first when asked. A second object does the
// work so that this one keeps its key open.
BOOL CVyxRegistry::DeleteKey(LPCSTR lpszName, BOOL bRecursive)
{
    // A name of back-slashes only would open the root itself, and recursion
    // would then empty the whole root before the missing leaf was noticed.
    CString bare = lpszName ? lpszName : "";
    // Taking out the back-slashes wherever they stand shows whether anything is left, so "\\" and
    // an empty name are both caught.
    bare.Remove('\\');
    if (!lpszName || (bRecursive && bare.IsEmpty()))
        return Fail(ERROR_INVALID_PARAMETER);
    // Connect wants a predefined root, but after a connection m_hRegistry may hold an ordinary
    // handle. The stored name leads back to the predefined one.
    HKEY hRoot = StrToKey(m_strRegistryName);
    if (!hRoot)
        hRoot = m_hRegistry;
    CVyxRegistry target;
    if (!target.Connect(hRoot, m_bRemote ? (LPCSTR)m_strComputerName : NULL))
        return Fail(target.m_lErrorCode);

    // Below an object that stands at its root, the name is already the path.
    bool relative = false;
    if (lpszName[0] != '\\') {
        // The helper opens from the root, so the path of this object's key goes in front: at
        // "Software\A", the name "B" becomes "Software\A\B".
        CString path = m_strKeyName.IsEmpty() ? CString(lpszName)
                                              : ConcatenateKeys(m_strKeyName, lpszName);
        // A failed open isn't an error yet; the name is then tried as a path from the root.
        relative = target.Open(path, permissionAllAccess) != 0;
    }

    // From the root the name must hold its parent's path: checked before
    // anything is deleted, as a name such as "Software" would otherwise lose
    // all its subkeys before being refused.
    CString parentPath, leaf;
    if (!relative) {
        CString path = NormalizeKey(lpszName, FALSE);
        int split = path.ReverseFind('\\');
        // "\Software\A\B" splits at its last back-slash into the parent "\Software\A" and the leaf
        // "B". "Software" alone has no split and is refused, and so is a name that would leave an
        // empty leaf.
        if (split < 0 || split == path.GetLength() - 1)
            return Fail(ERROR_INVALID_PARAMETER);
        parentPath = path.Left(split);
        leaf = path.Mid(split + 1);
        if (!target.Open(lpszName, permissionAllAccess))
            return Fail(target.m_lErrorCode);
    }

    if (bRecursive) {
        CString subkey;
        // The index stays 0 because the remaining subkeys move up after a deletion; a rising index
        // would skip some. A failed deletion leaves the method, so the loop can't meet the same
        // subkey forever.
        while (target.EnumerateKeys(0, subkey)) {
            if (!target.DeleteKey(subkey, TRUE))
                return Fail(target.m_lErrorCode);
        }
    }
    // Windows removes a deleted key for good once its last handle is closed, so the helper lets go
    // of it before the deletion.
    target.Close();

    if (relative) {
        // The deletion goes through this object's own handle, which still stands at the parent and
        // stays open.
        return Answer(RegDeleteKeyA(m_hKeyHandle, NormalizeKey(lpszName, TRUE)));
    }

    CVyxRegistry parent;
    if (!parent.Connect(hRoot, m_bRemote ? (LPCSTR)m_strComputerName : NULL) ||
        !parent.Open(parentPath, permissionAllAccess))
        return Fail(parent.m_lErrorCode);
    // The result is put aside because the probing and reopening below overwrite the error code.
    LONG result = RegDeleteKeyA(parent.m_hKeyHandle, leaf);

    // This object's own key may have been the one deleted or below it.
    CVyxRegistry probe;
    // If this object's key can no longer be opened by its path, the object moves to the deleted
    // key's parent instead of holding a dead handle.
    if (m_hKeyHandle != m_hRegistry &&
        !(probe.Connect(hRoot, m_bRemote ? (LPCSTR)m_strComputerName : NULL) &&
          probe.Open(m_strKeyName, permissionRead)))
        Open(parentPath, permissionAllAccess);
    return Answer(result);
}

BOOL CVyxRegistry::DeleteValue(LPCSTR lpszName)
{
    return Answer(RegDeleteValueA(m_hKeyHandle, lpszName));
}

LONG CVyxRegistry::EnumerateKeys(DWORD dwIndex, LPSTR lpszName, LPDWORD pdwNameSize,
                                 LPSTR lpszClass, LPDWORD pdwClassSize)
{
    // The system also reports the subkey's last write time, so after this call m_fileTimeLastWrite
    // belongs to the subkey and not to the open key.
    m_lErrorCode = RegEnumKeyExA(m_hKeyHandle, dwIndex, lpszName, pdwNameSize, NULL, lpszClass,
                                 pdwClassSize, &m_fileTimeLastWrite);
    return m_lErrorCode;
}

BOOL CVyxRegistry::EnumerateKeys(DWORD dwIndex, CString& strName, CString& strClass)
{
    char name[kTextBufferSize] = "";
    char className[kClassBufferSize] = "";
    DWORD nameSize = kTextBufferSize - 1, classSize = kClassBufferSize - 1;
    LONG result = EnumerateKeys(dwIndex, name, &nameSize, className, &classSize);
    // A name cut off by the buffer size still counts as found. At the end of the list the method
    // returns FALSE with ERROR_NO_MORE_ITEMS in m_lErrorCode, which tells it from a real failure.
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
        return FALSE;
    strName = name;
    strClass = className;
    return TRUE;
}

BOOL CVyxRegistry::EnumerateKeys(DWORD dwIndex, CString& strName)
{
    char name[kTextBufferSize] = "";
    DWORD nameSize = kTextBufferSize - 1;
    // Null for the class tells the system that the caller doesn't want it.
    LONG result = EnumerateKeys(dwIndex, name, &nameSize, NULL, NULL);
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
        return FALSE;
    strName = name;
    return TRUE;
}

BOOL CVyxRegistry::EnumerateValues(DWORD dwIndex, CString& strName, KeyValueTypes* pType,
                                   LPBYTE pData, LPDWORD pdwDataSize)
{
    char name[kTextBufferSize] = "";
    DWORD nameSize = kTextBufferSize - 1;
    DWORD type = REG_NONE;
    m_lErrorCode = RegEnumValueA(m_hKeyHandle, dwIndex, name, &nameSize, NULL, &type, pData,
                                 pdwDataSize);
    // Data that doesn't fit is no failure here: the caller gets TRUE and can see ERROR_MORE_DATA
    // in m_lErrorCode. Null data with a size pointer asks for the size alone.
    if (m_lErrorCode != ERROR_SUCCESS && m_lErrorCode != ERROR_MORE_DATA)
        return FALSE;
    strName = name;
    if (pType)
        *pType = (KeyValueTypes)type;
    return TRUE;
}

BOOL CVyxRegistry::EnumerateValues(DWORD dwIndex, CString& strName, KeyValueTypes& type,
                                   LPBYTE pData, DWORD& dwDataSize)
{
    return EnumerateValues(dwIndex, strName, &type, pData, &dwDataSize);
}

BOOL CVyxRegistry::EnumerateValues(DWORD dwIndex, CString& strName, KeyValueTypes& type)
{
    return EnumerateValues(dwIndex, strName, &type, NULL, NULL);
}

BOOL CVyxRegistry::Flush()
{
    return Answer(RegFlushKey(m_hKeyHandle));
}

BOOL CVyxRegistry::GetSecurity(SECURITY_INFORMATION info, PSECURITY_DESCRIPTOR pDescriptor,
                               LPDWORD pdwSize)
{
    return Answer(RegGetKeySecurity(m_hKeyHandle, info, pDescriptor, pdwSize));
}

BOOL CVyxRegistry::SetSecurity(SECURITY_INFORMATION info, PSECURITY_DESCRIPTOR pDescriptor)
{
    if (!pDescriptor)
        return Fail(ERROR_INVALID_PARAMETER);
    return Answer(RegSetKeySecurity(m_hKeyHandle, info, pDescriptor));
}

BOOL CVyxRegistry::Load(LPCSTR lpszSubkey, LPCSTR lpszFile)
{
    if (!lpszSubkey)
        return Fail(ERROR_INVALID_PARAMETER);
    // The file is mounted below the root, whichever key is open at the time.
    return Answer(RegLoadKeyA(m_hRegistry, lpszSubkey, lpszFile));
}

BOOL CVyxRegistry::UnLoad(LPCSTR lpszSubkey)
{
    if (!lpszSubkey)
        return Fail(ERROR_INVALID_PARAMETER);
    return Answer(RegUnLoadKeyA(m_hKeyHandle, lpszSubkey));
}

BOOL CVyxRegistry::Replace(LPCSTR lpszSubkey, LPCSTR lpszNewFile, LPCSTR lpszOldFile)
{
    if (!lpszSubkey)
        return Fail(ERROR_INVALID_PARAMETER);
    return Answer(RegReplaceKeyA(m_hKeyHandle, lpszSubkey, lpszNewFile, lpszOldFile));
}

BOOL CVyxRegistry::Restore(LPCSTR lpszFile, DWORD dwFlags)
{
    if (!lpszFile)
        return Fail(ERROR_INVALID_PARAMETER);
    return Answer(RegRestoreKeyA(m_hKeyHandle, lpszFile, dwFlags));
}

BOOL CVyxRegistry::Save(LPCSTR lpszFile, LPSECURITY_ATTRIBUTES pSecurity)
{
    if (!lpszFile)
        return Fail(ERROR_INVALID_PARAMETER);
    return Answer(RegSaveKeyA(m_hKeyHandle, lpszFile, pSecurity));
}

BOOL CVyxRegistry::NotifyChange(HANDLE hEvent, NotifyChangeFilter filter, BOOL bWatchSubtree,
                                BOOL bAsynchronous)
{
    // The system takes these arguments in another order than this method. Without bAsynchronous
    // the call blocks until something changes; with it, it returns at once and the event is
    // signalled later.
    return Answer(RegNotifyChangeKeyValue(m_hKeyHandle, bWatchSubtree, filter, hEvent,
                                          bAsynchronous));
}

// ---------------------------------------------------------------------------
// Raw values

BOOL CVyxRegistry::QueryValue(LPCSTR lpszName, KeyValueTypes& type, LPBYTE pData,
                              DWORD& dwDataSize)
{
    if (!lpszName)
        return Fail(ERROR_INVALID_PARAMETER);
    // The type passed in doesn't filter anything: the stored type comes back, and callers that
    // care must compare it themselves.
    DWORD valueType = type;
    // Null data with a size of 0 asks how large the value is; ReadWholeValue relies on this.
    if (!Answer(RegQueryValueExA(m_hKeyHandle, lpszName, NULL, &valueType, pData, &dwDataSize)))
        return FALSE;
    type = (KeyValueTypes)valueType;
    return TRUE;
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, KeyValueTypes type, const BYTE* pData,
                            DWORD dwDataSize)
{
    // Null data is refused even for a size of 0, which is why SetBinaryValue hands over a dummy
    // byte for an empty array.
    if (!lpszName || !pData)
        return Fail(ERROR_INVALID_PARAMETER);
    return Answer(RegSetValueExA(m_hKeyHandle, lpszName, 0, type, pData, dwDataSize));
}

// The buffer is sized by the value itself: the longest-value figure of the
// last QueryInfo is stale once this object has written a longer value. The
// size is asked through QueryValue too, so a subclass sees every read. A
// buffer that can't be had answers ERROR_NOT_ENOUGH_MEMORY, never throws.
BOOL CVyxRegistry::ReadWholeValue(LPCSTR lpszName, CByteArray& data)
{
    if (!lpszName)
        return Fail(ERROR_INVALID_PARAMETER);
    try {
        // Another process may lengthen the value between the size query and the read, so the pair
        // is tried up to three times. After the third, the caller gets FALSE with ERROR_MORE_DATA.
        for (int attempt = 0; attempt < 3; attempt++) {
            KeyValueTypes type = typeNone;
            DWORD size = 0;
            if (!QueryValue(lpszName, type, NULL, size))
                return FALSE;
            // One byte more than the value, so that even an empty value has a
            // buffer; a size that leaves no room for it can't be allocated
            // (on 32 bits, one past the array's reach is refused by SetSize).
            if (size == MAXDWORD)
                return Fail(ERROR_NOT_ENOUGH_MEMORY);
            CByteArray buffer;
            buffer.SetSize((INT_PTR)(size + 1));
            DWORD got = size;
            if (QueryValue(lpszName, type, buffer.GetData(), got)) {
                // Cuts off the spare byte, and more if the value shrank meanwhile: a value of 4
                // bytes is read into 5 and ends up as 4.
                buffer.SetSize(got);
                // The caller's array is first touched here, so a failed read leaves its old
                // content.
                data.Copy(buffer);
                return TRUE;
            }
            if (m_lErrorCode != ERROR_MORE_DATA)  // else it grew between the calls
                return FALSE;
        }
    } catch (CException* pError) {
        // The class library throws its exceptions as pointers, and whoever catches one has to
        // delete it.
        pError->Delete();
        m_lErrorCode = ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::exception&) {
        m_lErrorCode = ERROR_NOT_ENOUGH_MEMORY;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Texts, numbers, lists and bytes

BOOL CVyxRegistry::GetStringValue(LPCSTR lpszName, CString& strValue)
{
    // The system may fill 2048 of these 2049 bytes, so a text stored without its zero still ends.
    // A longer text isn't cut but fails with ERROR_MORE_DATA.
    char buffer[kTextBufferSize + 1] = {0};
    DWORD size = kTextBufferSize;
    KeyValueTypes type = typeString;
    if (!QueryValue(lpszName, type, (LPBYTE)buffer, size)) {
        // A failed read empties the caller's text, while the number getters leave their target
        // unchanged; a default must therefore be set after the call, not before it.
        strValue.Empty();
        return FALSE;
    }
    strValue = buffer;
    return TRUE;
}

BOOL CVyxRegistry::GetValue(LPCSTR lpszName, CString& strValue)
{
    return GetStringValue(lpszName, strValue);
}

BOOL CVyxRegistry::GetDoubleWordValue(LPCSTR lpszName, DWORD& dwValue)
{
    // Starting at 0 matters for values shorter than four bytes, whose missing bytes stay zero.
    // Longer ones don't fit and fail.
    DWORD value = 0, size = sizeof value;
    KeyValueTypes type = typeDoubleWord;
    if (!QueryValue(lpszName, type, (LPBYTE)&value, size))
        return FALSE;
    dwValue = value;
    return TRUE;
}

BOOL CVyxRegistry::GetValue(LPCSTR lpszName, DWORD& dwValue)
{
    return GetDoubleWordValue(lpszName, dwValue);
}

BOOL CVyxRegistry::GetDWORDValue(LPCSTR lpszName, DWORD& dwValue)
{
    return GetDoubleWordValue(lpszName, dwValue);
}

BOOL CVyxRegistry::GetBinaryValue(LPCSTR lpszName, CByteArray& data)
{
    return ReadWholeValue(lpszName, data);
}

BOOL CVyxRegistry::GetValue(LPCSTR lpszName, CByteArray& data)
{
    return GetBinaryValue(lpszName, data);
}

// The texts of a REG_MULTI_SZ up to its last byte, which closes the list.
BOOL CVyxRegistry::GetStringArrayValue(LPCSTR lpszName, CStringArray& values)
{
    CByteArray data;
    if (!ReadWholeValue(lpszName, data))
        return FALSE;
    const char* text = (const char*)data.GetData();
    INT_PTR size = data.GetSize();
    // Drops the zero that closes the list. A list stored as a single zero byte thus becomes size 0
    // and gives no texts.
    if (size > 0 && text[size - 1] == 0)
        size--;
    values.RemoveAll();
    INT_PTR pos = 0;
    // The bytes a 0 b c 0 0 have size 5 by now: "a" is taken at 0, "bc" at 2, and the next
    // position, 5, ends the loop. An empty text in the middle is kept as an entry.
    while (pos < size) {
        // The length is bounded by the bytes left, as another program may have stored the last
        // text without its zero.
        INT_PTR length = (INT_PTR)strnlen(text + pos, (size_t)(size - pos));
        values.Add(CString(text + pos, (int)length));
        pos += length + 1;
    }
    return TRUE;
}

BOOL CVyxRegistry::GetValue(LPCSTR lpszName, CStringArray& values)
{
    return GetStringArrayValue(lpszName, values);
}

BOOL CVyxRegistry::SetStringValue(LPCSTR lpszName, LPCSTR lpszValue)
{
    if (!lpszValue)
        return Fail(ERROR_INVALID_PARAMETER);
    // The terminating zero is stored with the text, as the registry expects for this type.
    return SetValue(lpszName, typeString, (const BYTE*)lpszValue, (DWORD)strlen(lpszValue) + 1);
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, LPCSTR lpszValue)
{
    return SetStringValue(lpszName, lpszValue);
}

BOOL CVyxRegistry::SetDoubleWordValue(LPCSTR lpszName, DWORD dwValue)
{
    return SetValue(lpszName, typeDoubleWord, (const BYTE*)&dwValue, sizeof dwValue);
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, DWORD dwValue)
{
    return SetDoubleWordValue(lpszName, dwValue);
}

BOOL CVyxRegistry::SetDWORDValue(LPCSTR lpszName, DWORD dwValue)
{
    return SetDoubleWordValue(lpszName, dwValue);
}

BOOL CVyxRegistry::SetBinaryValue(LPCSTR lpszName, const CByteArray& data)
{
    static const BYTE none = 0;
    const BYTE* bytes = data.GetSize() ? data.GetData() : &none;
    return SetValue(lpszName, typeBinary, bytes, (DWORD)data.GetSize());
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, const CByteArray& data)
{
    return SetBinaryValue(lpszName, data);
}

// A buffer for the list that can't be had answers ERROR_NOT_ENOUGH_MEMORY.
BOOL CVyxRegistry::SetStringArrayValue(LPCSTR lpszName, const CStringArray& values)
{
    CByteArray data;
    try {
        for (INT_PTR i = 0; i < values.GetSize(); i++) {
            const CString& text = values[i];
            // {"a", "bc"} becomes a 0 b c 0, and the zero added after the loop closes the list; an
            // empty array is stored as that one zero.
            for (int c = 0; c <= text.GetLength(); c++)  // with its zero
                data.Add((BYTE)((LPCSTR)text)[c]);
        }
        data.Add(0);
    } catch (CException* pError) {
        pError->Delete();
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    } catch (const std::exception&) {
        return Fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    return SetValue(lpszName, typeMultipleString, data.GetData(), (DWORD)data.GetSize());
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, const CStringArray& values)
{
    return SetStringArrayValue(lpszName, values);
}

// ---------------------------------------------------------------------------
// Typed values

namespace {

// A DWORD value read as another integer type (or as a flag: not zero).
template <typename T>
BOOL GetDwordAs(CVyxRegistry& registry, LPCSTR lpszName, T& value)
{
    DWORD dword;
    // The DWORD variable selects the overload that reads a number, so this doesn't call back into
    // the typed getters.
    if (!registry.GetValue(lpszName, dword))
        return FALSE;
    // The cast keeps the low bits: a stored 0xFFFFFFFF is -1 as short or int, and true as bool.
    value = (T)dword;
    return TRUE;
}

}  // namespace

BOOL CVyxRegistry::GetValue(LPCSTR lpszName, short& nValue) { return GetDwordAs(*this, lpszName, nValue); }
BOOL CVyxRegistry::GetValue(LPCSTR lpszName, int& nValue) { return GetDwordAs(*this, lpszName, nValue); }
BOOL CVyxRegistry::GetValue(LPCSTR lpszName, UINT& nValue) { return GetDwordAs(*this, lpszName, nValue); }
BOOL CVyxRegistry::GetValue(LPCSTR lpszName, bool& bValue) { return GetDwordAs(*this, lpszName, bValue); }

BOOL CVyxRegistry::GetValue(LPCSTR lpszName, long& lValue)
{
    CString text;
    if (!GetValue(lpszName, text))
        return FALSE;
    // A long is kept as decimal text, unlike an int, so the two can't be swapped for one value
    // name. Text that doesn't start with a number reads as 0, and the method still returns TRUE.
    lValue = strtol(text, NULL, 10);
    return TRUE;
}

BOOL CVyxRegistry::GetValue(LPCSTR lpszName, double& dValue)
{
    CString text;
    if (!GetValue(lpszName, text))
        return FALSE;
    dValue = strtod(text, NULL);
    return TRUE;
}

BOOL CVyxRegistry::GetValue(LPCSTR lpszName, RECT& rect)
{
    CByteArray data;
    if (!GetValue(lpszName, data))
        return FALSE;
    // Four 4-byte edges need 16 bytes. A shorter value is refused before the rectangle is touched;
    // extra bytes are ignored.
    if (data.GetSize() < 16)
        return Fail(ERROR_INVALID_DATA);
    const BYTE* p = data.GetData();
    rect.left = GetLittleEndian(p);
    rect.top = GetLittleEndian(p + 4);
    rect.right = GetLittleEndian(p + 8);
    rect.bottom = GetLittleEndian(p + 12);
    return TRUE;
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, short nValue)
{
    // Going through LONG extends the sign: -1 is stored as 0xFFFFFFFF, the same as the int
    // overload would write.
    return SetValue(lpszName, (DWORD)(LONG)nValue);
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, int nValue)
{
    return SetValue(lpszName, (DWORD)nValue);
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, UINT nValue)
{
    return SetValue(lpszName, (DWORD)nValue);
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, bool bValue)
{
    return SetValue(lpszName, (DWORD)(bValue ? 1 : 0));
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, long lValue)
{
    char text[32];
    snprintf(text, sizeof text, "%ld", lValue);
    return SetValue(lpszName, (LPCSTR)text);
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, double dValue)
{
    char text[352];  // "%f" of the largest double has 309 digits before the point
    // "%f" keeps six decimals, so 0.1234567 is stored as 0.123457 and 0.0000001 reads back as 0.
    snprintf(text, sizeof text, "%f", dValue);
    return SetValue(lpszName, (LPCSTR)text);
}

BOOL CVyxRegistry::SetValue(LPCSTR lpszName, const RECT& rect)
{
    BYTE bytes[16];
    // The order left, top, right, bottom is the stored format; the RECT getter reads the same
    // offsets, so both have to change together.
    PutLittleEndian(bytes, rect.left);
    PutLittleEndian(bytes + 4, rect.top);
    PutLittleEndian(bytes + 8, rect.right);
    PutLittleEndian(bytes + 12, rect.bottom);
    return SetValue(lpszName, typeBinary, bytes, sizeof bytes);
}

// ---------------------------------------------------------------------------
// Value names from the string table

BOOL CVyxRegistry::NameFromId(UINT nNameID, CString& strName)
{
    return VyxFindString(nNameID, strName);
}

// Serves as the whole body of a method with a parameter called nNameID: it declares a local and
// ends in a return. An ID without a string returns FALSE before the registry is touched.
#define VYX_BY_ID(call)                \
    CString name;                      \
    if (!NameFromId(nNameID, name))    \
        return FALSE;                  \
    return call

// The type of v picks the named overload, so each pair of ID and name versions stores and reads in
// the same format.
BOOL CVyxRegistry::GetValue(UINT nNameID, CString& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, CStringArray& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, DWORD& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, CByteArray& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, short& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, int& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, UINT& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, bool& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, long& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, double& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::GetValue(UINT nNameID, RECT& v) { VYX_BY_ID(GetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, LPCSTR v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, const CStringArray& v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, DWORD v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, const CByteArray& v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, short v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, int v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, UINT v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, bool v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, long v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, double v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::SetValue(UINT nNameID, const RECT& v) { VYX_BY_ID(SetValue(name, v)); }
BOOL CVyxRegistry::GetDWORDValue(UINT nNameID, DWORD& v) { VYX_BY_ID(GetDWORDValue(name, v)); }
BOOL CVyxRegistry::SetDWORDValue(UINT nNameID, DWORD v) { VYX_BY_ID(SetDWORDValue(name, v)); }

#undef VYX_BY_ID

// ---------------------------------------------------------------------------
// Key names and paths

BOOL CVyxRegistry::KeyToStr(HKEY hKey, CString& strName)
{
    // Matches the predefined handles alone; for another handle, such as an opened key, the answer
    // is FALSE and strName keeps its content.
    for (const RootName& root : kRootNames)
        if (root.hKey == hKey) {
            strName = root.name;
            return TRUE;
        }
    return FALSE;
}

HKEY CVyxRegistry::StrToKey(LPCSTR lpszName)
{
    if (!lpszName)
        return NULL;
    // The comparison is exact, including case, so short forms such as "HKLM" give NULL.
    for (const RootName& root : kRootNames)
        if (strcmp(root.name, lpszName) == 0)
            return root.hKey;
    return NULL;
}

CString CVyxRegistry::NormalizeKey(const CString& strKey, BOOL bNoLeading)
{
    CString key = strKey;
    if (key.IsEmpty())
        return bNoLeading ? key : CString("\\");
    // Just one back-slash is taken from the end, and one from the front when asked: "\Software\A\"
    // becomes "Software\A" with bNoLeading and "\Software\A" without.
    if (key[key.GetLength() - 1] == '\\')
        key = key.Left(key.GetLength() - 1);
    // A lone back-slash is empty by this point, so the length is checked again before the first
    // character is read.
    if (bNoLeading && !key.IsEmpty() && key[0] == '\\')
        key = key.Mid(1);
    return key;
}

CString CVyxRegistry::ConcatenateKeys(const CString& strFirst, const CString& strSecond)
{
    // Trimming both sides of the joint leaves one back-slash there: "Software\A\" and "\B" give
    // "Software\A\B". A leading back-slash of the first part is kept.
    return NormalizeKey(strFirst, FALSE) + "\\" + NormalizeKey(strSecond, TRUE);
}

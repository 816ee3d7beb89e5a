// The dial-up entry list and the saved dial-up list: the file "NQDun.sdn",
// the rebuild from the phone book, adding and updating entries, and the
// settings written straight into the all-users phone-book file.
#include "Utility.h"

#include <string.h>

#include "AppData.h"
#include "DialupEntries.h"
#include "DunItem.h"
#include "DunItem2.h"
#include "PumpMessages.h"
#include "RegHelper.h"
#include "ShuttingDown.h"

// The log's source column names the class.
static const char kLogSource[] = "Utility";

namespace {

// Joined to m_strAppDir without a separator, so that directory has to end in a backslash for the
// file to land inside it.
const char kDunFile[] = "NQDun.sdn";
const char kShellFolders[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
const char kCommonAppData[] = "Common AppData";
const char kPbkTail[] = "\\microsoft\\network\\Connections\\pbk\\rasphone.pbk";
const int kLogError = 3;
const int kOs2000 = 5;
const int kOsXp = 51;

void Log(LPCSTR lpszText, int nLevel, int nLine)
{
    CUtility::LogMessage(lpszText, kLogSource, nLevel, nLine);
}

// Stands in whenever nothing has been set, so Dialup() has no null case to handle.
IDialupEntries s_noEntries;
IDialupEntries* s_pEntries = &s_noEntries;

IDialupEntries& Dialup()
{
    return *s_pEntries;
}

BOOL IsWindows2000OrXp()
{
    int os = g_pAppData ? g_pAppData->m_nOsCode : CUtility::GetOsCode();
    return os == kOs2000 || os == kOsXp;
}

CString DunFilePath()
{
    // Without g_pAppData the result is the bare file name, which Windows resolves against the
    // current directory.
    return (g_pAppData ? g_pAppData->m_strAppDir : CString()) + kDunFile;
}

// The first item of that name, case ignored; both lists' items have one.
template <class Item> Item* FindByName(CObArray& list, LPCSTR lpszName)
{
    // The cast is unchecked: the caller must name the class the list really holds.
    for (INT_PTR i = 0; i < list.GetSize(); i++) {
        Item* item = static_cast<Item*>(list[i]);
        if (item->m_strName.CompareNoCase(lpszName) == 0)
            return item;
    }
    return NULL;
}

CDunItem2* FindEntry(LPCSTR lpszName)
{
    // g_pAppData is read without a test here, so it must exist before the call. The result is the
    // list's own item, not a copy.
    return FindByName<CDunItem2>(g_pAppData->m_dunEntryList, lpszName);
}

CDunItem* FindSaved(LPCSTR lpszName)
{
    return FindByName<CDunItem>(g_pAppData->m_savedDunList, lpszName);
}

// Everything the list holds must be a CDunItem: a file can name any
// class the program knows.
BOOL HoldsOnlyDunItems(const CObArray& list)
{
    // An empty list passes and a null slot fails. Later code casts these items with static_cast,
    // so a foreign object let through here would be read as a CDunItem.
    for (INT_PTR i = 0; i < list.GetSize(); i++)
        if (!list[i] || !list[i]->IsKindOf(RUNTIME_CLASS(CDunItem)))
            return FALSE;
    return TRUE;
}

CDunItem2* NewEntryItem(LPCSTR lpszName, const DunEntryFields& fields)
{
    // The caller owns the new item until it is added to a list. The device name comes from the
    // program's current modem, not from the entry's fields, and the three flags keep what the
    // constructor gave them.
    CDunItem2* item = new CDunItem2;
    item->m_strName = lpszName;
    item->m_strCountryCode = fields.szCountryCode;
    item->m_strAreaCode = fields.szAreaCode;
    item->m_strPhoneNumber = fields.szPhoneNumber;
    item->m_strUserName = fields.szUserName;
    item->m_strPassword = fields.szPassword;
    item->m_strDomain = fields.szDomain;
    item->m_strDeviceName = g_pAppData->m_strModemName;
    return item;
}

void CopyCut(char* pDest, size_t nSize, LPCSTR lpszSource)
{
    // nSize must be at least 1, as nSize - 1 would wrap round at zero. With nSize 8 and a text of
    // ten characters, n is 7 and the zero goes to index 7; a null source leaves an empty string.
    size_t n = lpszSource ? strnlen(lpszSource, nSize - 1) : 0;
    memcpy(pDest, lpszSource ? lpszSource : "", n);
    pDest[n] = '\0';
}

// One "key=value" line in the entry's section of the phone-book file; the
// name must not be able to end the section or start another.
BOOL WritePbkValue(LPCSTR lpszName, LPCSTR lpszKey, LPCSTR lpszValue)
{
    CString path = CUtility::GetPhoneBookPath();
    // Evaluated left to right, so nothing is written unless a path was found and the name has
    // passed the check.
    return !path.IsEmpty() && Dialup().IsSafeEntryName(lpszName) &&
           WritePrivateProfileStringA(lpszName, lpszKey, lpszValue, path);
}

}  // namespace

void IDialupEntries::Set(IDialupEntries* pEntries)
{
    // Null brings back the built-in object. Only the pointer is kept, so the object passed in must
    // live as long as it is set.
    s_pEntries = pEntries ? pEntries : &s_noEntries;
}

IDialupEntries& IDialupEntries::Get()
{
    return *s_pEntries;
}

// FALSE is returned only for a file that opened but could not be used. A file that cannot be
// opened, as before the first save, counts as an empty list and gives TRUE.
BOOL CUtility::LoadDunList()
{
    ClearSavedDunList();
    if (!g_pAppData)
        return TRUE;
    CString path = DunFilePath();
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        return TRUE;
    BOOL ok = TRUE;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        g_pAppData->m_savedDunList.Serialize(ar);
        // Closing a loading archive moves the file back over bytes it had buffered but not used.
        // The position compared next is therefore the end of the list, not the end of the last
        // 4096-byte read.
        ar.Close();
        // Bytes past the list would be dropped by the next save.
        ok = file.GetPosition() == file.GetLength();
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    // Abort closes the file without throwing, also after a failed read. The handle must be gone
    // before the rename below, which its share mode would block.
    file.Abort();
    if (ok && HoldsOnlyDunItems(g_pAppData->m_savedDunList))
        return TRUE;
    // Drops whatever was read before the failure, so the caller sees an empty list and not half of
    // one.
    ClearSavedDunList();
    // The damaged file stays for whoever wants to look at it; the next
    // save starts a new one.
    MoveFileExA(path, path + ".bad", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    Log("NQDun.sdn unreadable, kept as NQDun.sdn.bad", kLogError, __LINE__);
    return FALSE;
}

void CUtility::CopyDunEntriesToSaved()
{
    // Only the name and the three flags go into the saved list; phone number, user name and
    // password stay out of the file.
    ClearSavedDunList();
    CObArray& entries = g_pAppData->m_dunEntryList;
    for (INT_PTR i = 0; i < entries.GetSize(); i++) {
        const CDunItem2* entry = static_cast<const CDunItem2*>(entries[i]);
        CDunItem* item = new CDunItem;
        item->m_strName = entry->m_strName;
        item->m_bUsePrefix1 = entry->m_bUsePrefix1;
        item->m_bUseAreaCode = entry->m_bUseAreaCode;
        item->m_bSavePassword = entry->m_bSavePassword;
        g_pAppData->m_savedDunList.Add(item);
    }
}

BOOL CUtility::SaveDunList()
{
    if (!g_pAppData)
        return FALSE;
    // The saved list is replaced in memory first, so it follows the entry list even when writing
    // the file fails.
    CopyDunEntriesToSaved();
    CString path = DunFilePath();
    // The list is written beside the real file and moved over it only when complete, so a failed
    // write leaves the previous file as it was.
    CString temp = path + ".tmp";
    CFile file;
    CFileException error;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error))
        return FALSE;
    BOOL ok = TRUE;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        g_pAppData->m_savedDunList.Serialize(ar);
        ar.Close();
        file.Flush();
        // Closed inside the try, so that an error while the last bytes are written still counts as
        // a failure. The Abort below then finds nothing left to close.
        file.Close();
    } catch (CException* e) {
        e->Delete();
        ok = FALSE;
    }
    file.Abort();
    if (ok)
        ok = MoveFileExA(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileA(temp);
    return ok;
}

void CUtility::RebuildDunList()
{
    ClearDunEntryList();
    if (!g_pAppData)
        return;
    int count = 0;
    // On failure the entry list stays empty, and the default connection is kept because the check
    // at the end is not reached.
    if (Dialup().EnumEntries(&count) != kDunOk)
        return;
    // Each pump may run the exit, which frees the list being filled.
    PumpWaitingMessages();
    if (IsShuttingDown())
        return;
    for (int i = 0; i < count; i++) {
        char name[RAS_MaxEntryName + 1];
        DunEntryFields fields;
        memset(&fields, 0, sizeof fields);
        // An entry that cannot be read is left out and the loop goes on with the next one.
        if (Dialup().GetNextEntryName(name) == kDunOk && Dialup().GetEntry(name, &fields) == kDunOk) {
            CDunItem2* item = NewEntryItem(name, fields);
            // The phone book does not hold these flags, so they are carried over by name from the
            // saved list. If the user chose not to save the password, the one just read is dropped
            // from the item.
            if (const CDunItem* saved = FindSaved(name)) {
                item->m_bUsePrefix1 = saved->m_bUsePrefix1;
                item->m_bUseAreaCode = saved->m_bUseAreaCode;
                item->m_bSavePassword = saved->m_bSavePassword;
                if (!saved->m_bSavePassword)
                    item->m_strPassword.Empty();
            }
            // Added before the next pump, so the item already belongs to the list if the exit
            // frees it there.
            g_pAppData->m_dunEntryList.Add(item);
        }
        // Wiped before the pump and the early return, and also when reading the entry failed.
        SecureZeroMemory(fields.szPassword, sizeof fields.szPassword);
        PumpWaitingMessages();
        if (IsShuttingDown())
            return;
    }
    // Must wait for the full list: run earlier, it would clear a default connection whose entry
    // had not been read yet.
    ForgetMissingDefaultConnection();
}

// Returns 1 for a name already in the list, the dial-up service's own code if creating fails, and
// 0 once the entry exists. A failed save or multilink write does not change that 0.
int CUtility::AddDunItem(LPCSTR lpszName, LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword,
                         LPCSTR lpszAreaCode, LPCSTR lpszCountryCode)
{
    if (FindEntry(lpszName))
        return 1;
    int result = Dialup().CreateEntry(lpszName, lpszAreaCode && *lpszAreaCode, lpszCountryCode, lpszAreaCode,
                                lpszPhoneNumber, lpszUserName, lpszPassword, "");
    if (result != kDunOk)
        return result;
    // Filled by hand so that NewEntryItem can serve here as in RebuildDunList. Null arguments
    // become empty strings, and szDomain stays empty like the domain passed to CreateEntry.
    DunEntryFields fields;
    memset(&fields, 0, sizeof fields);
    CopyCut(fields.szCountryCode, sizeof fields.szCountryCode, lpszCountryCode);
    CopyCut(fields.szAreaCode, sizeof fields.szAreaCode, lpszAreaCode);
    CopyCut(fields.szPhoneNumber, sizeof fields.szPhoneNumber, lpszPhoneNumber);
    CopyCut(fields.szUserName, sizeof fields.szUserName, lpszUserName);
    CopyCut(fields.szPassword, sizeof fields.szPassword, lpszPassword);
    CDunItem2* item = NewEntryItem(lpszName, fields);
    // The buffer is not read again, so a plain memset could be optimised away; SecureZeroMemory is
    // not.
    SecureZeroMemory(fields.szPassword, sizeof fields.szPassword);
    g_pAppData->m_dunEntryList.Add(item);
    // Has to follow the Add, since the file is built from the entry list.
    SaveDunList();
    if (IsWindows2000OrXp())
        DisableMultilink(lpszName);
    return 0;
}

BOOL CUtility::UpdateDunEntry(LPCSTR lpszName, LPCSTR lpszPhoneNumber, LPCSTR lpszUserName, LPCSTR lpszPassword,
                              LPCSTR lpszAreaCode, LPCSTR lpszCountryCode, int nMask)
{
    // An entry the list does not know has no flags to write back with.
    CDunItem2* item = g_pAppData ? FindEntry(lpszName) : NULL;
    if (!item) {
        Log("DunProps failed", kLogError, __LINE__);
        return FALSE;
    }
    DunEntryFields fields;
    memset(&fields, 0, sizeof fields);
    // The present values are read first because SetEntry takes the whole entry; fields outside
    // nMask go back as they came.
    if (Dialup().GetEntry(lpszName, &fields) != kDunOk) {
        Log("DunProps failed", kLogError, __LINE__);
        return FALSE;
    }
    // Ties each mask bit to its field and new value. With kDunPhone | kDunArea only those two
    // change; a set bit with a null value empties its field. The domain has no bit and is written
    // back as read.
    const struct {
        int nBit;
        char* pField;
        size_t nSize;
        LPCSTR lpszValue;
    } replacements[] = {
        {kDunPhone, fields.szPhoneNumber, sizeof fields.szPhoneNumber, lpszPhoneNumber},
        {kDunUser, fields.szUserName, sizeof fields.szUserName, lpszUserName},
        {kDunPassword, fields.szPassword, sizeof fields.szPassword, lpszPassword},
        {kDunArea, fields.szAreaCode, sizeof fields.szAreaCode, lpszAreaCode},
        {kDunCountry, fields.szCountryCode, sizeof fields.szCountryCode, lpszCountryCode},
    };
    for (const auto& r : replacements)
        if (nMask & r.nBit)
            CopyCut(r.pField, r.nSize, r.lpszValue);
    int result = Dialup().SetEntry(lpszName, item->m_bUseAreaCode, fields.szCountryCode, fields.szAreaCode,
                             fields.szPhoneNumber, fields.szUserName, fields.szPassword, fields.szDomain);
    // The item in memory changes only after the phone book has accepted the values, so the two
    // stay in step.
    if (result == kDunOk) {
        item->m_strCountryCode = fields.szCountryCode;
        item->m_strAreaCode = fields.szAreaCode;
        item->m_strPhoneNumber = fields.szPhoneNumber;
        item->m_strUserName = fields.szUserName;
        item->m_strPassword = fields.szPassword;
    }
    SecureZeroMemory(fields.szPassword, sizeof fields.szPassword);
    if (result != kDunOk) {
        Log("DunModify failed", kLogError, __LINE__);
        return FALSE;
    }
    SaveDunList();
    if (IsWindows2000OrXp())
        DisableMultilink(lpszName);
    return TRUE;
}

BOOL CUtility::FindDunEntryByDialCode(int nCode, CString& strName)
{
    if (g_pAppData) {
        CObArray& list = g_pAppData->m_dunEntryList;
        for (INT_PTR i = 0; i < list.GetSize(); i++) {
            const CDunItem2* item = static_cast<const CDunItem2*>(list[i]);
            int code = 0;
            // The code is parsed from the entry's domain field. Entries whose domain does not
            // parse are passed over, and the first match in list order wins.
            if (ParseDialCode(item->m_strDomain, &code) && code == nCode) {
                strName = item->m_strName;
                return TRUE;
            }
        }
    }
    strName.Empty();
    return FALSE;
}

void CUtility::ForgetMissingDefaultConnection()
{
    if (!g_pAppData)
        return;
    // A reference, so Empty() below clears the preference itself. Nothing is written to disk here.
    CString& name = g_pAppData->m_prefs.m_global.m_strDefaultConn;
    if (!name.IsEmpty() && !FindEntry(name))
        name.Empty();
}

CString CUtility::GetPhoneBookPath()
{
    char folder[101];
    CRegHelper reg(0);
    // An empty result tells callers that the folder is unknown; WritePbkValue then refuses to
    // write.
    if (!reg.GetString(kShellFolders, kCommonAppData, folder, sizeof folder) || !folder[0])
        return CString();
    return CString(folder) + kPbkTail;
}

BOOL CUtility::DisableMultilink(LPCSTR lpszName)
{
    if (WritePbkValue(lpszName, "NegotiateMultilinkAlways", "0"))
        return TRUE;
    Log("DisableMultilink failed", kLogError, __LINE__);
    return FALSE;
}

BOOL CUtility::SetPbkEntryFeatures(LPCSTR lpszName, BOOL bCompression, BOOL bProtocol, BOOL bHwFlowControl)
{
    // WritePbkValue makes both tests again; made here first, they give one log line and no attempt
    // at the three writes.
    if (GetPhoneBookPath().IsEmpty() || !Dialup().IsSafeEntryName(lpszName)) {
        Log("Set HW Features failed", kLogError, __LINE__);
        return FALSE;
    }
    BOOL ok = WritePbkValue(lpszName, "HwFlowControl", bHwFlowControl ? "1" : "0");
    // The call stands left of && so that it runs even if an earlier write failed; ok still
    // remembers that failure.
    ok = WritePbkValue(lpszName, "Protocol", bProtocol ? "1" : "0") && ok;
    ok = WritePbkValue(lpszName, "Compression", bCompression ? "1" : "0") && ok;
    return ok;
}

BOOL CUtility::SetPbkHwFeatures()
{
    if (!g_pAppData || !IsWindows2000OrXp())
        return FALSE;
    // Walks the saved list, not the entry list. TRUE means the walk was made, even over an empty
    // list; results of single writes are not passed on.
    CObArray& list = g_pAppData->m_savedDunList;
    for (INT_PTR i = 0; i < list.GetSize(); i++)
        SetPbkEntryFeatures(static_cast<const CDunItem*>(list[i])->m_strName, TRUE, TRUE, TRUE);
    return TRUE;
}

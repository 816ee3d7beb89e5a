// The install and uninstall flows; see LyraInstaller.h.
#include "LyraInstaller.h"

#include "LyraRules.h"

#include <setupapi.h>

namespace lyra {

namespace {

// Decides whether the card driver must be copied and registered, and takes it off again on
// request. Install clears devices of an earlier installation, compares file versions and hands
// over to CopyDriverFiles unless the driver and its three INFs prove to be in place or the OS type
// is refused. The free functions read files, registry and version data, the rules in LyraRules
// judge them, and m_world does the prompts, waits and device work. CopyDriverFiles depends on its
// order: card out, old INFs gone, files in the temporary folder, then INFs registered from there.
// Uninstall needs the opposite state, a card that is present.
const char* const kInfNames[] = {"mflkgprs.inf", "mdmlkgprs.inf", "netlkgprs.inf"};
const char* const kCatalogNames[] = {"mflkgprs.cat", "mdmlkgprs.cat", "netlkgprs.cat"};
const char kDriverName[] = "lkgprs.sys";

// The two child functions stand before the card they belong to, and CheckPreviousInstallation
// removes devices in this order.
const char* const kEarlierKeys[] = {
    "System\\CurrentControlSet\\Enum\\MF\\PCMCIA#Corvane-LKLyra/LKSola-B00E\\1#Child0000",
    "System\\CurrentControlSet\\Enum\\MF\\PCMCIA#Corvane-LKLyra/LKSola-B00E\\1#Child0001",
    "System\\CurrentControlSet\\Enum\\PCMCIA\\Corvane-LKLyra/LKSola-B00E\\1",
};

const char kNetworkAdapter[] = "Corvane GPRS Adapter";
// RemoveDevice matches these as beginnings of a description. Uninstall takes them in order and
// stops at the first failure, so the parent goes last.
const char* const kUninstallDevices[] = {
    "Corvane GPRS Adapter", "Corvane Linkora GPRS Modem", "Corvane Linkora GPRS Adapter Parent"};

const DWORD kCardWaitMs = 5000;
const DWORD kVdhcpReplyBytes = 1024;
const DWORD kVdhcpAskAdapters = 1;

std::string Join(const std::string& folder, const char* name) {
    if (!folder.empty() && folder[folder.size() - 1] == '\\') return folder + name;
    return folder + "\\" + name;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Windows keeps a precompiled .pnf beside an installed INF, and it has to go with its INF. A dot
// counts only after the last backslash: C:\INF\oem5.inf gives C:\INF\oem5.pnf, while C:\a.b\oem5
// gives C:\a.b\oem5.pnf.
std::string PnfOf(const std::string& infPath) {
    size_t dot = infPath.find_last_of('.');
    size_t slash = infPath.find_last_of('\\');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return infPath + ".pnf";
    return infPath.substr(0, dot) + ".pnf";
}

// DeleteFile refuses a read-only file, so the attribute is cleared first. Results are ignored: a
// file that is already absent is no error for the callers.
void DeleteEvenReadOnly(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
}

// The device description of an earlier installation's key, terminated
// within its buffer; false when the key or value is absent.
bool ReadEarlierDescription(const char* key, std::string* description) {
    HKEY hkey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &hkey) != ERROR_SUCCESS) return false;
    char text[MAX_PATH + 1] = {0};
    DWORD size = sizeof text;
    DWORD type = 0;
    LONG rc = RegQueryValueExA(hkey, "DeviceDesc", NULL, &type, (BYTE*)text, &size);
    RegCloseKey(hkey);
    if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
    // A registry value may be stored without its zero. With 10 bytes returned the zero goes to
    // text[10]; with a full buffer it replaces the last byte.
    text[size < sizeof text ? size : sizeof text - 1] = '\0';
    *description = text;
    return true;
}

// Calls visit with the full path of each INF directly in the folder, without descending. The
// search handle is open during the visits, so a visitor that wants to delete should collect the
// paths first, as RemoveOldInfFiles does.
template <typename Visit>
void ForEachInf(const std::string& folder, Visit visit) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(Join(folder, "*.inf").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) visit(Join(folder, found.cFileName));
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

bool CreateFolderLevels(const std::string& folder) {
    // The search starts at index 3 to skip the root's backslash: C:\A\B creates C:\A here and
    // C:\A\B after the loop. Levels that exist already make CreateDirectory fail harmlessly, which
    // is why the result comes from a check of the final path.
    for (size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
        CreateDirectoryA(folder.substr(0, at).c_str(), NULL);
    CreateDirectoryA(folder.c_str(), NULL);
    return FileExists(folder);
}

}  // namespace

bool ReadInfHead(const std::string& path, std::string* head) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return false;
    // Sized before the read so that ReadFile has real storage to fill, then cut to the bytes that
    // arrived. Without the cut a short file would carry trailing zeros into the searches.
    head->assign(kInfHeadBytes, '\0');
    DWORD read = 0;
    BOOL ok = ReadFile(file, &(*head)[0], (DWORD)kInfHeadBytes, &read, NULL);
    CloseHandle(file);
    head->resize(ok ? read : 0);
    return ok != FALSE;
}

namespace {
bool ReadVersionBlock(const std::string& path, std::vector<BYTE>* block) {
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) return false;
    block->assign(size, 0);
    return GetFileVersionInfoA(path.c_str(), 0, size, block->data()) != FALSE;
}
}  // namespace

bool ReadFileVersion(const std::string& path, unsigned long long* version) {
    *version = 0;
    std::vector<BYTE> block;
    if (!ReadVersionBlock(path, &block)) return false;
    VS_FIXEDFILEINFO* info = NULL;
    UINT len = 0;
    if (!VerQueryValueA(block.data(), "\\", (void**)&info, &len) || len < sizeof *info) return false;
    *version = ((unsigned long long)info->dwFileVersionMS << 32) | info->dwFileVersionLS;
    return true;
}

std::string ReadVersionComments(const std::string& path) {
    std::vector<BYTE> block;
    if (!ReadVersionBlock(path, &block)) return std::string();
    char query[64];
    BYTE* translation = NULL;
    UINT len = 0;
    // String tables are named by language and code page in hex. Both are stored low byte first, so
    // the bytes 09 04 B0 04 must be swapped in pairs to give 040904B0. Without a translation entry
    // the user's language with 04B0 is tried.
    if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", (void**)&translation, &len) && len >= 4)
        wsprintfA(query, "\\StringFileInfo\\%02X%02X%02X%02X\\Comments", translation[1], translation[0],
                  translation[3], translation[2]);
    else
        wsprintfA(query, "\\StringFileInfo\\%04X04B0\\Comments", (unsigned)GetUserDefaultLangID());
    char* comments = NULL;
    if (!VerQueryValueA(block.data(), query, (void**)&comments, &len) || !comments || len == 0)
        return std::string();
    // len counts characters with the zero; keep within it whatever it holds.
    std::string text(comments, len);
    size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

int CopyOemInf(const std::string& infPath) {
    if (!FileExists(infPath)) return kResultInfMissing;
    // The folder with its backslash is handed to SetupAPI as the source location, where Windows
    // later looks for the files the INF names.
    std::string location = infPath.substr(0, infPath.find_last_of('\\') + 1);
    char dest[MAX_PATH + 1] = {0};
    if (SetupCopyOEMInfA(infPath.c_str(), location.c_str(), SPOST_PATH, SP_COPY_NOOVERWRITE, dest, MAX_PATH,
                         NULL, NULL))
        return kResultDone;
    // NOOVERWRITE makes the call fail when this INF is already in the INF folder, and dest then
    // names the existing copy. Any other error ends the attempt.
    if (GetLastError() != ERROR_FILE_EXISTS) return kResultFailed;
    dest[MAX_PATH] = '\0';
    if (dest[0]) {
        // The copy and its .pnf are removed together so that the second call can register the INF
        // afresh. There is one retry and no loop; a second refusal is reported as failed.
        DeleteEvenReadOnly(dest);
        DeleteEvenReadOnly(PnfOf(dest));
    }
    if (SetupCopyOEMInfA(infPath.c_str(), location.c_str(), SPOST_PATH, SP_COPY_NOOVERWRITE, dest, MAX_PATH,
                         NULL, NULL))
        return kResultDone;
    return kResultFailed;
}

CLyraInstaller::CLyraInstaller(ILyraWorld& world, const LyraPaths& paths, int osType)
    : m_world(world), m_paths(paths), m_osType(osType) {}

std::string CLyraInstaller::TempDriverFolder() const {
    return m_paths.allUsersDir + "\\Application Data\\Corvane Inc\\Linkora Lyra\\DriversTemp\\";
}

// 2000 and XP load the driver from the drivers subfolder; for the other types the path is the
// system folder itself.
std::string CLyraInstaller::InstalledDriverPath() const {
    std::string folder = m_paths.systemDir;
    if (IsNtInstallType(m_osType)) folder += "\\drivers";
    return Join(folder, kDriverName);
}

std::vector<std::string> CLyraInstaller::InfFolders() const {
    std::vector<std::string> folders;
    std::string inf = Join(m_paths.windowsDir, "INF\\");
    folders.push_back(inf);
    // The 9x family also keeps INFs in INF\other, so both scans, for checking and for removal,
    // must cover it.
    if (m_osType == OsWin95 || m_osType == OsWin98 || m_osType == OsWinMe) folders.push_back(inf + "other\\");
    return folders;
}

void CLyraInstaller::CheckPreviousInstallation() {
    std::vector<std::string> found;
    // One earlier installation can leave several of these keys; each readable one adds a
    // description to remove.
    for (const char* key : kEarlierKeys) {
        std::string description;
        if (ReadEarlierDescription(key, &description)) found.push_back(description);
    }
    if (found.empty()) {
        m_world.ShowBox(IDS_LYRA_NOT_INSERTED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Remembered so that the program is started again at the end only if it was open before.
    bool wasRunning = m_world.CloseKelvarin() == kResultDone;
    m_world.ShowBox(IDS_LYRA_PREVIOUS_FOUND, MB_OK | MB_ICONINFORMATION);
    m_world.Wait(kCardWaitMs);
    bool failed = false;
    for (const std::string& description : found) {
        // A failure does not stop the loop; the remaining devices are still tried and the user
        // gets one message for all of them.
        if (m_world.RemoveDevice(description.c_str()) != kResultDone) failed = true;
    }
    if (failed) m_world.ShowBox(IDS_LYRA_NOT_UNINSTALLED, MB_OK | MB_ICONINFORMATION);
    m_world.ShowBox(IDS_LYRA_REMOVE_CARD, MB_OK | MB_ICONINFORMATION);
    if (wasRunning) m_world.LaunchKelvarin();
}

// Returns 1 when the source driver is newer. A driver that is not installed yet reads as 0, so a
// source with any version data counts as newer and is copied.
int CLyraInstaller::CompareDriverVersions(const std::string& sourceDir) {
    unsigned long long installed = 0, fresh = 0;
    ReadFileVersion(InstalledDriverPath(), &installed);
    ReadFileVersion(Join(sourceDir, kDriverName), &fresh);
    return CompareVersions(installed, fresh);
}

bool CLyraInstaller::AreDriverFilesInstalled() {
    unsigned long long version = 0;
    std::string driver = InstalledDriverPath();
    bool hasVersion = ReadFileVersion(driver, &version);
    std::string versionText = DriverVersionText(hasVersion, (DWORD)(version >> 32), (DWORD)version);
    const char* ndis = NdisMarkOfType(m_osType);
    std::string comments = ReadVersionComments(driver);
    bool ndisFound = ndis && comments.find(ndis) != std::string::npos;
    // Marks add up over all INFs found, since each of the three normally contributes one: 1 | 2 |
    // 4 gives 7. An INF written for another OS type or driver version adds nothing, so leftovers
    // cannot complete the set.
    int marks = MarkNone;
    for (const std::string& folder : InfFolders()) {
        ForEachInf(folder, [&](const std::string& path) {
            std::string head;
            if (ReadInfHead(path, &head)) marks |= InfMarksForInstall(head.data(), head.size(), m_osType, versionText);
        });
    }
    // The driver must also name the right NDIS level in its version comments; a type without an
    // NDIS mark never passes.
    return ndisFound && marks == (MarkMultifunction | MarkModem | MarkNetwork);
}

void CLyraInstaller::RemoveOldInfFiles() {
    for (const std::string& folder : InfFolders()) {
        // Paths are gathered first and deleted after the enumeration has ended, so the folder does
        // not change under an open search.
        std::vector<std::string> doomed;
        ForEachInf(folder, [&](const std::string& path) {
            std::string head;
            if (ReadInfHead(path, &head) && IsProductInf(head.data(), head.size())) doomed.push_back(path);
        });
        for (const std::string& path : doomed) {
            DeleteEvenReadOnly(path);
            DeleteEvenReadOnly(PnfOf(path));
        }
    }
}

// Windows 95 and 98 are asked through the VDHCP device by hardware address, the later systems
// through adapter descriptions. A query that fails counts as no card, which ends the wait in
// CopyDriverFiles but prolongs the one in Uninstall.
bool CLyraInstaller::IsCardPresent() {
    if (m_osType == OsWin95 || m_osType == OsWin98) {
        BYTE reply[kVdhcpReplyBytes] = {0};
        DWORD returned = 0;
        if (!m_world.QueryVdhcp(reply, sizeof reply, &returned)) return false;
        // The returned count bounds every read in VdhcpReplyHasAddress, so it must not exceed the
        // buffer.
        if (returned > sizeof reply) returned = sizeof reply;
        return VdhcpReplyHasAddress(reply, returned, m_paths.cardAddress);
    }
    if (m_osType == OsWinMe || IsNtInstallType(m_osType)) {
        std::vector<std::string> adapters;
        if (!m_world.ListAdapters(&adapters)) return false;
        for (const std::string& d : adapters) {
            // Windows may append text to a description, such as a number for a second instance, so
            // the beginning is compared. The length includes the terminating zero.
            if (DescriptionBeginsWith(d.c_str(), d.size() + 1, kNetworkAdapter)) return true;
        }
    }
    return false;
}

int CLyraInstaller::CopyDriverFiles(const std::string& sourceDir) {
    // Repeats without limit until the card is out; the wait gives Windows time to drop the adapter
    // from its list.
    while (IsCardPresent()) {
        m_world.ShowBox(IDS_LYRA_REMOVE_CARD, MB_OK | MB_ICONINFORMATION);
        m_world.Wait(kCardWaitMs);
    }
    // Must come before the new INFs are registered, because the scan recognises them by the same
    // maker and product and would delete them too.
    RemoveOldInfFiles();
    m_world.ShowBox(IDS_LYRA_COPYING, MB_OK | MB_ICONINFORMATION);
    std::string temp = TempDriverFolder();
    CreateFolderLevels(temp.substr(0, temp.size() - 1));
    for (const char* inf : kInfNames) {
        if (!CopyFileA(Join(sourceDir, inf).c_str(), (temp + inf).c_str(), FALSE)) return kResultFailed;
    }
    // The driver goes beside the INFs, where the device installation from
    // their source folder takes it, and where Windows loads it from; a
    // read-only older copy must not stop the update.
    for (const std::string& driver : {temp + kDriverName, InstalledDriverPath()}) {
        SetFileAttributesA(driver.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!CopyFileA(Join(sourceDir, kDriverName).c_str(), driver.c_str(), FALSE)) return kResultFailed;
    }
    // Results are ignored here, so a missing catalog does not stop the installation, unlike a
    // missing INF or driver.
    for (const char* cat : kCatalogNames) CopyFileA(Join(sourceDir, cat).c_str(), (temp + cat).c_str(), FALSE);
    for (const char* inf : kInfNames) {
        // Registered from the temporary folder, which becomes their source location and therefore
        // has to stay in place afterwards. The first failure ends the loop; INFs registered before
        // it remain.
        int rc = CopyOemInf(temp + inf);
        if (rc != kResultDone) return rc;
    }
    return kResultDone;
}

int CLyraInstaller::Install(const std::string& sourceDir) {
    if (!IsNtInstallType(m_osType)) return kResultNotHere;
    CheckPreviousInstallation();
    int order = CompareDriverVersions(sourceDir);
    // The installed driver is newer. Yes keeps it if the installation is complete; No, or a
    // missing part, goes on to the copy and so replaces it with the older one.
    if (order < 0) {
        if (m_world.ShowBox(IDS_LYRA_INSTALLED_NEWER, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (AreDriverFilesInstalled()) return kResultDone;
            m_world.ShowBox(IDS_LYRA_FILES_MISSING, MB_OK | MB_ICONINFORMATION);
        }
    } else if (order == 0) {
        // Equal versions still need the INF check, since the driver file alone does not make a
        // working installation. An incomplete one is repaired without a question.
        if (AreDriverFilesInstalled()) return kResultDone;
    }
    return CopyDriverFiles(sourceDir);
}

int CLyraInstaller::Uninstall() {
    if (!IsNtInstallType(m_osType)) return kResultNotHere;
    // Declining is a normal outcome and reports done.
    if (m_world.ShowBox(IDS_LYRA_ASK_UNINSTALL, MB_YESNO | MB_ICONQUESTION) != IDYES) return kResultDone;
    std::string temp = TempDriverFolder();
    for (const char* inf : kInfNames) DeleteEvenReadOnly(temp + inf);
    DeleteEvenReadOnly(temp + kDriverName);
    RemoveDirectoryA(temp.substr(0, temp.size() - 1).c_str());
    // RemoveDevice looks only at devices that are present, so the card must be inserted before the
    // loop below.
    while (!IsCardPresent()) {
        if (m_world.ShowBox(IDS_LYRA_INSERT_TO_UNINSTALL, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) {
            m_world.ShowBox(IDS_LYRA_NOT_UNINSTALLED, MB_OK | MB_ICONINFORMATION);
            return kResultDone;
        }
        m_world.Wait(kCardWaitMs);
    }
    for (const char* device : kUninstallDevices) {
        // The first device that is not found or not removed ends the uninstall; later ones are not
        // tried.
        if (m_world.RemoveDevice(device) != kResultDone) {
            m_world.ShowBox(IDS_LYRA_NOT_UNINSTALLED, MB_OK | MB_ICONINFORMATION);
            return kResultNotHere;
        }
    }
    return kResultDone;
}

}  // namespace lyra

// The install and uninstall flows against real files, the prefix's INF
// folder and registry, and Wine's SetupAPI. Boxes, waits, the adapter list,
// the device list and the adapter manager are the test's, so each case says
// what the user is asked and answers it.
#include "LyraInstaller.h"
#include "LyraRules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace lyra;

namespace {

std::string CurrentFolder() {
    char dir[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, dir);
    return dir;
}

// Fixtures are found from the current folder, so the tests must be started in the folder that
// holds "fixtures".
std::string Fixture(const char* sub) { return CurrentFolder() + "\\fixtures\\" + sub; }

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Works depth first, since RemoveDirectoryA takes only an empty folder. A folder that does not
// exist is no error: the search fails and the last call does nothing.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            // In a do-while loop, continue goes to the condition, so FindNextFileA still moves on.
            // Without this test the recursion would follow "." and ".." for ever.
            if (name == "." || name == "..") continue;
            std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else {
                // DeleteFileA refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// The world as each case sets it: boxes answered from a queue and recorded.
class FakeWorld : public ILyraWorld {
public:
    std::vector<UINT> boxes;
    std::deque<int> answers;  // IDOK when empty
    std::vector<DWORD> waits;
    std::deque<bool> card;  // the card at each check; absent once these run out
    std::vector<std::string> removed;
    std::vector<std::string> failRemovals;
    bool kelvarinRunning = false;
    int launches = 0;
    int closes = 0;

    // Notes the box before choosing its answer, so boxes holds the full order even after answers
    // has run out and IDOK is given by default.
    int ShowBox(UINT textId, UINT) override {
        boxes.push_back(textId);
        if (answers.empty()) return IDOK;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void Wait(DWORD ms) override { waits.push_back(ms); }
    // Each call uses up one entry of card, so a case scripts what successive checks see. With
    // {false, true} the first check finds only the unrelated adapter, the second finds the card
    // too, and a third finds it gone again. The "#2" at the end makes sure the card is matched by
    // prefix and not by the whole description.
    bool ListAdapters(std::vector<std::string>* d) override {
        d->push_back("Intel PRO/1000");
        if (!card.empty()) {
            if (card.front()) d->push_back("Corvane GPRS Adapter #2");
            card.pop_front();
        }
        return true;
    }
    // No VDHCP reply is ever given, so in these tests only the adapter list can show the card.
    bool QueryVdhcp(BYTE*, DWORD, DWORD*) override { return false; }
    // Only removals that succeed are recorded, so removed.size() counts the devices that went. The
    // comparison is of whole texts: an entry of "" in failRemovals matches no real prefix, which
    // is how a row says that nothing fails.
    int RemoveDevice(const char* prefix) override {
        for (const std::string& f : failRemovals)
            if (f == prefix) return kResultNotHere;
        removed.push_back(prefix);
        return kResultDone;
    }
    bool IsKelvarinRunning() override { return kelvarinRunning; }
    int LaunchKelvarin() override {
        ++launches;
        return kResultDone;
    }
    // Counts the request even when nothing is running, so a case can tell "asked to close" from
    // "was running".
    int CloseKelvarin() override {
        ++closes;
        return kelvarinRunning ? kResultDone : kResultNotHere;
    }
};

const char* const kEarlierKeys[] = {
    "System\\CurrentControlSet\\Enum\\MF\\PCMCIA#Corvane-LKLyra/LKSola-B00E\\1#Child0000",
    "System\\CurrentControlSet\\Enum\\MF\\PCMCIA#Corvane-LKLyra/LKSola-B00E\\1#Child0001",
    "System\\CurrentControlSet\\Enum\\PCMCIA\\Corvane-LKLyra/LKSola-B00E\\1",
};
// Entry i describes the key at entry i of kEarlierKeys. The second text is also the beginning of
// the third, so a search by prefix for the second can match both.
const char* const kEarlierDescs[] = {"Corvane Linkora GPRS Modem", "Corvane Linkora GPRS Adapter",
                                     "Corvane Linkora GPRS Adapter Parent"};

class LyraInstallerTest : public testing::Test {
protected:
    // Cleans before building as well as in TearDown, because a run that was broken off leaves its
    // folder, INFs and keys behind. The system and all-users folders lie under "run", but the INF
    // folder is the prefix's own and is shared by all the cases.
    void SetUp() override {
        m_root = CurrentFolder() + "\\run";
        RemoveTree(m_root);
        CreateDirectoryA(m_root.c_str(), NULL);
        CreateDirectoryA((m_root + "\\system").c_str(), NULL);
        CreateDirectoryA((m_root + "\\system\\drivers").c_str(), NULL);
        CreateDirectoryA((m_root + "\\allusers").c_str(), NULL);
        CreateDirectoryA((m_root + "\\source").c_str(), NULL);
        char windows[MAX_PATH];
        GetWindowsDirectoryA(windows, MAX_PATH);
        // SetupCopyOEMInf installs into the prefix's INF folder, so that is
        // the one the installer scans.
        m_paths.windowsDir = windows;
        m_paths.systemDir = m_root + "\\system";
        m_paths.allUsersDir = m_root + "\\allusers";
        ZeroMemory(m_paths.cardAddress, sizeof m_paths.cardAddress);
        Installer().RemoveOldInfFiles();
        const char* files[] = {"mflkgprs.inf", "mdmlkgprs.inf", "netlkgprs.inf",
                               "mflkgprs.cat", "mdmlkgprs.cat", "netlkgprs.cat"};
        for (const char* f : files)
            CopyFileA((Fixture("source\\") + f).c_str(), (Source() + "\\" + f).c_str(), FALSE);
        // The driver is copied apart from the INFs and catalogues, so that a case can swap in
        // another version without touching them.
        SetSourceDriver("v2107");
        ClearEarlierKeys();
    }
    void TearDown() override {
        Installer().RemoveOldInfFiles();
        ClearEarlierKeys();
        RemoveTree(m_root);
    }

    // Each call builds a new installer over the same m_world and m_paths. Nothing kept inside an
    // installer passes from one call to the next; only files, registry and the fake world do.
    CLyraInstaller Installer(int osType = OsWinXP) { return CLyraInstaller(m_world, m_paths, osType); }
    std::string Source() const { return m_root + "\\source"; }
    std::string InstalledDriver() const { return m_root + "\\system\\drivers\\lkgprs.sys"; }
    void SetSourceDriver(const char* fixture) {
        // A failed ASSERT leaves only this helper, not the test that called it, and it compiles
        // only because the helper returns void.
        ASSERT_TRUE(CopyFileA((Fixture(fixture) + "\\lkgprs.sys").c_str(), (Source() + "\\lkgprs.sys").c_str(), FALSE));
    }
    void SetInstalledDriver(const char* fixture) {
        ASSERT_TRUE(CopyFileA((Fixture(fixture) + "\\lkgprs.sys").c_str(), InstalledDriver().c_str(), FALSE));
    }
    // Our product's INFs in the prefix's INF folder, each with its .pnf.
    int InstalledInfs() {
        int count = 0;
        std::string inf = m_paths.windowsDir + "\\INF\\";
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((inf + "*.inf").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return 0;
        do {
            std::string head, path = inf + found.cFileName;
            if (ReadInfHead(path, &head) && IsProductInf(head.data(), head.size())) {
                ++count;
                // Drops the four characters of ".inf" and adds the other extension: "oem3.inf"
                // gives "oem3.pnf".
                std::string pnf = path.substr(0, path.size() - 4) + ".pnf";
                EXPECT_TRUE(Exists(pnf)) << pnf;
            }
        } while (FindNextFileA(find, &found));
        FindClose(find);
        return count;
    }
    void StageEarlierInstallation() {
        for (int i = 0; i < 3; ++i) {
            HKEY key;
            ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kEarlierKeys[i], 0, NULL, 0,
                                                      KEY_ALL_ACCESS, NULL, &key, NULL));
            // The length is one more than strlen, so that the terminating zero is stored with the
            // text.
            RegSetValueExA(key, "DeviceDesc", 0, REG_SZ, (const BYTE*)kEarlierDescs[i],
                           (DWORD)strlen(kEarlierDescs[i]) + 1);
            RegCloseKey(key);
        }
    }
    void ClearEarlierKeys() {
        // A key that is not there makes the call fail, which is ignored, so this can run before
        // anything has been staged. Only the last key of each path goes; the keys above it stay.
        for (const char* k : kEarlierKeys) RegDeleteKeyA(HKEY_LOCAL_MACHINE, k);
    }

    std::string m_root;
    LyraPaths m_paths;
    FakeWorld m_world;
};

typedef std::vector<UINT> Boxes;

}  // namespace

TEST_F(LyraInstallerTest, NineXFamilyIsNotInstalledOn) {
    for (int type : {OsWin95, OsWin98, OsWinMe, OsNT4, OsUnknown}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(kResultNotHere, Installer(type).Install(Source()));
        EXPECT_EQ(kResultNotHere, Installer(type).Uninstall());
    }
    // The refusal comes before any question to the user, for Install and Uninstall alike.
    EXPECT_TRUE(m_world.boxes.empty());
}

TEST_F(LyraInstallerTest, FreshInstallCopiesAndInstallsTheInfs) {
    EXPECT_EQ(kResultDone, Installer().Install(Source()));
    // The card queue is empty, so the check after the first box finds no card and no request to
    // remove it follows.
    EXPECT_EQ((Boxes{IDS_LYRA_NOT_INSERTED, IDS_LYRA_COPYING}), m_world.boxes);
    EXPECT_EQ(3, InstalledInfs());
    EXPECT_TRUE(Exists(InstalledDriver()));
    std::string temp = Installer().TempDriverFolder();
    for (const char* f : {"mflkgprs.inf", "mdmlkgprs.inf", "netlkgprs.inf", "netlkgprs.cat", "lkgprs.sys"})
        EXPECT_TRUE(Exists(temp + f)) << f;
    EXPECT_TRUE(Installer().AreDriverFilesInstalled());
}

TEST_F(LyraInstallerTest, SameVersionWithEveryInfPresentCopiesNothing) {
    ASSERT_EQ(kResultDone, Installer().Install(Source()));
    std::string temp = Installer().TempDriverFolder();
    // This file is the probe. A second copy would put it back, so its absence at the end shows
    // that nothing was copied.
    DeleteFileA((temp + "netlkgprs.inf").c_str());
    m_world.boxes.clear();
    EXPECT_EQ(kResultDone, Installer().Install(Source()));
    EXPECT_EQ((Boxes{IDS_LYRA_NOT_INSERTED}), m_world.boxes);
    EXPECT_FALSE(Exists(temp + "netlkgprs.inf"));
}

TEST_F(LyraInstallerTest, InstallingTwiceReplacesTheInfs) {
    ASSERT_EQ(kResultDone, Installer().Install(Source()));
    // A source INF of another version makes the installed set incomplete.
    SetInstalledDriver("v2109");
    SetSourceDriver("v2109");
    EXPECT_FALSE(Installer().AreDriverFilesInstalled());
    EXPECT_EQ(kResultDone, Installer().Install(Source()));
    // Still three and not six: the second set does not pile up beside the first.
    EXPECT_EQ(3, InstalledInfs());
}

TEST_F(LyraInstallerTest, NewerInstalledDriverAsksWhetherToKeepIt) {
    // Keeping the newer driver does not avoid the copy here: after IDYES the installer finds files
    // missing, says so and copies all the same. After IDNO it goes straight to copying.
    struct Row { int answer; Boxes boxes; } rows[] = {
        {IDYES, {IDS_LYRA_NOT_INSERTED, IDS_LYRA_INSTALLED_NEWER, IDS_LYRA_FILES_MISSING, IDS_LYRA_COPYING}},
        {IDNO, {IDS_LYRA_NOT_INSERTED, IDS_LYRA_INSTALLED_NEWER, IDS_LYRA_COPYING}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        // Puts the newer driver back for each row, whatever the install of the row before has left
        // there.
        SetInstalledDriver("v2109");
        m_world.boxes.clear();
        // The first answer is for the box about the card, the second for the question whether to
        // keep the driver.
        m_world.answers = {IDOK, r.answer};
        EXPECT_EQ(kResultDone, Installer().Install(Source()));
        EXPECT_EQ(r.boxes, m_world.boxes);
        EXPECT_EQ(3, InstalledInfs());
    }
}

TEST_F(LyraInstallerTest, MissingInfs) {
    DeleteFileA((Source() + "\\mdmlkgprs.inf").c_str());
    // Install reports the missing INF as a failed step, while CopyOemInf, given the same path
    // itself, names the cause.
    EXPECT_EQ(kResultFailed, Installer().Install(Source()));
    EXPECT_EQ(kResultInfMissing, CopyOemInf(Source() + "\\mdmlkgprs.inf"));
}

TEST_F(LyraInstallerTest, RemoveOldInfFilesDeletesOnlyOurs) {
    std::string inf = m_paths.windowsDir + "\\INF\\";
    // Both product texts must be present, in either order, for a file to be deleted, and a
    // read-only file must go as well. The last two rows hold one text each and must survive.
    struct Row { const char* name; const char* text; bool readOnly; bool deleted; } rows[] = {
        {"zjlyra1.inf", "Corvane Linkora GPRS", false, true},
        {"zjlyra2.inf", "; Linkora GPRS by Corvane", true, true},
        {"zjlyra3.inf", "Corvane only", false, false},
        {"zjlyra4.inf", "Linkora GPRS only", false, false},
    };
    for (const Row& r : rows) {
        for (const char* ext : {".inf", ".pnf"}) {
            // Seven characters is the name without its extension: "zjlyra1.inf" gives "zjlyra1".
            std::string path = inf + std::string(r.name, 7) + ext;
            HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            DWORD written;
            WriteFile(f, r.text, (DWORD)strlen(r.text), &written, NULL);
            CloseHandle(f);
            // Set only after the file is written and closed, as a read-only file could not be
            // opened for writing if it were left from before.
            if (r.readOnly) SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        }
    }
    Installer().RemoveOldInfFiles();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.deleted, !Exists(inf + r.name));
        EXPECT_EQ(r.deleted, !Exists(inf + std::string(r.name, 7) + ".pnf"));
        // Removes the survivors, which would otherwise stay in the prefix's INF folder. For the
        // others the call fails harmlessly.
        DeleteFileA((inf + r.name).c_str());
        DeleteFileA((inf + std::string(r.name, 7) + ".pnf").c_str());
    }
}

TEST_F(LyraInstallerTest, EarlierInstallationIsRemoved) {
    // In the first row all three devices go and the adapter manager, which was running, is started
    // again. In the second one removal fails: the user is told, two removals are recorded, and
    // nothing is started because nothing was running.
    struct Row { const char* fail; bool running; Boxes boxes; int launches; } rows[] = {
        {"", true, {IDS_LYRA_PREVIOUS_FOUND, IDS_LYRA_REMOVE_CARD}, 1},
        {"Corvane Linkora GPRS Adapter", false,
         {IDS_LYRA_PREVIOUS_FOUND, IDS_LYRA_NOT_UNINSTALLED, IDS_LYRA_REMOVE_CARD}, 0},
    };
    // Staging once is enough for both rows, because the fake RemoveDevice leaves the registry keys
    // in place.
    StageEarlierInstallation();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.fail);
        FakeWorld world;
        world.kelvarinRunning = r.running;
        world.failRemovals = {r.fail};
        CLyraInstaller(world, m_paths, OsWinXP).CheckPreviousInstallation();
        EXPECT_EQ(r.boxes, world.boxes);
        // The manager is asked to close in both rows, whether it was running or not.
        EXPECT_EQ(1, world.closes);
        EXPECT_EQ(r.launches, world.launches);
        EXPECT_EQ((std::vector<DWORD>{5000}), world.waits);
        EXPECT_EQ(r.fail[0] ? 2u : 3u, world.removed.size());
    }
}

TEST_F(LyraInstallerTest, CardStillInsertedIsAskedForUntilRemoved) {
    // Two checks see the card and the third finds the queue empty, so the card is gone. That gives
    // two requests to remove it, with a wait of 5000 ms for each, before the copy begins.
    m_world.card = {true, true};
    EXPECT_EQ(kResultDone, Installer().Install(Source()));
    EXPECT_EQ((Boxes{IDS_LYRA_NOT_INSERTED, IDS_LYRA_REMOVE_CARD, IDS_LYRA_REMOVE_CARD, IDS_LYRA_COPYING}),
              m_world.boxes);
    EXPECT_EQ((std::vector<DWORD>{5000, 5000}), m_world.waits);
}

TEST_F(LyraInstallerTest, UninstallAnswers) {
    // Follow "card inserted when asked": the first check is false, so the user is asked and
    // answers IDOK; after one wait the second check is true and three devices are removed.
    // Declining, or cancelling at the request for the card, still returns kResultDone; only a
    // failed removal changes the result.
    struct Row {
        const char* name; std::deque<int> answers; std::deque<bool> card; const char* fail; int result;
        Boxes boxes; size_t removed; size_t waits;
    } rows[] = {
        {"declined", {IDNO}, {}, "", kResultDone, {IDS_LYRA_ASK_UNINSTALL}, 0, 0},
        {"card left out", {IDYES, IDCANCEL}, {}, "", kResultDone,
         {IDS_LYRA_ASK_UNINSTALL, IDS_LYRA_INSERT_TO_UNINSTALL, IDS_LYRA_NOT_UNINSTALLED}, 0, 0},
        {"card inserted when asked", {IDYES, IDOK}, {false, true}, "", kResultDone,
         {IDS_LYRA_ASK_UNINSTALL, IDS_LYRA_INSERT_TO_UNINSTALL}, 3, 1},
        {"removal fails", {IDYES}, {true}, "Corvane Linkora GPRS Modem", kResultNotHere,
         {IDS_LYRA_ASK_UNINSTALL, IDS_LYRA_NOT_UNINSTALLED}, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new world for each row, so that boxes, removals and waits are counted from zero.
        FakeWorld world;
        world.answers = r.answers;
        world.card = r.card;
        world.failRemovals = {r.fail};
        EXPECT_EQ(r.result, CLyraInstaller(world, m_paths, OsWinXP).Uninstall());
        EXPECT_EQ(r.boxes, world.boxes);
        EXPECT_EQ(r.removed, world.removed.size());
        EXPECT_EQ(r.waits, world.waits.size());
    }
}

TEST_F(LyraInstallerTest, UninstallRemovesTheTemporaryDriverFolder) {
    ASSERT_EQ(kResultDone, Installer().Install(Source()));
    std::string temp = Installer().TempDriverFolder();
    ASSERT_TRUE(Exists(temp + "mflkgprs.inf"));
    // Catalogues are not removed, so the folder stays when they were copied.
    for (const char* c : {"mflkgprs.cat", "mdmlkgprs.cat", "netlkgprs.cat"}) DeleteFileA((temp + c).c_str());
    // The user agrees to uninstall but leaves the card out. The folder must go even so, which
    // shows that deleting the files does not depend on removing the devices.
    m_world.answers = {IDYES, IDCANCEL};
    EXPECT_EQ(kResultDone, Installer().Uninstall());
    EXPECT_FALSE(Exists(temp));
}

TEST_F(LyraInstallerTest, DriverVersionsCompared) {
    // The sign is seen from the source: 1 when the source is newer, 0 when equal, -1 when the
    // installed driver is newer.
    EXPECT_EQ(1, Installer().CompareDriverVersions(Source()));  // nothing installed: version 0
    SetInstalledDriver("v2107");
    EXPECT_EQ(0, Installer().CompareDriverVersions(Source()));
    SetInstalledDriver("v2109");
    EXPECT_EQ(-1, Installer().CompareDriverVersions(Source()));
    SetSourceDriver("v2109");
    SetInstalledDriver("v2107");
    EXPECT_EQ(1, Installer().CompareDriverVersions(Source()));
    // Starts at 1 so that the zero found below proves that the call writes it even when it fails.
    // An INF is plain text and has no version data.
    unsigned long long v = 1;
    EXPECT_FALSE(ReadFileVersion(Source() + "\\mflkgprs.inf", &v));
    EXPECT_EQ(0u, v);
    EXPECT_EQ("Ndis5 network driver", ReadVersionComments(InstalledDriver()));
}

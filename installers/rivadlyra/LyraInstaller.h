// The install and uninstall flows of the card driver: earlier installations,
// the driver version order, the INFs already installed, the copy into the
// temporary driver folder and the INF installation with SetupAPI. Files,
// registry and SetupAPI are used for real; everything else goes through
// ILyraWorld.
#pragma once

#include "LyraWorld.h"

#include <string>
#include <vector>

namespace lyra {

// Message ids of the string table.
enum LyraMessage {
    IDS_LYRA_CAPTION = 1,
    IDS_LYRA_NOT_INSERTED = 3,
    IDS_LYRA_REMOVE_CARD = 5,
    IDS_LYRA_COPYING = 8,
    IDS_LYRA_ASK_UNINSTALL = 32,
    IDS_LYRA_INSERT_TO_UNINSTALL = 34,
    IDS_LYRA_NOT_UNINSTALLED = 36,
    IDS_LYRA_INSTALLED_NEWER = 48,
    IDS_LYRA_FILES_MISSING = 50,
    IDS_LYRA_PREVIOUS_FOUND = 52,
};

// Installs one INF with SetupCopyOEMInf: 0 done, 1 missing, 2 failed.
int CopyOemInf(const std::string& infPath);

class CLyraInstaller {
public:
    CLyraInstaller(ILyraWorld& world, const LyraPaths& paths, int osType);

    int Install(const std::string& sourceDir);
    int Uninstall();

    void CheckPreviousInstallation();
    int CompareDriverVersions(const std::string& sourceDir);
    bool AreDriverFilesInstalled();
    void RemoveOldInfFiles();
    int CopyDriverFiles(const std::string& sourceDir);
    bool IsCardPresent();

    std::string TempDriverFolder() const;  // ends with a backslash
    std::string InstalledDriverPath() const;
    std::vector<std::string> InfFolders() const;

private:
    ILyraWorld& m_world;
    LyraPaths m_paths;
    int m_osType;
};

// The file version of a file (high part first); false without version data.
bool ReadFileVersion(const std::string& path, unsigned long long* version);
// The "Comments" of a file's version resource, empty without one.
std::string ReadVersionComments(const std::string& path);
// The first bytes of a file, at most kInfHeadBytes.
bool ReadInfHead(const std::string& path, std::string* head);

}  // namespace lyra

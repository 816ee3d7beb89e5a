// What the branding file names for the windows' pictures: the three
// main-window and three compact-window skin images and the tray icons,
// each a file in the branding folder. An empty name leaves the program's
// own resource in its place.
#pragma once

#include <afx.h>

#include <map>
#include <string>

struct BrandingConfig {
    enum { kSkinImages = 3 };

    // With its trailing back-slash.
    CString strFolder;
    CString strMainImages[kSkinImages];
    CString strCompactImages[kSkinImages];
    // File names by section and key ("TASKBAR_ICONS_MISC", "TaskSMS").
    std::map<std::string, std::string> trayIcons;
    // The activation wizard's pictures (VYX_GUI keys VYXQeActivationWzd and
    // VYXAboutLarge); nothing fills them yet, so the resources show.
    CString strActivationWizardImage;
    CString strAboutLargeImage;
    // The About dialog's maker logo, and the one shown while the carrier's
    // logo flag is 1; nothing fills them yet, so the resources show.
    CString strAboutLogo;
    CString strAboutLogoAlt;

    void SetTrayIcon(const char* section, const char* key, const char* file)
    {
        trayIcons[std::string(section) + "\\" + key] = file;
    }
    // The named file's full path; empty when nothing is named.
    CString PathOf(const CString& strName) const { return strName.IsEmpty() ? CString() : strFolder + strName; }
    CString TrayIconPath(const char* section, const char* key) const
    {
        auto found = trayIcons.find(std::string(section) + "\\" + key);
        return found == trayIcons.end() ? CString() : PathOf(CString(found->second.c_str()));
    }
};

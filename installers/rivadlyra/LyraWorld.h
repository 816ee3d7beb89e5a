// What the installer's flows reach outside themselves: message boxes, waits,
// the network adapter list, the 9x VDHCP device, the device list and the
// adapter manager's window. RivadLyra.dll answers with the system; the
// tests answer with what each case needs.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace lyra {

class ILyraWorld {
public:
    virtual ~ILyraWorld() {}
    // Shows message textId with the setup caption; the button pressed.
    virtual int ShowBox(UINT textId, UINT style) = 0;
    virtual void Wait(DWORD ms) = 0;
    // Descriptions of the present network adapters; false when not listed.
    virtual bool ListAdapters(std::vector<std::string>* descriptions) = 0;
    // Asks the VDHCP device for its adapters; false when it cannot be asked.
    virtual bool QueryVdhcp(BYTE* reply, DWORD size, DWORD* returned) = 0;
    // Removes the first present device whose description begins with the
    // text: 0 removed, 100 none found or the removal failed.
    virtual int RemoveDevice(const char* descriptionPrefix) = 0;
    virtual bool IsKelvarinRunning() = 0;
    virtual int LaunchKelvarin() = 0;
    virtual int CloseKelvarin() = 0;
};

// Folders and settings the flows work in.
struct LyraPaths {
    std::string windowsDir;   // holds INF\ (and INF\other\ on the 9x family)
    std::string systemDir;    // holds the installed driver (in drivers\ on 2000 and XP)
    std::string allUsersDir;  // the all-users profile folder
    BYTE cardAddress[6];      // what the 9x VDHCP check looks for
};

// Results of the exports.
const int kResultDone = 0;
const int kResultInfMissing = 1;
const int kResultFailed = 2;
const int kResultNotHere = 100;

}  // namespace lyra

// ILyraWorld answered by the system: message boxes from the string table,
// Sleep, the IP helper's adapter list, the VDHCP device, SetupAPI's device
// list and the adapter manager's window.
#pragma once

#include "LyraWorld.h"

namespace lyra {

class CLyraSystem : public ILyraWorld {
public:
    explicit CLyraSystem(HINSTANCE module) : m_module(module) {}
    int ShowBox(UINT textId, UINT style) override;
    void Wait(DWORD ms) override;
    bool ListAdapters(std::vector<std::string>* descriptions) override;
    bool QueryVdhcp(BYTE* reply, DWORD size, DWORD* returned) override;
    int RemoveDevice(const char* descriptionPrefix) override;
    bool IsKelvarinRunning() override;
    int LaunchKelvarin() override;
    int CloseKelvarin() override;

    std::string String(UINT id) const;
    HWND FindKelvarin() const;
    LyraPaths Paths() const;

private:
    HINSTANCE m_module;
};

}  // namespace lyra

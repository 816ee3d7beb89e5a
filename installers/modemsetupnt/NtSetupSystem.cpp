// The system's side of INtSetupApi. setupapi and newdev are delay-loaded by
// full path from the system folder (zj_delay_imports), never from beside
// the setup program that loaded us.
#include "NtSetupApi.h"

#include <newdev.h>

namespace mdmnt {

// Forwards each call to one ANSI SetupAPI or new-device function and hands its result back
// untouched. Arguments the interface leaves out are fixed here, mostly as NULL. No state is kept,
// so the caller owns each device list it gets and has to end it with DestroyDeviceInfoList.
HDEVINFO CNtSetupSystem::GetClassDevs(const GUID* classGuid, DWORD flags) {
    return SetupDiGetClassDevsA(classGuid, NULL, NULL, flags);
}

// The caller sets dev->cbSize first and counts index up from 0; past the last device the call
// returns FALSE with ERROR_NO_MORE_ITEMS.
BOOL CNtSetupSystem::EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* dev) {
    return SetupDiEnumDeviceInfo(set, index, dev);
}

// Opens the key for all hardware profiles, which is why the profile number is 0. Failure is
// INVALID_HANDLE_VALUE, not NULL.
HKEY CNtSetupSystem::OpenDevRegKey(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD keyType, REGSAM access) {
    return SetupDiOpenDevRegKey(set, dev, DICS_FLAG_GLOBAL, 0, keyType, access);
}

// The value's registry type is not passed back, so the caller has to know it from the property.
BOOL CNtSetupSystem::GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD property, BYTE* buffer,
                                               DWORD size, DWORD* needed) {
    return SetupDiGetDeviceRegistryPropertyA(set, dev, property, NULL, buffer, size, needed);
}

HDEVINFO CNtSetupSystem::CreateDeviceInfoList(const GUID* classGuid) {
    return SetupDiCreateDeviceInfoList(classGuid, NULL);
}

BOOL CNtSetupSystem::GetINFClass(const char* infPath, GUID* classGuid, char* className, DWORD size) {
    return SetupDiGetINFClassA(infPath, classGuid, className, size, NULL);
}

BOOL CNtSetupSystem::CreateDeviceInfo(HDEVINFO set, const char* name, const GUID* classGuid, DWORD flags,
                                      SP_DEVINFO_DATA* dev) {
    return SetupDiCreateDeviceInfoA(set, name, classGuid, NULL, NULL, flags, dev);
}

BOOL CNtSetupSystem::SetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD property, const BYTE* data,
                                               DWORD size) {
    return SetupDiSetDeviceRegistryPropertyA(set, dev, property, data, size);
}

BOOL CNtSetupSystem::CallClassInstaller(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* dev) {
    return SetupDiCallClassInstaller(function, set, dev);
}

BOOL CNtSetupSystem::GetDeviceInstanceId(HDEVINFO set, SP_DEVINFO_DATA* dev, char* id, DWORD size) {
    return SetupDiGetDeviceInstanceIdA(set, dev, id, size, NULL);
}

BOOL CNtSetupSystem::DestroyDeviceInfoList(HDEVINFO set) { return SetupDiDestroyDeviceInfoList(set); }

// The NULL is the parent window.
BOOL CNtSetupSystem::UpdateDriver(const char* hardwareId, const char* infPath, DWORD flags, BOOL* restart) {
    return UpdateDriverForPlugAndPlayDevicesA(NULL, hardwareId, infPath, flags, restart);
}

}  // namespace mdmnt

// What the NT-family modem installer asks of the system's setup functions
// and of the driver-update function, one call each. CNtSetupSystem answers
// with SetupAPI and the new-device library; tests wrap it to force what
// Wine cannot produce (a restart, a stale last error, a failing call).
// Each call sets the last error as the system's function does.
#pragma once

#include <windows.h>
#include <setupapi.h>

namespace mdmnt {

class INtSetupApi {
public:
    virtual ~INtSetupApi() {}
    virtual HDEVINFO GetClassDevs(const GUID* classGuid, DWORD flags) = 0;
    virtual BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* dev) = 0;
    virtual HKEY OpenDevRegKey(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD keyType, REGSAM access) = 0;
    virtual BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD property, BYTE* buffer,
                                           DWORD size, DWORD* needed) = 0;
    virtual HDEVINFO CreateDeviceInfoList(const GUID* classGuid) = 0;
    virtual BOOL GetINFClass(const char* infPath, GUID* classGuid, char* className, DWORD size) = 0;
    virtual BOOL CreateDeviceInfo(HDEVINFO set, const char* name, const GUID* classGuid, DWORD flags,
                                  SP_DEVINFO_DATA* dev) = 0;
    virtual BOOL SetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD property, const BYTE* data,
                                           DWORD size) = 0;
    virtual BOOL CallClassInstaller(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* dev) = 0;
    virtual BOOL GetDeviceInstanceId(HDEVINFO set, SP_DEVINFO_DATA* dev, char* id, DWORD size) = 0;
    virtual BOOL DestroyDeviceInfoList(HDEVINFO set) = 0;
    // UpdateDriverForPlugAndPlayDevices without a window.
    virtual BOOL UpdateDriver(const char* hardwareId, const char* infPath, DWORD flags, BOOL* restart) = 0;
};

class CNtSetupSystem : public INtSetupApi {
public:
    HDEVINFO GetClassDevs(const GUID* classGuid, DWORD flags) override;
    BOOL EnumDeviceInfo(HDEVINFO set, DWORD index, SP_DEVINFO_DATA* dev) override;
    HKEY OpenDevRegKey(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD keyType, REGSAM access) override;
    BOOL GetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD property, BYTE* buffer, DWORD size,
                                   DWORD* needed) override;
    HDEVINFO CreateDeviceInfoList(const GUID* classGuid) override;
    BOOL GetINFClass(const char* infPath, GUID* classGuid, char* className, DWORD size) override;
    BOOL CreateDeviceInfo(HDEVINFO set, const char* name, const GUID* classGuid, DWORD flags,
                          SP_DEVINFO_DATA* dev) override;
    BOOL SetDeviceRegistryProperty(HDEVINFO set, SP_DEVINFO_DATA* dev, DWORD property, const BYTE* data,
                                   DWORD size) override;
    BOOL CallClassInstaller(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* dev) override;
    BOOL GetDeviceInstanceId(HDEVINFO set, SP_DEVINFO_DATA* dev, char* id, DWORD size) override;
    BOOL DestroyDeviceInfoList(HDEVINFO set) override;
    BOOL UpdateDriver(const char* hardwareId, const char* infPath, DWORD flags, BOOL* restart) override;
};

}  // namespace mdmnt

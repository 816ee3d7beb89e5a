// What the main menu offers, decided from the carrier values, the session
// and the main window's switches without touching a menu: the steps come
// out in the order the main window applies them, since later ones
// (the lock, a running voice call, a disabled window) override earlier ones.
#pragma once

#include <windows.h>

#include <vector>

struct MenuFacts {
    bool bPhoneBook = false;
    bool bCallLog = false;
    // "Secure Configuration" on and the user not an administrator.
    bool bConfigLocked = false;
    WORD wActivationMask = 0;
    bool bVoice = false;
    bool bSpeedDial = false;
    // The carrier calls the phone book "Contacts".
    bool bContactsLabel = false;
    bool bSoftwareUpdate = false;
    bool bProvisioning = false;
    bool bEri = false;
    bool bBranding = false;
    int nCarrierId = 0;
    int nConnState = 1;
    // The manager's two readiness flags (activated, NAM valid).
    bool bReady = false;
    bool bLocked = false;
    // The provisioning helper may start a session and none is pending.
    bool bProvisioningFree = false;
    bool bVoiceActive = false;
    bool bAdvancedItems = false;
    bool bMenusDisabled = false;
};

struct MenuStep {
    enum Kind {
        Remove,          // delete nId (a command of Tools or Advanced)
        SmsText,         // nId gets the SMS service name and "..."
        ContactsText,    // nId gets "Contacts..."
        AboutText,       // nId gets "About ..."
        Tools,           // bOn: enable every item of Tools, else grey
        Advanced,        // the same for Advanced
        Item,            // enable or grey nId
        Connect,         // the connect controls, enabled or not
        ConnectReady,    // the connect controls follow the readiness flags
        UnlockItem,      // bOn: make sure "Unlock" is in Tools, else remove it
        AdvancedItems,   // bOn: make sure the three added items are there
        StateChanged,    // the status display repaints
        Tidy,            // no separator twice, first or last in a popup
    };
    Kind kind;
    UINT nId;
    bool bOn;
};

class CMenuRules {
public:
    static std::vector<MenuStep> Plan(const MenuFacts& facts);
};

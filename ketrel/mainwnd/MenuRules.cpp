// See MenuRules.h.
#include "MenuRules.h"

#include "resource.h"

namespace {

// Any of the three low bits of the activation mask allows the wizard.
const WORD kActivationBits = 7;
const int kCarrierYmr = 2;
// These values have to match the numbers delivered in nConnState; a mismatch would build without
// complaint and select the wrong branch in Plan.
enum { kStateOpened = 0, kStateNoSession = 1, kStateIdle = 2, kStateInUse = 3 };

}  // namespace

// Works from the facts alone and touches no menu: it returns a list of steps for the caller to
// carry out. The same menu can appear several times, so the steps must be applied in order, with
// the later one deciding.
std::vector<MenuStep> CMenuRules::Plan(const MenuFacts& f)
{
    std::vector<MenuStep> steps;
    auto add = [&steps](MenuStep::Kind kind, UINT nId, bool bOn) { steps.push_back(MenuStep{kind, nId, bOn}); };
    auto remove = [&add](bool bWhen, UINT nId) {
        if (bWhen)
            add(MenuStep::Remove, nId, false);
    };

    remove(!f.bPhoneBook, ID_TOOLS_PHONE_BOOK);
    remove(!f.bCallLog, ID_TOOLS_CALL_LOG);
    remove(f.bConfigLocked, ID_CONFIG_DIGITAL);
    remove(f.bConfigLocked, ID_CONFIG_ANALOG);
    remove(f.bConfigLocked, ID_CONFIG_GPS);
    remove(!(f.wActivationMask & kActivationBits), ID_TOOLS_ACTIVATION);
    remove(!f.bVoice, ID_TOOLS_KEYGUARD);
    remove(!f.bSpeedDial, ID_TOOLS_SPEED_DIAL);
    add(MenuStep::SmsText, ID_TOOLS_SMS, true);
    // The label is changed only if the phone book item was not removed above.
    if (f.bContactsLabel && f.bPhoneBook)
        add(MenuStep::ContactsText, ID_TOOLS_PHONE_BOOK, true);
    remove(!f.bSoftwareUpdate, ID_TOOLS_SOFTWARE_UPDATES);
    remove(!f.bProvisioning, ID_TOOLS_DATA_PROVISIONING);
    remove(f.nCarrierId == kCarrierYmr || !f.bEri, ID_ADV_ERI_UPGRADE);
    if (f.nCarrierId == kCarrierYmr || f.bBranding)
        add(MenuStep::AboutText, ID_HELP_ABOUT, true);

    switch (f.nConnState) {
    case kStateOpened:
    case kStateNoSession:
        add(MenuStep::Tools, 0, false);
        add(MenuStep::Advanced, 0, false);
        add(MenuStep::Connect, 0, false);
        if (f.bProvisioning)
            add(MenuStep::Item, ID_TOOLS_DATA_PROVISIONING, false);
        // Without a usable session the plan ends here, so the lock, state and tidy steps below are
        // not included; the removals and texts above still are.
        return steps;
    case kStateIdle:
        add(MenuStep::Tools, 0, true);
        add(MenuStep::Advanced, 0, true);
        add(MenuStep::ConnectReady, 0, f.bReady);
        break;
    case kStateInUse:
        add(MenuStep::Tools, 0, true);
        add(MenuStep::Advanced, 0, true);
        break;
    default:
        break;
    }

    // Comes after the state's own steps in order to override them: idle and locked plans Tools on
    // and then off.
    if (f.bLocked) {
        add(MenuStep::Tools, 0, false);
        add(MenuStep::Advanced, 0, true);
        add(MenuStep::Connect, 0, false);
    }
    add(MenuStep::UnlockItem, ID_TOOLS_UNLOCK, f.bLocked);
    add(MenuStep::StateChanged, 0, true);
    if (f.bProvisioning)
        add(MenuStep::Item, ID_TOOLS_DATA_PROVISIONING, f.bProvisioningFree);
    add(MenuStep::Item, ID_TOOLS_KEYGUARD, !f.bVoiceActive);
    add(MenuStep::AdvancedItems, 0, f.bAdvancedItems);
    // Placed after the state and lock steps so that it overrides both. Idle, locked and disabled
    // plans Advanced on, on and finally off.
    if (f.bMenusDisabled) {
        add(MenuStep::Tools, 0, false);
        add(MenuStep::Advanced, 0, false);
        add(MenuStep::Connect, 0, false);
    }
    add(MenuStep::Tidy, 0, true);
    return steps;
}

// The fixture of the carrier read: a simulated modem of the test's own
// (started for each test, reset to its factory state for each case), the
// modem library's session open on it, a fresh preferences object loaded as
// at start-up, and the log "ketrellog.txt" written as the program writes
// it once its main window object exists.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "MainWindowStandIn.h"
#include "ModemDevice.h"
#include "Preferences.h"
#include "PrefsRegistry.h"

class CarrierReadFixture : public PrefsRegistryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Back to an empty registry, no ymr.cfg, a factory modem without
    // faults, the remote-access library not ready, a new preferences
    // object and an empty log.
    void Reset();
    bool SetModem(const std::string& name, const std::string& value);
    bool FailModem(const std::string& function, DWORD code);
    CModemControl& Modem() { return m_modem.Control(); }
    CPreferences& Prefs() { return *m_prefs; }

    // The records logged since the last Reset, each as its level name, a
    // blank and its text as the log shows them ("ERROR Get 1Xname ...").
    std::vector<std::string> LoggedTexts();
    static bool Contains(const std::vector<std::string>& texts, const std::string& part);

private:
    std::string m_statePath;
    CModemDevice m_modem;
    std::unique_ptr<CPreferences> m_prefs;
    std::unique_ptr<ketreltest::MainWindowStandIn> m_main;
    size_t m_logStart = 0;
};

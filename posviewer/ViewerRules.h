// What the position viewer decides without a window: where the login page
// is, what a page title does to the window, and which right-clicks the
// browser must never see. The form only applies the answers.
#pragma once

#include <windows.h>

#include <string>

// The program's own key (HKEY_LOCAL_MACHINE) and the tracking site's value:
// a host name, or a base address with its scheme.
#define GEOVANE_KEY "Software\\Corvane Inc\\ZJ Vesta\\Geovane"
#define GEOVANE_TRACKING_SITE "Tracking Site"

// The login page below the site's base address.
#define GEOVANE_LOGIN_PATH "/engps/simlogin.aspx"

// The login page's address for the setting's value; empty when the value
// is empty or names neither http nor https, so that nothing is opened. A
// bare host gets https: the login must not travel in clear unless the
// setting says "http://" itself, for a site that speaks nothing else.
std::string LoginPageAddress(const std::string& setting);

// The setting as the registry holds it; empty when the key or the value is
// missing or is not a string.
std::string ReadTrackingSiteSetting();

enum class TitleAction {
    None,      // any other title leaves the window as it is
    Maximise,  // the tracking page is shown
    Restore,   // the login page is shown again
};

// The site's page titles compared exactly, letter case included.
TitleAction ActionForTitle(const std::wstring& title);

// True for a right-button press or double-click aimed at a window inside
// the browser's window: swallowed, so the page shows no context menu. The
// form's own windows and its caption (the system menu) are not inside it.
bool IsBrowserRightClick(const MSG& msg, HWND browserWindow);

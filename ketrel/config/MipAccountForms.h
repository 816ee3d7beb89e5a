// What the Mobile IP account, profile and password dialogs decide, without
// their windows: the texts a profile shows, whether typed texts may be taken
// and what they make of the profile, and the password prompt's write. The
// dialogs only move texts between these and their controls.
#pragma once

#include <afxwin.h>

#include "DatMIP.h"

// The four octet edits of an address, most significant first.
struct OctetTexts {
    CString part[4];
};
void ShowAddress(DWORD dwAddress, OctetTexts& texts);
DWORD ReadAddress(const OctetTexts& texts);
// The first octet (0..3) outside 0..255, or -1.
int FindBadOctet(const OctetTexts& texts);

// Where typed texts were refused: the control to focus and the message,
// IDS_VALUE_RANGE with its bounds for ranges. nControl 0: accepted.
struct FormError {
    UINT nControl = 0;
    UINT nMessage = 0;
    DWORD dwMax = 0;
    bool IsOk() const { return nControl == 0; }
};

// The technician's view of every field of one profile.
struct MipProfileForm {
    CString strNai;
    CString strHaSecret;
    CString strAaaSecret;
    CString strHaSpi;
    CString strAaaSpi;
    BOOL bRevTun = FALSE;
    OctetTexts home, primary, secondary;
    // Profile 0 with a secret shows and takes it in hexadecimal.
    BOOL bAaaHex = FALSE;
    int nAaaLimit = 16;

    void Show(const MipProfile& profile);
    FormError Validate() const;
    // Only after Validate accepted: the shown fields into the profile.
    void Read(MipProfile& profile) const;
};

// The user's view of one account.
struct MipAccountForm {
    CString strUser;
    CString strPassword;
    BOOL bRemember = FALSE;
    CString strHaPassword;
    OctetTexts primary, secondary;

    void Show(const MipProfile& profile);
    FormError Validate() const;
    void Read(MipProfile& profile) const;
};

// The password prompt's OK: the active profile read again, the password
// given to the modem for the session or remembered as the MN-AAA secret,
// the profile written. False, and nothing written, when the active profile
// cannot be read: an empty record saved over it would lose its home agents
// and SPIs.
bool GiveMipPassword(CDatMIP& store, LPCSTR lpszPassword, bool bRemember, DWORD dwTimeout,
                     CDatMIP::LogSink pfnLog = nullptr);

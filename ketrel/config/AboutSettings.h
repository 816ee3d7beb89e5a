// Values of the About and IOTA URL dialogs that a carrier or the maker may
// change without a new build: the maker's web address and the caption of
// its button, and the provisioning server the IOTA URL dialog offers first.
// Carrier settings of the machine (HKEY_LOCAL_MACHINE, the preference base
// followed by "\PRI"); a missing value gives the default.
#pragma once

#include <afx.h>

class CAboutSettings {
public:
    static const char kWebAddressValue[];
    static const char kWebCaptionValue[];
    static const char kIotaTestUrlValue[];
    static const char kWebAddressDefault[];
    static const char kWebCaptionDefault[];
    static const char kIotaTestUrlDefault[];

    static CString WebAddress() { return Setting(kWebAddressValue, kWebAddressDefault); }
    static CString WebCaption() { return Setting(kWebCaptionValue, kWebCaptionDefault); }
    static CString IotaTestUrl() { return Setting(kIotaTestUrlValue, kIotaTestUrlDefault); }

private:
    static CString Setting(LPCSTR lpszValue, LPCSTR lpszDefault);
};

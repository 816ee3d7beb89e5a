// The About and IOTA URL settings; see AboutSettings.h.
#include "AboutSettings.h"

#include "app/RegHelper.h"
#include "app/RegNames.h"

const char CAboutSettings::kWebAddressValue[] = "Maker Web Address";
const char CAboutSettings::kWebCaptionValue[] = "Maker Web Caption";
const char CAboutSettings::kIotaTestUrlValue[] = "IOTA Test URL";
const char CAboutSettings::kWebAddressDefault[] = "http://www.corvane.com/";
const char CAboutSettings::kWebCaptionDefault[] = "www.corvane.com";
// The technicians' own provisioning server, reached on the test bench.
const char CAboutSettings::kIotaTestUrlDefault[] = "http://iota-test.corvane.local/iota";

CString CAboutSettings::Setting(LPCSTR lpszValue, LPCSTR lpszDefault)
{
    char text[CRegHelper::kMaxString] = "";
    CRegHelper reg(0);
    if (reg.GetString(CString(kRegPrefBase) + "\\" + kRegPri, lpszValue, text, sizeof text))
        return CString(text);
    return CString(lpszDefault);
}

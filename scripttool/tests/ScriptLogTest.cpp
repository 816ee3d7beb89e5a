// The record appended to the log file, and the card type names.
#include "ScriptLog.h"

#include <gtest/gtest.h>

namespace {

// Compares a whole record with its expected text, then walks the card type codes past the end of
// their table. Both functions are static and depend on their arguments alone, so no log file is
// involved.
TEST(ScriptLogTest, HeaderThenViewWithPlainLineEnds)
{
    CScriptDeviceInfo info;
    // The "%s" must come out unchanged; used as a format, it would be replaced.
    info.strFsn = "FSN%s01";
    info.strDeviceName = "ZJ Vesta";
    info.strZjFirmware = "R3.0.9";
    info.strModemFirmware = "R1_5_1_1LK_QRNX 2004/01/05";
    CString strLog = CScriptLog::Compose("Thursday, December 17, 22:00:00 UTC", info,
                                         "TX: AT\r\nRX: \r\nOK\r\n\r\nFinished\r\n");
    // The view's final line feed and the one before the closing rule together leave an empty line
    // between them.
    EXPECT_STREQ("\nLog Written: Thursday, December 17, 22:00:00 UTC"
                 "\nZJ FSN: FSN%s01"
                 "\nZJ Name: ZJ Vesta"
                 "\nZJ Firmware: R3.0.9"
                 "\nModem Firmware: R1_5_1_1LK_QRNX 2004/01/05"
                 "\n************************** Log Start **************************\n"
                 "TX: AT\nRX: \nOK\n\nFinished\n"
                 "\n*************************** Log End ***************************\n",
                 strLog);
}

TEST(ScriptLogTest, CardTypeNames)
{
    const LPCSTR kNames[] = {"none", "LKLyra", "ZJSola", "LKSola", "Sola-B",
                             "Sola-BA", "LKPavik", "LKTarn", "ZJTarn", "", ""};
    // Codes 0 to 8 have names, and 9 is the first without one.
    for (DWORD i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(kNames[i], CScriptLog::CardTypeName(i));
    }
    // The largest code would pass a signed comparison as -1.
    EXPECT_STREQ("", CScriptLog::CardTypeName(0xFFFFFFFF));
}

}  // namespace

// The GPS windows: what a position record shows, the units setting in the
// registry, and the settings dialog against the simulated modem's receiver.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

#include "DlgGps.h"
#include "DlgGpsSettings.h"
#include "RegNames.h"
#include "ServiceTestEnv.h"
#include "UiTest.h"
#include "VyxCdma1x.h"
#include "Utility.h"

using namespace servicetest;

namespace {

// The fix the simulated modem reports by default: S 33 51 24.5,
// E 151 12 36.2, 58.3 m, 62.4 km/h, heading 270.
GpsPositionRecord Fix()
{
    // Fields not set here stay zero, dwProtocol among them. Hemispheres are indexes into a table
    // of letters, 1 for S and 2 for E, and each tenths field is the single digit after the point:
    // 24 and 5 show as 24.5.
    GpsPositionRecord r = {};
    r.dwLatValid = 1, r.dwLatHemisphere = 1, r.dwLatDegrees = 33, r.dwLatMinutes = 51, r.dwLatSeconds = 24;
    r.dwLatTenths = 5;
    r.dwLonValid = 1, r.dwLonHemisphere = 2, r.dwLonDegrees = 151, r.dwLonMinutes = 12, r.dwLonSeconds = 36;
    r.dwLonTenths = 2;
    r.dwAltValid = 1, r.dwAltSign = 0, r.dwAltMeters = 58, r.dwAltTenths = 3;
    r.dwVelValid = 1, r.dwVelKmh = 62, r.dwVelTenths = 4;
    r.dwHeadingValid = 1, r.dwHeading = 270;
    // Day 18 exists in every month, so a test that changes only the year and month gets an
    // impossible date only from a month outside 1 to 12.
    r.dwTimeValid = 1, r.dwHour = 14, r.dwMinute = 30, r.dwSecond = 5, r.dwDay = 18, r.dwMonth = 12;
    r.dwYear = 2026;
    return r;
}

std::string S(const CString& text)
{
    // A std::string makes EXPECT_EQ compare and print the characters; two LPCSTR values would be
    // compared as pointers.
    return (LPCSTR)text;
}

HKEY OpenGpsKey()
{
    // The result code is not passed on, so the caller tests the handle for NULL, and it must close
    // the key. A missing key is created empty.
    HKEY key = NULL;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, CUtility::BuildRegistryPath(FALSE, kRegGps), 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                    &key, NULL);
    return key;
}

}  // namespace

// Each row spoils one field of a fresh fix and lists all three texts, which proves that a bad
// field blanks its own text and leaves the others alone. The 0x100 row is nonzero as a DWORD but
// has a low byte of 0, so the latitude counts as not valid.
TEST(GpsPosition, EachFieldShowsOnlyWithItsValidFlagAndAKnownLetter)
{
    const struct {
        const char* name;
        std::function<void(GpsPositionRecord&)> change;
        const char* latitude;
        const char* altitude;
        const char* velocity;
    } cases[] = {
        {"a good fix", [](GpsPositionRecord&) {}, "S 33\xB0 51' 24.5\"", "+ 58.3 meters", "62.4 Km/h"},
        {"only the low byte counts", [](GpsPositionRecord& r) { r.dwLatValid = 0x100; }, "", "+ 58.3 meters",
         "62.4 Km/h"},
        {"hemisphere past the table", [](GpsPositionRecord& r) { r.dwLatHemisphere = 6; }, "", "+ 58.3 meters",
         "62.4 Km/h"},
        {"last hemisphere letter", [](GpsPositionRecord& r) { r.dwLatHemisphere = 5; }, "- 33\xB0 51' 24.5\"",
         "+ 58.3 meters", "62.4 Km/h"},
        {"altitude not valid", [](GpsPositionRecord& r) { r.dwAltValid = 0; }, "S 33\xB0 51' 24.5\"", "",
         "62.4 Km/h"},
        {"sign past the table", [](GpsPositionRecord& r) { r.dwAltSign = 2; }, "S 33\xB0 51' 24.5\"", "",
         "62.4 Km/h"},
        {"below the sea", [](GpsPositionRecord& r) { r.dwAltSign = 1; }, "S 33\xB0 51' 24.5\"", "- 58.3 meters",
         "62.4 Km/h"},
        {"velocity not valid", [](GpsPositionRecord& r) { r.dwVelValid = 0; }, "S 33\xB0 51' 24.5\"",
         "+ 58.3 meters", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each row keeps one row's change from reaching the next.
        GpsPositionRecord r = Fix();
        c.change(r);
        EXPECT_EQ(c.latitude, S(CDlgGps::FormatLatitude(r)));
        // TRUE asks for metric units; the imperial texts have a test of their own.
        EXPECT_EQ(c.altitude, S(CDlgGps::FormatAltitude(r, TRUE)));
        EXPECT_EQ(c.velocity, S(CDlgGps::FormatVelocity(r, TRUE)));
    }
    GpsPositionRecord r = Fix();
    EXPECT_EQ("E 151\xB0 12' 36.2\"", S(CDlgGps::FormatLongitude(r)));
    EXPECT_EQ("270\xB0 ", S(CDlgGps::FormatHeading(r)));
    r.dwHeadingValid = 0;
    EXPECT_EQ("", S(CDlgGps::FormatHeading(r)));
}

// The row 58 and 3 stands for 58.3: times 3.28084 it is 191.27 feet, shown as 191.3, and times
// 0.621371 it is 36.23 mph, shown as 36.2. The row 0 and 1 tells rounding from cutting off, since
// 0.1 km/h is 0.062 mph and must show as 0.1, not 0.0.
TEST(GpsPosition, ImperialUnitsAreWorkedOutFromTheTenthsAndRounded)
{
    const struct {
        DWORD whole, tenths;
        const char* feet;
        const char* mph;
    } cases[] = {
        {58, 3, "+ 191.3 feet", "36.2 mph"},
        {0, 0, "+ 0.0 feet", "0.0 mph"},
        {0, 1, "+ 0.3 feet", "0.1 mph"},
        {100, 0, "+ 328.1 feet", "62.1 mph"},
        {8848, 0, "+ 29028.9 feet", "5497.9 mph"},
    };
    for (const auto& c : cases) {
        GpsPositionRecord r = Fix();
        // One pair of numbers serves as both altitude and speed, so each row checks both
        // conversions.
        r.dwAltMeters = r.dwVelKmh = c.whole;
        r.dwAltTenths = r.dwVelTenths = c.tenths;
        EXPECT_EQ(c.feet, S(CDlgGps::FormatAltitude(r, FALSE)));
        EXPECT_EQ(c.mph, S(CDlgGps::FormatVelocity(r, FALSE)));
    }
}

// Every valid date shows, today's too; only an impossible one is blank.
TEST(GpsPosition, TimesShowForEveryValidDate)
{
    // The clock supplies only the year and month of one row, which keeps the current month covered
    // whenever the test runs. The last row has a possible date but a cleared valid flag.
    SYSTEMTIME now;
    GetSystemTime(&now);
    const struct {
        DWORD valid, year, month;
        bool shown;
    } cases[] = {{1, 1997, 1, true}, {1, 2017, 6, true}, {1, now.wYear, now.wMonth, true}, {1, 2026, 13, false},
                 {0, 2026, 12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        GpsPositionRecord r = Fix();
        r.dwTimeValid = c.valid;
        r.dwYear = c.year;
        r.dwMonth = c.month;
        CString utc, local;
        CDlgGps::FormatTimes(r, utc, local);
        EXPECT_EQ(c.shown, !utc.IsEmpty());
        EXPECT_EQ(c.shown, !local.IsEmpty());
        // Only minutes and seconds are searched for, so the check does not depend on how the hour
        // is written. The local text depends on the machine's time zone and is checked only for
        // being there.
        if (c.shown && c.year == 1997) {
            EXPECT_NE(std::string::npos, S(utc).find("1997")) << S(utc);
            EXPECT_NE(std::string::npos, S(utc).find("30:05")) << S(utc);
        }
    }
}

// Deletes the GPS key before and after each test, so that a units value stored by one test cannot
// decide what another one shows. The base class is set up first and torn down last, and the
// registry work happens in between. The result of the delete is ignored because the key may not
// exist.
class GpsWindowsTest : public ServiceModemTest {
protected:
    void SetUp() override
    {
        ServiceModemTest::SetUp();
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, CUtility::BuildRegistryPath(FALSE, kRegGps));
    }
    void TearDown() override
    {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, CUtility::BuildRegistryPath(FALSE, kRegGps));
        ServiceModemTest::TearDown();
    }
};

// Without the setting both windows show metric; Feet/MPH and OK store 0,
// and the next record shows feet and mph.
TEST_F(GpsWindowsTest, TheUnitsSettingGoesFromTheSettingsDialogToThePositionWindow)
{
    // SetUp removed the key, so this creates it empty: the windows then meet a key that lacks the
    // units value, and must fall back to metric.
    HKEY key = OpenGpsKey();
    ASSERT_TRUE(key != NULL);
    RegCloseKey(key);
    // This window stays open across the settings dialog. The second UpdatePosition below therefore
    // shows that a changed setting reaches a window that already exists.
    CDlgGps gps;
    ASSERT_TRUE(gps.Create(CDlgGps::IDD, NULL));
    gps.ShowWindow(SW_SHOW);
    gps.UpdatePosition(Fix());
    EXPECT_EQ("+ 58.3 meters", uitest::GetText(gps.GetDlgItem(IDC_GPS_ALTITUDE)->GetSafeHwnd()));
    EXPECT_EQ("62.4 Km/h", uitest::GetText(gps.GetDlgItem(IDC_GPS_VELOCITY)->GetSafeHwnd()));
    EXPECT_NE("", uitest::GetText(gps.GetDlgItem(IDC_GPS_LOCAL_TIME)->GetSafeHwnd()));
    EXPECT_TRUE(uitest::Photograph("gps-position", gps.GetSafeHwnd()));

    CDlgGpsSettings settings;
    INT_PTR result = 0;
    // The callback works on the open dialog and notes what is wrong in p; the text is checked
    // after the dialog has closed, so a mismatch does not leave it standing open.
    std::string problems = RunDialog(settings, "Gps", [&](HWND dialog, std::string& p) {
        HWND units = GetDlgItem(dialog, IDC_GPSSET_UNITS);
        if (SendMessageA(units, CB_GETCURSEL, 0, 0) != 0)
            p += "Meters/KMH not chosen\n";
        // Index 0 is metric and 1 is Feet/MPH. CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so
        // the value stored by OK cannot depend on that notification.
        SendMessageA(units, CB_SETCURSEL, 1, 0);
        Click(dialog, IDOK);
    }, &result);
    EXPECT_EQ("", problems);
    EXPECT_EQ(IDOK, result);
    // The start value 7 is neither setting, so a read that fails cannot pass for the stored 0.
    DWORD value = 7, size = sizeof value;
    EXPECT_EQ(ERROR_SUCCESS, RegGetValueA(HKEY_LOCAL_MACHINE, CUtility::BuildRegistryPath(FALSE, kRegGps),
                                          kRegDisplayInMetric, RRF_RT_REG_DWORD, NULL, &value, &size));
    EXPECT_EQ(0u, value);
    // The same fix now goes through the imperial path: 62.4 km/h times 0.621371 is 38.77, shown as
    // 38.8 mph.
    gps.UpdatePosition(Fix());
    EXPECT_EQ("+ 191.3 feet", uitest::GetText(gps.GetDlgItem(IDC_GPS_ALTITUDE)->GetSafeHwnd()));
    EXPECT_EQ("38.8 mph", uitest::GetText(gps.GetDlgItem(IDC_GPS_VELOCITY)->GetSafeHwnd()));
    gps.DestroyWindow();
}

// Commands go to the receiver only under TAIP; its answers are appended
// and the list follows them unless the user is in it.
TEST_F(GpsWindowsTest, TheSettingsDialogSendsCommandsAndListsTheAnswers)
{
    // The bar separates two answers, which arrive as records of their own and become two lines in
    // the list.
    Set({"gps.reply", "ACK|DONE"});
    // The receiver's answers are of the vehicle modem's group.
    VYX_ZJ_NOTIFY_GROUP group = {};
    group.dwSize = sizeof group;
    group.dwCount = 1;
    // The hook below lets through this same id, so the two must change together.
    group.dwIds[0] = 56;
    ASSERT_EQ(VYX_RC_OK, VyxEnableZjNotif(&group, 1000));
    // The receiver's lines, copied on the library's thread as the pump
    // copies them, for the window's thread to append.
    std::mutex lock;
    std::vector<GpsTextRecord> answers;
    // The first DWORD of a record is its id and the text record follows it. Other ids are dropped
    // before the copy, since their contents need not have this layout.
    CNotificationRecorder::Instance().SetHook([&](const DWORD* record) {
        if (record[0] != 56)
            return;
        GpsTextRecord copy;
        memcpy(&copy, record + 1, sizeof copy);
        std::lock_guard<std::mutex> hold(lock);
        answers.push_back(copy);
    });
    CDlgGpsSettings dlg;
    INT_PTR result = 0;
    std::string problems = RunDialog(dlg, "Gps", [&](HWND dialog, std::string& p) {
        HWND list = GetDlgItem(dialog, IDC_GPSSET_LIST);
        auto count = [&] { return (int)SendMessageA(list, LB_GETCOUNT, 0, 0); };
        auto line = [&](int i) {
            char text[200] = {0};
            SendMessageA(list, LB_GETTEXT, i, (LPARAM)text);
            return std::string(text);
        };
        // Protocol 0, TAIP, comes last on purpose: it leaves Send and the command field enabled
        // for the click that follows. 7 lies past the three names and must give the fallback text,
        // spelled as the dialog spells it.
        for (DWORD protocol : {1u, 2u, 7u, 0u}) {
            GpsPositionRecord fix = Fix();
            fix.dwProtocol = protocol;
            dlg.ShowProtocol(fix);
            const char* names[] = {"TAIP", "NMEA", "TSIP"};
            std::string expected = protocol < 3 ? names[protocol] : "Unkown";
            if (Text(dialog, IDC_GPSSET_PROTOCOL) != expected || Enabled(dialog, IDC_GPSSET_SEND) != (protocol == 0) ||
                Enabled(dialog, IDC_GPSSET_COMMAND) != (protocol == 0))
                p += "protocol " + std::to_string(protocol) + ": " + Text(dialog, IDC_GPSSET_PROTOCOL) + "\n";
        }
        SetDlgItemTextA(dialog, IDC_GPSSET_COMMAND, ">QST<");
        Click(dialog, IDC_GPSSET_SEND);
        // The result of the wait is not looked at; if fewer than three answers come within five
        // seconds, the comparison of the lines below reports it.
        uitest::WaitUntil([&] {
            std::lock_guard<std::mutex> hold(lock);
            return answers.size() >= 3;
        }, 5000);
        {
            std::lock_guard<std::mutex> hold(lock);
            for (const GpsTextRecord& answer : answers)
                dlg.UpdateSettings(answer);
        }
        // The reset adds its own line after the answers, and the modem's count at the end of the
        // test confirms that exactly one reset arrived.
        Click(dialog, IDC_GPSSET_RESET);
        uitest::WaitForIdle(dialog);
        // The lines are joined with bars so that one comparison covers their number, text and
        // order. The command appears twice, once from the Send click and once among the answers.
        std::string seen;
        for (int i = 0; i < count(); i++)
            seen += line(i) + "|";
        if (seen != ">QST<|>QST<|ACK|DONE|Resetting GPS unit|")
            p += "lines: " + seen + "\n";
        // A line while the user is in the list leaves the selection where it is.
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        // With TRUE as the last argument, WM_NEXTDLGCTL takes the handle of the control that gets
        // the focus. Focus in the list is what must stop it from following new lines.
        SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)list, TRUE);
        uitest::WaitForIdle(dialog);
        GpsTextRecord answer = {136, "ANSWER"};
        dlg.UpdateSettings(answer);
        if (SendMessageA(list, LB_GETCURSEL, 0, 0) != 0 || line(count() - 1) != "ANSWER")
            p += "the selection moved while in the list\n";
        // Moving the focus to another control ends the hold on the selection, so the next answer
        // must select the last line.
        SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, IDC_GPSSET_RESET), TRUE);
        uitest::WaitForIdle(dialog);
        dlg.UpdateSettings(answer);
        if (SendMessageA(list, LB_GETCURSEL, 0, 0) != count() - 1)
            p += "the list did not follow once left\n";
        uitest::Photograph("gps-settings", dialog);
        Click(dialog, IDCANCEL);
    }, &result);
    EXPECT_EQ("", problems);
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ("1", Get("gps.resets"));
}

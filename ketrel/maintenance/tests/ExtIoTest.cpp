// The vehicle modem's external I/O against the simulated modem: the texts
// and blocks decided without a window, the configurations' one read, the
// status notifications through the program's pump into the slots, the
// status window and the I/O log, and the two configuration sheets.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <regex>
#include <thread>

#include "DlgExtIo.h"
#include "QEAnalogPS.h"
#include "QEDigitalPS.h"
#include "QEExtIo.h"
#include "ServiceTestEnv.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "mainwnd/DlgKetrel.h"
#include "mainwnd/MainWndViewsHost.h"
#include "session/ProcNotif.h"

using namespace servicetest;

namespace {

// The result is a copy, so it outlives the temporary CString that the text builders return, and
// EXPECT_EQ compares contents, not pointers.
std::string S(const CString& text)
{
    return (LPCSTR)text;
}

// The structure starts zeroed, so fields not named here, the alarm among them, stay 0. The copies
// are unbounded: a label may have at most 20 characters, since its field holds 21 bytes with the
// end.
ExtDigitalConfig Digital(DWORD line, DWORD type, const char* label, const char* low, const char* high, BYTE state)
{
    ExtDigitalConfig c = {};
    c.dwSize = sizeof c;
    c.dwLine = line;
    c.dwType = type;
    strcpy(c.szLabel, label);
    strcpy(c.szLowName, low);
    strcpy(c.szHighName, high);
    c.bState = state;
    return c;
}

}  // namespace

TEST(ExtIoTexts, ALineShowsItsTypeLabelAndStateNameAndAnInputItsValue)
{
    // Besides the plain cases, state 2 must read as the low name, so only 1 selects the high one
    // here, and type 7 must read "Unused" just as 255 does.
    const struct {
        ExtDigitalConfig config;
        const char* text;
    } lines[] = {
        {Digital(3, 0, "Door", "Closed", "Open", 1), "Input: Door Open"},
        {Digital(1, 1, "Siren", "Off", "On", 0), "Output: Siren Off"},
        {Digital(2, 1, "Siren", "Off", "On", 2), "Output: Siren Off"},
        {Digital(4, 255, "Spare", "Low", "High", 1), "Unused"},
        {Digital(4, 7, "Spare", "Low", "High", 1), "Unused"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(l.text, S(CDlgExtIo::DigitalText(l.config)));
    }
    // A label the modem left without its end is read to the field's end.
    ExtDigitalConfig full = Digital(1, 0, "", "lo", "hi", 0);
    // All 21 bytes become 'L' with no terminating zero, so a plain string read would run on into
    // the bytes behind the field. The expected text holds exactly 21 of them, then the low name.
    memset(full.szLabel, 'L', sizeof full.szLabel);
    EXPECT_EQ("Input: " + std::string(21, 'L') + " lo", S(CDlgExtIo::DigitalText(full)));

    ExtAnalogConfig analog = {};
    strcpy(analog.szLabel, "Fuel");
    strcpy(analog.szUnit, "%");
    analog.dwCurrent = 50;
    EXPECT_EQ("Fuel 50 %", S(CDlgExtIo::AnalogText(analog)));
}

TEST(ExtIoTexts, APageBuildsTheBlocksItsLineCanTake)
{
    // These stand on both sides of the limit: 20 characters and the terminating zero fill the
    // 21-byte label, while 21 characters leave no room for the zero and must be refused, not cut.
    const std::string twenty(20, 'x'), twentyOne(21, 'x');
    const struct {
        const char* name;
        DWORD line;
        UINT radio;
        std::string label;
        BOOL built;
        DWORD type;
    } cases[] = {
        {"not used", 1, IDC_IO_NOT_USED, "Siren", TRUE, 255},
        {"input", 2, IDC_IO_INPUT, "Door", TRUE, 0},
        {"output", 2, IDC_IO_OUTPUT, twenty, TRUE, 1},
        {"input 3 as output", 3, IDC_IO_OUTPUT, "Door", FALSE, 0},
        {"input 4 as output", 4, IDC_IO_OUTPUT, "Door", FALSE, 0},
        {"a 21-character label", 1, IDC_IO_INPUT, twentyOne, FALSE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DigitalPageValues v;
        v.nTypeRadio = c.radio;
        v.strLabel = c.label.c_str();
        v.strLowName = "Off";
        v.strHighName = "On";
        v.nAlarm = 3;
        v.bHigh = TRUE;
        // Left uninitialised on purpose of the checks below: what they read must have been written
        // by BuildConfig. After a refusal nothing in it may be read, hence the continue.
        ExtDigitalConfig config;
        ASSERT_EQ(c.built, CQEDigitalPP::BuildConfig(c.line, v, config));
        if (!c.built)
            continue;
        // The size is written as a number, not as sizeof, so that a change in the structure's
        // layout fails here.
        EXPECT_EQ(84u, config.dwSize);
        EXPECT_EQ(c.line, config.dwLine);
        EXPECT_EQ(c.type, config.dwType);
        EXPECT_EQ(c.label, config.szLabel);
        EXPECT_STREQ("On", config.szHighName);
        EXPECT_EQ(3u, config.dwAlarm);
        // The high choice becomes state 1 whatever the type, so it is expected for the unused line
        // and the input as well as for the output.
        EXPECT_EQ(1, config.bState);
    }
    EXPECT_EQ((UINT)IDC_IO_INPUT, CQEDigitalPP::RadioForType(0));
    EXPECT_EQ((UINT)IDC_IO_OUTPUT, CQEDigitalPP::RadioForType(1));
    EXPECT_EQ((UINT)IDC_IO_NOT_USED, CQEDigitalPP::RadioForType(255));

    // A page edits the label, the unit and the scale; the input number and the two measured values
    // have to come from this stored block. That is why 2, 4000 and 21 are expected again in the
    // result.
    ExtAnalogConfig stored = {};
    stored.dwSize = sizeof stored;
    stored.dwInput = 2;
    stored.dwRaw = 4000;
    stored.dwCurrent = 21;
    const struct {
        const char* name;
        std::string unit;
        DWORD full;
        BOOL built;
    } analog[] = {{"in range", "V", 65535, TRUE}, {"past 16 bits", "V", 65536, FALSE},
                  {"a 21-character unit", twentyOne, 100, FALSE}};
    // The full scale value must fit in 16 bits although its field is a DWORD: 65535 is the last
    // one built and 65536 the first one refused.
    for (const auto& a : analog) {
        SCOPED_TRACE(a.name);
        AnalogPageValues v;
        v.strLabel = "Battery";
        v.strUnit = a.unit.c_str();
        v.dwZero = 100;
        v.dwFull = a.full;
        ExtAnalogConfig config;
        ASSERT_EQ(a.built, CQEAnalogPP::BuildConfig(stored, v, config));
        if (!a.built)
            continue;
        EXPECT_EQ(68u, config.dwSize);
        EXPECT_EQ(2u, config.dwInput);
        EXPECT_STREQ("Battery", config.szLabel);
        EXPECT_EQ(100u, config.dwZero);
        EXPECT_EQ(a.full, config.dwFull);
        EXPECT_EQ(4000u, config.dwRaw) << "measured values stay as stored";
        EXPECT_EQ(21u, config.dwCurrent);
    }
}

// A modem of the test's own whose status notifications go through the
// program's pump and the main window's views host to a fresh I/O object
// that logs into the test's folder.
class ExtIoTest : public ServiceModemTest {
protected:
    void SetUp() override
    {
        ServiceModemTest::SetUp();
        VYX_ZJ_NOTIFY_GROUP group = {};
        group.dwSize = sizeof group;
        group.dwCount = 2;
        group.dwIds[0] = 54;
        group.dwIds[1] = 55;
        // The group names the two notifications that the hook below lets through, 54 and 55; the
        // count must match the number of ids filled in.
        ASSERT_EQ(VYX_RC_OK, VyxEnableZjNotif(&group, 1000));
        // An unseen popup serves as parent because the pump is created as a child window and needs
        // one.
        ASSERT_TRUE(m_parent.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, NULL));
        ASSERT_TRUE(m_pump.Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), &m_parent, 642));
        // Before the object opens the log a former run registered.
        m_logPath = uitest::ProgramFolder() + "extio-log.txt";
        DeleteFileA(m_logPath.c_str());
        m_io.reset(new CQEExtIo);
        ASSERT_TRUE(m_io->SetLogFile(m_logPath.c_str()));
        // The I/O object and the views are joined to the pump before the hook is set, so the first
        // forwarded notification already finds its way to the object.
        m_main.m_pExtIo = m_io.get();
        m_pump.SetViews(&m_host);
        ProcNotif* pPump = &m_pump;
        // The hook holds a bare pointer to the pump, so it must be removed before the pump goes.
        // Other notifications are dropped here and never reach the pump.
        CNotificationRecorder::Instance().SetHook([pPump](const DWORD* record) {
            if (record[0] == 54 || record[0] == 55)
                ProcNotif::OnModemNotification(pPump, record);
        });
        // The calls made while setting up are wiped, so that IoCalls starts empty in each test.
        ASSERT_TRUE(Control().ClearLog());
    }

    void TearDown() override
    {
        // The order is the reverse of the set-up: first the source of notifications is cut, then
        // the views and the main window let go of the I/O object, and only then is it destroyed.
        // Otherwise a late notification could reach a deleted object.
        CNotificationRecorder::Instance().SetHook(nullptr);
        m_pump.SetViews(NULL);
        m_main.m_pExtIo = nullptr;
        m_io.reset();
        m_pump.DestroyWindow();
        m_parent.DestroyWindow();
        // One test sets this flag and leaves it set; clearing it here keeps the shutdown state out
        // of the tests that follow.
        g_pAppData->m_bShuttingDown = FALSE;
        ServiceModemTest::TearDown();
    }

    // The library's I/O calls since the log was cleared, names only.
    std::vector<std::string> IoCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& line : Control().Log()) {
            // A log line is cut to the call's name and its result:
            // "VyxGetExternalAnalogIOConfig(...) -> 1" becomes "VyxGetExternalAnalogIOConfig ->
            // 1". Lines naming neither family of calls are skipped, and the order of the calls is
            // kept.
            size_t from = line.find("VyxGetExternal");
            if (from == std::string::npos)
                from = line.find("VyxSetExternal");
            if (from != std::string::npos)
                calls.push_back(line.substr(from, line.find('(', from) - from) +
                                line.substr(line.find(" -> ", from)));
        }
        return calls;
    }

    // The I/O log's lines without their time stamps; a line whose stamp is
    // not "Month dd, yyyy hh:mm:ss " is kept whole, so it shows.
    std::vector<std::string> LogLines()
    {
        std::string content;
        // The result of the read is not looked at: a file that is missing leaves the content empty
        // and gives no lines, which the test of the failed log relies on.
        uitest::ReadWholeFile(m_logPath, content);
        static const std::regex stamp("^[A-Z][a-z]+ \\d\\d, \\d{4} \\d\\d:\\d\\d:\\d\\d (.*)$");
        std::vector<std::string> lines;
        size_t start = 0, end;
        // A line counts only once its CR LF is there; an unfinished tail is left out.
        while ((end = content.find("\r\n", start)) != std::string::npos) {
            std::string line = content.substr(start, end - start);
            std::smatch m;
            lines.push_back(std::regex_match(line, m, stamp) ? m[1].str() : "unstamped: " + line);
            start = end + 2;
        }
        return lines;
    }

    CWnd m_parent;
    ProcNotif m_pump;
    CDlgKetrel m_main;
    // The host keeps a pointer to the main window object, so that member is declared before it and
    // is destroyed after it.
    CMainWndViewsHost m_host{&m_main};
    std::unique_ptr<CQEExtIo> m_io;
    std::string m_logPath;
};

TEST_F(ExtIoTest, TheConfigurationsAreReadOnceAndAgainAfterAFailure)
{
    // The first analog read passes and the second fails with code 1, which puts the failure in the
    // middle of the whole read.
    ASSERT_TRUE(Control().FailAfter("VyxGetExternalAnalogIOConfig", 1, 1, 1));
    EXPECT_FALSE(m_io->LoadConfigs());
    EXPECT_FALSE(m_io->IsLoaded());
    ExtDigitalConfig line = {};
    line.dwLine = 1;
    EXPECT_FALSE(m_io->GetDigitalConfig(line)) << "nothing is given out before a whole read";
    // The expected calls show that reading stops at the first failure: four digital lines, one
    // good analog input, the failed one, and no request for inputs 3 and 4.
    std::vector<std::string> first = {
        "VyxGetExternalDigitalIOConfig -> 0", "VyxGetExternalDigitalIOConfig -> 0",
        "VyxGetExternalDigitalIOConfig -> 0", "VyxGetExternalDigitalIOConfig -> 0",
        "VyxGetExternalAnalogIOConfig -> 0",  "VyxGetExternalAnalogIOConfig -> 1"};
    EXPECT_EQ(first, IoCalls());

    ASSERT_TRUE(Control().ClearLog());
    EXPECT_TRUE(m_io->LoadConfigs());
    // The retry starts over and does not resume: four digital and four analog reads, including the
    // five that had succeeded before.
    EXPECT_EQ(8u, IoCalls().size());
    ASSERT_TRUE(Control().ClearLog());
    EXPECT_TRUE(m_io->LoadConfigs());
    EXPECT_TRUE(IoCalls().empty()) << "loaded: no second read";

    const struct {
        DWORD line;
        DWORD type;
        const char* label;
    } lines[] = {{1, 1, "Siren"}, {3, 0, "Door"}, {4, 255, ""}};
    for (const auto& l : lines) {
        ExtDigitalConfig c = {};
        c.dwLine = l.line;
        ASSERT_TRUE(m_io->GetDigitalConfig(c));
        EXPECT_EQ(l.type, c.dwType);
        EXPECT_STREQ(l.label, c.szLabel);
    }
    ExtAnalogConfig input = {};
    input.dwInput = 2;
    ASSERT_TRUE(m_io->GetAnalogConfig(input));
    EXPECT_STREQ("Battery", input.szLabel);
    EXPECT_EQ(18u, input.dwCurrent);
    // Lines and inputs are numbered from 1 to 4. These are the neighbours on both sides and the
    // largest DWORD, and both reading and writing must refuse them.
    for (DWORD number : {0u, 5u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(number);
        ExtDigitalConfig d = {};
        d.dwLine = number;
        EXPECT_FALSE(m_io->GetDigitalConfig(d));
        EXPECT_FALSE(m_io->SetDigitalConfig(d));
        ExtAnalogConfig a = {};
        a.dwInput = number;
        EXPECT_FALSE(m_io->GetAnalogConfig(a));
        EXPECT_FALSE(m_io->SetAnalogConfig(a));
    }
}

TEST_F(ExtIoTest, StatusNotificationsReachTheSlotsTheStatusWindowAndTheLog)
{
    // Nothing has loaded the configurations yet, so showing the window has to fetch them itself;
    // the texts checked below depend on it.
    m_io->ShowIoStatus();
    CDlgExtIo* pDlg = m_io->GetStatusWindow();
    ASSERT_TRUE(pDlg && pDlg->GetSafeHwnd());
    HWND dialog = pDlg->GetSafeHwnd();
    EXPECT_EQ("ZJ Vesta IO", uitest::GetText(dialog));
    // The first showing, before any notification: what the modem holds.
    const char* before[] = {"Output: Siren Off", "Output: Door lock Unlocked", "Input: Door Closed", "Unused"};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(before[i], Text(dialog, CDlgExtIo::s_nDigitalIds[i]));
    EXPECT_EQ("Fuel 50 %", Text(dialog, IDC_EXTIO_ANALOG1));
    EXPECT_TRUE(uitest::Photograph("extio-status", dialog));

    ASSERT_TRUE(Control().Event({"digital", "3", "1"}));
    // The event arrives through the pump, not within the call, so the text is polled. Waiting here
    // before sending the next event also fixes the order of the lines in the log.
    ASSERT_TRUE(uitest::WaitUntil([&] { return Text(dialog, IDC_EXTIO_DIGITAL3) == "Input: Door Open"; }));
    ASSERT_TRUE(Control().Event({"analog", "2", "4000", "21"}));
    ASSERT_TRUE(uitest::WaitUntil([&] { return Text(dialog, IDC_EXTIO_ANALOG2) == "Battery 21 V"; }));
    ExtAnalogConfig input = {};
    input.dwInput = 2;
    ASSERT_TRUE(m_io->GetAnalogConfig(input));
    EXPECT_EQ(4000u, input.dwRaw);
    EXPECT_EQ(21u, input.dwCurrent);
    std::vector<std::string> expected = {
        "Digital1 - Siren - Current Value 0",   "Digital2 - Door lock - Current Value 0",
        "Digital3 - Door - Current Value 1",    "Digital4 -  - Current Value 0",
        "Analog1 - Fuel - Current Value 50",    "Analog2 - Battery - Current Value 21",
        "Analog3 - Coolant - Current Value 30", "Analog4 - Pressure - Current Value 0"};
    EXPECT_EQ(expected, LogLines());

    // A scale from 100 to 200 with the value 150 puts the bar in the middle.
    input.dwInput = 3;
    // The block is read first and only its scale is changed, so that writing it back keeps the
    // label and unit that "Coolant 150 C" is checked against.
    ASSERT_TRUE(m_io->GetAnalogConfig(input));
    input.dwZero = 100;
    input.dwFull = 200;
    ASSERT_TRUE(m_io->SetAnalogConfig(input));
    ASSERT_TRUE(Control().Event({"analog", "3", "700", "150"}));
    HWND bar = GetDlgItem(dialog, IDC_EXTIO_ANALOG3);
    // The bar takes the value itself as its position, not a percentage: 150 on a range of 100 to
    // 200. A fixed range of 0 to 100 would have capped it.
    ASSERT_TRUE(uitest::WaitUntil([&] { return SendMessageA(bar, PBM_GETPOS, 0, 0) == 150; }));
    PBRANGE range = {};
    SendMessageA(bar, PBM_GETRANGE, FALSE, (LPARAM)&range);
    EXPECT_EQ(100, range.iLow);
    EXPECT_EQ(200, range.iHigh);
    EXPECT_EQ("Coolant 150 C", Text(dialog, IDC_EXTIO_ANALOG3));
    EXPECT_TRUE(uitest::Photograph("extio-status-updated", dialog));

    // Closing hides it; the next showing is the same window.
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !IsWindowVisible(dialog); }));
    m_io->ShowIoStatus();
    // The same handle shows that WM_CLOSE hid the window and did not destroy it.
    EXPECT_EQ(dialog, m_io->GetStatusWindow()->GetSafeHwnd());
    EXPECT_TRUE(IsWindowVisible(dialog));
}

namespace {

// This button belongs to the sheet, so it is looked up with the sheet's handle and not with a
// page's.
const int kApplyButton = 0x3021;

HWND PageOf(HWND sheet)
{
    return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

// The page in front once its first field shows the text.
HWND ReadyPage(HWND sheet, int field, const char* text)
{
    HWND page = NULL;
    // The wait's result is not returned: if the text never appears, the caller gets the last page
    // seen, perhaps NULL, and its own checks then report the difference.
    uitest::WaitUntil([&] {
        page = PageOf(sheet);
        return page && servicetest::Text(page, field) == text;
    });
    return page;
}

HWND SelectPage(HWND sheet, int index)
{
    SendMessageA(sheet, PSM_SETCURSEL, index, 0);
    return PageOf(sheet);
}

bool Checked(HWND page, int id)
{
    return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Type(HWND page, int id, const char* text)
{
    // WM_SETTEXT is not held to the edit's text limit, which binds typing only; the limit is
    // therefore checked separately with EM_GETLIMITTEXT.
    SendDlgItemMessageA(page, id, WM_SETTEXT, 0, (LPARAM)text);
}

// Runs the sheet's modal loop on this thread while the script drives it.
std::string RunSheet(const char* caption, const std::function<void()>& show,
                     const std::function<void(HWND, std::string&)>& script)
{
    RegisterControls();
    std::string problems;
    // Only the driver writes to the problems while it runs, and they are returned after the join,
    // so no lock is needed. Failures are gathered as text and judged by the caller on the test's
    // own thread.
    std::thread driver([&] {
        HWND sheet = uitest::WaitForWindow(caption, 10000);
        if (!sheet) {
            problems += std::string("no window ") + caption + "\n";
            return;
        }
        script(sheet, problems);
    });
    // This returns only when the sheet closes, so each script has to end by closing it.
    show();
    driver.join();
    return problems;
}

}  // namespace

TEST_F(ExtIoTest, TheDigitalSheetWritesEachLineAsItsPageSays)
{
    std::string problems = RunSheet("Digital Input/Output", [&] { m_io->ShowDigitalConfig(); },
                                    [&](HWND sheet, std::string& p) {
        HWND page = ReadyPage(sheet, IDC_IO_LABEL, "Siren");
        if (!Checked(page, IDC_IO_OUTPUT) || !Checked(page, IDC_IO_LOGIC_LOW) || Text(page, IDC_IO_CURRENT) != "Off")
            p += "IO 1 does not show an output at Off\n";
        if (SendDlgItemMessageA(page, IDC_IO_LABEL, EM_GETLIMITTEXT, 0, 0) != 20)
            p += "the label takes more than 20 characters\n";
        if (Enabled(sheet, kApplyButton))
            p += "Apply enabled before a change\n";
        if (!uitest::Photograph("extio-digital-io1", sheet))
            p += "no picture of IO 1\n";
        // The output goes high: written, reported by the modem, shown.
        uitest::ClickButton(page, IDC_IO_LOGIC_HIGH);
        if (!uitest::WaitUntil([&] { return Enabled(sheet, kApplyButton); }))
            p += "Apply not enabled by a change\n";
        // Posted, because a sent message would hold the driver until Apply is done, and it could
        // not answer a box that Apply puts up.
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        // The current state is a separate field from the choice just clicked, so "On" here shows
        // that the change came back and not merely that the button was pressed.
        if (!uitest::WaitUntil([&] { return Text(page, IDC_IO_CURRENT) == "On"; }))
            p += "IO 1 does not show On\n";

        // Line 2 is no longer used: its texts and alarm go grey.
        page = SelectPage(sheet, 1);
        uitest::ClickButton(page, IDC_IO_NOT_USED);
        uitest::WaitUntil([&] { return Checked(page, IDC_IO_NOT_USED) && !Enabled(page, IDC_IO_LABEL); });
        for (int id : {IDC_IO_LABEL, IDC_IO_LOW_NAME, IDC_IO_HIGH_NAME, IDC_IO_ALARM, IDC_IO_LOGIC_LOW})
            if (Enabled(page, id))
                p += "control " + std::to_string(id) + " enabled for a line not used\n";
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        // Apply going grey marks the end of the write; only then does the script move to the next
        // page.
        uitest::WaitUntil([&] { return !Enabled(sheet, kApplyButton); });

        // Input 3 never offers Output.
        page = SelectPage(sheet, 2);
        // The logic buttons must be both grey and unchecked: an input's level is measured, so the
        // page shows no choice for it.
        if (Enabled(page, IDC_IO_OUTPUT) || Enabled(page, IDC_IO_LOGIC_LOW) || Enabled(page, IDC_IO_LOGIC_HIGH) ||
            Checked(page, IDC_IO_LOGIC_LOW) || Checked(page, IDC_IO_LOGIC_HIGH))
            p += "Input 3 offers an output\n";
        if (!uitest::Photograph("extio-digital-input3", sheet))
            p += "no picture of Input 3\n";
        // A refused write says so and keeps the page's change.
        Control().Fail("VyxSetExternalDigitalIOConfig", 1, 1);
        Type(page, IDC_IO_LABEL, "Rear door");
        SendDlgItemMessageA(page, IDC_IO_ALARM, CB_SETCURSEL, 3, 0);
        // CB_SETCURSEL does not make the combo box send CBN_SELCHANGE, so the notice is sent by
        // hand; without it the page would not hear of the new alarm.
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_IO_ALARM, CBN_SELCHANGE),
                     (LPARAM)GetDlgItem(page, IDC_IO_ALARM));
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        p += AnswerBox(sheet, "extio-digital-refused", "Unable to configure IO 3.", IDOK);
        if (Text(page, IDC_IO_LABEL) != "Rear door")
            p += "the page lost its change\n";
        PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ("", problems);
    EXPECT_EQ(nullptr, m_io->GetDigitalSheet());
    // These values are read from the simulated modem, while the block checked after them comes
    // from the I/O object's own store. After the refusal both must still say "Door".
    EXPECT_EQ("1", Get("io.d1.state"));
    EXPECT_EQ("255", Get("io.d2.type"));
    EXPECT_EQ("Door", Get("io.d3.label"));
    ExtDigitalConfig line = {};
    line.dwLine = 3;
    ASSERT_TRUE(m_io->GetDigitalConfig(line));
    EXPECT_STREQ("Door", line.szLabel) << "a refused write leaves the stored line";
    EXPECT_EQ(0u, line.dwType);
}

// The program ends while the refusal is up: the sheet closes, and the page
// after it writes nothing.
TEST_F(ExtIoTest, TheProgramsEndUnderTheRefusalClosesTheSheet)
{
    std::string problems = RunSheet("Digital Input/Output", [&] { m_io->ShowDigitalConfig(); },
                                    [&](HWND sheet, std::string& p) {
        ReadyPage(sheet, IDC_IO_LABEL, "Siren");
        HWND page = SelectPage(sheet, 3);
        Type(page, IDC_IO_LABEL, "Spare");
        page = SelectPage(sheet, 2);
        Type(page, IDC_IO_LABEL, "Boot");
        Control().Fail("VyxSetExternalDigitalIOConfig", 1, 1);
        // Cleared after the pages have been read and shown, so that the log holds only what Apply
        // does.
        Control().ClearLog();
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        HWND box = OwnedBox(sheet);
        if (!box) {
            p += "no refusal\n";
            return;
        }
        // The flag is set and the views are told to close while the box still holds up Apply.
        // Answering the box comes last, so the sheet wakes into a program that is already ending.
        g_pAppData->m_bShuttingDown = TRUE;
        m_io->CloseViews();
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        if (!uitest::WaitForWindowGone(sheet))
            p += "the sheet stays\n";
    });
    EXPECT_EQ("", problems);
    EXPECT_EQ(nullptr, m_io->GetDigitalSheet());
    std::vector<std::string> calls = IoCalls();
    EXPECT_EQ(std::vector<std::string>{"VyxSetExternalDigitalIOConfig -> 1"}, calls);
    EXPECT_EQ("", Get("io.d4.label"));
}

TEST_F(ExtIoTest, TheAnalogSheetWritesTheScaleAndFollowsTheValues)
{
    std::string problems = RunSheet("Analog Input", [&] { m_io->ShowAnalogConfig(); },
                                    [&](HWND sheet, std::string& p) {
        HWND page = ReadyPage(sheet, IDC_AIO_LABEL, "Fuel");
        const std::pair<int, const char*> shown[] = {{IDC_AIO_UNIT, "%"},   {IDC_AIO_RAW, "2048"},
                                                     {IDC_AIO_CURRENT, "50"}, {IDC_AIO_ZERO, "0"},
                                                     {IDC_AIO_FULL, "100"}};
        for (const auto& f : shown)
            if (Text(page, f.first) != f.second)
                p += "Input 1 shows " + Text(page, f.first) + " for " + f.second + "\n";
        if (!uitest::Photograph("extio-analog-input1", sheet))
            p += "no picture of Input 1\n";
        // The values follow the modem while the page is in front.
        Control().Event({"analog", "1", "3000", "75"});
        // The event carries the raw value first and the scaled one second, so 3000 belongs in the
        // raw field and 75 in the current one.
        if (!uitest::WaitUntil([&] { return Text(page, IDC_AIO_CURRENT) == "75"; }) ||
            Text(page, IDC_AIO_RAW) != "3000")
            p += "Input 1 does not follow the modem\n";

        // Past 16 bits: said at the field, nothing written.
        Type(page, IDC_AIO_FULL, "70000");
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        // The box is recognised by the limit it names. Had the value been written, or cut to 16
        // bits (70000 would become 4464), no such box would come up.
        p += AnswerBox(sheet, "extio-analog-range", "65535", IDOK);
        Type(page, IDC_AIO_ZERO, "10");
        Type(page, IDC_AIO_FULL, "90");
        Type(page, IDC_AIO_UNIT, "litres");
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        if (!uitest::WaitUntil([&] { return !Enabled(sheet, kApplyButton); }))
            p += "Apply stays enabled after a write\n";

        page = SelectPage(sheet, 3);
        // Armed only after input 1 has been written, so the refusal falls on input 4, whose page
        // is at index 3.
        Control().Fail("VyxSetExternalAnalogIOConfig", 1, 1);
        Type(page, IDC_AIO_LABEL, "Tyre");
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        p += AnswerBox(sheet, "extio-analog-refused", "Unable to configure IO 4.", IDOK);
        PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ("", problems);
    EXPECT_EQ(nullptr, m_io->GetAnalogSheet());
    EXPECT_EQ("10", Get("io.a1.zero"));
    EXPECT_EQ("90", Get("io.a1.full"));
    EXPECT_EQ("litres", Get("io.a1.unit"));
    EXPECT_EQ("Pressure", Get("io.a4.label"));
    ExtAnalogConfig input = {};
    input.dwInput = 1;
    ASSERT_TRUE(m_io->GetAnalogConfig(input));
    // Input 1 was written after the event, with a new scale and unit. The values 3000 and 75 show
    // that the write did not put back the 2048 and 50 the page opened with.
    EXPECT_EQ(3000u, input.dwRaw) << "the measured values stay as the modem last said";
    EXPECT_EQ(75u, input.dwCurrent);
}

// A log that cannot be opened is said in a box; no status line is written
// until another file is set.
TEST_F(ExtIoTest, ALogThatCannotBeOpenedIsSaidAndStopsTheLines)
{
    std::string problems;
    // The failing call puts up a modal box and does not return until it is answered, so a second
    // thread has to be waiting before the call is made.
    std::thread user([&] {
        HWND box = uitest::WaitForOwnWindow((LPCSTR)CUtility::GetAppTitle(), "#32770");
        if (!box) {
            problems += "no box\n";
            return;
        }
        if (uitest::StaticTexts(box).find("Failed to create log file.") == std::string::npos)
            problems += "the box says: " + uitest::StaticTexts(box) + "\n";
        if (!uitest::Photograph("extio-log-failed", box))
            problems += "no picture of the box\n";
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    // The folder does not exist, and creating a file does not create its folder, so the opening
    // fails.
    EXPECT_FALSE(m_io->SetLogFile((uitest::ProgramFolder() + "no such folder\\io.txt").c_str()));
    user.join();
    EXPECT_EQ("", problems);
    ASSERT_TRUE(m_io->LoadConfigs());
    ASSERT_TRUE(Control().Event({"digital", "1", "1"}));
    ExtDigitalConfig line = {};
    line.dwLine = 1;
    ASSERT_TRUE(uitest::WaitUntil([&] { return m_io->GetDigitalConfig(line) && line.bState == 1; }));
    // This reads the log set in SetUp: a failed change of file must also stop the lines to the
    // former one.
    EXPECT_TRUE(LogLines().empty());
}

// The application data object: what it builds, its window timers, the
// emergency numbers, and what it asks of the parts the subsystems above
// the foundation put in place.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AppData.h"
#include "AppDataParts.h"
#include "KetrelTestEnv.h"
#include "ProductInfo.h"
#include "ShuttingDown.h"

using namespace ketreltest;

// Checks CAppData from construction to exit, using real window and font handles but replacing its
// outside partners. FakeModem answers the emergency number queries through the static s_modemE911
// calls, and RecordingParts takes the place of the subsystems' factory and logs each request as
// text. Both must be in place before the data object uses them, and both are withdrawn afterwards
// because they are reached through state shared by the whole process. The tests then compare
// results, and often the exact order of requests, with fixed lists.
TEST(AppDataTest, BuildsFontsListsAndDefaults)
{
    CAppData data;
    EXPECT_EQ(1000u, data.m_nApiTimeout);
    EXPECT_FALSE(data.m_bShuttingDown);
    EXPECT_EQ(0, data.m_bExiting);
    EXPECT_EQ(6201u, data.m_nMainTimerId);
    EXPECT_EQ(6203u, data.m_nUpdateTimerId);
    EXPECT_EQ(nullptr, data.m_pProductInfo);
    EXPECT_TRUE(data.m_strAppDir.IsEmpty());
    // Without the subsystems' parts it holds none of theirs.
    EXPECT_EQ(nullptr, data.m_datMIP);
    EXPECT_EQ(nullptr, data.m_callLog);
    EXPECT_EQ(nullptr, data.m_vifMgr);
    EXPECT_EQ(nullptr, data.m_pInbox);
    EXPECT_EQ(nullptr, data.m_pOutbox);
    ASSERT_EQ(3, data.m_emergencyBuiltIn.GetSize());
    EXPECT_STREQ("*911", data.m_emergencyBuiltIn[0]);
    EXPECT_STREQ("#911", data.m_emergencyBuiltIn[1]);
    EXPECT_STREQ("911", data.m_emergencyBuiltIn[2]);

    // A negative height asks Windows for that character height rather than a cell height, so -12
    // leaves the internal leading out of the 12 units.
    struct Row {
        CFont* font;
        const char* face;
        LONG height;
        LONG weight;
    } rows[] = {
        {data.m_pFontCourier, "Courier New", -12, 400},   {data.m_pFontCourierBold, "Courier New", -12, 700},
        {data.m_pFontSans, "MS Sans Serif", -11, 400},    {data.m_pFontSansBold, "MS Sans Serif", -11, 700},
        {data.m_pFontCourierLarge, "Courier New", -14, 700}, {data.m_pFontTahoma, "Tahoma", -11, 400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.face);
        ASSERT_NE(nullptr, row.font);
        LOGFONTA font;
        // GetObjectA returns the number of bytes it stored, so a full LOGFONTA here means that the
        // fields compared below were filled in.
        ASSERT_EQ(static_cast<int>(sizeof font), GetObjectA(row.font->m_hObject, sizeof font, &font));
        EXPECT_STREQ(row.face, font.lfFaceName);
        EXPECT_EQ(row.height, font.lfHeight);
        EXPECT_EQ(row.weight, font.lfWeight);
        EXPECT_EQ(0, font.lfWidth);
        EXPECT_EQ(ANSI_CHARSET, font.lfCharSet);
        EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
    }

    LOGBRUSH brush;
    ASSERT_NE(0, GetObjectA(data.m_brushBackground.m_hObject, sizeof brush, &brush));
    EXPECT_EQ(RGB(0xD5, 0xD2, 0xCD), brush.lbColor);
    EXPECT_EQ(RGB(0xD5, 0xD2, 0xCD), data.m_crBackground);

    // The two sort arrows, the SMS lists' priority heading, the Call Log's
    // heading, and the SMS lists' check-box and status headings.
    EXPECT_EQ(6, data.m_imageList.GetImageCount());
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(data.m_imageList.m_hImageList, &cx, &cy));
    EXPECT_EQ(16, cx);
}

TEST(AppDataTimerTest, RunsUnderTheSlotsIdentifierAndStops)
{
    CAppData data;
    CWnd window;
    window.Attach(CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL));
    // Works on a copy, since the slot is both input and output: it names the identifier wanted,
    // keeps it while the timer runs and becomes 0 on stopping, which is why the second stop finds
    // nothing to do.
    UINT slot = data.m_nMainTimerId;
    EXPECT_TRUE(data.StartWindowTimer(&slot, 50, &window));
    EXPECT_EQ(6201u, slot);
    MSG msg;
    DWORD start = GetTickCount();
    bool ticked = false;
    // Polls for at most 5 seconds, so a timer that never fires fails the test instead of hanging
    // it. The unsigned subtraction stays right even when the tick count wraps to zero in between.
    while (!ticked && GetTickCount() - start < 5000) {
        ticked = PeekMessageA(&msg, window.m_hWnd, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == 6201;
        Sleep(10);
    }
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(data.StopWindowTimer(&slot, &window));
    EXPECT_EQ(0u, slot);
    EXPECT_FALSE(data.StopWindowTimer(&slot, &window));
    // Detach takes the handle out of the wrapper first, so the CWnd destructor finds no window to
    // destroy a second time.
    DestroyWindow(window.Detach());
}

TEST(AppDataTimerTest, GivesUpAfterEveryAttemptFails)
{
    CAppData data;
    CWnd gone;
    HWND hWnd = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    DestroyWindow(hWnd);
    gone.m_hWnd = hWnd;  // a handle of a window that no longer exists
    UINT slot = 6201;
    EXPECT_FALSE(data.StartWindowTimer(&slot, 500, &gone));
    EXPECT_EQ(0u, slot);
    // The dead handle was assigned directly, without Attach, so it is cleared by hand before the
    // CWnd destructor can act on it.
    gone.m_hWnd = NULL;
}

namespace {

// The modem's emergency sets as a test lays them out: phone-book index to
// number, and each set's first index and mask.
struct FakeModem {
    // Bit n of the mask marks the phone-book index first + n as used: first 10 with mask 0x05
    // means indexes 10 and 12. A result other than 0 makes the query for the set fail.
    struct Set {
        DWORD result = 0;
        WORD first = 0;
        WORD mask = 0;
    } sets[2];
    std::map<WORD, std::string> book;
    // Phone-book indexes whose read fails, with the error code that the read then returns.
    std::map<WORD, DWORD> failing;
    // Every index read, in call order and including failed reads, so that tests can check both the
    // order and that nothing is read twice.
    std::vector<WORD> asked;
};
FakeModem g_modem;

// The first index and the mask are filled in even when the result reports failure, so a caller
// that ignores the result would go on to read entries and be found out. The set number indexes the
// array unchecked and must be 0 or 1.
DWORD WINAPI FakeE911Info(WORD set, WORD* first, WORD* unused, WORD* mask, DWORD)
{
    *first = g_modem.sets[set].first;
    *unused = 0;
    *mask = g_modem.sets[set].mask;
    return g_modem.sets[set].result;
}

// An index that is in neither map reads as a success with an empty number, because the lookup in
// the book creates an empty text for it.
DWORD WINAPI FakeDialPhonebook(WORD index, WORD* a, WORD* b, char* number, DWORD numberSize, char* name,
                               DWORD nameSize, DWORD)
{
    g_modem.asked.push_back(index);
    *a = *b = 0;
    lstrcpynA(name, "name", nameSize);
    // A failed read still leaves something in the buffer.
    if (g_modem.failing.count(index)) {
        lstrcpynA(number, "123", numberSize);
        return g_modem.failing[index];
    }
    lstrcpynA(number, g_modem.book[index].c_str(), numberSize);
    return 0;
}

// The modem calls are a static member of CAppData, so the fixture saves them, puts the fakes in
// before the test body builds its data object, and restores them afterwards. The fresh FakeModem
// keeps one test's sets and read log out of the next.
class EmergencyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = CAppData::s_modemE911;
        CAppData::s_modemE911 = {FakeE911Info, FakeDialPhonebook};
        g_modem = FakeModem();
    }
    void TearDown() override { CAppData::s_modemE911 = saved; }
    CAppData::ModemE911Calls saved;
};

}  // namespace

TEST_F(EmergencyTest, MatchesTailsModemSetsFirst)
{
    g_modem.sets[0] = {0, 10, 0x05};  // slots 0 and 2
    g_modem.sets[1] = {0, 20, 0x02};  // slot 1
    g_modem.book = {{10, "112"}, {12, "*000"}, {21, "*9999"}};
    CAppData data;
    // "1*911" ends in both "*911" and "911"; the expected match is "*911", which stands earlier in
    // the built-in list. The exact column is true only where the match is the whole dialled text,
    // so "5551911" matches "911" but is not itself an emergency number.
    struct Row {
        const char* dialled;
        BOOL matched;
        const char* match;
        BOOL exact;
    } rows[] = {
        {"1*911", TRUE, "*911", FALSE},
        {"*911", TRUE, "*911", TRUE},
        {"#911", TRUE, "#911", TRUE},
        {"911", TRUE, "911", TRUE},
        {"5551911", TRUE, "911", FALSE},
        {"2911", TRUE, "911", FALSE},
        {"0112", TRUE, "112", FALSE},
        {"*000", TRUE, "*000", TRUE},
        {"5*000", TRUE, "*000", FALSE},
        {"*9999", TRUE, "*9999", TRUE},
        {"91", FALSE, "", FALSE},
        {"", FALSE, "", FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dialled);
        // The old text must be gone even when nothing matches, so the output cannot be mistaken
        // for a match.
        CString match = "stale";
        EXPECT_EQ(row.matched, data.MatchEmergencyNumber(row.dialled, &match));
        EXPECT_STREQ(row.match, match);
        EXPECT_EQ(row.exact, data.IsEmergencyNumber(row.dialled));
    }
    // Read once, set 0 before set 1, slot by slot.
    EXPECT_EQ((std::vector<WORD>{10, 12, 21}), g_modem.asked);
}

// The modem's "11" is found before the built-in "911", and the shorter text is what gets reported.
// As that match is not the whole of "911", the exact test answers FALSE although the same number
// is built in.
TEST_F(EmergencyTest, AModemEntryThatIsATailOfABuiltInOneWins)
{
    g_modem.sets[0] = {0, 0, 0x01};
    g_modem.book = {{0, "11"}};
    CAppData data;
    CString match;
    EXPECT_TRUE(data.MatchEmergencyNumber("911", &match));
    EXPECT_STREQ("11", match);
    EXPECT_FALSE(data.IsEmergencyNumber("911"));
}

// Case is ignored only when looking for a tail: "1*22A" matches "*22a", yet the exact test accepts
// "*22a" and refuses "*22A".
TEST_F(EmergencyTest, ComparesWithoutRegardToCase)
{
    g_modem.sets[1] = {0, 5, 0x01};
    g_modem.book = {{5, "*22a"}};
    CAppData data;
    CString match;
    EXPECT_TRUE(data.MatchEmergencyNumber("1*22A", &match));
    EXPECT_STREQ("*22a", match);
    EXPECT_FALSE(data.IsEmergencyNumber("*22A"));
    EXPECT_TRUE(data.IsEmergencyNumber("*22a"));
}

TEST_F(EmergencyTest, TakesNothingFromFailedOrEmptyReads)
{
    // Mask 0x1F asks for indexes 0 to 4. Index 1 is empty, and 2 and 3 fail while leaving "123" in
    // the buffer, so only "0" and "444" may be kept.
    g_modem.sets[0] = {0, 0, 0x1F};
    g_modem.sets[1] = {3, 10, 0x07};  // the set query fails: no entries
    g_modem.book = {{0, "0"}, {1, ""}, {4, "444"}, {10, "1"}};
    g_modem.failing = {{2, 1}, {3, 3}};
    CAppData data;
    data.LoadEmergencyNumbers();
    ASSERT_EQ(2, data.m_emergencyModem0.GetSize());
    EXPECT_STREQ("0", data.m_emergencyModem0[0]);
    EXPECT_STREQ("444", data.m_emergencyModem0[1]);
    EXPECT_EQ(0, data.m_emergencyModem1.GetSize());
    // An empty entry would have matched every number.
    EXPECT_FALSE(data.MatchEmergencyNumber("5551234", NULL));
}

// Set 0 has five slots and set 1 has three, so with all eight mask bits on, the reads expected are
// indexes 0 to 4 and then 8 to 10.
TEST_F(EmergencyTest, UsesOnlyTheSlotsOfEachSet)
{
    g_modem.sets[0] = {0, 0, 0xFF};  // bits above 4 do not count
    g_modem.sets[1] = {0, 8, 0xFF};  // bits above 2 do not count
    for (WORD i = 0; i < 16; i++)
        g_modem.book[i] = std::to_string(900 + i);
    CAppData data;
    data.LoadEmergencyNumbers();
    EXPECT_EQ(5, data.m_emergencyModem0.GetSize());
    EXPECT_EQ(3, data.m_emergencyModem1.GetSize());
    EXPECT_EQ((std::vector<WORD>{0, 1, 2, 3, 4, 8, 9, 10}), g_modem.asked);
}

TEST_F(EmergencyTest, WithoutTheModemOnlyBuiltInNumbersCount)
{
    // Takes the fixture's fakes out again before the data object exists, so its queries go through
    // the calls that were in place before the test.
    CAppData::s_modemE911 = saved;
    CAppData data;
    EXPECT_TRUE(data.IsEmergencyNumber("911"));
    EXPECT_FALSE(data.IsEmergencyNumber("112"));
    EXPECT_EQ(0, data.m_emergencyModem0.GetSize());
}

// The text must end in "*2", so "*20" fails. The code handed back is just those two characters,
// whatever stood before them, and it is emptied when there is no match.
TEST(Star2CodeTest, EndsInStarTwo)
{
    struct Row {
        const char* dialled;
        BOOL result;
        const char* code;
    } rows[] = {{"*2", TRUE, "*2"}, {"555*2", TRUE, "*2"}, {"*20", FALSE, ""}, {"2", FALSE, ""},
                {"", FALSE, ""},    {"#2", FALSE, ""},     {"**2", TRUE, "*2"}};
    CAppData data;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dialled);
        CString code = "stale";
        EXPECT_EQ(row.result, data.IsStar2Code(row.dialled, &code));
        EXPECT_STREQ(row.code, code);
    }
}

TEST(AppDataTest, ModemFriendlyNameFallsBackToTheDriverDescription)
{
    CAppData data;
    EXPECT_STREQ("Corvane ZJ Series Modem", data.GetModemFriendlyName(""));
}

// Every wait that dispatches messages asks this one test afterwards: the
// exit's flag, and no application data at all (not made yet, or deleted by
// the exit) counts as the end too.
TEST(AppDataTest, TheProgramIsEndingOnceTheExitBeganOrWithoutItsData)
{
    // The global pointer outlives this test, so its earlier value is kept and put back before the
    // local data object goes away.
    CAppData* pBefore = g_pAppData;
    g_pAppData = nullptr;
    EXPECT_TRUE(IsShuttingDown());
    CAppData data;
    g_pAppData = &data;
    EXPECT_FALSE(IsShuttingDown());
    data.m_bShuttingDown = TRUE;
    EXPECT_TRUE(IsShuttingDown());
    g_pAppData = pBefore;
}

namespace {

using Calls = std::vector<std::string>;

// Stands in for the subsystems' parts: hands out markers, never objects,
// and writes down what the data object asks of them.
class RecordingParts : public IAppDataParts {
public:
    // Registers itself as the current parts, so it must be built before the CAppData under test
    // and outlive it: the data object's destructor still calls Delete here.
    RecordingParts() { IAppDataParts::Set(this); }
    ~RecordingParts() override { IAppDataParts::Set(NULL); }

    CDatMIP* NewMipStore() override { return Made<CDatMIP>("mip store", 0); }
    CLogList* NewCallLog() override { return Made<CLogList>("call log", 1); }
    CVIFMgr* NewVifMgr() override { return Made<CVIFMgr>("vif", 2); }
    CSMSBox* NewSmsStore(LPCSTR lpszFileName) override
    {
        // Each part has a fixed marker slot; the outbox takes 3 and any other file name takes 4.
        return Made<CSMSBox>(lpszFileName, std::string(lpszFileName) == "NQOutbox.sms" ? 3 : 4);
    }
    void Delete(CDatMIP* p) override { Record("delete", p); }
    void Delete(CLogList* p) override { Record("delete", p); }
    void Delete(CVIFMgr* p) override { Record("delete", p); }
    void Delete(CSMSBox* p) override { Record("delete", p); }
    // Record gives back the part's name, so a load succeeds for any marker handed out earlier. A
    // foreign pointer succeeds too, but appears in the log as "?".
    BOOL LoadCallLog(CLogList& log) override { return !Record("load", &log).empty(); }
    BOOL LoadSmsStore(CSMSBox& store) override { return !Record("load", &store).empty(); }
    void SaveCallLog(CLogList& log) override { Record("save", &log); }
    BOOL SaveSmsStoreAtExit(CSMSBox& store, CString*) override { return !Record("save", &store).empty(); }
    void StartVifMgr(CVIFMgr& vif, UINT nId, LPCSTR lpszPath) override
    {
        Record("start", &vif);
        // Extends the entry that Record has just added, so the identifier and the path are
        // compared together with the call.
        calls.back() += " " + std::to_string(nId) + " " + lpszPath;
    }
    void StopVifMgr(CVIFMgr& vif) override { Record("stop", &vif); }

    Calls calls;

private:
    // The returned pointer is the address of a single byte, cast to the part's type. It serves
    // only as an identity to compare and must never be dereferenced.
    template <class T> T* Made(const std::string& name, int n)
    {
        m_names[n] = name;
        calls.push_back("new " + name);
        return reinterpret_cast<T*>(&m_markers[n]);
    }
    std::string Record(const char* what, const void* p)
    {
        std::string name = "?";
        for (int n = 0; n < 5; ++n)
            if (p == &m_markers[n])
                name = m_names[n];
        calls.push_back(std::string(what) + " " + name);
        return name;
    }

    char m_markers[5] = {};
    std::string m_names[5];
};

}  // namespace

TEST(AppDataPartsTest, TheDataObjectMakesItsPartsInOrderAndFreesEachOnce)
{
    RecordingParts parts;
    {
        CAppData data;
        EXPECT_EQ((Calls{"new mip store", "new call log", "new vif", "new NQOutbox.sms", "new NQInbox.sms"}),
                  parts.calls);
        EXPECT_NE(nullptr, data.m_datMIP);
        EXPECT_NE(nullptr, data.m_callLog);
        EXPECT_NE(nullptr, data.m_vifMgr);
        parts.calls.clear();
    }
    // The inner block has ended the data object's life by now. The parts go in the reverse of the
    // order they were made, except that the outbox is still deleted before the inbox.
    EXPECT_EQ((Calls{"delete NQOutbox.sms", "delete NQInbox.sms", "delete vif", "delete call log",
                     "delete mip store"}),
              parts.calls);
}

TEST(AppDataPartsTest, StartUpLoadsAndExitSavesThroughTheParts)
{
    RecordingParts parts;
    CAppData* pBefore = g_pAppData;
    {
        CAppData data;
        g_pAppData = &data;
        // Drops the calls made by construction, so that each comparison below covers one step
        // only.
        parts.calls.clear();
        ASSERT_EQ(0, data.LoadAtStartup());
        // The expected text is built after LoadAtStartup because the folder is still empty in a
        // newly built data object. The file name is joined to it without a separator.
        std::string vif = "start vif 643 " + std::string((LPCSTR)data.m_strAppDir) + "build.vif";
        EXPECT_EQ((Calls{"load call log", "load NQOutbox.sms", "load NQInbox.sms", vif}), parts.calls);

        parts.calls.clear();
        data.SaveStoresAtExit();
        EXPECT_EQ(0, data.Cleanup());
        // The order is part of the check: both message stores are saved before Cleanup, which
        // stops the vif part before it saves the call log.
        EXPECT_EQ((Calls{"save NQInbox.sms", "save NQOutbox.sms", "stop vif", "save call log"}), parts.calls);

        // A second copy of the program saves nothing over the first's files.
        parts.calls.clear();
        // Cleanup has already run once on this object; its flag is taken back so that the second
        // call does its work again.
        data.m_bCleanedUp = FALSE;
        data.KeepFilesUnchanged();
        data.SaveStoresAtExit();
        EXPECT_EQ(0, data.Cleanup());
        EXPECT_EQ((Calls{"stop vif"}), parts.calls);
    }
    g_pAppData = pBefore;
}

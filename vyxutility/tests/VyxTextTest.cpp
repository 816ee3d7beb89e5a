// The free functions of VyxUtility: texts, paths and the resource chain.
#include <gtest/gtest.h>

#include "VyxUtility.h"
#include "resource.h"

#include <cstring>
#include <string>

namespace {

// The program folder: VyxUtility.dll's own, not the test program's.
std::string LibraryFolder()
{
    char path[MAX_PATH] = "";
    // The handle lookup finds only a module already loaded into this process; it doesn't load the
    // library itself.
    DWORD length = GetModuleFileNameA(GetModuleHandleA("VyxUtility.dll"), path, MAX_PATH);
    // GetModuleFileNameA answers the buffer size when the path was cut off, so a length of
    // MAX_PATH is treated as failure and leaves the path empty.
    std::string library(path, length < MAX_PATH ? length : 0);
    // The closing backslash is kept, so callers append file names directly. With an empty path,
    // rfind answers npos, adding 1 wraps to 0, and the folder is "" too.
    return library.substr(0, library.rfind('\\') + 1);
}

}  // namespace

TEST(GetExeDirectory, IsTheFolderOfTheRunningProgram)
{
    char module[MAX_PATH];
    // A null module means the program file of the process, here the test program, which may lie in
    // another folder than the library.
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    *(strrchr(module, '\\') + 1) = 0;

    CString folder = GetExeDirectory();
    EXPECT_STREQ(module, folder);
    // Callers may rely on the closing backslash and append a file name without adding one.
    EXPECT_EQ('\\', folder[folder.GetLength() - 1]);
}

TEST(StrBS, IsOneBackSlash)
{
    EXPECT_STREQ("\\", strBS);
}

// The answer is a zero-based position, or -1 for no match and for a null text or pattern. With
// wholeWord, a letter, digit or underscore on either side rejects the match. The search then
// stops: in "values value" the occurrence at 0 fails because of the "s", and the good one at 7 is
// not tried.
TEST(FindSubstring, FindsTheFirstOccurrenceAsAsked)
{
    struct Row {
        const char* text;
        const char* pattern;
        bool caseSensitive, wholeWord;
        int expected;
    };
    const Row rows[] = {
        {"my_value", "value", true, true, -1},   // "_" joins words
        {"a value", "VALUE", false, true, 2},
        {"a value", "VALUE", true, false, -1},
        {"a VALUE", "VALUE", true, false, 2},
        {"value", "value", true, true, 0},        // nothing before, nothing after
        {"values value", "value", true, true, -1},  // only the first occurrence counts
        {"x1value", "value", true, true, -1},    // a digit before
        {"value9", "value", true, true, -1},     // a digit after
        {"(value)", "value", true, true, 1},
        {"abc", "abcd", true, false, -1},
        {nullptr, "a", true, false, -1},
        {"a", nullptr, true, false, -1},
    };
    for (const Row& row : rows) {
        // Streaming a null char pointer is not allowed, so the trace names it instead; the call
        // below still gets the null.
        SCOPED_TRACE(testing::Message() << (row.text ? row.text : "(null)") << " / "
                                        << (row.pattern ? row.pattern : "(null)"));
        EXPECT_EQ(row.expected, FindSubstring(row.text, row.pattern, row.caseSensitive,
                                              row.wholeWord));
    }
}

// The size counts the terminator, so a size of 4 takes at most three characters and a size of 1
// leaves just the terminator.
TEST(Sstrcpy, NeverWritesPastTheSizeAndAlwaysTerminates)
{
    struct Row {
        const char* source;
        int size;
        const char* expected;
    };
    const Row rows[] = {
        {"abcdef", 4, "abc"},
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"abc", 1, ""},
        {"", 4, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.source << " in " << row.size);
        char buffer[8];
        // The filler makes stray writes visible: each byte from the given size onwards must still
        // be "X" after the call.
        memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(buffer, Sstrcpy(buffer, row.source, row.size));
        EXPECT_STREQ(row.expected, buffer);
        for (int i = row.size; i < (int)sizeof buffer; i++)
            EXPECT_EQ('X', buffer[i]) << "byte " << i << " was written";
    }
    char untouched = 'X';
    // With size 0 there is no room even for the terminator, so nothing may be written.
    Sstrcpy(&untouched, "abc", 0);
    EXPECT_EQ('X', untouched);
}

TEST(TrimAll, RemovesBlanksAtBothEndsOnly)
{
    CString text("  a b \t ");
    // The text is trimmed in place and the same object is returned, so calls can be chained
    // without a copy. The inner blank stays, and a tab counts as a blank.
    EXPECT_EQ(&text, &TrimAll(text));
    EXPECT_STREQ("a b", text);
}

TEST(VyxLoadString, AnswersTheIdInQuestionMarksWhenMissing)
{
    struct Row {
        UINT id;
        const char* expected;
    };
    const Row rows[] = {{77, "?77?"}, {0, "?0?"}, {65535, "?65535?"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_STREQ(row.expected, VyxLoadString(row.id));
        // The second form fills a CString of the caller; the old content shows that a missing id
        // replaces it rather than leaving it.
        CString text("old");
        VyxLoadString(text, row.id);
        EXPECT_STREQ(row.expected, text);
    }
}

TEST(VyxLoadString, ReadsTheLanguageLibraryThroughTheResourceChain)
{
    EXPECT_STREQ("An unexpected error has occurred.", VyxLoadString(IDS_VYX_ERROR_UNKNOWN));
    EXPECT_STREQ("Arial", VyxLoadString(IDS_VYX_BUTTON_FONT));

    // Loaded once and joined to the chain, so the class library finds its
    // dialog and bitmap too, from res\VyxUtility_res.dll beside the library.
    std::string expected = LibraryFolder() + "res\\VyxUtility_res.dll";
    // The resource types are small integers cast to pointers, so comparing them with == below is
    // sound; no text is compared.
    for (LPCSTR type : {RT_DIALOG, RT_BITMAP}) {
        UINT id = type == RT_DIALOG ? IDD_VYX_ERROR_BOX : IDB_VYX_TAB_MARKS;
        HINSTANCE holder = AfxFindResourceHandle(MAKEINTRESOURCEA(id), type);
        ASSERT_NE(nullptr, holder) << id;
        char path[MAX_PATH] = "";
        GetModuleFileNameA(holder, path, MAX_PATH);
        // The path is the real proof: a handle alone would not tell which module of the chain
        // holds the resource.
        EXPECT_EQ(expected, path);
    }
}

// The text is changed in place. Because existing pairs aren't recognised, a second call on the
// same text would add another carriage return to each line.
TEST(VyxInsertCarriageReturns, PutsCarriageReturnBeforeEveryLineFeed)
{
    struct Row {
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {"", ""},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\r\nb"},  // every one, also after a carriage return
        {"\n\n", "\r\n\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        CString text(row.text);
        VyxInsertCarriageReturns(text);
        EXPECT_STREQ(row.expected, text);
    }
}

// Each part given gets a backslash in front and a null part is skipped without leaving a gap. With
// no parts the answer is empty, not a lone backslash.
TEST(VyxRegBranch, JoinsThePartsThatAreGiven)
{
    EXPECT_STREQ("\\A\\B", VyxRegBranch("A", nullptr, "B"));
    EXPECT_STREQ("", VyxRegBranch());
    EXPECT_STREQ("\\1\\2\\3\\4\\5", VyxRegBranch("1", "2", "3", "4", "5"));
}

// The name may hold wildcards. Attributes of 0 accept a plain file; otherwise a match must also
// carry the attribute asked for.
TEST(VyxFileExists, MatchesFilesAndTheirAttributes)
{
    CString folder = LibraryFolder().c_str();
    EXPECT_FALSE(VyxFileExists(nullptr, 0));
    EXPECT_TRUE(VyxFileExists(folder + "VyxUtility.dll", 0));
    EXPECT_FALSE(VyxFileExists(folder + "NoSuchFile.dll", 0));
    EXPECT_TRUE(VyxFileExists(folder + "Vyx*.dll", 0));
    // res is a folder: matched by the directory bit, not by the archive bit
    // of the files beside it.
    EXPECT_TRUE(VyxFileExists(folder + "re?", FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_FALSE(VyxFileExists(folder + "VyxUtility.dll", FILE_ATTRIBUTE_DIRECTORY));
}

TEST(VyxWndClassId, NamesTheKnownClasses)
{
    struct Row {
        const char* className;
        UINT expected;
    };
    const Row rows[] = {{"Static", 1}, {"Edit", 2}, {"Button", 3}, {"ComboBox", 4},
                        {"ListBox", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        // These classes come with Windows and need no registration. Without WS_VISIBLE the windows
        // stay hidden during the run.
        HWND window = CreateWindowA(row.className, "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(row.expected, VyxWndClassId(window));
        DestroyWindow(window);
    }
    EXPECT_EQ(0u, VyxWndClassId(nullptr));

    // Classes of other libraries, registered here one at a time: Windows
    // takes class names without regard to case, the comparison does not.
    const Row registered[] = {{"Afx:400000:0", 5}, {"GXWND", 6}, {"GxWnd", 0}};
    for (const Row& row : registered) {
        SCOPED_TRACE(row.className);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = row.className;
        // "GXWND" and "GxWnd" are one name to Windows, so this fails for the second unless the
        // first has been unregistered.
        ASSERT_NE(0, RegisterClassA(&windowClass));
        HWND window = CreateWindowA(row.className, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(row.expected, VyxWndClassId(window));
        // The window must go first: Windows refuses to unregister a class while a window of it
        // exists.
        DestroyWindow(window);
        UnregisterClassA(row.className, windowClass.hInstance);
    }
    HWND gone = CreateWindowA("Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    // The handle is now stale but not null, so this covers a different case from the null window
    // above.
    DestroyWindow(gone);
    EXPECT_EQ(0u, VyxWndClassId(gone));
}

TEST(Hooks, AnswerTheirFixedValues)
{
    EXPECT_FALSE(VyxNotify());
    EXPECT_FALSE(VyxNope("x", 1));
    EXPECT_TRUE(VyxBool(-1));
    EXPECT_FALSE(VyxBool(0));
    // Compared with the live system colours, not fixed values, so the test holds under whatever
    // colour scheme is set.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB_Face());
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB_Frame());
}

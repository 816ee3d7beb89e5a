// The provisioning client stand-in, loaded from the suite's program folder
// as the program loads it, against a simulated modem: the messages its
// scripted sessions send a window, the state machine's answers, and what a
// finished session leaves in the modem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModemTestSupport.h"
#include "UiTest.h"
#include "VyxPsa.h"

namespace {

// Runs scripted sessions of a DLL loaded at run time and compares what reaches a hidden window
// with a table. Start hands the window to the library; each message it sends then lands in
// ClientProc, which records it in the shared Client and answers a finished read or post by calling
// the state machine. The first answer other than "continue" sets done, and the test waits for that
// before it compares. ClientProc finds its Client through g_client, which SetUp sets last and
// TearDown clears before the window goes.
struct Seen {
    UINT message;
    LPARAM lParam;
    std::string text;
};

// The window's side: every message recorded, and each finished read or
// post handed to the state machine as the program does.
struct Client {
    PsaRunFsmProc run = nullptr;
    std::vector<Seen> seen;
    std::vector<int> results;
    bool done = false;
};
Client* g_client = nullptr;

LRESULT CALLBACK ClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive while CreateWindowA runs come before g_client is set and need the
    // default answers, or creation would fail. The range test also takes in UM_PSA_RESET, which
    // one row expects to see recorded.
    if (!g_client || message < UM_PSA_READFILE_COMPLETED || message > UM_PSA_DISPLAY_CONFIRM)
        return DefWindowProcA(hWnd, message, wParam, lParam);
    Seen seen = {message, lParam, std::string()};
    // For these two messages wParam is a pointer and lParam the length, so the text is copied by
    // count and no terminating zero is relied on: "Hello" comes with 5.
    if (message == UM_PSA_DISPLAY || message == UM_PSA_DISPLAY_CONFIRM)
        seen.text.assign(reinterpret_cast<const char*>(wParam), (size_t)lParam);
    // Recorded before the state machine runs, so that anything sent from inside that call lands
    // after this message.
    g_client->seen.push_back(seen);
    // Zero means there is nothing to answer: displays, resets and posts with an lParam other than
    // 1 or 2 are only recorded, and done keeps its value.
    int event = 0;
    if (message == UM_PSA_READFILE_COMPLETED)
        event = lParam ? VYXPSA_EVENT_READ_OK : VYXPSA_EVENT_READ_FAILED;
    else if (message == UM_PSA_POSTFILE_COMPLETED)
        event = lParam == 1 ? VYXPSA_EVENT_POST_MORE : lParam == 2 ? VYXPSA_EVENT_POST_OK : 0;
    if (event) {
        int result = g_client->run(event);
        g_client->results.push_back(result);
        g_client->done = result != VYXPSA_RCODE_CONTINUE;
    }
    return 0;
}

class VyxPsaTest : public ModemTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the modem's port is needed below, and the port is in
        // the environment before the library is loaded.
        ModemTest::SetUp();
        SetEnvironmentVariableA("ZJ_MODEM_PORT", std::to_string(modem.Port()).c_str());
        // The flag makes Windows look for the library's own dependencies in the library's folder
        // instead of the test program's.
        library = LoadLibraryExA((uitest::SuiteFolder() + "vyxpsa.dll").c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
        ASSERT_NE(nullptr, library);
        init = reinterpret_cast<PsaInitProc>(reinterpret_cast<void*>(GetProcAddress(library, "VYXPSA_Init")));
        client.run = reinterpret_cast<PsaRunFsmProc>(reinterpret_cast<void*>(GetProcAddress(library, "VYXPSA_RunFSM")));
        close = reinterpret_cast<PsaCloseProc>(reinterpret_cast<void*>(GetProcAddress(library, "VYXPSA_Close")));
        // When an assertion here fails, the test body is skipped but TearDown still runs, which is
        // why TearDown checks each handle and pointer.
        ASSERT_TRUE(init && client.run && close);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ClientProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "VyxPsaTestClient";
        // The class stays registered for the whole process, so from the second test on this call
        // fails and CreateWindowA uses the earlier registration.
        RegisterClassA(&wc);
        window = CreateWindowA("VyxPsaTestClient", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
        ASSERT_NE(nullptr, window);
        g_client = &client;
    }
    void TearDown() override
    {
        // Closing comes first, while the window, the library's code and the modem still exist. It
        // also runs after a start that failed and after a test that has already closed.
        if (close)
            close();
        g_client = nullptr;
        if (window)
            DestroyWindow(window);
        if (library)
            FreeLibrary(library);
        ModemTest::TearDown();
    }
    // Passes on a writable copy of at most 255 characters. A null server stays null, so that it
    // and an empty one are tested as separate cases.
    int Start(const char* server)
    {
        char buffer[256] = "";
        if (server)
            lstrcpynA(buffer, server, sizeof buffer);
        return init(window, server ? buffer : nullptr, nullptr, nullptr, nullptr, 0);
    }

    HMODULE library = NULL;
    PsaInitProc init = nullptr;
    PsaCloseProc close = nullptr;
    HWND window = NULL;
    Client client;
};

}  // namespace

// Each script step reaches the window in order; the state machine goes on
// until the last step and then ends the session, storing the server's
// values in the modem.
TEST_F(VyxPsaTest, ScriptedSessionsRunToTheirEnd)
{
    const struct {
        const char* what;
        const char* script;
        std::vector<UINT> messages;
        std::vector<LPARAM> lParams;
        // One entry for each read or post that was answered, so it can be shorter than messages:
        // the second row has four messages and two results.
        std::vector<int> results;
        std::string text;
        bool provisioned;
    } rows[] = {
        {"reads and posts", "display:Hello,read,more,post",
         {UM_PSA_DISPLAY, UM_PSA_READFILE_COMPLETED, UM_PSA_POSTFILE_COMPLETED, UM_PSA_POSTFILE_COMPLETED},
         {5, 1, 1, 2},
         {2, 2, 4},
         "Hello",
         true},
        {"reset and a question", "read,reset,confirm:Go on?,post",
         {UM_PSA_READFILE_COMPLETED, UM_PSA_RESET, UM_PSA_DISPLAY_CONFIRM, UM_PSA_POSTFILE_COMPLETED},
         {1, 0, 6, 2},
         {2, 4},
         "Go on?",
         true},
        {"failure after the read", "read,fail,post", {UM_PSA_READFILE_COMPLETED}, {1}, {1}, "", false},
        {"unknown result", "read,more,unknown", {UM_PSA_READFILE_COMPLETED, UM_PSA_POSTFILE_COMPLETED}, {1, 1},
         {2, 7}, "", false},
        {"failed read", "readfail", {UM_PSA_READFILE_COMPLETED}, {0}, {4}, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        PsaRunFsmProc run = client.run;
        // The reset clears the function pointer too, so it is saved and put back. g_client stays
        // valid because the object is overwritten in place.
        client = Client();
        client.run = run;
        // Emptied for each row, or the value stored by the first two sessions would still be there
        // when the third expects none.
        ASSERT_TRUE(Control().Set("mip1.nai", ""));
        ASSERT_TRUE(Control().Set("psa.script", row.script));
        ASSERT_EQ(VYXPSA_INIT_OK, Start("http://prov.example.com/"));
        ASSERT_TRUE(uitest::WaitUntil([&] { return client.done; }, 10000));
        close();
        std::vector<UINT> messages;
        std::vector<LPARAM> lParams;
        std::string text;
        for (const Seen& s : client.seen) {
            messages.push_back(s.message);
            lParams.push_back(s.lParam);
            text += s.text;
        }
        EXPECT_EQ(row.messages, messages);
        EXPECT_EQ(row.lParams, lParams);
        EXPECT_EQ(row.results, client.results);
        EXPECT_EQ(row.text, text);
        EXPECT_EQ(row.provisioned ? "iota.user@mip.example.net" : "", Control().Get("mip1.nai"));
        // Expected in every row, including those that end without provisioning.
        EXPECT_EQ("http://prov.example.com/", Control().Get("psa.lastServer"));
    }
}

// A start the modem's script refuses, or one without a server, fails and
// sends nothing.
TEST_F(VyxPsaTest, RefusedStartsSendNothing)
{
    EXPECT_EQ(VYXPSA_INIT_FAILED, Start(nullptr));
    EXPECT_EQ(VYXPSA_INIT_FAILED, Start(""));
    ASSERT_TRUE(Control().Set("psa.initResult", "1"));
    EXPECT_EQ(VYXPSA_INIT_FAILED, Start("http://prov.example.com/"));
    // The condition is never true, so this waits the full 300 ms to give a late message time to
    // show up.
    uitest::WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(client.seen.empty());
}

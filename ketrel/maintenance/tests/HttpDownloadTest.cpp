// The download against the canned server on 127.0.0.1, through Wine's
// WinInet: the events in their order, the file on disk and the request
// that reached the server.
#include <gtest/gtest.h>

#include <memory>

#include "HttpTestServer.h"
#include "MaintenanceTestEnv.h"
#include "maintenance/HttpDownload.h"

using namespace maintest;

namespace {

// Drives CHttpDownload against a local server and judges it by the events posted to an owner
// window, the file on disk and the recorded requests. The fixture starts the server, makes the
// window and gives the download its owner and target; a test then sets a reply, calls Start and
// collects the events. The last event tells how the download ended, and its detail tells the
// failures apart. The cancel and destruction tests use slow replies so that they can step in while
// the worker is still reading.
std::string Pattern(size_t size)
{
    std::string body(size, '\0');
    // The i / 256 term shifts each block of 256 bytes by one, so a lost or swapped chunk changes
    // the content: byte 0 is 0, but byte 256 is 1.
    for (size_t i = 0; i < size; i++)
        body[i] = (char)((i * 131 + i / 256) & 0xFF);
    return body;
}

class HttpDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        m_owner = MakeOwnerWindow();
        ASSERT_NE(nullptr, m_owner);
        m_target = ProgramFolder() + "download.bin";
        // A file left by an earlier test would spoil the checks that a failed download creates
        // none.
        DeleteFileA(m_target.c_str());
        m_download.SetOwner(m_owner);
        m_download.SetTarget(m_target.c_str());
    }
    void TearDown() override { DestroyWindow(m_owner); }

    HttpTestServer m_server;
    HWND m_owner = nullptr;
    std::string m_target;
    // Declared after the server and so destroyed before it: the download is gone by the time the
    // server joins its threads.
    CHttpDownload m_download;
};

const Event kStage0 = {CHttpDownload::EventStage, 0};

}  // namespace

TEST_F(HttpDownloadTest, StoresTheBodyAndReportsEveryStage)
{
    const size_t size = 10000;
    std::string body = Pattern(size);
    m_server.SetReply("/dir/update.exe", {200, body});
    ASSERT_TRUE(m_download.Start(m_server.Url("/dir/update.exe").c_str()));
    // A second Start during a running download is refused. The request count of one further down
    // shows that it sent nothing either.
    EXPECT_FALSE(m_download.Start(m_server.Url("/dir/update.exe").c_str()));
    std::vector<Event> events = CollectEvents(m_owner);
    std::vector<Event> expected = {kStage0, kStage0, kStage0, kStage0, {CHttpDownload::EventStage, 1},
                                   {CHttpDownload::EventSize, (LPARAM)size}, {CHttpDownload::EventStage, 2}};
    // One event 7 a chunk, the running total each time; the last read of
    // nothing repeats it.
    ASSERT_GE(events.size(), expected.size() + 2);
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].event, events[i].event);
        EXPECT_EQ(expected[i].detail, events[i].detail);
    }
    LPARAM last = 0;
    // The bound i + 1 leaves out the final event. With full reads the totals are 4096, 8192, 10000
    // and 10000 again, so a step may be 0 but never more than 4096.
    for (size_t i = expected.size(); i + 1 < events.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ((WPARAM)CHttpDownload::EventReceived, events[i].event);
        EXPECT_GE(events[i].detail, last);
        EXPECT_LE(events[i].detail - last, 4096);
        last = events[i].detail;
    }
    EXPECT_EQ((LPARAM)size, last);
    EXPECT_EQ((WPARAM)CHttpDownload::EventDone, events.back().event);
    EXPECT_EQ(0, events.back().detail);
    EXPECT_FALSE(m_download.IsRunning());
    std::string stored;
    ASSERT_TRUE(ReadWholeFile(m_target, stored));
    // Comparing inside EXPECT_TRUE keeps 10000 binary bytes out of a failure message.
    EXPECT_TRUE(stored == body);

    std::vector<std::string> requests = m_server.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(0u, requests[0].find("GET /dir/update.exe HTTP/1.0\r\n")) << requests[0];
    EXPECT_NE(std::string::npos, requests[0].find("User-Agent: VYXPSA/1.0 IOTA/1.0")) << requests[0];

    // The object serves a second download once the first has ended.
    DeleteFileA(m_target.c_str());
    ASSERT_TRUE(m_download.Start(m_server.Url("/dir/update.exe").c_str()));
    EXPECT_EQ((WPARAM)CHttpDownload::EventDone, CollectEvents(m_owner).back().event);
    EXPECT_TRUE(FileExists(m_target));
}

// The whole event list is compared: after the four opening stages comes the error with detail 0,
// with no size event and no later stage.
TEST_F(HttpDownloadTest, AnswerOtherThan200CreatesNoFile)
{
    m_server.SetReply("/missing", {404, "no such file"});
    ASSERT_TRUE(m_download.Start(m_server.Url("/missing").c_str()));
    std::vector<Event> events = CollectEvents(m_owner);
    std::vector<Event> expected = {kStage0, kStage0, kStage0, kStage0, {CHttpDownload::EventReadError, 0}};
    EXPECT_EQ(expected, events);
    EXPECT_FALSE(FileExists(m_target));
}

TEST_F(HttpDownloadTest, ABodyShorterThanItsLengthIsAReadError)
{
    CannedReply reply{200, Pattern(10000)};
    // The header still declares 10000 bytes while only 5000 are sent, so the end of the connection
    // must not be taken for the end of the file. Detail 2 marks this case.
    reply.cutAfter = 5000;
    m_server.SetReply("/short", reply);
    ASSERT_TRUE(m_download.Start(m_server.Url("/short").c_str()));
    std::vector<Event> events = CollectEvents(m_owner);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ((WPARAM)CHttpDownload::EventReadError, events.back().event);
    EXPECT_EQ(2, events.back().detail);
    for (const Event& event : events)
        EXPECT_NE((WPARAM)CHttpDownload::EventDone, event.event);
}

TEST_F(HttpDownloadTest, ATargetThatCannotBeCreatedIsAReadError)
{
    m_server.SetReply("/ok", {200, "body"});
    // Creating a file does not create its folder, so the target fails although the server answers
    // with 200. Detail 1 marks this case.
    m_download.SetTarget((ProgramFolder() + "no such folder\\download.bin").c_str());
    ASSERT_TRUE(m_download.Start(m_server.Url("/ok").c_str()));
    std::vector<Event> events = CollectEvents(m_owner);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ((WPARAM)CHttpDownload::EventReadError, events.back().event);
    EXPECT_EQ(1, events.back().detail);
}

TEST_F(HttpDownloadTest, NoServerIsAConnectionError)
{
    // A port nobody listens on: WinInet connects only when it sends.
    ASSERT_TRUE(m_download.Start("http://127.0.0.1:1/x"));
    std::vector<Event> events = CollectEvents(m_owner);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ((WPARAM)CHttpDownload::EventConnectError, events.back().event);
    EXPECT_EQ(3, events.back().detail);
}

TEST_F(HttpDownloadTest, CancelEndsAfterTheChunkBeingRead)
{
    CannedReply reply{200, Pattern(400000)};
    // 400 pieces with a pause of 20 ms after each take at least 8 seconds, which leaves ample time
    // to cancel in the middle.
    reply.chunkSize = 1000;
    reply.pauseMs = 20;
    m_server.SetReply("/slow", reply);
    // Cancel returns TRUE when nothing is running, as here and at the end of the test, and FALSE
    // while the worker has yet to stop.
    EXPECT_TRUE(m_download.Cancel());
    ASSERT_TRUE(m_download.Start(m_server.Url("/slow").c_str()));
    std::vector<Event> events;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 20000) {
        // Short slices of 50 ms let the loop notice the first received chunk soon after it is
        // posted.
        std::vector<Event> more = CollectEvents(m_owner, 50);
        events.insert(events.end(), more.begin(), more.end());
        if (!events.empty() && events.back().event == CHttpDownload::EventReceived)
            break;
    }
    ASSERT_FALSE(events.empty());
    ASSERT_EQ((WPARAM)CHttpDownload::EventReceived, events.back().event);
    EXPECT_FALSE(m_download.Cancel());
    std::vector<Event> rest = CollectEvents(m_owner);
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ((WPARAM)CHttpDownload::EventCancelled, rest.back().event);
    // What was received before the cancel stays in the file.
    LPARAM total = rest.size() >= 2 ? rest[rest.size() - 2].detail : events.back().detail;
    std::string stored;
    ASSERT_TRUE(ReadWholeFile(m_target, stored));
    EXPECT_EQ((size_t)total, stored.size());
    EXPECT_LT(stored.size(), 400000u);
    EXPECT_TRUE(m_download.Cancel());
}

TEST_F(HttpDownloadTest, DestructionWhileRunningStopsTheWorkerAndPostsNothing)
{
    CannedReply reply{200, Pattern(400000)};
    reply.chunkSize = 1000;
    reply.pauseMs = 20;
    m_server.SetReply("/slow", reply);
    // A separate object on the heap can be destroyed in mid-download; the fixture's own download
    // stays idle.
    auto download = std::make_unique<CHttpDownload>();
    download->SetOwner(m_owner);
    download->SetTarget(m_target.c_str());
    ASSERT_TRUE(download->Start(m_server.Url("/slow").c_str()));
    // Bytes received prove that the worker is past connecting and inside its read loop when the
    // object goes.
    ASSERT_TRUE(uitest::WaitUntil([&] { return download->GetReceived() > 0; }, 20000));
    download.reset();
    std::vector<Event> events = DrainEvents(m_owner);
    // Events posted before the destruction have been drained above. 200 ms spans several of the
    // server's pauses, so a worker still running would show itself in the second drain.
    Sleep(200);
    std::vector<Event> later = DrainEvents(m_owner);
    EXPECT_TRUE(later.empty());
    // Only progress events may have been posted: a result such as done or cancelled would mean the
    // destructor let one out. The test relies on the numeric order of the event values.
    for (const Event& event : events)
        EXPECT_TRUE(event.event >= CHttpDownload::EventStage && event.event <= CHttpDownload::EventReceived)
            << event.event;
}

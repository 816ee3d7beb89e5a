// The modem as a process, driven over its socket as the library and the test
// tools drive it: sessions and notifications on the wire, state kept across a
// restart, clients that die or talk nonsense, and the command-line tool.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "FrameReader.h"
#include "ModemDevice.h"
#include "VyxCodes.h"
#include "WireFormat.h"
#include "WireMessage.h"
#include "WireSocket.h"

namespace {

using vyxwire::WireValue;

// A library client speaking the wire directly.
class CRawClient {
public:
    bool Connect(uint16_t port) { return m_socket.Connect(port, 2000); }
    void Close() { m_socket.Close(); }
    bool Send(const std::vector<uint8_t>& bytes) { return m_socket.SendAll(bytes); }

    bool SendCall(const std::string& name, std::vector<WireValue> args, uint32_t* seq = nullptr)
    {
        vyxwire::CallRequest request;
        // Numbers start at 1 and grow with each call, so a reply can be matched to its call even
        // when an earlier one was never answered.
        request.seq = ++m_seq;
        request.name = name;
        request.timeout = 1000;
        request.args = std::move(args);
        if (seq)
            *seq = request.seq;
        return Send(vyxwire::Encode(request));
    }

    // The reply to the last call; false when none came in time.
    bool Call(const std::string& name, std::vector<WireValue> args = {}, vyxwire::CallReply* reply = nullptr,
              uint32_t timeoutMs = 2000)
    {
        uint32_t seq;
        if (!SendCall(name, std::move(args), &seq))
            return false;
        // Only the reply with this call's number is taken. A late reply to a call that timed out
        // stays in the queue and cannot pass for the answer to a newer one. True means that a
        // reply came, even one carrying an error code, so callers check the result as well.
        vyxwire::CallReply got;
        if (!Wait([&] {
                for (size_t i = 0; i < m_replies.size(); ++i)
                    if (m_replies[i].seq == seq) {
                        got = m_replies[i];
                        // The return straight after the erase matters, since the loop index no
                        // longer fits the shortened list.
                        m_replies.erase(m_replies.begin() + (long)i);
                        return true;
                    }
                return false;
            },
                  timeoutMs))
            return false;
        if (reply)
            *reply = got;
        return true;
    }

    // The first waiting notification of this id; false when none came in time.
    bool Notification(uint32_t id, std::string* record, uint32_t timeoutMs = 2000)
    {
        // The id is the first little-endian word of the record. Notifications with other ids stay
        // queued, so a test may ask for them in any order.
        return Wait([&] {
            for (size_t i = 0; i < m_notes.size(); ++i)
                if (vyxwire::GetLE32((const uint8_t*)m_notes[i].data()) == id) {
                    *record = m_notes[i];
                    m_notes.erase(m_notes.begin() + (long)i);
                    return true;
                }
            return false;
        },
                    timeoutMs);
    }

    // True when the modem closed this connection within the time.
    bool ClosedByModem(uint32_t timeoutMs)
    {
        // The condition is never met, so Wait ends only on a closed connection or at the timeout.
        // Both give false, and m_closed tells them apart.
        return Wait([] { return false; }, timeoutMs) == false && m_closed;
    }

private:
    template <typename Done>
    bool Wait(Done done, uint32_t timeoutMs)
    {
        uint8_t buffer[4096];
        // The condition is tested before each read, so a message already queued is found without
        // touching the socket, and frames that came just before a close still count. Each pass
        // adds 20 ms even when data arrives sooner, so the limit is really a number of reads: 300
        // ms allows at most 15.
        for (uint32_t waited = 0; !done(); waited += 20) {
            if (m_closed || waited >= timeoutMs)
                return false;
            int n = m_socket.Receive(buffer, sizeof buffer, 20);
            if (n < 0)
                m_closed = true;
            else if (n > 0)
                m_reader.Feed(buffer, (size_t)n);
        }
        return true;
    }

    void OnFrame(const vyxwire::Frame& f)
    {
        // A frame that decodes as neither a reply nor a notification is dropped without a word.
        vyxwire::CallReply reply;
        std::string record;
        if (vyxwire::Decode(f, &reply))
            m_replies.push_back(reply);
        else if (vyxwire::DecodeNotify(f, &record))
            m_notes.push_back(record);
    }

    CWireSocket m_socket;
    uint32_t m_seq = 0;
    // Set once a receive fails and not cleared by Connect. A client can be reused after its own
    // Close, but not after it has seen the modem close the connection.
    bool m_closed = false;
    std::vector<vyxwire::CallReply> m_replies;
    std::vector<std::string> m_notes;
    // The callback holds this object's address, so a client has to stay where it was built. It
    // runs while Wait feeds bytes in, and that is how the two queues fill.
    vyxwire::CFrameReader m_reader{[this](const vyxwire::Frame& f) { OnFrame(f); }};
};

std::string OpenBlock()
{
    std::string block(48, '\0');
    // 48 fits in one byte and the other bytes are zero, so the first little-endian word reads as
    // the size of the block.
    block[0] = 48;
    return block;
}

// Opens, registers the callback and enables the kinds in that order, stopping at the first call
// that gets no reply or a nonzero result. The client must be connected already.
bool OpenSession(CRawClient& client, std::vector<uint32_t> enable = {})
{
    vyxwire::CallReply reply;
    if (!client.Call("VyxApiOpenEx", {WireValue::Number(VYX_OPEN_KIND), WireValue::Data(OpenBlock())}, &reply) ||
        reply.result != 0)
        return false;
    if (!client.Call("VyxRegisterCallback", {}, &reply) || reply.result != 0)
        return false;
    for (uint32_t id : enable)
        if (!client.Call("VyxNotify", {WireValue::Number(id)}, &reply) || reply.result != 0)
            return false;
    return true;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ModemProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        statePath = CModemDevice::NewStatePath("process");
        std::string error;
        ASSERT_TRUE(modem.Start(statePath, &error)) << error;
    }
    void TearDown() override
    {
        // Runs even when SetUp failed or the test has stopped the modem itself, hence the check.
        // The expectation does not leave the method, so the files are removed even after a bad
        // stop.
        if (modem.IsRunning()) {
            EXPECT_TRUE(modem.Stop());
        }
        CModemDevice::RemoveFiles(statePath);
    }

    std::string statePath;
    CModemDevice modem;
};

}  // namespace

TEST_F(ModemProcessTest, SessionOpensNotifiesAndCloses)
{
    CRawClient client;
    ASSERT_TRUE(client.Connect(modem.Port()));
    ASSERT_TRUE(OpenSession(client, {VYX_NOTIFY_Rssi}));
    std::string count;
    ASSERT_TRUE(modem.Control().Command({"sessions"}, &count));
    EXPECT_EQ("1", count);

    ASSERT_TRUE(modem.Control().Event({"rssi", "88"}));
    std::string record;
    ASSERT_TRUE(client.Notification(VYX_NOTIFY_Rssi, &record));
    // The signal value is the word at byte 8 of this record.
    EXPECT_EQ(88u, vyxwire::GetLE32((const uint8_t*)record.data() + 8));

    vyxwire::CallReply reply;
    // Only the session ends here; the socket stays open. The silence after the next event
    // therefore comes from the closed session and not from a lost connection.
    ASSERT_TRUE(client.Call("VyxApiClose", {}, &reply));
    EXPECT_EQ(0u, reply.result);
    ASSERT_TRUE(modem.Control().Event({"rssi", "89"}));
    // Proving that nothing comes always costs the full wait, so it is kept to 300 ms.
    EXPECT_FALSE(client.Notification(VYX_NOTIFY_Rssi, &record, 300));
    ASSERT_TRUE(modem.Control().Command({"sessions"}, &count));
    EXPECT_EQ("0", count);
}

TEST_F(ModemProcessTest, StatePersistsAcrossARestart)
{
    CRawClient client;
    ASSERT_TRUE(client.Connect(modem.Port()));
    ASSERT_TRUE(OpenSession(client));
    vyxwire::CallReply reply;
    ASSERT_TRUE(client.Call("VyxPstSetPapUserId", {WireValue::Data("kept-user")}, &reply));
    ASSERT_EQ(0u, reply.result);
    // 99 differs from the factory 75, so the value read after the restart must have come from the
    // state file.
    ASSERT_TRUE(modem.Control().Set("radio.rssi", "99"));
    ASSERT_TRUE(modem.Control().Event({"sms", "from=5551234", "text=waiting"}));
    client.Close();
    ASSERT_TRUE(modem.Stop());

    std::string error;
    ASSERT_TRUE(modem.Start(statePath, &error)) << error;
    EXPECT_EQ("kept-user", modem.Control().Get("pst.papUserId"));
    EXPECT_EQ("99", modem.Control().Get("radio.rssi"));
    // The port is asked for again, since the restarted modem need not listen on the old one.
    ASSERT_TRUE(client.Connect(modem.Port()));
    ASSERT_TRUE(OpenSession(client));
    ASSERT_TRUE(client.Call("VyxRetrieveSMSMessage", {}, &reply));
    ASSERT_EQ(0u, reply.result);
    EXPECT_EQ("waiting", reply.outputs.at(1).bytes);
}

TEST_F(ModemProcessTest, SurvivesClientsThatDieMidCallOrMidFrame)
{
    // The delay holds the answer back long enough for the client below to be gone when it falls
    // due.
    ASSERT_TRUE(modem.Control().Delay("VyxGetHeadsetState", 300));
    {
        CRawClient dying;
        ASSERT_TRUE(dying.Connect(modem.Port()));
        ASSERT_TRUE(OpenSession(dying));
        ASSERT_TRUE(dying.SendCall("VyxGetHeadsetState", {}));
    }  // gone before its answer is due
    {
        CRawClient half;
        ASSERT_TRUE(half.Connect(modem.Port()));
        std::vector<uint8_t> frame = vyxwire::Encode(vyxwire::CallRequest{1, "VyxGetLockStatus", 0, {}});
        // Half of the frame still carries the whole length word, so the modem is left waiting for
        // bytes that never come.
        frame.resize(frame.size() / 2);
        ASSERT_TRUE(half.Send(frame));
    }
    // 500 ms outlasts the 300 ms delay, so the held answer has fallen due with nobody to take it
    // before the healthy client connects.
    usleep(500 * 1000);

    CRawClient healthy;
    ASSERT_TRUE(healthy.Connect(modem.Port()));
    ASSERT_TRUE(OpenSession(healthy));
    vyxwire::CallReply reply;
    ASSERT_TRUE(healthy.Call("VyxGetHeadsetState", {}, &reply));
    EXPECT_EQ(0u, reply.result);
    EXPECT_EQ(1u, reply.outputs.at(0).number);
    std::string count;
    ASSERT_TRUE(modem.Control().Command({"sessions"}, &count));
    // One session, the healthy client's, shows that the one left open by the dying client was
    // removed.
    EXPECT_EQ("1", count);
}

TEST_F(ModemProcessTest, ABrokenClientIsDroppedAndOthersGoOn)
{
    CRawClient broken, healthy;
    ASSERT_TRUE(broken.Connect(modem.Port()));
    ASSERT_TRUE(healthy.Connect(modem.Port()));
    // This session is open before the bad frame is sent, so the last call shows that an
    // established session outlives another client's removal.
    ASSERT_TRUE(OpenSession(healthy));
    ASSERT_TRUE(broken.Send({1, 0, 0, 0, 7}));  // a length word below the header
    EXPECT_TRUE(broken.ClosedByModem(2000));
    vyxwire::CallReply reply;
    ASSERT_TRUE(healthy.Call("VyxGetLockStatus", {}, &reply));
    EXPECT_EQ(0u, reply.result);
}

TEST_F(ModemProcessTest, AnUnansweredCallLeavesTheNextOneAnswered)
{
    CRawClient client;
    ASSERT_TRUE(client.Connect(modem.Port()));
    ASSERT_TRUE(OpenSession(client));
    // The count of 1 covers just the next call: the first goes unanswered and the second gets its
    // reply.
    ASSERT_TRUE(modem.Control().NoAnswer("VyxGetChannelNumber", 1));
    EXPECT_FALSE(client.Call("VyxGetChannelNumber", {}, nullptr, 400));
    vyxwire::CallReply reply;
    ASSERT_TRUE(client.Call("VyxGetChannelNumber", {}, &reply));
    EXPECT_EQ(384u, reply.outputs.at(0).number);
}

TEST(ModemProcess, AStateFileThatDoesNotLoadIsNeverOverwritten)
{
    std::string path = CModemDevice::NewStatePath("unreadable");
    const std::string kept = "not a modem state file\nradio.rssi=12\n";
    // The unnamed stream closes at the end of the statement, so the whole text is on disk before
    // the modem starts.
    std::ofstream(path) << kept;
    CModemDevice modem;
    std::string error;
    // An unusable state file does not stop the modem from starting. It runs on factory values, so
    // radio.rssi reads 75 and not the 12 in the file.
    ASSERT_TRUE(modem.Start(path, &error)) << error;
    EXPECT_EQ("75", modem.Control().Get("radio.rssi")) << "factory values";
    // The change gives the modem something to save when it stops; without it, an untouched file
    // would prove little.
    ASSERT_TRUE(modem.Control().Set("radio.rssi", "60"));
    ASSERT_TRUE(modem.Stop());
    EXPECT_EQ(kept, ReadFile(path));
    CModemDevice::RemoveFiles(path);
}

TEST(ModemProcess, EndsWhenItsOwnerLeaves)
{
    std::string path = CModemDevice::NewStatePath("owner");
    CModemDevice modem;
    std::string error;
    ASSERT_TRUE(modem.Start(path, &error)) << error;
    // Read while the modem still runs, for the probe after it has gone.
    uint16_t port = modem.Port();
    modem.Drop();
    // Neither check waits, so Drop may return only after the process has removed its port file and
    // stopped listening.
    EXPECT_NE(0, access((path + ".port").c_str(), F_OK));
    CWireSocket probe;
    EXPECT_FALSE(probe.Connect(port, 500));
    CModemDevice::RemoveFiles(path);
}

TEST_F(ModemProcessTest, ControlToolPrintsAnswersAndSaysHowItWent)
{
    struct Row {
        std::string words;
        bool useModem;
        int exitCode;
        const char* output;
    } rows[] = {
        {"ping", true, 0, "pong\n"},
        {"get radio.service", true, 0, "2\n"},
        {"get no.such.value", true, 1, ""},
        {"ping", false, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words);
        // A port with nobody on it: the modem's own port once it has ended
        // would race with other tests, so use one that cannot be listened on.
        std::string port = row.useModem ? std::to_string(modem.Port()) : "1";
        // The shell splits the words into arguments, so "get radio.service" arrives as two. Error
        // text is discarded, and only standard output is compared.
        std::string command = std::string(ZJ_MODEM_CTL) + " --port " + port + " " + row.words + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(nullptr, pipe);
        std::string output;
        char buffer[256];
        size_t n;
        // The output is read to its end before pclose, so the tool cannot be cut off while still
        // writing.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        int status = pclose(pipe);
        // pclose returns a wait status, from which the exit code has to be extracted.
        EXPECT_EQ(row.exitCode, WEXITSTATUS(status));
        EXPECT_EQ(row.output, output);
    }
}

namespace {

// Reads what the modem writes to its COM port until the text shows or the
// time runs out.
std::string ReadUntil(int fd, const std::string& wanted, int timeoutMs = 3000)
{
    std::string got;
    // Each pass counts as 10 ms whether it read or slept, so 3000 ms is at most 300 passes. What
    // has arrived is returned even on a timeout, so callers must look for the text themselves.
    for (int waited = 0; got.find(wanted) == std::string::npos && waited < timeoutMs; waited += 10) {
        char buffer[256];
        // The descriptor is non-blocking: with nothing waiting, read returns at once with an
        // error, and the loop sleeps before it tries again.
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, (size_t)n);
        else
            usleep(10000);
    }
    return got;
}

}  // namespace

TEST_F(ModemProcessTest, ComPortIsARawPtyAtAStablePath)
{
    std::string link = statePath + ".serial";
    char target[256] = {0};
    // readlink adds no terminating zero; the zeroed buffer, with one byte held back, supplies it.
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0) << link;
    EXPECT_EQ(0, strncmp(target, "/dev/pts/", 9)) << target;
    // O_NOCTTY keeps the port from becoming the controlling terminal of the test process, and
    // O_NONBLOCK lets ReadUntil give up in time.
    int fd = open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios settings;
    ASSERT_EQ(0, tcgetattr(fd, &settings));
    // Raw before anyone opened it: no flow control, no line editing.
    EXPECT_EQ(0u, settings.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_EQ(0u, settings.c_lflag & (ICANON | ECHO));

    ASSERT_EQ(4, write(fd, "AT\r\n", 4));
    EXPECT_NE(std::string::npos, ReadUntil(fd, "OK").find("\r\nOK\r\n"));
    ASSERT_EQ(9, write(fd, "AT!BOOT\r\n", 9));
    // Waiting for the prompt makes sure that the boot loader is running before the library call is
    // made.
    EXPECT_NE(std::string::npos, ReadUntil(fd, "> ").find("> "));
    // The card in its boot loader answers no library call.
    vyxwire::CallReply reply;
    CRawClient client;
    ASSERT_TRUE(client.Connect(modem.Port()));
    // Call gives true for any reply, even an error code, so false here means silence and not a
    // refusal.
    EXPECT_FALSE(client.Call("VyxIsModemReady", {}, &reply, 500));
    close(fd);
}

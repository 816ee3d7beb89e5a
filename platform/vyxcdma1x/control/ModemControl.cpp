// Control commands over the wire; a reply is matched by its sequence number,
// and whatever else the modem sends on this connection is passed over.
#include "ModemControl.h"

#include "FrameReader.h"
#include "WireMessage.h"

namespace {

const uint32_t kReplyTimeoutMs = 10000;

std::string Number(uint32_t v)
{
    return std::to_string(v);
}

}  // namespace

bool CModemControl::Connect(uint16_t port, uint32_t timeoutMs)
{
    return m_socket.Connect(port, timeoutMs);
}

bool CModemControl::Command(const std::vector<std::string>& words, std::string* reply)
{
    vyxwire::ControlRequest request;
    // A new number for each command keeps a late reply to an earlier one from being taken for this
    // one's.
    request.seq = ++m_seq;
    request.args = words;
    m_lastReply.clear();
    // Nothing reconnects here: once the socket is closed, each command fails at this point until
    // Connect is called again.
    if (!m_socket.IsOpen() || !m_socket.SendAll(vyxwire::Encode(request))) {
        m_lastReply = "the modem cannot be reached";
        if (reply)
            *reply = m_lastReply;
        return false;
    }
    bool got = false, done = false;
    // The first matching reply wins, and frames after it in the same read are ignored. A nonzero
    // code still counts as an answer: the command returns false, and the text gives the reason.
    vyxwire::CFrameReader reader([&](const vyxwire::Frame& frame) {
        vyxwire::ControlReply answer;
        if (got || frame.type != vyxwire::kFrameControlReply || !vyxwire::Decode(frame, &answer) ||
            answer.seq != request.seq)
            return;
        got = true;
        done = answer.code == 0;
        m_lastReply = answer.text;
    });
    uint8_t buffer[4096];
    uint32_t waited = 0;
    const uint32_t kStep = 100;
    while (!got && waited < kReplyTimeoutMs) {
        int n = m_socket.Receive(buffer, sizeof buffer, kStep);
        if (n < 0 || (n > 0 && !reader.Feed(buffer, (size_t)n)))
            break;
        // Only receives that bring nothing add to the wait, so 100 empty steps of 100 ms make up
        // the 10 seconds.
        if (n == 0)
            waited += kStep;
    }
    if (!got) {
        m_lastReply = "the modem did not answer";
        // Closing drops a reply that might still arrive, and the caller has to connect again.
        m_socket.Close();
    }
    if (reply)
        *reply = m_lastReply;
    return got && done;
}

bool CModemControl::Set(const std::string& name, const std::string& value)
{
    return Command({"set", name, value});
}

std::string CModemControl::Get(const std::string& name)
{
    std::string value;
    // On failure value holds the reason, which must not pass for a setting, so an empty string is
    // returned. A setting that is empty looks the same; LastReply tells them apart.
    return Command({"get", name}, &value) ? value : std::string();
}

bool CModemControl::Event(const std::vector<std::string>& words)
{
    std::vector<std::string> command{"event"};
    command.insert(command.end(), words.begin(), words.end());
    return Command(command);
}

bool CModemControl::Fail(const std::string& function, uint32_t code, uint32_t count)
{
    return Command({"fail", function, Number(code), Number(count)});
}

bool CModemControl::FailAfter(const std::string& function, uint32_t nAfter, uint32_t code, uint32_t count)
{
    // The words go by position: nAfter is sent last, although it is the second parameter.
    return Command({"fail", function, Number(code), Number(count), Number(nAfter)});
}

bool CModemControl::Delay(const std::string& function, uint32_t ms, uint32_t count)
{
    return Command({"delay", function, Number(ms), Number(count)});
}

bool CModemControl::NoAnswer(const std::string& function, uint32_t count)
{
    return Command({"noanswer", function, Number(count)});
}

bool CModemControl::ClearFaults()
{
    return Command({"clear"});
}

std::vector<std::string> CModemControl::Log()
{
    std::string text;
    std::vector<std::string> lines;
    if (!Command({"log"}, &text))
        return lines;
    size_t start = 0, end;
    // Each line is taken up to its newline, so "a\nb\n" gives "a" and "b". An empty list means an
    // empty log or a failed command.
    while ((end = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool CModemControl::ClearLog()
{
    return Command({"log", "clear"});
}

bool CModemControl::Shutdown()
{
    return Command({"shutdown"});
}

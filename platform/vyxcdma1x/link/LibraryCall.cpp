// Argument marshalling for the exports, and the one session of the library.
#include "LibraryCall.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "DebugFile.h"
#include "ModemLink.h"

namespace {

// Functions without a time-out still never wait for ever.
const DWORD kUntimedWaitMs = 3000;

// Guards only the pointer below, not the calls: each call takes its own copy through CurrentLink
// and holds no lock while it waits for the modem.
std::mutex g_linkMutex;
std::shared_ptr<CModemLink> g_link;

// Invalid also passes this test, so Run must turn such an argument away before it counts the
// outputs.
bool IsOutput(CallArg::Kind kind)
{
    return kind != CallArg::InNumber && kind != CallArg::InBytes;
}

// The two InOut kinds answer true here and in IsOutput, so they go out with the call and also take
// up one answer.
bool Sends(CallArg::Kind kind)
{
    return kind == CallArg::InNumber || kind == CallArg::InBytes || kind == CallArg::InOutRecord ||
           kind == CallArg::InOutWord;
}

// Whether an answer has the form its place needs.
bool Fits(const CallArg& arg, const vyxwire::WireValue& v)
{
    switch (arg.kind) {
    case CallArg::OutWord:
    case CallArg::OutDword:
    case CallArg::InOutWord:
        return v.IsNumber();
    case CallArg::OutText:
    case CallArg::OutBytes:
        return v.IsBytes();
    case CallArg::OutRecord:
    case CallArg::InOutRecord:
        // The size must match exactly, because Store copies outSize bytes out of the answer and
        // would read past the end of a shorter one.
        return v.IsBytes() && v.bytes.size() == arg.outSize;
    default:
        return false;
    }
}

// Relies on Fits having accepted the same pair; it checks neither the form nor the record size
// again.
void Store(const CallArg& arg, const vyxwire::WireValue& v)
{
    switch (arg.kind) {
    case CallArg::OutWord:
    case CallArg::InOutWord:
        *static_cast<WORD*>(arg.out) = (WORD)v.number;
        break;
    case CallArg::OutDword:
        *static_cast<DWORD*>(arg.out) = v.number;
        break;
    case CallArg::OutText: {
        // With no room even for the zero, nothing is written; outSize - 1 would wrap round to a
        // huge length.
        if (arg.outSize == 0)
            break;
        // With outSize 8, a 10-byte answer is cut to 7 characters and the zero; a 3-byte answer is
        // copied whole.
        size_t n = v.bytes.size() < arg.outSize - 1 ? v.bytes.size() : arg.outSize - 1;
        memcpy(arg.out, v.bytes.data(), n);
        static_cast<char*>(arg.out)[n] = '\0';
        break;
    }
    case CallArg::OutBytes: {
        // A longer answer is cut without an error, and the length reported is what was copied, not
        // what the modem sent.
        size_t n = v.bytes.size() < arg.outSize ? v.bytes.size() : arg.outSize;
        memcpy(arg.out, v.bytes.data(), n);
        *arg.outLength = (DWORD)n;
        break;
    }
    case CallArg::OutRecord:
    case CallArg::InOutRecord:
        memcpy(arg.out, v.bytes.data(), arg.outSize);
        break;
    default:
        break;
    }
}

// Only timeout travels to the modem; waitMs bounds the wait on this side. In, Out and InOut
// together send two values and expect two answers, both in argument order.
VYX_RCODE Run(const char* name, DWORD timeout, DWORD waitMs, std::initializer_list<CallArg> args)
{
    // This copy keeps the link object alive until the call ends, even if another thread closes the
    // session meanwhile.
    std::shared_ptr<CModemLink> link = CurrentLink();
    if (!link)
        return VYX_RC_NO_SESSION;
    std::vector<vyxwire::WireValue> sent;
    size_t expected = 0;
    for (const CallArg& arg : args) {
        if (arg.kind == CallArg::Invalid)
            return VYX_RC_BAD_ARGUMENT;
        if (IsOutput(arg.kind))
            ++expected;
        if (!Sends(arg.kind))
            continue;
        if (arg.kind == CallArg::InNumber || arg.kind == CallArg::InOutWord)
            sent.push_back(vyxwire::WireValue::Number(arg.number));
        else
            sent.push_back(vyxwire::WireValue::Data(
                std::string(static_cast<const char*>(arg.in), arg.inLength)));
    }
    std::vector<vyxwire::WireValue> answers;
    VYX_RCODE rc = link->Call(name, timeout, sent, waitMs, &answers);
    if (rc == VYX_RC_OK) {
        // All or nothing: a reply that does not fit writes no output at all.
        bool fits = answers.size() == expected;
        // Counts answers, not arguments. Testing fits first means that answers is never indexed
        // when the counts differ.
        size_t i = 0;
        for (const CallArg& arg : args)
            if (fits && IsOutput(arg.kind))
                fits = Fits(arg, answers[i++]);
        if (fits) {
            i = 0;
            for (const CallArg& arg : args)
                if (IsOutput(arg.kind))
                    Store(arg, answers[i++]);
        } else {
            rc = VYX_RC_FAILED;
        }
    }
    CDebugFile::Global().Called(name, rc);
    CDebugFile::Port().Called(name, rc);
    return rc;
}

CallArg Output(CallArg::Kind kind, void* out, size_t size)
{
    CallArg arg{out ? kind : CallArg::Invalid};
    arg.out = out;
    arg.outSize = size;
    return arg;
}

}  // namespace

CallArg In(DWORD value)
{
    CallArg arg{CallArg::InNumber};
    arg.number = value;
    return arg;
}

CallArg InText(const char* text)
{
    CallArg arg{text ? CallArg::InBytes : CallArg::Invalid};
    arg.in = text;
    arg.inLength = text ? strlen(text) : 0;
    return arg;
}

CallArg InRecord(const void* record, size_t size)
{
    // A null record is allowed when its size is 0; in still gets a valid pointer, since Run builds
    // a std::string from it.
    CallArg arg{record || size == 0 ? CallArg::InBytes : CallArg::Invalid};
    arg.in = record ? record : "";
    arg.inLength = size;
    return arg;
}

CallArg Out(WORD* value)
{
    return Output(CallArg::OutWord, value, sizeof *value);
}

CallArg Out(DWORD* value)
{
    return Output(CallArg::OutDword, value, sizeof *value);
}

CallArg Out(LONG* value)
{
    static_assert(sizeof(LONG) == sizeof(DWORD), "LONG is 32 bits on Windows");
    return Output(CallArg::OutDword, value, sizeof *value);
}

CallArg OutText(char* buffer, DWORD size)
{
    return Output(CallArg::OutText, buffer, size);
}

CallArg OutBytes(void* buffer, size_t size, DWORD* length)
{
    // A null length makes the whole argument Invalid, because Store writes the length without a
    // check.
    CallArg arg = Output(CallArg::OutBytes, length ? buffer : nullptr, size);
    arg.outLength = length;
    return arg;
}

CallArg OutRecord(void* record, size_t size)
{
    return Output(CallArg::OutRecord, record, size);
}

CallArg InOut(void* record, size_t size)
{
    // The same memory is input and output: Run copies it before sending, and a failed call leaves
    // it as the caller filled it.
    CallArg arg = Output(CallArg::InOutRecord, record, size);
    arg.in = record;
    arg.inLength = size;
    return arg;
}

CallArg InOut(WORD* value)
{
    CallArg arg = Output(CallArg::InOutWord, value, sizeof *value);
    arg.number = value ? *value : 0;
    return arg;
}

VYX_RCODE CallModem(const char* name, DWORD timeout, std::initializer_list<CallArg> args)
{
    // The caller's time-out is used twice, so 0 sends the call but does not wait for its reply.
    return Guarded([&] { return Run(name, timeout, timeout, args); });
}

VYX_RCODE CallModemUntimed(const char* name, std::initializer_list<CallArg> args)
{
    return Guarded([&] { return Run(name, 0, kUntimedWaitMs, args); });
}

std::shared_ptr<CModemLink> CurrentLink()
{
    std::lock_guard<std::mutex> hold(g_linkMutex);
    return g_link;
}

void SetCurrentLink(std::shared_ptr<CModemLink> link)
{
    std::lock_guard<std::mutex> hold(g_linkMutex);
    g_link = std::move(link);
}

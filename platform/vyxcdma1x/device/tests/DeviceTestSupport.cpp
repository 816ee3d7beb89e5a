// The bare-modem fixture.
#include "DeviceTestSupport.h"

#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

uint32_t Delivered::Word(size_t offset) const
{
    // A record too short for the word gives all ones, so a wrong offset shows up as a failed
    // comparison, not as a read past the end. In a 10-byte record, offset 6 still reads, while 7
    // gives 0xFFFFFFFF.
    if (offset + 4 > record.size())
        return 0xFFFFFFFF;
    return vyxwire::GetLE32(reinterpret_cast<const uint8_t*>(record.data()) + offset);
}

uint16_t Delivered::Half(size_t offset) const
{
    if (offset + 2 > record.size())
        return 0xFFFF;
    return vyxwire::GetLE16(reinterpret_cast<const uint8_t*>(record.data()) + offset);
}

std::string Delivered::Text(size_t offset) const
{
    if (offset >= record.size())
        return "(past the end)";
    // The search runs to the end of the record, not to the end of a field, so an unterminated
    // field runs on into the bytes after it.
    size_t end = record.find('\0', offset);
    if (end == std::string::npos)
        return "(not terminated)";
    return record.substr(offset, end - offset);
}

void CRecordingSink::Deliver(SessionId session, const std::string& record)
{
    items.push_back({session, record});
}

std::string DeviceTest::Record(size_t size)
{
    std::string r(size, '\0');
    // The size goes into the first four bytes, so size must be at least 4.
    vyxwire::PutLE32(reinterpret_cast<uint8_t*>(&r[0]), (uint32_t)size);
    return r;
}

CallAnswer DeviceTest::Call(const std::string& name, std::vector<WireValue> args, SessionId session)
{
    vyxwire::CallRequest request;
    request.name = name;
    request.timeout = 1000;
    request.args = std::move(args);
    return device.Call(session, request, now);
}

void DeviceTest::Open(SessionId session, std::vector<uint32_t> enable)
{
    // The session has to be known to the device before its first call. A failed ASSERT leaves only
    // this method, and the calling test goes on.
    device.AddSession(session);
    ASSERT_EQ(VYX_RC_OK, Call("VyxApiOpenEx", {N(VYX_OPEN_KIND), B(Record(48))}, session).result);
    ASSERT_EQ(VYX_RC_OK, Call("VyxRegisterCallback", {}, session).result);
    for (uint32_t id : enable)
        ASSERT_EQ(VYX_RC_OK, Call("VyxNotify", {N(id)}, session).result);
}

void DeviceTest::Run(uint32_t ms)
{
    now += ms;
    device.Advance(now);
}

bool DeviceTest::Control(std::vector<std::string> words, std::string* reply)
{
    ControlAnswer answer = device.Control(words, now);
    if (reply)
        *reply = answer.text;
    return answer.code == 0;
}

std::vector<uint32_t> DeviceTest::IdsSince(size_t mark, SessionId session) const
{
    std::vector<uint32_t> ids;
    for (size_t i = mark; i < sink.items.size(); ++i)
        if (sink.items[i].session == session)
            ids.push_back(sink.items[i].Id());
    return ids;
}

const Delivered* DeviceTest::Last(uint32_t id, SessionId session) const
{
    // The index is tested before it is decremented, so the unsigned count stops at zero. The
    // returned pointer lasts only until the next delivery, which may move the items.
    for (size_t i = sink.items.size(); i-- > 0;)
        if (sink.items[i].session == session && sink.items[i].Id() == id)
            return &sink.items[i];
    return nullptr;
}

}  // namespace zjmodem

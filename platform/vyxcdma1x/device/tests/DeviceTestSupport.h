// A modem under test with no sockets: calls go straight in, time moves only
// when the test says so, and every notification is recorded per session.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Device.h"

namespace zjmodem {

struct Delivered {
    SessionId session;
    std::string record;

    uint32_t Id() const { return Word(0); }
    uint32_t Word(size_t offset) const;
    uint16_t Half(size_t offset) const;
    std::string Text(size_t offset) const;
};

class CRecordingSink : public INotificationSink {
public:
    void Deliver(SessionId session, const std::string& record) override;
    std::vector<Delivered> items;
};

using vyxwire::WireValue;

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() : device(sink, now) {}

    static WireValue N(uint32_t v) { return WireValue::Number(v); }
    static WireValue B(const std::string& bytes) { return WireValue::Data(bytes); }
    // A zero-filled record of the given size with the size in its first word.
    static std::string Record(size_t size);

    CallAnswer Call(const std::string& name, std::vector<WireValue> args = {}, SessionId session = 1);
    // Opens a session with a callback and the given kinds enabled.
    void Open(SessionId session = 1, std::vector<uint32_t> enable = {});
    void Run(uint32_t ms);
    bool Control(std::vector<std::string> words, std::string* reply = nullptr);

    // Ids delivered to a session since a mark (an index into sink.items).
    std::vector<uint32_t> IdsSince(size_t mark, SessionId session = 1) const;
    const Delivered* Last(uint32_t id, SessionId session = 1) const;
    size_t Mark() const { return sink.items.size(); }

    CRecordingSink sink;
    uint64_t now = 1000;
    CDevice device;
};

}  // namespace zjmodem

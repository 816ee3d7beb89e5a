// The five messages of the link and their encodings. A decoder accepts a
// body only when every field is present and nothing is left over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FrameReader.h"
#include "WireFormat.h"

namespace vyxwire {

struct WireValue {
    uint8_t tag = 0;
    uint32_t number = 0;
    std::string bytes;

    static WireValue Number(uint32_t v);
    static WireValue Data(std::string b);
    bool IsNumber() const { return tag == kValueNumber; }
    bool IsBytes() const { return tag == kValueBytes; }
};

struct CallRequest {
    uint32_t seq = 0;
    std::string name;
    uint32_t timeout = 0;  // the caller's, for the modem's log
    std::vector<WireValue> args;
};

struct CallReply {
    uint32_t seq = 0;
    uint32_t result = 0;
    std::vector<WireValue> outputs;
};

struct ControlRequest {
    uint32_t seq = 0;
    std::vector<std::string> args;
};

struct ControlReply {
    uint32_t seq = 0;
    uint32_t code = 0;
    std::string text;
};

std::vector<uint8_t> Encode(const CallRequest& m);
std::vector<uint8_t> Encode(const CallReply& m);
std::vector<uint8_t> Encode(const ControlRequest& m);
std::vector<uint8_t> Encode(const ControlReply& m);
std::vector<uint8_t> EncodeNotify(const std::string& record);

bool Decode(const Frame& f, CallRequest* m);
bool Decode(const Frame& f, CallReply* m);
bool Decode(const Frame& f, ControlRequest* m);
bool Decode(const Frame& f, ControlReply* m);
bool DecodeNotify(const Frame& f, std::string* record);

}  // namespace vyxwire

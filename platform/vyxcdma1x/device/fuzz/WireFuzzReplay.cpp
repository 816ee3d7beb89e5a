// Runs the fuzz target over mutations of well-formed frames (every library
// function with fitting arguments, and control commands), deterministically,
// so the parser's checks are exercised on every build without libFuzzer.
#include <gtest/gtest.h>

#include <random>

#include "FunctionTable.h"
#include "WireMessage.h"

// Encodes a set of valid frames once, then for 3000 rounds joins a random first byte, an intact
// open frame and four seed frames, roughly half of them mutated, and hands the result to the same
// entry point libFuzzer would call. The random source has a fixed seed, so a failing round comes
// back on the next run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> OpenFrame()
{
    // This frame goes into each input unmutated and ahead of the others, so the later calls come
    // after a well-formed open. The block starts with its own length, 48, as a little-endian word.
    vyxwire::CallRequest open;
    open.seq = 1;
    open.name = "VyxApiOpenEx";
    std::string block(48, '\0');
    block[0] = 48;
    open.args = {vyxwire::WireValue::Number(9), vyxwire::WireValue::Data(block)};
    return vyxwire::Encode(open);
}

// A call with arguments of the kinds the function takes.
std::vector<uint8_t> CallFrame(const zjmodem::FunctionRow& row, std::mt19937& random)
{
    vyxwire::CallRequest call;
    call.seq = random();
    call.name = row.name;
    call.timeout = 1000;
    // An 'n' in the row becomes a number from 0 to 7; any other letter becomes a data block.
    for (const char* k = row.args; *k; ++k) {
        if (*k == 'n') {
            call.args.push_back(vyxwire::WireValue::Number(random() % 8));
        } else {
            std::string bytes(random() % 2 ? 16 : 244, 'A');
            // Both sizes, 16 and 244, fit in one byte, so this byte and three zeros make a correct
            // little-endian length word.
            bytes[0] = (char)bytes.size();
            bytes[1] = bytes[2] = bytes[3] = 0;
            call.args.push_back(vyxwire::WireValue::Data(bytes));
        }
    }
    return vyxwire::Encode(call);
}

std::vector<uint8_t> ControlFrame(std::vector<std::string> words)
{
    vyxwire::ControlRequest control;
    control.seq = 7;
    control.args = std::move(words);
    return vyxwire::Encode(control);
}

void Mutate(std::vector<uint8_t>& bytes, std::mt19937& random)
{
    switch (random() % 4) {
    case 0:  // flip bits
        // The empty check keeps the modulo below from dividing by zero.
        for (int i = 0; i < 3 && !bytes.empty(); ++i)
            bytes[random() % bytes.size()] ^= (uint8_t)(1u << (random() % 8));
        break;
    case 1:  // cut short
        // The + 1 lets the new length be anything from 0 to the full size, so a frame may also
        // vanish or stay whole.
        bytes.resize(random() % (bytes.size() + 1));
        break;
    case 2:  // a length word that lies
        if (bytes.size() >= 4)
            bytes[random() % 4] = (uint8_t)random();
        break;
    default:  // garbage after
        for (int i = 0; i < 8; ++i)
            bytes.push_back((uint8_t)random());
        break;
    }
}

}  // namespace

TEST(WireFuzzReplay, MutatedFramesNeverCrashTheModem)
{
    std::mt19937 random(20040105);
    std::vector<std::vector<uint8_t>> seeds;
    for (const zjmodem::FunctionRow& row : zjmodem::Functions())
        seeds.push_back(CallFrame(row, random));
    seeds.push_back(ControlFrame({"event", "sms", "from=123", "text=hello"}));
    seeds.push_back(ControlFrame({"event", "incoming", "5551234", "Someone"}));
    seeds.push_back(ControlFrame({"event", "notify", "53", "w8=1", "t12=x"}));
    seeds.push_back(ControlFrame({"set", "timing.heartbeatMs", "0"}));

    for (int round = 0; round < 3000; ++round) {
        // The target takes this byte as its piece size: 9 gives 9 % 7 + 1, so 3 bytes at a time.
        std::vector<uint8_t> input{(uint8_t)random()};
        std::vector<uint8_t> open = OpenFrame();
        input.insert(input.end(), open.begin(), open.end());
        for (int k = 0; k < 4; ++k) {
            // A copy, so that mutations don't pile up in the seeds.
            std::vector<uint8_t> frame = seeds[random() % seeds.size()];
            if (random() % 2)
                Mutate(frame, random);
            input.insert(input.end(), frame.begin(), frame.end());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    SUCCEED();
}

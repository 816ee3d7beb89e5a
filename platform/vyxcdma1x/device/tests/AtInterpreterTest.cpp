// The modem's answers to AT commands, and the faults tests set.
#include "AtInterpreter.h"

#include <gtest/gtest.h>

namespace zjmodem {
namespace {

// Sends commands to the interpreter and compares each reply byte for byte, line ends included,
// then sets faults in the modem state and checks that they change only the command they name.
struct Row {
    const char* command;
    const char* reply;
};

TEST(AtInterpreterTest, Answers)
{
    CModemState state;
    CAtInterpreter at(state);
    // One interpreter answers all rows, so their order matters: ATE1 turns the echo on and already
    // echoes itself, the rows after it carry the echo, and ATE0 is the first without it again.
    const Row kRows[] = {
        {"AT", "\r\nOK\r\n"},
        {"at", "\r\nOK\r\n"},
        {"AT+GMM", "\r\nZJVesta\r\n\r\nOK\r\n"},
        {"ATI9", "\r\nERROR\r\n"},
        {"ATE1", "ATE1\r\r\nOK\r\n"},
        {"AT+GMM", "AT+GMM\r\r\nZJVesta\r\n\r\nOK\r\n"},
        {"  at", "  at\r\r\nOK\r\n"},
        {"ATE0", "\r\nOK\r\n"},
        {"AT", "\r\nOK\r\n"},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.command);
        AtAnswer answer = at.Answer(row.command);
        EXPECT_FALSE(answer.silent);
        // Stops here on a wrong count, since the next line reads pieces[0].
        ASSERT_EQ(1u, answer.pieces.size());
        EXPECT_EQ(row.reply, answer.pieces[0]);
    }
}

TEST(AtInterpreterTest, ModelFromState)
{
    CModemState state;
    state.SetText("zj.model", "LK Sola");
    CAtInterpreter at(state);
    EXPECT_EQ("\r\nLK Sola\r\n\r\nOK\r\n", at.Answer("AT+GMM").Whole());
}

TEST(AtInterpreterTest, Faults)
{
    // The "pieces" fault cuts the reply into single characters: "\r\nOK\r\n" has six, and Whole()
    // must join them to the same text.
    const struct {
        const char* kind;
        bool silent;
        size_t pieces;
        const char* whole;
    } kFaults[] = {
        {"error", false, 1, "\r\nERROR\r\n"},
        {"silent", true, 0, ""},
        {"pieces", false, 6, "\r\nOK\r\n"},
    };
    for (const auto& fault : kFaults) {
        SCOPED_TRACE(fault.kind);
        CModemState state;
        // The name is in lower case and still has to match "AT", but not the longer "AT+GMM".
        state.SetText("at.fault.command", "at");
        state.SetText("at.fault.kind", fault.kind);
        state.SetText("zj.model", "ZJTarn");
        CAtInterpreter at(state);
        // Only the named command misbehaves.
        EXPECT_EQ("\r\nZJTarn\r\n\r\nOK\r\n", at.Answer("AT+GMM").Whole());
        AtAnswer answer = at.Answer("AT");
        EXPECT_EQ(fault.silent, answer.silent);
        EXPECT_EQ(fault.pieces, answer.pieces.size());
        EXPECT_EQ(fault.whole, answer.Whole());
    }
}

}  // namespace
}  // namespace zjmodem

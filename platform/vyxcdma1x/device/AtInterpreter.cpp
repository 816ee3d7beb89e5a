// Answers to AT commands, and the faults a test asks for.
#include "AtInterpreter.h"

#include <cctype>

namespace zjmodem {

namespace {

// Blanks are dropped as well as case, so "at + gmm" and "AT+GMM" compare equal. The cast to
// unsigned char is needed because toupper is undefined for negative char values.
std::string Upper(const std::string& text)
{
    std::string upper;
    for (char c : text) {
        if (c != ' ' && c != '\t')
            upper += (char)std::toupper((unsigned char)c);
    }
    return upper;
}

}  // namespace

std::string AtAnswer::Whole() const
{
    std::string whole;
    for (const std::string& piece : pieces)
        whole += piece;
    return whole;
}

AtAnswer CAtInterpreter::Answer(const std::string& lineText)
{
    std::string command = Upper(lineText);
    // Both sides go through Upper, so a test may write the faulty command in any case or spacing.
    // With no fault command set nothing matches, not even an empty line.
    bool faulty = !m_state.Text("at.fault.command").empty() && Upper(m_state.Text("at.fault.command")) == command;
    const std::string& fault = m_state.Text("at.fault.kind");

    AtAnswer answer;
    if (faulty && fault == "silent") {
        answer.silent = true;
        return answer;
    }
    std::string reply;
    if (faulty && fault == "error") {
        reply = "\r\nERROR\r\n";
    } else if (command == "AT") {
        reply = "\r\nOK\r\n";
    } else if (command == "ATE1" || command == "ATE0") {
        m_echo = command == "ATE1";
        reply = "\r\nOK\r\n";
    } else if (command == "AT+GMM") {
        reply = "\r\n" + m_state.Text("zj.model") + "\r\n\r\nOK\r\n";
    } else {
        reply = "\r\nERROR\r\n";
    }
    // Echo is decided after the command has run, so the answer to ATE1 already carries the echo
    // and the answer to ATE0 does not.
    if (m_echo)
        reply = lineText + "\r" + reply;
    if (faulty && fault == "pieces") {
        // A byte at a time shows whether the reader waits for all of it.
        for (char c : reply)
            answer.pieces.push_back(std::string(1, c));
    } else {
        answer.pieces.push_back(reply);
    }
    return answer;
}

}  // namespace zjmodem

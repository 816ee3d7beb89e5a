// zjmodemctl: the simulated modem's control commands from a shell, for
// scripts and for trying things by hand. Prints the modem's answer; the exit
// code says whether it did it (0), refused (1) or could not be reached (2).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ControlInterpreter.h"
#include "ModemControl.h"
#include "ModemState.h"

int main(int argc, char** argv)
{
    uint32_t port = 2103;
    const char* fromEnvironment = getenv("ZJ_MODEM_PORT");
    if (fromEnvironment && !zjmodem::ParseNumber(fromEnvironment, &port))
        port = 2103;
    int i = 1;
    if (i + 1 < argc && std::string(argv[i]) == "--port") {
        if (!zjmodem::ParseNumber(argv[i + 1], &port) || port == 0 || port > 65535) {
            fprintf(stderr, "zjmodemctl: bad port\n");
            return 2;
        }
        i += 2;
    }
    if (i >= argc) {
        fprintf(stderr, "usage: zjmodemctl [--port N] <command> [words...]\n\ncommands:\n%s",
                zjmodem::CControlInterpreter::Help().c_str());
        return 2;
    }
    std::vector<std::string> words(argv + i, argv + argc);

    CModemControl control;
    if (!control.Connect((uint16_t)port)) {
        fprintf(stderr, "zjmodemctl: no modem on 127.0.0.1:%u\n", port);
        return 2;
    }
    std::string reply;
    bool done = control.Command(words, &reply);
    if (!reply.empty())
        fputs(reply.back() == '\n' ? reply.c_str() : (reply + "\n").c_str(), done ? stdout : stderr);
    if (!done && !control.IsConnected())
        return 2;
    return done ? 0 : 1;
}

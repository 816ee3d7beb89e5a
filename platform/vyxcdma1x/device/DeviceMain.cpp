// zjmodem: the simulated ZJ modem. Attaching the modem is starting this
// program; detaching it is stopping it (SIGTERM, or the "shutdown" command).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DeviceServer.h"
#include "ModemState.h"

namespace {

// Runs in signal context, so it only passes the request on; anything added here must be
// async-signal-safe.
void OnSignal(int)
{
    zjmodem::CDeviceServer::RequestStop();
}

int Usage()
{
    fprintf(stderr,
            "usage: zjmodem [--port N] [--state FILE] [--port-file FILE] [--owned] [--quiet] [--usb PATH]\n"
            "               [--tun NAME | --ppp-peer SOCKET] [--serial PATH]\n"
            "  --port N          listen on 127.0.0.1:N (default 2103; 0 any free port)\n"
            "  --state FILE      keep the modem's state in FILE across runs\n"
            "  --port-file FILE  write the port there once listening; removed at the end\n"
            "  --owned           end when the connection that sent \"own\" closes\n"
            "  --quiet           say nothing unless something is wrong\n"
            "  --usb PATH        serve the USB link to the network driver on this Unix socket\n"
            "  --tun NAME        the operator's network: a TUN device of this name carries\n"
            "                    the data call's IP packets\n"
            "  --ppp-peer SOCKET the data call's bytes go to and come from a PPP peer\n"
            "                    listening on this Unix stream socket\n"
            "  --serial PATH     link the COM port's pseudo-terminal there (default FILE.serial)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    zjmodem::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last without its value matches no branch below and ends in the usage
        // text. The next word is taken as the value whatever it looks like: "--state --quiet"
        // names a file "--quiet".
        bool hasValue = i + 1 < argc;
        uint32_t port;
        if (arg == "--port" && hasValue) {
            // The range is checked before the cast to 16 bits, since 65536 would otherwise wrap to
            // 0 and mean any free port.
            if (!zjmodem::ParseNumber(argv[++i], &port) || port > 65535)
                return Usage();
            options.port = (uint16_t)port;
        } else if (arg == "--state" && hasValue) {
            options.statePath = argv[++i];
        } else if (arg == "--port-file" && hasValue) {
            options.portFile = argv[++i];
        } else if (arg == "--usb" && hasValue) {
            options.usbPath = argv[++i];
        } else if (arg == "--tun" && hasValue) {
            options.tunName = argv[++i];
        } else if (arg == "--ppp-peer" && hasValue) {
            options.pppPeerPath = argv[++i];
        } else if (arg == "--serial" && hasValue) {
            options.serialPath = argv[++i];
        } else if (arg == "--owned") {
            options.owned = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else {
            return Usage();
        }
    }
    // The two options name rival carriers for the same data call, so at most one may be given.
    if (!options.tunName.empty() && !options.pppPeerPath.empty())
        return Usage();

    struct sigaction action;
    // Zeroing leaves sa_flags without SA_RESTART, so a signal can interrupt a blocking system call
    // with EINTR instead of having it silently resumed. The handlers are in place before the
    // server starts, so a signal during startup reaches RequestStop rather than killing the
    // process.
    memset(&action, 0, sizeof action);
    action.sa_handler = OnSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Without this, writing to a socket whose peer has closed would end the process; ignored, the
    // write fails with EPIPE instead.
    signal(SIGPIPE, SIG_IGN);

    zjmodem::CDeviceServer server(options);
    std::string error;
    // A failed start exits with 1, apart from the 2 for a bad command line; after a good start the
    // exit code is whatever Run returns.
    if (!server.Start(&error)) {
        fprintf(stderr, "zjmodem: %s\n", error.c_str());
        return 1;
    }
    return server.Run();
}

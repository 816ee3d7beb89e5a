// The exports that open and close the session and register the callback.
// Attaching the modem is starting the simulated modem; with none listening,
// opening fails as it does with no modem plugged in.
#include <cstdlib>
#include <mutex>

#include "LibraryCall.h"
#include "ModemLink.h"

namespace {

const uint16_t kDefaultPort = 2103;

// Opening and closing never overlap one another. The lock is let go before
// a session's threads are stopped: that waits on the program's callback,
// which may be waiting for the very thread that is closing.
std::mutex g_sessionMutex;

void Stop(std::shared_ptr<CModemLink> link, std::unique_lock<std::mutex>& hold)
{
    SetCurrentLink(nullptr);
    hold.unlock();
    link->Shutdown();
}

// The modem is always on this machine. Its port is the open block's remote
// port (the "Startup" settings), unless ZJ_MODEM_PORT names another, so that
// tests running side by side each reach a modem of their own.
uint16_t ModemPort(const VYX_OPEN_BLOCK* block)
{
    const char* fromEnvironment = getenv("ZJ_MODEM_PORT");
    int port = fromEnvironment ? atoi(fromEnvironment) : 0;
    if (port <= 0 || port > 65535)
        port = (int)block->dwRemotePort;
    if (port <= 0 || port > 65535)
        port = kDefaultPort;
    return (uint16_t)port;
}

VYX_RCODE OpenSession(DWORD kind, VYX_OPEN_BLOCK* block)
{
    if (!block)
        return VYX_RC_BAD_ARGUMENT;
    std::unique_lock<std::mutex> hold(g_sessionMutex);
    std::shared_ptr<CModemLink> link = CurrentLink();
    if (link && !link->IsAlive()) {
        // The modem went away under an open session: start afresh.
        Stop(link, hold);
        link.reset();
        hold.lock();
        if (CurrentLink())
            return VYX_RC_FAILED;  // another thread opened meanwhile
    }
    bool fresh = !link;
    if (fresh) {
        link = CModemLink::Connect(ModemPort(block));
        if (!link)
            return VYX_RC_FAILED;
        SetCurrentLink(link);
    }
    VYX_RCODE rc = CallModemUntimed("VyxApiOpenEx", {In(kind), InRecord(block, sizeof *block)});
    if (rc != VYX_RC_OK && fresh)
        Stop(link, hold);
    return rc;
}

VYX_RCODE CloseSession()
{
    std::unique_lock<std::mutex> hold(g_sessionMutex);
    std::shared_ptr<CModemLink> link = CurrentLink();
    if (!link)
        return VYX_RC_OK;
    VYX_RCODE rc = CallModemUntimed("VyxApiClose", {});
    // A modem that refuses keeps the session; one that is gone has none.
    if (rc != VYX_RC_OK && rc != VYX_RC_TIMEOUT)
        return rc;
    Stop(link, hold);
    return VYX_RC_OK;
}

VYX_RCODE RegisterCallback(VYX_CALLBACK callback)
{
    std::shared_ptr<CModemLink> link = CurrentLink();
    if (!link)
        return VYX_RC_NO_SESSION;
    // In place before the modem starts sending, so nothing meant for it is lost.
    VYX_CALLBACK previous = link->SetCallback(callback);
    VYX_RCODE rc = CallModemUntimed("VyxRegisterCallback", {});
    if (rc != VYX_RC_OK)
        link->SetCallback(previous);
    return rc;
}

}  // namespace

extern "C" {

VYX_RCODE WINAPI VyxApiOpenEx(DWORD kind, VYX_OPEN_BLOCK* block)
{
    return Guarded([&] { return OpenSession(kind, block); });
}

VYX_RCODE WINAPI VyxApiClose(void)
{
    return Guarded([] { return CloseSession(); });
}

VYX_RCODE WINAPI VyxRegisterCallback(VYX_CALLBACK callback)
{
    return Guarded([&] { return RegisterCallback(callback); });
}

}  // extern "C"

// Opening and closing the session. Attaching the modem is starting the
// simulated modem; with none listening, opening fails as it does with no
// modem plugged in.
#include "LinkSession.h"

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
// port, unless ZJ_MODEM_PORT names another, so that tests running side by
// side each reach a modem of their own.
uint16_t ModemPort(DWORD remotePort)
{
    const char* fromEnvironment = getenv("ZJ_MODEM_PORT");
    int port = fromEnvironment ? atoi(fromEnvironment) : 0;
    if (port <= 0 || port > 65535)
        port = (int)remotePort;
    if (port <= 0 || port > 65535)
        port = kDefaultPort;
    return (uint16_t)port;
}

}  // namespace

VYX_RCODE OpenLinkSession(DWORD kind, const void* block, size_t size, DWORD remotePort)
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
        link = CModemLink::Connect(ModemPort(remotePort));
        if (!link)
            return VYX_RC_FAILED;
        SetCurrentLink(link);
    }
    VYX_RCODE rc = CallModemUntimed("VyxApiOpenEx", {In(kind), InRecord(block, size)});
    if (rc != VYX_RC_OK && fresh)
        Stop(link, hold);
    return rc;
}

VYX_RCODE CloseLinkSession()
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

VYX_RCODE RegisterLinkCallback(VYX_CALLBACK callback)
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

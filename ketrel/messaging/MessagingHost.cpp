/*
 * Keeps the current host in an atomic pointer that falls back to a do-nothing object.
 */
#include "MessagingHost.h"

#include <atomic>

namespace {
IMessagingHost s_none;
std::atomic<IMessagingHost*> s_pHost{&s_none};
}  // namespace

void IMessagingHost::Set(IMessagingHost* pHost)
{
    s_pHost = pHost ? pHost : &s_none;
}

IMessagingHost& IMessagingHost::Get()
{
    return *s_pHost;
}

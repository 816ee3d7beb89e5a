// The one session of a modem library: opening connects to the simulated
// modem and hands it the caller's open block, closing ends the connection.
// Each library passes its own block; the link does not read it beyond the
// remote port it is given.
#pragma once

#include <windows.h>

#include <cstddef>

#include "VyxTypes.h"

// remotePort is the block's remote port, where the modem listens unless
// ZJ_MODEM_PORT names another.
VYX_RCODE OpenLinkSession(DWORD kind, const void* block, size_t size, DWORD remotePort);
VYX_RCODE CloseLinkSession();
VYX_RCODE RegisterLinkCallback(VYX_CALLBACK callback);

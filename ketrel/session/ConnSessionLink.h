// The modem session as the foundation's services see it (ISessionLink):
// the connection manager sets it while it exists.
#pragma once

#include "app/SessionLink.h"

ISessionLink& ConnSessionLink();

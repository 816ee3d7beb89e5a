// The phone book's answer to the foundation's name look-up
// (IContactLookup); the main window sets it as it starts.
#pragma once

#include "app/ContactLookup.h"

IContactLookup& PhoneBookLookup();

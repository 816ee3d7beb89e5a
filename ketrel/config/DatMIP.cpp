// The Mobile IP profile cache; its profiles are read from the modem once a
// session is open.
#include "DatMIP.h"

CDatMIP::CDatMIP() {}

CDatMIP::~CDatMIP() {}

// The dial-up entry list's record; see DunItem2.h.
#include "DunItem2.h"

IMPLEMENT_DYNAMIC(CDunItem2, CObject)

CDunItem2::CDunItem2() : m_bUsePrefix1(0), m_bUseAreaCode(0), m_bSavePassword(1) {}

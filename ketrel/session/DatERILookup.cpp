// The status display's question to the roaming-indicator table: the text
// and icon of one indicator number, as the carrier draws them.
#include "DatERI.h"

#include "EriIndicator.h"
#include "app/AppData.h"

namespace {

// The carrier whose files number the two roaming icons the other way round.
const int kSwappedIconCarrier = 5;
const WORD kMaxIcon = 2;

}  // namespace

BOOL CDatERI::LookupIndicator(int nIndicator, EriIndicatorInfo& info) const
{
    for (const CEriIndicator* pIndicator : m_indicators) {
        const CEriIndicator& indicator = *pIndicator;
        if (indicator.m_wIndicator != nIndicator)
            continue;
        int nIcon = indicator.m_wIconIndex > kMaxIcon ? kMaxIcon : indicator.m_wIconIndex;
        if (g_pAppData && g_pAppData->m_prefs.m_pri.m_nCarrierId == kSwappedIconCarrier && nIcon < 2)
            nIcon = 1 - nIcon;
        info.strText = indicator.m_strText;
        info.nIcon = nIcon;
        return TRUE;
    }
    return FALSE;
}

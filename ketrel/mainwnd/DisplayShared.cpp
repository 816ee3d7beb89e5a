// Texts are loaded at each use: the language library may change them.
#include "DisplayShared.h"

#include "app/AppData.h"
#include "session/DatERI.h"
#include "session/ObjConnMgr.h"

// Loads display texts from string resources and gives out branding and ERI data only when the
// preferences turn them on. BrandedSkinFiles asks Branding and LookupEriText asks EriTable, so one
// test in each place decides for its callers.
CString DisplayText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    return text;
}

CString DisplayTextInt(UINT nFormatId, int nValue)
{
    CString text;
    // The text under nFormatId has to hold a format for one int.
    text.Format(DisplayText(nFormatId), nValue);
    return text;
}

const BrandingConfig* Branding()
{
    return g_pAppData && g_pAppData->m_prefs.m_pri.m_bBranding == 1 ? &g_pAppData->m_branding : NULL;
}

void BrandedSkinFiles(bool bCompact, CString strFiles[3])
{
    const BrandingConfig* pBranding = Branding();
    for (int i = 0; i < BrandingConfig::kSkinImages; i++) {
        // Without branding the caller gets empty paths, not what the array held before.
        strFiles[i].Empty();
        if (pBranding)
            strFiles[i] = pBranding->PathOf(bCompact ? pBranding->strCompactImages[i] : pBranding->strMainImages[i]);
    }
}

const CDatERI* EriTable(const CObjConnMgr* pMgr)
{
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bEri || !pMgr)
        return NULL;
    return pMgr->m_pEri;
}

bool LookupEriText(const CObjConnMgr* pMgr, int nIndicator, EriIndicatorInfo& info)
{
    const CDatERI* pTable = EriTable(pMgr);
    // An indicator whose text is empty counts as not found.
    return pTable && pTable->LookupIndicator(nIndicator, info) && !info.strText.IsEmpty();
}

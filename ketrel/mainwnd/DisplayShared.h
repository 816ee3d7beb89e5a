// What the status windows share: their texts by string number, and the
// test that stops their refreshes once the program shuts down.
#pragma once

#include <afxwin.h>

#include "app/ShuttingDown.h"

CString DisplayText(UINT nId);
// The program's own format string with the number in its integer
// conversion.
CString DisplayTextInt(UINT nFormatId, int nValue);

struct BrandingConfig;
struct EriIndicatorInfo;
class CDatERI;
class CObjConnMgr;

// The branding file's names while branding is on, else NULL.
const BrandingConfig* Branding();
// The full paths of the three main-window (or compact-window) skin images
// the branding names; empty where its resource is to be used.
void BrandedSkinFiles(bool bCompact, CString strFiles[3]);
// The carrier's roaming-indicator table, when the feature is on and a
// table was loaded; else NULL.
const CDatERI* EriTable(const CObjConnMgr* pMgr);
// The table's text and icon for the indicator; false without a table or
// without a text for it.
bool LookupEriText(const CObjConnMgr* pMgr, int nIndicator, EriIndicatorInfo& info);

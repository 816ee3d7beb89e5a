// The gauge owns its pictures; magenta in them is left out when painting,
// so the page's own background shows between the cells.
#include "SmsGauge.h"

#include "app/AppData.h"
#include "app/Utility.h"
#include "messaging/SMSBox.h"
#include "resource.h"

static const UINT kLevelBitmaps[] = {IDB_SMS_GAUGE_0, IDB_SMS_GAUGE_1, IDB_SMS_GAUGE_2, IDB_SMS_GAUGE_3,
                                     IDB_SMS_GAUGE_4};
static const COLORREF kTransparent = RGB(255, 0, 255);

BEGIN_MESSAGE_MAP(CSmsGauge, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSmsGauge::CSmsGauge() : m_nLevel(0), m_nPaintedLevel(-1)
{
    for (int i = 0; i < kLevels; i++)
        m_bitmaps[i].LoadBitmap(kLevelBitmaps[i]);
}

CSmsGauge::~CSmsGauge()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// Integer division gives one level per full seven messages: 1 to 13 messages give level 1, 14 give
// 2, and from 28 on the result stays at 4, the last index of m_bitmaps.
int CSmsGauge::LevelForCount(int nMessages)
{
    int nLevel = nMessages / 7;
    if (nMessages >= 1 && nLevel == 0)
        nLevel = 1;
    return nLevel < kLevels - 1 ? nLevel : kLevels - 1;
}

void CSmsGauge::Update()
{
    // Without the application data or its inbox the count is taken as 0, which selects the empty
    // picture.
    CSMSBox* pInbox = g_pAppData ? g_pAppData->m_pInbox : NULL;
    m_nLevel = LevelForCount(pInbox ? pInbox->GetCount() : 0);
    // m_nPaintedLevel starts at -1, so level 0 also counts as a change until the first paint.
    if (m_nLevel != m_nPaintedLevel && GetSafeHwnd())
        Invalidate(TRUE);
}

void CSmsGauge::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    CUtility::DrawTransparentBitmap(&dc, &dc, rcClient.left, rcClient.top, 0, 0, &m_bitmaps[m_nLevel], kTransparent,
                                    0);
    // Recorded only here, so a level that has not been painted yet still counts as changed in the
    // next Update.
    m_nPaintedLevel = m_nLevel;
}

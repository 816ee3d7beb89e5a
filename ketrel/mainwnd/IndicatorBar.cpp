// The flag word is guarded because some callers set a fact while the strip
// refreshes itself; the lock is held while the icons change, so two
// refreshes never interleave. Only icons whose fact changed are redrawn.
#include "IndicatorBar.h"
#include "messaging/LogList.h"

#include "DisplayShared.h"
#include "DlgKetrel.h"
#include "PaneHost.h"
#include "SkinPiece.h"
#include "SkinTipButton.h"
#include "StatusDisplay.h"
#include "app/AppData.h"
#include "app/UserMessages.h"
#include "app/Utility.h"
#include "messaging/SMSBox.h"
#include "resource.h"
#include "session/ObjConnMgr.h"

namespace {

typedef CIndicatorFlags F;

// Ties an icon's control id, which also serves as a message number in WindowProc, to the
// placeholder in the host dialog whose place the icon takes.
struct IconPlace {
    UINT nId;
    UINT nPlaceholder;
};
// By CIndicatorFlags::Icon.
const IconPlace kIconPlaces[F::kIcons] = {
    {IDC_ICON_AUTO_ANSWER, IDC_PH_AUTO_ANSWER}, {IDC_ICON_SMS, IDC_PH_SMS},
    {IDC_ICON_VOICE_MAIL, IDC_PH_VOICE_MAIL},   {IDC_ICON_MISSED_CALLS, IDC_PH_MISSED_CALLS},
    {IDC_ICON_HEADSET, IDC_PH_HEADSET},         {IDC_ICON_SILENT_RINGER, IDC_PH_SILENT_RINGER},
    {IDC_ICON_PRIVACY, IDC_PH_PRIVACY},         {IDC_ICON_COMPRESSION, IDC_PH_COMPRESSION},
    {IDC_ICON_GPS, IDC_PH_GPS},                 {IDC_ICON_POWER_OFF, IDC_PH_POWER_OFF},
};

// Bytes of the position record that say whether a part of the fix is
// valid, and where the number of satellites in use lies.
const int kGpsValidity[] = {16, 40, 64, 80, 92, 112};
const int kGpsSatellites = 108;

CString OnOff(bool bOn)
{
    return DisplayText(bOn ? IDS_ON : IDS_OFF);
}

class CLock {
public:
    // Holds the section to the end of the enclosing block, on early returns too. The same thread
    // may enter again without blocking itself.
    explicit CLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
    ~CLock() { LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION& m_cs;
};

}  // namespace

BEGIN_MESSAGE_MAP(CIndicatorBar, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CIndicatorBar::CIndicatorBar(CPaletteBitmap* pBackground, CPaletteBitmap* pOff, CPaletteBitmap* pOn,
                             const CRect& rcHome)
    : m_bmpBackground(pBackground), m_bmpOff(pOff), m_bmpOn(pOn), m_homeRect(rcHome), m_nLastVoiceMailTotal(0)
{
    for (CSkinTipButton*& pIcon : m_icons)
        pIcon = NULL;
    InitializeCriticalSection(&m_cs);
}

CIndicatorBar::~CIndicatorBar()
{
    // Icons are children of the strip and go before it; the lock goes last, because messages
    // handled while windows are destroyed may still use it.
    DestroyIndicators();
    if (GetSafeHwnd())
        DestroyWindow();
    DeleteCriticalSection(&m_cs);
}

BOOL CIndicatorBar::CreateAt(CWnd* pParent, UINT nId)
{
    return Create(NULL, "", WS_CHILD | WS_VISIBLE, m_homeRect, pParent, nId);
}

void CIndicatorBar::DestroyIndicators()
{
    for (CSkinTipButton*& pIcon : m_icons) {
        if (pIcon && pIcon->GetSafeHwnd())
            pIcon->DestroyWindow();
        delete pIcon;
        pIcon = NULL;
    }
}

void CIndicatorBar::CreateIndicators()
{
    CWnd* pHost = GetParent();
    if (!pHost)
        return;
    for (int i = 0; i < F::kIcons; i++) {
        CWnd* pPlaceholder = pHost->GetDlgItem(kIconPlaces[i].nPlaceholder);
        if (!pPlaceholder)
            continue;
        CSkinTipButton::CreateOver(&m_icons[i], pPlaceholder, this, m_homeRect, m_bmpBackground, m_bmpOff, m_bmpOn,
                                   kIconPlaces[i].nId);
    }
    ShowIndicators(false);
}

void CIndicatorBar::Rehome(CWnd* pHost, CPaletteBitmap* pBackground, CPaletteBitmap* pOff, CPaletteBitmap* pOn)
{
    // Read before the icons are destroyed. The SMS icon can speak for the whole row because
    // ShowIndicators(true) shows it whatever the preferences.
    bool bShown = m_icons[F::IconSms] && m_icons[F::IconSms]->IsWindowVisible();
    m_bmpBackground = pBackground;
    m_bmpOff = pOff;
    m_bmpOn = pOn;
    m_homeRect = ControlClientRect(pHost, IDC_PH_INDICATORS);
    // The icons are rebuilt for the new pictures and places. SetParent must come before
    // CreateIndicators, which looks for the placeholders in GetParent().
    DestroyIndicators();
    SetParent(pHost);
    MoveWindow(&m_homeRect, TRUE);
    CreateIndicators();
    if (bShown)
        ShowIndicators(true);
}

void CIndicatorBar::ShowIndicators(bool bShow)
{
    if (!bShow) {
        for (CSkinTipButton* pIcon : m_icons)
            if (pIcon)
                pIcon->ShowWindow(SW_HIDE);
        return;
    }
    bool bVoice = false, bCallLog = false, bCompression = false;
    if (g_pAppData) {
        const PriValues& pri = g_pAppData->m_prefs.m_pri;
        bVoice = pri.m_bVoice != 0;
        bCallLog = pri.m_bCallLog != 0;
        bCompression = pri.m_bCompressionClient || pri.m_bDataOptimizer;
    }
    // In the order of kIconPlaces. Voice mail, the third, stays hidden here in every case; with
    // voice off, auto answer, missed calls and privacy are hidden too, even if the call log is on.
    const bool shown[F::kIcons] = {bVoice, true, false, bCallLog && bVoice, true, true, bVoice, bCompression, true,
                                   true};
    for (int i = 0; i < F::kIcons; i++) {
        if (!m_icons[i])
            continue;
        m_icons[i]->ShowWindow(shown[i] ? SW_SHOW : SW_HIDE);
        m_icons[i]->SetImage(F::LookOff, true);
    }
    // Every image and tool tip once from the facts as they stand; the
    // facts themselves stay.
    {
        CLock lock(m_cs);
        m_flags.ForgetDrawn();
    }
    Refresh();
    Invalidate(TRUE);
}

// Any nonzero bOn sets the flag. The lock is let go between setting and drawing; if another thread
// refreshes in between, it draws this fact too and the Refresh here finds less to do.
void CIndicatorBar::SetIndicator(WORD wMask, BYTE bOn)
{
    {
        CLock lock(m_cs);
        m_flags.Set(wMask, bOn != 0);
    }
    Refresh();
}

BOOL CIndicatorBar::IsSet(WORD wMask)
{
    CLock lock(m_cs);
    return m_flags.IsSet(wMask);
}

void CIndicatorBar::Refresh()
{
    if (IsShuttingDown())
        return;
    CLock lock(m_cs);
    for (const F::Change& change : m_flags.Refresh()) {
        CSkinTipButton* pIcon = m_icons[change.icon];
        if (!pIcon)
            continue;
        pIcon->SetImage(change.look, true);
        if (change.tip)
            SetTip(change.icon);
    }
}

// Called by Refresh with the lock held and the icon known to exist, so the flags are read directly
// and pIcon is not tested.
void CIndicatorBar::SetTip(int nIcon)
{
    CSkinTipButton* pIcon = m_icons[nIcon];
    CString strTip;
    switch (nIcon) {
    case F::IconAutoAnswer:
        strTip.Format(DisplayText(IDS_TIP_AUTO_ANSWER_FMT), (LPCSTR)OnOff(m_flags.IsSet(F::AutoAnswer)));
        break;
    case F::IconMissedCalls:
        strTip = DisplayTextInt(IDS_TIP_MISSED_CALLS_FMT, g_pAppData ? g_pAppData->m_callLog->m_nNewMissedCalls : 0);
        break;
    case F::IconHeadset:
        strTip = DisplayText(m_flags.IsSet(F::Headset) ? IDS_TIP_HEADSET_ON : IDS_TIP_HEADSET_OFF);
        break;
    case F::IconSilentRinger:
        strTip.Format(DisplayText(IDS_TIP_SILENT_RINGER_FMT), (LPCSTR)OnOff(m_flags.IsSet(F::SilentRinger)));
        break;
    case F::IconPrivacy:
        strTip.Format(DisplayText(IDS_TIP_PRIVACY_FMT), (LPCSTR)OnOff(m_flags.IsSet(F::Privacy)));
        break;
    // The other icons get their tips from the Update methods, which know the counts and names;
    // theirs are left as they are.
    default:
        return;
    }
    pIcon->SetTooltipText(strTip);
}

void CIndicatorBar::UpdateSms()
{
    // The zeros stand when there is no inbox: both flags go off and the tip reports none unread.
    // With 3 unread and 1 urgent, the tip is the text for 3 followed by the text for 1.
    int nUnread = 0, nUrgent = 0;
    if (g_pAppData && g_pAppData->m_pInbox)
        g_pAppData->m_pInbox->CountUnread(&nUnread, &nUrgent);
    SetIndicator(F::SmsUrgent, nUrgent > 0);
    SetIndicator(F::Sms, nUnread > 0);
    CString strTip = DisplayTextInt(IDS_TIP_UNREAD_SMS_FMT, nUnread);
    if (nUrgent > 0)
        strTip += DisplayTextInt(IDS_TIP_URGENT_FMT, nUrgent);
    if (CSkinTipButton* pIcon = m_icons[F::IconSms])
        pIcon->SetTooltipText(strTip);
}

BYTE CIndicatorBar::UpdateVoiceMail(BYTE bQuiet)
{
    // Without voice the flags, the tip and the last total all stay as they were.
    if (!g_pAppData || !g_pAppData->m_prefs.m_pri.m_bVoice)
        return 0;
    const GlobalPrefs& global = g_pAppData->m_prefs.m_global;
    int nCount = global.m_nVoiceMailWaiting;
    int nUrgent = global.m_nVoiceMailWaiting2;
    SetIndicator(F::VoiceMail, nCount > 0);
    SetIndicator(F::VoiceMailUrgent, nUrgent > 0);
    CString strTip = DisplayTextInt(IDS_TIP_VOICE_MAIL_FMT, nCount);
    if (nUrgent > 0)
        strTip.AppendFormat(" (%i urgent)", nUrgent);
    if (CSkinTipButton* pIcon = m_icons[F::IconVoiceMail])
        pIcon->SetTooltipText(strTip);
    BYTE bRaised = 0;
    int nTotal = nCount + nUrgent;
    const UserPrefs& user = g_pAppData->m_prefs.m_user;
    // Sounds when the total is above zero and differs from last time: 2 plus 1 after 1 plus 1
    // sounds, 1 plus 2 after that does not, and a drop to 2 sounds again.
    if (nTotal > 0 && nTotal != m_nLastVoiceMailTotal && user.m_nSoundEnable && user.m_nVoiceMailSound) {
        CUtility::PlaySoundFile(user.m_strFnVoiceMail, 0, SND_ASYNC | SND_FILENAME | SND_NODEFAULT, 0, 0);
        CDlgKetrel* pMain = g_pDlgKetrel;
        // bQuiet holds back the alert but not the sound. m_bVoice must be exactly 1 here, while
        // the test at the top lets any nonzero value through.
        if (!bQuiet && pMain && pMain->m_pStatusDisplay && g_pAppData->m_prefs.m_pri.m_bVoice == 1) {
            pMain->m_pStatusDisplay->ShowAlert(nCount, global.m_strRunTime1, 1);
            bRaised = 1;
        }
    }
    // Stored at zero as well, so two messages, none, then two again count as new.
    m_nLastVoiceMailTotal = nTotal;
    return bRaised;
}

void CIndicatorBar::UpdateGps(const DWORD* pPosition)
{
    // The offsets count bytes, not DWORDs, and the highest is 112, so the record must be at least
    // 113 bytes long.
    const BYTE* pBytes = reinterpret_cast<const BYTE*>(pPosition);
    bool bAnyValid = false;
    for (int nOffset : kGpsValidity)
        bAnyValid = bAnyValid || pBytes[nOffset] != 0;
    CSkinTipButton* pIcon = m_icons[F::IconGps];
    if (!bAnyValid) {
        if (!IsSet(F::GpsInvalid))
            SetIndicator(F::GpsInvalid, 1);
        if (pIcon)
            pIcon->SetTooltip(IDS_TIP_GPS_DATA);
        return;
    }
    SetIndicator(F::GpsInvalid, 0);
    if (!pIcon)
        return;
    // Set after SetIndicator, whose Refresh may give the icon another look from the flags; the
    // image set last stays.
    pIcon->SetImage(F::LookOn, true);
    DWORD dwSatellites;
    memcpy(&dwSatellites, pBytes + kGpsSatellites, sizeof dwSatellites);
    pIcon->SetTooltipFormattedInt(IDS_TIP_SATELLITES_FMT, (int)dwSatellites);
}

void CIndicatorBar::UpdatePowerOffWarning(const DWORD* pWarning)
{
    // Only the low byte of the third DWORD counts, and zero means a warning: 0x100 warns, 0x101
    // does not. pWarning must hold three DWORDs.
    bool bWarning = (pWarning[2] & 0xFF) == 0;
    SetIndicator(F::PowerOffSoon, bWarning);
    CSkinTipButton* pIcon = m_icons[F::IconPowerOff];
    if (!pIcon)
        return;
    if (bWarning)
        pIcon->SetTooltipFormattedInt(IDS_TIP_POWER_OFF_FMT, (int)pWarning[1]);
    else
        pIcon->SetTooltipText("");
}

void CIndicatorBar::UpdateCompression()
{
    CObjConnMgr* pMgr = g_pConnMgr;
    bool bV42bis = pMgr && pMgr->m_bV42bis;
    bool bClient = pMgr && pMgr->m_bCompressionOn;
    CSkinTipButton* pIcon = m_icons[F::IconCompression];
    if (!bV42bis && !bClient) {
        SetIndicator(F::Compression, 0);
        if (pIcon)
            pIcon->SetTooltip(IDS_TIP_NO_COMPRESSION);
        return;
    }
    SetIndicator(F::Compression, 1);
    CString strList;
    if (bClient)
        strList = DisplayText(IDS_MACARA);
    // The slash goes in only between two names; with V.42bis alone the list starts empty and gets
    // none.
    if (bV42bis)
        strList += (strList.IsEmpty() ? "" : "/") + DisplayText(IDS_V42BIS);
    CString strTip;
    strTip.Format(DisplayText(IDS_TIP_COMPRESSION_FMT), (LPCSTR)strList);
    if (pIcon)
        pIcon->SetTooltipText(strTip);
}

LRESULT CIndicatorBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_TICK) {
        Refresh();
        return 1;
    }
    // The test relies on the icon ids being consecutive numbers from IDC_ICON_POWER_OFF to
    // IDC_ICON_PRIVACY. A message in that range is answered here, never by the base class.
    if (message >= IDC_ICON_POWER_OFF && message <= IDC_ICON_PRIVACY) {
        bool bVoiceOff = !g_pAppData || !g_pAppData->m_prefs.m_pri.m_bVoice;
        if (IsKeyGuardOn() || (message == IDC_ICON_VOICE_MAIL && bVoiceOff))
            return 1;
        // Posted, not sent, so this returns without waiting for the main window to act.
        if (CDlgKetrel* pMain = g_pDlgKetrel)
            pMain->PostMessage(message, wParam, 0);
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CIndicatorBar::OnPaint()
{
    PaintSkinPiece(this, m_bmpBackground, m_homeRect);
}

bool CIndicatorBar::IsKeyGuardOn() const
{
    // Without a pane host the guard counts as off.
    CPaneHost* pHost = CPaneHost::OfMainWindow();
    return pHost && pHost->IsKeyGuardOn();
}

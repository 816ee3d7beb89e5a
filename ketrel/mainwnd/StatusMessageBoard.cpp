// A message's time is measured by unsigned subtraction of tick counts, so
// that a message shown just before the 49.7-day wrap of GetTickCount still
// lasts its full time.
#include "StatusMessageBoard.h"

CStatusMessageBoard::CStatusMessageBoard() : m_bRepaintPending(0), m_bExpireNow(0), m_dwStartTick(0)
{
    m_msg.font = NULL;
    m_msg.mode = ModeTimed;
    m_msg.kind = KindNormal;
    m_msg.durationMs = 0;
    m_msg.level = 0;
    m_msg.active = 0;
    m_msg.isAlert = 0;
    m_msg.isPage = 0;
    m_msg.alertCount = 0;
    m_msg.option = 0;
}

void CStatusMessageBoard::Show(const CString& strText, int nMode, int nKind, CFont* pFont, int nDurationMs,
                               DWORD dwLevel, BYTE bOption, DWORD dwNow)
{
    m_msg.text = strText;
    m_msg.mode = nMode;
    m_msg.kind = nKind;
    m_msg.font = pFont;
    m_msg.durationMs = nDurationMs;
    m_msg.level = dwLevel;
    m_msg.option = bOption;
    m_msg.active = 1;
    // Only these two modes measure time. Dropping the old expire request matters as well: one left
    // over from an earlier message would end a new expirable message at its first tick.
    if (nMode == ModeTimed || nMode == ModeExpirable) {
        m_dwStartTick = dwNow;
        m_bExpireNow = 0;
    }
    m_bRepaintPending = 1;
}

bool CStatusMessageBoard::Clear(BYTE bForce, bool bVoiceActive)
{
    // An expirable message refuses even a forced clear.
    if (!m_msg.active || (m_msg.mode != ModeTimed && m_msg.mode != ModeSticky))
        return false;
    if (m_msg.isAlert && (!bForce || bVoiceActive))
        return false;
    m_msg.active = 0;
    m_msg.isAlert = 0;
    m_msg.isPage = 0;
    return true;
}

void CStatusMessageBoard::ShowAlert(int nCount, const CString& strText, BYTE bVoiceMail)
{
    m_msg.active = 1;
    m_msg.mode = ModeSticky;
    // A level message replaced by the alert would otherwise leave its kind behind, and the voice
    // pane would go on drawing its bar.
    m_msg.kind = KindNormal;
    m_msg.alertCount = nCount;
    m_msg.alertText = strText;
    m_msg.isAlert = 1;
    m_msg.isPage = bVoiceMail ? 0 : 1;
    m_bRepaintPending = 1;
}

bool CStatusMessageBoard::Tick(DWORD dwNow)
{
    if (!m_msg.active || m_msg.mode == ModeSticky)
        return false;
    // A start of 0xFFFFFF00 and a current count of 0x00000100 differ by 0x200, so 512 ms have
    // passed despite the wrap. Zero or negative durations are caught first, as the cast would turn
    // a negative one into a huge time.
    bool bTimeUp = m_msg.durationMs <= 0 || dwNow - m_dwStartTick >= (DWORD)m_msg.durationMs;
    bool bExpired = m_msg.mode == ModeExpirable && m_bExpireNow;
    if (!bTimeUp && !bExpired)
        return false;
    m_bExpireNow = 0;
    // Show leaves isAlert set, so a message shown over an alert hands the slot back to it here.
    if (m_msg.isAlert) {
        m_msg.mode = ModeSticky;
        m_msg.kind = KindNormal;
    } else {
        m_msg.active = 0;
    }
    return true;
}

/*
 * Decides which log items are shown, using three flags for the call kind and three for the
 * direction. Each group is addressed as its first Filter value plus an offset, and that offset is
 * also the flag's bit in the masks. Reordering the enumerators would therefore change what a mask
 * means.
 */
#include "CallLogFilter.h"

#include "LogItem.h"

CCallLogFilter::CCallLogFilter()
{
    ShowAll(kVoice);
    ShowAll(kIncoming);
}

void CCallLogFilter::FromMasks(DWORD dwKinds, DWORD dwDirections)
{
    for (int i = 0; i < 3; ++i) {
        m_bShow[kVoice + i] = (dwKinds >> i) & 1;
        m_bShow[kIncoming + i] = (dwDirections >> i) & 1;
    }
}

// Changes bits 0 to 2 and keeps the rest, so both arguments need a value beforehand: 0xF8 with
// just the first flag on becomes 0xF9.
void CCallLogFilter::ToMasks(DWORD& dwKinds, DWORD& dwDirections) const
{
    for (int i = 0; i < 3; ++i) {
        DWORD dwBit = 1u << i;
        dwKinds = m_bShow[kVoice + i] ? (dwKinds | dwBit) : (dwKinds & ~dwBit);
        dwDirections = m_bShow[kIncoming + i] ? (dwDirections | dwBit) : (dwDirections & ~dwBit);
    }
}

BOOL CCallLogFilter::Passes(const CLogItem& item) const
{
    BOOL bKind;
    switch (item.m_nCallType) {
    case CLogItem::kVoice: bKind = m_bShow[kVoice]; break;
    case CLogItem::kDataModem:
    case CLogItem::kDataDialUp: bKind = m_bShow[kData]; break;
    case CLogItem::kFax: bKind = m_bShow[kFax]; break;
    default: return FALSE;
    }
    // The direction is checked before it serves as an index into m_bShow.
    if (!bKind || item.m_nDirection < CLogItem::kIncoming || item.m_nDirection > CLogItem::kMissed)
        return FALSE;
    return m_bShow[kIncoming + item.m_nDirection];
}

// Leaves one kind on: voice with the feature, data without it.
void CCallLogFilter::ShowMissedOnly(BOOL bVoiceFeature)
{
    m_bShow[kIncoming] = m_bShow[kOutgoing] = FALSE;
    m_bShow[kMissed] = TRUE;
    m_bShow[kVoice] = bVoiceFeature;
    m_bShow[kData] = !bVoiceFeature;
    m_bShow[kFax] = FALSE;
}

BOOL CCallLogFilter::AllShown(Filter first) const
{
    return m_bShow[first] && m_bShow[first + 1] && m_bShow[first + 2];
}

void CCallLogFilter::ShowAll(Filter first)
{
    m_bShow[first] = m_bShow[first + 1] = m_bShow[first + 2] = TRUE;
}

CString CCallLogFilter::NumberOf(const CLogItem& item)
{
    switch (item.m_nDirection) {
    case CLogItem::kOutgoing: return item.m_strTo;
    case CLogItem::kIncoming:
    case CLogItem::kMissed: return item.m_strFrom;
    default: return CString();
    }
}

BOOL CCallLogFilter::HasUsableNumber(const CLogItem& item)
{
    if (item.m_nCallType != CLogItem::kVoice)
        return FALSE;
    if (item.m_nDirection == CLogItem::kOutgoing)
        return !item.m_strTo.IsEmpty();
    // A caller text without a digit does not count as a number.
    if (item.m_nDirection == CLogItem::kIncoming || item.m_nDirection == CLogItem::kMissed)
        return item.m_strFrom.FindOneOf("0123456789") >= 0;
    return FALSE;
}

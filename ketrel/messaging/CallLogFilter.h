// Which calls the Call Log shows: three call kinds and three directions,
// kept between runs as two bit masks of the global preferences.
#pragma once

#include <afx.h>

class CLogItem;

class CCallLogFilter {
public:
    enum Filter { kVoice, kData, kFax, kIncoming, kOutgoing, kMissed, kFilters };

    // Everything shown.
    CCallLogFilter();

    // "Call Log Filter": bit 0 voice, 1 data, 2 fax; "Call Log Type
    // Filter": bit 0 incoming, 1 outgoing, 2 missed.
    void FromMasks(DWORD dwKinds, DWORD dwDirections);
    // Sets and clears only the filters' bits.
    void ToMasks(DWORD& dwKinds, DWORD& dwDirections) const;

    BOOL Passes(const CLogItem& item) const;
    // Missed calls only, of the kind the modem offers: voice calls when it
    // has voice, else data calls.
    void ShowMissedOnly(BOOL bVoiceFeature);
    void Toggle(Filter filter) { m_bShow[filter] = !m_bShow[filter]; }
    // All three of the group that begins with first (kVoice or kIncoming).
    BOOL AllShown(Filter first) const;
    void ShowAll(Filter first);

    // The other side's number: To of an outgoing call, From of an incoming
    // or missed one, empty otherwise.
    static CString NumberOf(const CLogItem& item);
    // A voice call with a number that can be dialled, copied or stored: an
    // outgoing one with any To, an incoming or missed one with a digit in
    // its From.
    static BOOL HasUsableNumber(const CLogItem& item);

    BOOL m_bShow[kFilters];
};

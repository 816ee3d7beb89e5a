// The carrier's roaming-indicator (ERI) table: for each indicator number
// the modem reports, the text and the roaming icon to show. It reads and
// writes the file image the modem keeps: a big-endian header, three
// call-prompt records, the indicator records, a pad byte to an even
// length and a CRC-16. Runs on the user-interface thread.
#pragma once

#include <afx.h>

#include <vector>

class CEriCallPrompt;
class CEriIndicator;

// What the status display draws for one indicator number.
struct EriIndicatorInfo {
    CString strText;
    // 0, 1 or 2, as the status display draws the roaming icon.
    int nIcon;
};

class CDatERI {
public:
    // Parse results.
    enum {
        ParseOk = 1,
        ParseMalformed = -1,
        ParseBadTrailer = -2,
    };
    // A file holds exactly this many call-prompt records.
    static const int kCallPrompts = 3;

    CDatERI();
    ~CDatERI();

    void Clear();
    // Records read before a failure stay in the table until it is cleared.
    int Parse(const BYTE* pImage, WORD wLength);
    // TRUE when the whole image fitted; wLength holds the bytes written and
    // *pwCrc, when asked for, the image's check value (0 when it did not fit).
    BOOL Save(BYTE* pBuffer, WORD wCapacity, WORD& wLength, WORD* pwCrc = NULL) const;
    WORD GetVersion() const { return m_wVersion; }
    // TRUE when a record has this number; info is left alone otherwise.
    BOOL LookupIndicator(int nIndicator, EriIndicatorInfo& info) const;

    int GetIndicatorCount() const { return (int)m_indicators.size(); }
    int GetCallPromptCount() const { return (int)m_callPrompts.size(); }
    CEriIndicator* GetIndicator(int nIndex) const { return m_indicators[nIndex]; }
    CEriCallPrompt* GetCallPrompt(int nIndex) const { return m_callPrompts[nIndex]; }

    // CRC-16 (polynomial 0x1021, preset 0xFFFF, most significant bit
    // first, complemented) over the first dwBits bits of the data. The
    // files give it their length in bytes as the bit count: the modem's
    // files were written that way, so reader and writer keep it.
    static WORD Crc16(const BYTE* pData, DWORD dwBits);

    WORD m_wVersion;
    WORD m_wIndicatorCount;
    WORD m_wFileType;
    WORD m_wIconImageCount;
    WORD m_wIconImageType;
    WORD m_wStoredCrc;

private:
    CDatERI(const CDatERI&) = delete;
    CDatERI& operator=(const CDatERI&) = delete;

    BOOL ParseCallPrompt(const BYTE* pImage, WORD wLength, WORD& wPos);
    BOOL ParseIndicator(const BYTE* pImage, WORD wLength, WORD& wPos);
    BOOL WriteCallPrompt(const CEriCallPrompt& prompt, BYTE* pBuffer, WORD wCapacity, WORD& wPos) const;
    BOOL WriteIndicator(const CEriIndicator& indicator, BYTE* pBuffer, WORD wCapacity, WORD& wPos) const;

    // Owned; Clear deletes them.
    std::vector<CEriIndicator*> m_indicators;
    std::vector<CEriCallPrompt*> m_callPrompts;
};

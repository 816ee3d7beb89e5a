// Reading and writing the roaming-indicator table. Every length is checked
// against what remains of the image before it is read, and against what
// remains of the buffer before it is written. Nothing here needs more than
// the class library, so the parser is fuzzed on its own.
#include "DatERI.h"

#include "EriCallPrompt.h"
#include "EriIndicator.h"

namespace {

// Converts the roaming-indicator table between its file image and lists of heap records. Parse
// reads the header, the call prompts, the indicators and the trailer in that order, and Save
// writes the same sequence. Both move one position through the image: the record helpers advance
// it only after a whole record has fitted, so it never passes the end. The header's indicator
// count tells Parse how many records to expect, and the check value covers what precedes it, so it
// is computed last.
const WORD kHeaderSize = 4;
const WORD kRecordFixedSize = 4;
const WORD kCrcSize = 2;

enum TextWidth { WidthInvalid = 0, Width8 = 1, Width16 = 2 };

// Tells how many bytes a character takes in the image. Both reader and writer decide by this, so a
// new encoding has to be added here for its texts to be accepted.
TextWidth WidthOf(WORD wEncoding)
{
    switch (wEncoding) {
    case 0: case 2: case 3: case 7: case 8:
        return Width8;
    case 4: case 5: case 6:
        return Width16;
    default:
        return WidthInvalid;
    }
}

// Holds the effect of eight shift steps for each possible top byte, so Crc16 can take whole bytes
// at once. Entry 1, for example, is 0x1021: its bit reaches the top after seven shifts and the
// eighth applies the polynomial.
struct CrcTable {
    WORD entries[256];
    CrcTable()
    {
        for (int i = 0; i < 256; i++) {
            WORD crc = (WORD)(i << 8);
            for (int bit = 0; bit < 8; bit++)
                crc = (WORD)((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
            entries[i] = crc;
        }
    }
};

const CrcTable s_crcTable;

// The text of a record: 8-bit encodings one character a byte, 16-bit ones
// one character a big-endian unit (a unit beyond 8 bits shows as '?').
CString DecodeText(const BYTE* pText, WORD wLength, TextWidth width)
{
    CString strText;
    if (width == Width8) {
        for (WORD i = 0; i < wLength; i++)
            strText += (char)pText[i];
        return strText;
    }
    // A trailing odd byte is skipped: a length of 5 gives two characters. The reader still moves
    // on by all 5 bytes, so the next record is found.
    for (WORD i = 0; i + 1 < wLength; i += 2) {
        WORD wUnit = (WORD)((pText[i] << 8) | pText[i + 1]);
        strText += wUnit <= 0xFF ? (char)wUnit : '?';
    }
    return strText;
}

// Reads the encoding, length and text that follow a record's two leading
// bytes; FALSE for a record that does not fit or has no usable encoding.
BOOL ReadRecordText(const BYTE* pImage, WORD wLength, WORD& wPos, WORD& wEncoding, CString& strText)
{
    if (wLength - wPos < kRecordFixedSize)
        return FALSE;
    const BYTE* p = pImage + wPos;
    wEncoding = (WORD)(p[2] & 0x1F);
    WORD wText = p[3];
    // This comes before the encoding is judged, because a record without text is accepted with any
    // encoding.
    if (wText == 0) {
        wPos = (WORD)(wPos + kRecordFixedSize);
        return TRUE;
    }
    // The subtraction is done in int and cannot go negative, since the four fixed bytes were found
    // to fit above.
    if (wText > wLength - wPos - kRecordFixedSize)
        return FALSE;
    TextWidth width = WidthOf(wEncoding);
    if (width == WidthInvalid)
        return FALSE;
    strText = DecodeText(p + kRecordFixedSize, wText, width);
    wPos = (WORD)(wPos + kRecordFixedSize + wText);
    return TRUE;
}

// Writes a record's two leading bytes and its encoding, length and text.
// A record without text takes any encoding, as the reader accepts it, so a
// file that was read can be written back.
BOOL WriteRecord(BYTE bFirst, BYTE bSecond, WORD wEncoding, const CString& strText, BYTE* pBuffer, WORD wCapacity,
                 WORD& wPos)
{
    TextWidth width = WidthOf(wEncoding);
    if (width == WidthInvalid && !strText.IsEmpty())
        return FALSE;
    // The length field is one byte and counts bytes, not characters: a 16-bit text may have 127
    // characters (254 bytes), while 128 would need 256 and is refused.
    DWORD dwText = (DWORD)strText.GetLength() * (width == Width16 ? 2 : 1);
    // The unsigned subtraction relies on wPos never exceeding wCapacity. The record is checked
    // whole before its first byte is written, so a refusal leaves the buffer and wPos as they
    // were.
    if (dwText > 0xFF || (DWORD)wCapacity - wPos < kRecordFixedSize + dwText)
        return FALSE;
    BYTE* p = pBuffer + wPos;
    p[0] = bFirst;
    p[1] = bSecond;
    p[2] = (BYTE)(wEncoding & 0x1F);
    p[3] = (BYTE)dwText;
    for (int i = 0; i < strText.GetLength(); i++) {
        BYTE bChar = (BYTE)strText[i];
        if (width == Width8) {
            p[kRecordFixedSize + i] = bChar;
        } else {
            p[kRecordFixedSize + 2 * i] = 0;
            p[kRecordFixedSize + 2 * i + 1] = bChar;
        }
    }
    wPos = (WORD)(wPos + kRecordFixedSize + dwText);
    return TRUE;
}

}  // namespace

// The number members have no initializers of their own; Clear gives them their zeros.
CDatERI::CDatERI()
{
    Clear();
}

CDatERI::~CDatERI()
{
    Clear();
}

// Deletes the records as well as emptying the lists, so pointers obtained from GetIndicator or
// GetCallPrompt are invalid afterwards. A cleared table cannot be saved, as it lacks the call
// prompts.
void CDatERI::Clear()
{
    m_wVersion = m_wIndicatorCount = m_wFileType = m_wIconImageCount = m_wIconImageType = 0;
    m_wStoredCrc = 0;
    for (CEriIndicator* pIndicator : m_indicators)
        delete pIndicator;
    m_indicators.clear();
    for (CEriCallPrompt* pPrompt : m_callPrompts)
        delete pPrompt;
    m_callPrompts.clear();
}

// Whole bytes go through the table, and the remaining bits are taken singly from the top of the
// next byte. With 12 bits, that is one byte and the upper four bits of the second. Zero bits read
// no data and return 0.
WORD CDatERI::Crc16(const BYTE* pData, DWORD dwBits)
{
    WORD crc = 0xFFFF;
    DWORD dwBytes = dwBits / 8;
    for (DWORD i = 0; i < dwBytes; i++)
        crc = (WORD)((crc << 8) ^ s_crcTable.entries[((crc >> 8) ^ pData[i]) & 0xFF]);
    DWORD dwRest = dwBits % 8;
    if (dwRest) {
        BYTE bLast = pData[dwBytes];
        for (DWORD bit = 0; bit < dwRest; bit++) {
            BOOL bIn = (bLast >> (7 - bit)) & 1;
            BOOL bTop = (crc >> 15) & 1;
            crc = (WORD)(crc << 1);
            // Both values are 0 or 1, so they differ exactly when the bit shifted out, combined
            // with the input bit, calls for the polynomial.
            if (bIn != bTop)
                crc ^= 0x1021;
        }
    }
    return (WORD)~crc;
}

// Overwrites the header fields but appends to the lists, so a table that already holds records
// needs Clear first. ParseBadTrailer leaves every record in place, even though the image was not
// accepted.
int CDatERI::Parse(const BYTE* pImage, WORD wLength)
{
    if (!pImage || wLength < kHeaderSize)
        return ParseMalformed;
    m_wVersion = (WORD)((pImage[0] << 8) | pImage[1]);
    // Bytes 2 and 3 are packed across their boundary. With 0x0D and 0x9A the indicator count is 3,
    // the file type 3 (two bits from the first byte, one from the second), the image count 3 and
    // the image type 2.
    m_wIndicatorCount = (WORD)(pImage[2] >> 2);
    m_wFileType = (WORD)(((pImage[2] & 0x03) << 1) | (pImage[3] >> 7));
    m_wIconImageCount = (WORD)((pImage[3] >> 3) & 0x0F);
    m_wIconImageType = (WORD)(pImage[3] & 0x07);
    WORD wPos = kHeaderSize;

    for (int i = 0; i < kCallPrompts; i++) {
        if (!ParseCallPrompt(pImage, wLength, wPos))
            return ParseMalformed;
    }
    for (int i = 0; i < m_wIndicatorCount; i++) {
        if (!ParseIndicator(pImage, wLength, wPos))
            return ParseMalformed;
    }
    // The check value starts at an even offset: a body ending at 23 puts it at 24, for a total of
    // 26 bytes. The pad byte's value is not examined. The step may pass the end by one, which the
    // next test catches before anything is read.
    if (wPos % 2)
        wPos++;
    if (wPos > wLength || wLength - wPos != kCrcSize)
        return ParseBadTrailer;
    // The byte position serves as the bit count: at 100, the sum takes 12 bytes and the upper four
    // bits of the next.
    WORD wComputed = Crc16(pImage, wPos);
    m_wStoredCrc = (WORD)((pImage[wPos] << 8) | pImage[wPos + 1]);
    return m_wStoredCrc == wComputed ? ParseOk : ParseBadTrailer;
}

BOOL CDatERI::ParseCallPrompt(const BYTE* pImage, WORD wLength, WORD& wPos)
{
    CEriCallPrompt prompt;
    // The id is read ahead of ReadRecordText, which moves wPos, so the size has to be tested here
    // too. A record that is too short is then rejected by that call.
    if (wLength - wPos >= kRecordFixedSize)
        prompt.m_wPromptId = (WORD)(pImage[wPos + 1] >> 4);
    if (!ReadRecordText(pImage, wLength, wPos, prompt.m_wEncoding, prompt.m_strText))
        return FALSE;
    m_callPrompts.push_back(new CEriCallPrompt(prompt));
    return TRUE;
}

BOOL CDatERI::ParseIndicator(const BYTE* pImage, WORD wLength, WORD& wPos)
{
    // The record is built locally and copied to the heap only once it has been read completely, so
    // a failed one never enters the list.
    CEriIndicator indicator;
    if (wLength - wPos >= kRecordFixedSize) {
        // One byte holds three fields: 0x59 gives icon index 5, icon mode 2 and call prompt 1.
        // WriteIndicator packs them the same way.
        BYTE bFlags = pImage[wPos + 1];
        indicator.m_wIndicator = pImage[wPos];
        indicator.m_wIconIndex = (WORD)(bFlags >> 4);
        indicator.m_wIconMode = (WORD)((bFlags >> 2) & 0x03);
        indicator.m_wCallPromptId = (WORD)(bFlags & 0x03);
    }
    if (!ReadRecordText(pImage, wLength, wPos, indicator.m_wEncoding, indicator.m_strText))
        return FALSE;
    m_indicators.push_back(new CEriIndicator(indicator));
    return TRUE;
}

// After a failure, wLength counts the header and the records completed so far, so only the return
// value tells whether the image is usable.
BOOL CDatERI::Save(BYTE* pBuffer, WORD wCapacity, WORD& wLength, WORD* pwCrc) const
{
    wLength = 0;
    if (pwCrc)
        *pwCrc = 0;
    if (!pBuffer || wCapacity < kHeaderSize)
        return FALSE;
    pBuffer[0] = (BYTE)(m_wVersion >> 8);
    pBuffer[1] = (BYTE)m_wVersion;
    // The count comes from the header field while the loop below writes the list itself; the two
    // must agree for Parse to read the image back. Six bits hold at most 63.
    pBuffer[2] = (BYTE)(((m_wIndicatorCount & 0x3F) << 2) | ((m_wFileType >> 1) & 0x03));
    pBuffer[3] = (BYTE)(((m_wFileType & 0x01) << 7) | ((m_wIconImageCount & 0x0F) << 3) | (m_wIconImageType & 0x07));
    WORD wPos = kHeaderSize;
    wLength = wPos;

    if (m_callPrompts.size() < kCallPrompts)
        return FALSE;
    for (const CEriCallPrompt* pPrompt : m_callPrompts) {
        if (!WriteCallPrompt(*pPrompt, pBuffer, wCapacity, wPos))
            return FALSE;
        wLength = wPos;
    }
    for (const CEriIndicator* pIndicator : m_indicators) {
        if (!WriteIndicator(*pIndicator, pBuffer, wCapacity, wPos))
            return FALSE;
        wLength = wPos;
    }
    if (wPos % 2) {
        if (wPos >= wCapacity)
            return FALSE;
        // The pad is written before the check value is computed, as Parse also counts it in the
        // position it passes to Crc16.
        pBuffer[wPos++] = 0;
        wLength = wPos;
    }
    if (wCapacity - wPos < kCrcSize)
        return FALSE;
    WORD wCrc = Crc16(pBuffer, wPos);
    pBuffer[wPos] = (BYTE)(wCrc >> 8);
    pBuffer[wPos + 1] = (BYTE)wCrc;
    wLength = (WORD)(wPos + kCrcSize);
    if (pwCrc)
        *pwCrc = wCrc;
    return TRUE;
}

BOOL CDatERI::WriteCallPrompt(const CEriCallPrompt& prompt, BYTE* pBuffer, WORD wCapacity, WORD& wPos) const
{
    return WriteRecord(0, (BYTE)((prompt.m_wPromptId & 0x0F) << 4), prompt.m_wEncoding, prompt.m_strText, pBuffer,
                       wCapacity, wPos);
}

BOOL CDatERI::WriteIndicator(const CEriIndicator& indicator, BYTE* pBuffer, WORD wCapacity, WORD& wPos) const
{
    BYTE bFlags = (BYTE)(((indicator.m_wIconIndex & 0x0F) << 4) | ((indicator.m_wIconMode & 0x03) << 2) |
                         (indicator.m_wCallPromptId & 0x03));
    return WriteRecord((BYTE)indicator.m_wIndicator, bFlags, indicator.m_wEncoding, indicator.m_strText, pBuffer,
                       wCapacity, wPos);
}

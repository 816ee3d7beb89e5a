// The segments' octets do not start on a byte boundary: octet k is the low
// three bits of payload byte 8 + k and the high five of byte 9 + k. Every
// length, count and integer read from a segment is checked against what the
// segment holds; one that runs past it rejects the segment.
#include "PsaSms.h"

#include <string.h>

namespace {

const int kHeaderWindow = 512;
// Octets 1 and 2 of a payload: the total and this segment's index; the
// segment's own data starts at octet 7.
const int kOctetTotal = 1;
const int kOctetIndex = 2;
const int kOctetData = 7;
// A payload holds octet k when it holds byte 9 + k.
const uint32_t kMinPayload = 9 + kOctetData + 1;

const unsigned char kQuote = 127;
const unsigned char kUrlElement = 0x85;

uint8_t Octet(const unsigned char* p, uint32_t k)
{
    return (uint8_t)(((p[8 + k] & 0x07) << 5) | (p[9 + k] >> 3));
}

// Body tokens that append a fixed text.
struct Token {
    unsigned char code;
    const char* text;
};
const Token kTokens[] = {
    {8, ""},
    {9, "http://"},
    {10, "http://www."},
    {11, "https://"},
    {12, "https://www."},
    {0x85, ".com/"},
    {0x86, ".edu/"},
    {0x87, ".net/"},
    {0x88, ".org/"},
};

// A URL of at most 127 characters; a longer one is marked, not kept.
struct UrlText {
    char text[CPsaSms::kTextSize];
    int length = 0;
    bool bTooLong = false;

    UrlText() { text[0] = '\0'; }
    void Append(const char* pszPart, int nPart)
    {
        if (bTooLong || length + nPart > CPsaSms::kTextSize - 1) {
            bTooLong = true;
            return;
        }
        memcpy(text + length, pszPart, nPart);
        length += nPart;
        text[length] = '\0';
    }
};

}  // namespace

// Reads a window of a slot; every read checks what is left first.
class CPsaSms::Reader {
public:
    Reader(const unsigned char* p, int nSize) : m_p(p), m_nSize(nSize) {}

    int Pos() const { return m_nPos; }
    bool AtEnd() const { return m_nPos >= m_nSize; }
    bool Octet(unsigned char& value)
    {
        if (m_nPos >= m_nSize)
            return false;
        value = m_p[m_nPos++];
        return true;
    }
    bool Peek(unsigned char& value) const
    {
        if (m_nPos >= m_nSize)
            return false;
        value = m_p[m_nPos];
        return true;
    }
    bool Skip(int nCount)
    {
        if (nCount < 0 || nCount > m_nSize - m_nPos)
            return false;
        m_nPos += nCount;
        return true;
    }
    // One to five octets of seven bits each, most significant first.
    bool Integer(uint32_t& value)
    {
        value = 0;
        for (int i = 0; i < 5; ++i) {
            unsigned char octet;
            if (!Octet(octet))
                return false;
            value = (value << 7) | (octet & 0x7F);
            if (!(octet & 0x80))
                return true;
        }
        return false;
    }
    // An optional quote, up to 127 characters below 128, then a NUL or an
    // octet of 128 or more, which takes one further octet with it.
    bool Text(char (&out)[CPsaSms::kTextSize])
    {
        unsigned char octet;
        if (!Peek(octet))
            return false;
        if (octet == kQuote)
            ++m_nPos;
        int length = 0;
        for (;;) {
            if (!Octet(octet))
                return false;
            if (octet == 0)
                break;
            if (octet >= 0x80) {
                if (!Skip(1))
                    return false;
                break;
            }
            if (length == CPsaSms::kTextSize - 1)
                return false;
            out[length++] = (char)octet;
        }
        out[length] = '\0';
        return true;
    }

private:
    const unsigned char* m_p;
    int m_nSize;
    int m_nPos = 0;
};

CPsaSms::CPsaSms()
{
    memset(m_Segments, 0, sizeof m_Segments);
    ClearSettings();
}

CPsaSms::~CPsaSms()
{
    memset(m_bSegmentSeen, 0, sizeof m_bSegmentSeen);
}

void CPsaSms::ClearSettings()
{
    memset(m_bSegmentSeen, 0, sizeof m_bSegmentSeen);
    memset(m_nSegmentLength, 0, sizeof m_nSegmentLength);
    m_nSegments = 0;
    m_szTrigger[0] = '\0';
    m_szAppId[0] = '\0';
    m_szInitiator[0] = '\0';
}

int CPsaSms::PSA_SMS_Build(const unsigned char* pData, uint32_t nLength)
{
    if (!pData || nLength < kMinPayload) {
        ClearSettings();
        return VYX_PSA_SMS_FAIL;
    }
    uint8_t total = Octet(pData, kOctetTotal);
    uint8_t index = Octet(pData, kOctetIndex);
    if (total < 1 || total > kMaxSegments || index >= total) {
        ClearSettings();
        return VYX_PSA_SMS_FAIL;
    }
    if (m_nSegments == 0) {
        m_nSegments = total;
    } else if (m_nSegments != total) {
        ClearSettings();
        return VYX_PSA_SMS_FAIL;
    }
    if (m_bSegmentSeen[index])
        return VYX_PSA_SMS_OK;

    m_bSegmentSeen[index] = true;
    uint32_t held = nLength - 9;
    uint32_t count = held - kOctetData;
    if (count > (uint32_t)kSlotSize)
        count = kSlotSize;
    for (uint32_t i = 0; i < count; ++i)
        m_Segments[index][i] = Octet(pData, kOctetData + i);
    m_nSegmentLength[index] = (uint16_t)count;

    for (int i = 0; i < m_nSegments; ++i) {
        if (!m_bSegmentSeen[i])
            return VYX_PSA_SMS_OK;
    }
    return VYX_PSA_SMS_DONE;
}

bool CPsaSms::PSA_SMS_GetTrigger(char* pszOut, size_t nSize)
{
    if (m_nSegments == 0 || !pszOut)
        return false;
    for (int i = 0; i < m_nSegments; ++i) {
        if (!m_bSegmentSeen[i] || m_nSegmentLength[i] < 2)
            return false;
        int window = m_nSegmentLength[i] - 2;
        if (window > kHeaderWindow)
            window = kHeaderWindow;
        const unsigned char* pBlock = m_Segments[i] + 2;
        Reader header(pBlock, window);
        uint32_t headerLength = 0;
        {
            Reader peek(pBlock, window);
            if (!peek.Integer(headerLength))
                return false;
        }
        int bodyStart = (int)(headerLength % 256);
        if (bodyStart > window || !ParseHeader(header))
            return false;
        Reader body(pBlock + bodyStart, window - bodyStart);
        if (!ParseBody(body))
            return false;
    }
    size_t length = strlen(m_szTrigger);
    if (length + 1 > nSize)
        return false;
    memcpy(pszOut, m_szTrigger, length + 1);
    return true;
}

bool CPsaSms::ParseHeader(Reader& r)
{
    uint32_t headerLength;
    if (!r.Integer(headerLength))
        return false;
    int limitEnd = (int)(headerLength % 256);

    // Content type: a limit, a run of high octets no longer than it, and
    // the octet that ends the run.
    unsigned char limit, octet;
    if (!r.Octet(limit))
        return false;
    for (int run = 0;; ++run) {
        if (!r.Octet(octet))
            return false;
        if (!(octet & 0x80))
            break;
        if (run + 1 == limit) {
            if (!r.Octet(octet))
                return false;
            break;
        }
    }

    char scratch[kTextSize];
    // The limit octet is not counted against the header's length.
    while (r.Pos() - 1 < limitEnd) {
        if (!r.Peek(octet))
            return false;
        if (!(octet & 0x80)) {
            // A field by name: name and value are texts, skipped.
            if (!r.Text(scratch))
                return false;
            continue;
        }
        r.Skip(1);
        unsigned char value;
        uint32_t number;
        switch (octet & 0x7F) {
        case 5:   // Age
        case 52:  // Push-Flag
            if (!r.Octet(value))
                return false;
            break;
        case 8:
        case 61:
        case 71:  // Cache-Control
            if (!r.Octet(value))
                return false;
            if (value >= 128 && value <= 139)
                break;
            if (value <= 48) {
                if (!r.Skip(value))
                    return false;
                break;
            }
            if (value == 49) {
                if (!r.Integer(number))
                    return false;
                break;
            }
            return false;
        case 11:
        case 46:
        case 69:  // Content-Encoding, Content-Disposition
            if (!r.Peek(value))
                return false;
            if (value >= 128 && value <= 130) {
                r.Skip(1);
                break;
            }
            if (!r.Text(scratch))
                return false;
            break;
        case 12:  // Content-Language
            if (!r.Peek(value))
                return false;
            if (value == 136) {
                r.Skip(1);
                break;
            }
            if (!r.Text(scratch))
                return false;
            break;
        case 14:
        case 48:  // Content-Location, content URI
            if (!r.Text(m_szTrigger))
                return false;
            break;
        case 15:
        case 16:
        case 62:  // Content-MD5, Content-Range
            if (!r.Octet(value) || !r.Skip(value))
                return false;
            break;
        case 17:  // Content-Type
            if (!r.Octet(value) || value >= 128)
                return false;
            break;
        case 19:  // Etag
            if (!r.Text(scratch))
                return false;
            break;
        case 39:  // Transfer-Encoding
            if (!r.Peek(value))
                return false;
            if (value == 128) {
                r.Skip(1);
                break;
            }
            if (!r.Text(scratch))
                return false;
            break;
        case 47:  // application id
            if (!r.Text(m_szAppId))
                return false;
            break;
        case 49:  // initiator URI
            if (!r.Text(m_szInitiator))
                return false;
            break;
        default:  // Content-Length, Date, Expires, Last-Modified, unknown
            return false;
        }
    }
    return true;
}

bool CPsaSms::ParseBody(Reader& r)
{
    unsigned char octet;
    do {
        if (!r.Octet(octet))
            return false;
    } while (octet != kUrlElement);

    UrlText url;
    char inline_[kTextSize];
    while (r.Octet(octet)) {
        if (octet == 1)
            break;
        if (octet == 3) {
            if (!r.Text(inline_)) {
                // A text longer than a URL may be, or cut off by the end of
                // the segment: no address is taken from this body.
                url.bTooLong = true;
                break;
            }
            url.Append(inline_, (int)strlen(inline_));
            if (!r.Skip(1))
                break;
            continue;
        }
        const Token* pToken = nullptr;
        for (const Token& token : kTokens) {
            if (token.code == octet)
                pToken = &token;
        }
        if (!pToken)
            break;
        url.Append(pToken->text, (int)strlen(pToken->text));
    }
    if (!url.bTooLong)
        memcpy(m_szTrigger, url.text, url.length + 1);
    return true;
}

// The decoder of bootstrap SMS: a provisioning server sends the segments
// of a push message whose body holds the server's address in tokens. Each
// SMS store keeps one decoder, which collects the segments of one message
// and, once all are in, rebuilds the address. Plain C++ without Windows
// headers, so that its fuzzer runs natively.
#pragma once

#include <cstddef>
#include <cstdint>

class CPsaSms {
public:
    enum { VYX_PSA_SMS_OK = 0, VYX_PSA_SMS_DONE = 1, VYX_PSA_SMS_FAIL = 8 };
    // What a caller gives PSA_SMS_GetTrigger.
    static const int kTriggerBufferSize = 513;
    static const int kMaxSegments = 15;
    static const int kSlotSize = 514;
    static const int kTextSize = 128;

    CPsaSms();
    virtual ~CPsaSms();

    void ClearSettings();
    // Keeps one segment: OK while more are awaited, DONE when every one is
    // in, FAIL (everything dropped) for a payload that is missing, too
    // short, out of range or of another message.
    int PSA_SMS_Build(const unsigned char* pData, uint32_t nLength);
    // Decodes the segments and copies the address with its zero into the
    // buffer; false when a segment is missing or malformed, or it does not
    // fit nSize bytes.
    bool PSA_SMS_GetTrigger(char* pszOut, size_t nSize);

    const char* GetAppId() const { return m_szAppId; }
    const char* GetInitiator() const { return m_szInitiator; }

private:
    class Reader;
    bool ParseHeader(Reader& r);
    bool ParseBody(Reader& r);

    unsigned char m_Segments[kMaxSegments][kSlotSize];
    // How many octets of each slot the segment filled.
    uint16_t m_nSegmentLength[kMaxSegments];
    bool m_bSegmentSeen[kMaxSegments];
    uint8_t m_nSegments;
    char m_szTrigger[kTextSize];
    char m_szAppId[kTextSize];
    char m_szInitiator[kTextSize];
};

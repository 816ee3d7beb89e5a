// The layers above the control channel as the native tests see them: every
// buffer handed up is recorded (id, sub-code, payload) and released.
#pragma once

#include "CfgChannel.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

// Records what the control channel passes upwards so that a test can inspect it from another
// thread. Buffers are copied into RecordedMessage entries and released at once, so the records
// stay valid on their own. One mutex guards the lists, whose getters return copies, while the two
// counters are atomic and read without it. The lists only grow, so a wait for a number of media
// changes counts from construction.
struct RecordedMessage {
    int id;
    int subCode;
    std::vector<unsigned char> payload;
};

class CRecordingUpper : public kivra::ICfgUpper {
public:
    // The driver's own notices (pseudo-id 128) apart from the modem's messages.
    void OnOidMessage(kivra::CfgBuffer* buffer) override
    {
        Record(buffer->desc.id == 128 ? m_notices : m_oid, buffer);
    }
    void OnIpPacket(kivra::CfgBuffer* buffer) override { Record(m_ip, buffer); }
    // The port is widened to int before comparing, so the initial -1 matches none of 0 to 65535
    // and nothing is filtered until FilterPort is called.
    bool PortFiltered(kivra::u8, kivra::u16 port) override { return port == m_filteredPort; }
    void KickWork() override { m_kicks++; }
    void OnLinkUpNotice() override { m_linkUpNotices++; }
    void SetMediaStatus(kivra::u32 status) override
    {
        {
            std::lock_guard<std::mutex> h(m_lock);
            m_media.push_back(status);
        }
        m_mediaChanged.notify_all();
    }

    std::vector<RecordedMessage> Oid() { std::lock_guard<std::mutex> h(m_lock); return m_oid; }
    std::vector<RecordedMessage> Notices() { std::lock_guard<std::mutex> h(m_lock); return m_notices; }
    std::vector<RecordedMessage> Ip() { std::lock_guard<std::mutex> h(m_lock); return m_ip; }
    std::vector<kivra::u32> Media() { std::lock_guard<std::mutex> h(m_lock); return m_media; }
    void WaitMedia(size_t count)
    {
        std::unique_lock<std::mutex> h(m_lock);
        // Returns at once if enough changes were recorded earlier; otherwise it blocks with no
        // time limit.
        m_mediaChanged.wait(h, [&] { return m_media.size() >= count; });
    }
    int Kicks() const { return m_kicks; }
    int LinkUpNotices() const { return m_linkUpNotices; }
    void FilterPort(int port) { m_filteredPort = port; }

private:
    void Record(std::vector<RecordedMessage>& into, kivra::CfgBuffer* buffer)
    {
        RecordedMessage m{buffer->desc.id, buffer->desc.subCode,
                          {buffer->desc.payload, buffer->desc.payload + buffer->desc.payloadLength}};
        // The payload has been copied by now, and the buffer must not be touched after this
        // release.
        kivra::MsgRelease(buffer);
        std::lock_guard<std::mutex> h(m_lock);
        into.push_back(m);
    }

    std::mutex m_lock;
    std::vector<RecordedMessage> m_oid, m_ip, m_notices;
    std::vector<kivra::u32> m_media;
    std::condition_variable m_mediaChanged;
    std::atomic<int> m_kicks{0}, m_linkUpNotices{0};
    int m_filteredPort = -1;
};

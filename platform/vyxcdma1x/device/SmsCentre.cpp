// Message records at the modem's offsets. An arriving message is checked
// field by field against the record it must fit, so a test gets a reason
// instead of a cut-off message.
#include "SmsCentre.h"

#include <cstdio>
#include <ctime>

#include "Device.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

const char* const kInbox = "sms.inbox";
const char* const kSent = "sms.sent";

// One table serves two readers: Arrive checks a given value against width, and TakeOldest writes
// it at offset. A width other than 4 or 2 is written there as a single byte.
struct NumberField {
    const char* name;
    size_t offset;
    size_t width;  // 1, 2 or 4 bytes
    uint32_t initial;
};

// Numeric fields of the retrieval record and their defaults.
const NumberField kNumbers[] = {
    {"category", 16, 4, 0},    {"teleservice", 20, 4, 1}, {"serviceCategory", 24, 2, 0},
    {"tlAck", 26, 1, 0},       {"type", 28, 4, 1},        {"digitMode", 32, 1, 0},
    {"numberMode", 33, 1, 0},  {"numberType", 34, 1, 0},  {"numberingPlan", 35, 1, 0},
    {"priority", 176, 4, 0},   {"privacy", 180, 4, 0},    {"language", 184, 4, 1},
    {"userAck", 188, 1, 0},    {"deliveryAck", 189, 1, 0}, {"userResponse", 190, 1, 0},
    {"alert", 193, 1, 0},      {"encoding", 196, 4, 2},   {"id", 224, 4, 0},
};

struct TextField {
    const char* name;
    size_t offset;
    size_t max;            // characters, a zero follows
    size_t lengthOffset;   // where its length byte goes (0: none)
};

const TextField kTexts[] = {
    {"from", 37, 49, 36},
    {"subaddress", 90, 49, 89},
    {"callback", 141, 34, 140},
};

// The four names at the end have code of their own in Arrive and TakeOldest. A new special field
// must be added here too, or Arrive refuses it.
bool IsKnown(const std::string& name)
{
    for (const NumberField& f : kNumbers)
        if (name == f.name)
            return true;
    for (const TextField& f : kTexts)
        if (name == f.name)
            return true;
    return name == "text" || name == "data" || name == "time" || name == "voicemails";
}

// Test texts come as UTF-8; 16-bit messages carry UTF-16LE.
bool Utf16Of(const std::string& utf8, std::string* out)
{
    out->clear();
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = (unsigned char)utf8[i];
        uint32_t code;
        size_t extra;
        if (c < 0x80) {
            code = c;
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        if (extra > utf8.size() - i - 1)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            unsigned char next = (unsigned char)utf8[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29
            // = 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        i += extra + 1;
        auto put = [out](uint32_t unit) {
            out->push_back((char)(unit & 0xFF));
            out->push_back((char)(unit >> 8));
        };
        // Codes past 16 bits become a surrogate pair. For U+1F600 the remainder is 0xF600; its
        // upper bits 0x3D give D83D, its lower ten 0x200 give DE00, stored as 3D D8 00 DE.
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 | (code >> 10));
            put(0xDC00 | (code & 0x3FF));
        } else {
            put(code);
        }
    }
    return true;
}

uint8_t Bcd(int value)
{
    return (uint8_t)(((value / 10) % 10) << 4 | (value % 10));
}

// "YYYY-MM-DD hh:mm:ss" into the record's six bytes, BCD as the network
// sends them, the year's two digits too.
bool StampOf(const std::string& text, uint8_t stamp[6])
{
    int y, mo, d, h, mi, s;
    char tail;
    // The seventh conversion catches anything after the seconds: with a trailing character sscanf
    // returns 7, with a part missing fewer than 6, and both are refused.
    if (sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
        return false;
    if (y < 2000 || y > 2099 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 ||
        h < 0 || mi < 0 || s < 0)
        return false;
    // Written after the checks, so a refused text leaves the six bytes as they were. 2024-03-09
    // 17:05:00 becomes 24 03 09 17 05 00 in hex.
    stamp[0] = Bcd(y - 2000);
    stamp[1] = Bcd(mo);
    stamp[2] = Bcd(d);
    stamp[3] = Bcd(h);
    stamp[4] = Bcd(mi);
    stamp[5] = Bcd(s);
    return true;
}

std::string NowStamp(const CModemState& state)
{
    // A set time.fixed replaces the clock and is returned as it stands. Arrive runs it through
    // StampOf, so a malformed setting refuses messages that bring no time.
    const std::string& fixed = state.Text("time.fixed");
    if (!fixed.empty())
        return fixed;
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char text[32];
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

std::string CSmsCentre::Serialise(const SmsFields& fields)
{
    // The map gives the lines in name order. Names go in unescaped, so one with '=' or a newline
    // would not come back from Parse. No fields give an empty item, which Parse refuses.
    std::string item;
    for (const auto& field : fields) {
        if (!item.empty())
            item += '\n';
        item += field.first + "=" + EscapeLine(field.second);
    }
    return item;
}

bool CSmsCentre::Parse(const std::string& item, SmsFields* fields)
{
    fields->clear();
    size_t start = 0;
    // The last line sets start one past item.size(), which ends the loop. With <= an empty item or
    // a trailing newline still gives an empty line, which is refused for want of '='.
    while (start <= item.size()) {
        size_t end = item.find('\n', start);
        if (end == std::string::npos)
            end = item.size();
        std::string line = item.substr(start, end - start);
        size_t equals = line.find('=');
        std::string value;
        if (equals == std::string::npos || !UnescapeLine(line.substr(equals + 1), &value))
            return false;
        (*fields)[line.substr(0, equals)] = value;
        start = end + 1;
    }
    return true;
}

bool CSmsCentre::Arrive(const SmsFields& given, std::string* error)
{
    // Works on a copy and checks everything before it changes the state, so a refused message uses
    // up no id and sends no notification.
    SmsFields fields = given;
    for (const auto& field : fields) {
        if (!IsKnown(field.first)) {
            *error = "no such message field: " + field.first;
            return false;
        }
    }
    for (const NumberField& f : kNumbers) {
        auto it = fields.find(f.name);
        uint32_t v = f.initial;
        if (it != fields.end() && !ParseNumber(it->second, &v)) {
            *error = std::string(f.name) + " is not a number";
            return false;
        }
        // A 32-bit value needs no check, and shifting it by 32 would be undefined. For a one-byte
        // field 255 >> 8 is 0 and passes, 300 >> 8 is 1 and is refused.
        if (f.width < 4 && v >> (8 * f.width)) {
            *error = std::string(f.name) + " does not fit its field";
            return false;
        }
    }
    for (const TextField& f : kTexts) {
        auto it = fields.find(f.name);
        if (it != fields.end() && it->second.size() > f.max) {
            *error = std::string(f.name) + " holds at most " + std::to_string(f.max) + " characters";
            return false;
        }
    }
    if (fields.count("voicemails")) {
        const std::string& count = fields["voicemails"];
        if (count.size() > 2 || count.find_first_not_of("0123456789") != std::string::npos) {
            *error = "voicemails takes at most two digits";
            return false;
        }
    }
    // User data: raw bytes in hex, or a text (UTF-16LE when encoding is 4).
    std::string data;
    // When both are given, data wins and text is dropped unread.
    if (fields.count("data")) {
        if (!BytesOfHex(fields["data"], &data)) {
            *error = "data is not hex";
            return false;
        }
    } else if (fields.count("text")) {
        uint32_t encoding = 2;
        if (fields.count("encoding"))
            ParseNumber(fields["encoding"], &encoding);
        if (encoding == 4) {
            if (!Utf16Of(fields["text"], &data)) {
                *error = "text is not UTF-8";
                return false;
            }
        } else {
            data = fields["text"];
        }
    }
    // Counted after conversion: a UTF-16 text fits 120 characters of two bytes, or 60 surrogate
    // pairs.
    if (data.size() > kSmsUserDataMax) {
        *error = "user data holds at most 240 bytes";
        return false;
    }
    // From here on the message carries its bytes as hex alone, so TakeOldest need not know how the
    // text was encoded.
    fields.erase("text");
    fields["data"] = HexOf(data);

    CModemState& state = m_device.State();
    if (!fields.count("time"))
        fields["time"] = NowStamp(state);
    uint8_t stamp[6];
    if (!StampOf(fields["time"], stamp)) {
        *error = "time takes YYYY-MM-DD hh:mm:ss";
        return false;
    }
    if (!fields.count("id")) {
        uint32_t id = state.Num("sms.nextId");
        fields["id"] = std::to_string(id);
        state.SetNum("sms.nextId", id + 1);
    }

    // The message is queued before the notification is built, so the count from Waiting() includes
    // it.
    state.List(kInbox).push_back(Serialise(fields));
    state.ListChanged();
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_SmsStatus).Half(8, (uint16_t)Waiting()).Half(12, 0).Word(16, 0));
    return true;
}

uint32_t CSmsCentre::Waiting() const
{
    return (uint32_t)m_device.State().List(kInbox).size();
}

bool CSmsCentre::TakeOldest(std::string* record, std::string* userData)
{
    std::vector<std::string>& inbox = m_device.State().List(kInbox);
    SmsFields fields;
    // A message the state file mangled is dropped rather than kept forever.
    while (!inbox.empty() && !Parse(inbox.front(), &fields)) {
        inbox.erase(inbox.begin());
        m_device.State().ListChanged();
    }
    if (inbox.empty())
        return false;
    // With sms.keepRetrieved set the message stays at the front and the next call returns it
    // again. Parse has already copied the fields out, so the record can be built after the erase.
    if (m_device.State().Num("sms.keepRetrieved") == 0) {
        inbox.erase(inbox.begin());
        m_device.State().ListChanged();
    }

    record->assign(kRetrieveRecordSize, '\0');
    uint8_t* r = reinterpret_cast<uint8_t*>(&(*record)[0]);
    vyxwire::PutLE32(r, (uint32_t)kRetrieveRecordSize);
    for (const NumberField& f : kNumbers) {
        uint32_t v = f.initial;
        if (fields.count(f.name))
            ParseNumber(fields[f.name], &v);
        if (f.width == 4)
            vyxwire::PutLE32(r + f.offset, v);
        else if (f.width == 2)
            vyxwire::PutLE16(r + f.offset, (uint16_t)v);
        else
            r[f.offset] = (uint8_t)v;
    }
    for (const TextField& f : kTexts) {
        const std::string& text = fields[f.name];
        size_t length = text.size() < f.max ? text.size() : f.max;
        r[f.lengthOffset] = (uint8_t)length;
        text.copy(reinterpret_cast<char*>(r + f.offset), length);
    }
    const std::string& count = fields["voicemails"];
    // At most two digits, at 191 and 192; a third would land on the alert byte at 193.
    count.copy(reinterpret_cast<char*>(r + 191), count.size() < 2 ? count.size() : 2);
    StampOf(fields["time"], r + 200);
    // Counted after the erase, so a message taken out is not part of it; a kept one is.
    vyxwire::PutLE32(r + 228, Waiting());
    BytesOfHex(fields["data"], userData);
    if (userData->size() > kSmsUserDataMax)
        userData->resize(kSmsUserDataMax);
    vyxwire::PutLE32(r + 236, (uint32_t)userData->size());
    return true;
}

bool CSmsCentre::Store(const std::string& record, const std::string& text)
{
    if (m_store.size() >= m_device.State().Num("sms.storeCapacity"))
        return false;
    // The record must reach at least to offset 199, the last byte read below. The fields sit where
    // the retrieval record has them, with the recipient in the place of the sender.
    const uint8_t* r = reinterpret_cast<const uint8_t*>(record.data());
    Copy copy;
    copy.id = vyxwire::GetLE16(r + 4);
    // The limits keep a wrong length byte from running into later fields: 37 + 52 stops before 89,
    // and 141 + 35 stops before the priority at 176.
    size_t toLength = r[36] < 52 ? r[36] : 52;
    size_t callbackLength = r[140] < 35 ? r[140] : 35;
    copy.fields["to"] = std::string(reinterpret_cast<const char*>(r + 37), toLength);
    copy.fields["callback"] = std::string(reinterpret_cast<const char*>(r + 141), callbackLength);
    copy.fields["teleservice"] = std::to_string(vyxwire::GetLE32(r + 20));
    copy.fields["priority"] = std::to_string(vyxwire::GetLE32(r + 176));
    copy.fields["deliveryAck"] = std::to_string(r[189]);
    copy.fields["encoding"] = std::to_string(vyxwire::GetLE32(r + 196));
    copy.fields["data"] = HexOf(text.substr(0, kSmsUserDataMax));
    copy.fields["copyId"] = std::to_string(copy.id);
    m_store.push_back(std::move(copy));
    return true;
}

void CSmsCentre::Send()
{
    uint32_t period = m_device.State().Num("timing.smsSendMs");
    uint32_t delay = 0;
    for (const Copy& copy : m_store) {
        // Copies go out one period apart: with 500 ms the first three are due after 500, 1000 and
        // 1500. The callback holds its own Copy, because m_store is emptied right below; that also
        // frees the capacity Store checks.
        delay += period;
        m_device.After(delay, [this, copy] { Deliver(copy); });
    }
    m_store.clear();
}

void CSmsCentre::Deliver(const Copy& copy)
{
    CModemState& state = m_device.State();
    if (state.Num("sms.sendNever"))
        return;
    const std::string& failTo = state.Text("sms.failTo");
    // An empty sms.failTo applies the cause and error to all recipients, otherwise to the one that
    // matches. With sms.sendCause at 0 the copy counts as sent.
    bool failing = failTo.empty() || failTo == copy.fields.at("to");
    uint32_t cause = failing ? state.Num("sms.sendCause") : 0;
    uint32_t error = failing ? state.Num("sms.sendError") : 0;
    m_device.Emit(CNotifyRecord(VYX_NOTIFY_SmsSendStatus)
                      .Word(8, copy.id)
                      .Half(12, (uint16_t)cause)
                      .Half(16, (uint16_t)error));
    if (cause != 0)
        return;
    state.List(kSent).push_back(Serialise(copy.fields));
    state.ListChanged();
    if (!state.Num("sms.deliveryAck"))
        return;
    SmsFields ack{{"type", "4"}, {"teleservice", "1"}, {"id", std::to_string(copy.id)}};
    const std::string& to = copy.fields.at("to");
    // Store keeps up to 52 characters of the recipient, Arrive takes 49 in "from". A longer one is
    // left out, as Arrive would refuse the whole acknowledgement.
    if (to.size() <= 49)
        ack["from"] = to;
    // ack is captured by value since the local is gone when the timer runs. It takes the same way
    // in as a test's message: queue, then notification.
    m_device.After(state.Num("timing.smsSendMs"), [this, ack] {
        std::string ignored;
        Arrive(ack, &ignored);
    });
}

}  // namespace zjmodem

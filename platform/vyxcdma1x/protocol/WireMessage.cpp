// Message encodings; lengths and counts are checked against the limits of
// WireFormat.h before anything is kept.
#include "WireMessage.h"

#include "WireFormat.h"
#include "WireReader.h"
#include "WireWriter.h"

namespace vyxwire {

// Turns message structs into complete frames and frames back into structs. Each encoder opens a
// CWireWriter with its frame type and sequence, appends the fields in a fixed order and takes the
// result. The matching decoder checks the type and reads the same order through a CWireReader, so
// the two must change together. A decoder that returns false may leave its target partly filled.
WireValue WireValue::Number(uint32_t v)
{
    WireValue value;
    value.tag = kValueNumber;
    value.number = v;
    return value;
}

WireValue WireValue::Data(std::string b)
{
    WireValue value;
    value.tag = kValueBytes;
    value.bytes = std::move(b);
    return value;
}

namespace {

void PutValues(CWireWriter& w, const std::vector<WireValue>& values)
{
    w.U8((uint8_t)values.size());
    for (const WireValue& v : values) {
        w.U8(v.tag);
        if (v.tag == kValueNumber)
            w.U32(v.number);
        else
            w.Bytes(v.bytes);
    }
}

bool GetValues(CWireReader& r, std::vector<WireValue>* values)
{
    uint8_t count = r.U8();
    if (count > kMaxValues)
        return false;
    // Stops once a read fails. The last value pushed may then hold defaults, but r.Ok() is false
    // and the decoder rejects the message.
    for (uint8_t i = 0; i < count && r.Ok(); ++i) {
        WireValue v;
        v.tag = r.U8();
        if (v.tag == kValueNumber)
            v.number = r.U32();
        else if (v.tag == kValueBytes)
            v.bytes = r.Bytes(kMaxFrame);
        else
            return false;
        values->push_back(std::move(v));
    }
    return r.Ok();
}

}  // namespace

std::vector<uint8_t> Encode(const CallRequest& m)
{
    CWireWriter w(kFrameCall, m.seq);
    w.ShortText(m.name);
    w.U32(m.timeout);
    PutValues(w, m.args);
    return w.Take();
}

std::vector<uint8_t> Encode(const CallReply& m)
{
    CWireWriter w(kFrameReply, m.seq);
    w.U32(m.result);
    PutValues(w, m.outputs);
    return w.Take();
}

std::vector<uint8_t> Encode(const ControlRequest& m)
{
    CWireWriter w(kFrameControl, m.seq);
    w.U8((uint8_t)m.args.size());
    for (const std::string& a : m.args)
        w.Bytes(a);
    return w.Take();
}

std::vector<uint8_t> Encode(const ControlReply& m)
{
    CWireWriter w(kFrameControlReply, m.seq);
    w.U32(m.code);
    w.Bytes(m.text);
    return w.Take();
}

std::vector<uint8_t> EncodeNotify(const std::string& record)
{
    // A notification answers no request, so its sequence is a plain 0 and DecodeNotify does not
    // look at it. The record goes in without a length of its own; the frame length bounds it.
    CWireWriter w(kFrameNotify, 0);
    w.Raw(record.data(), record.size());
    return w.Take();
}

bool Decode(const Frame& f, CallRequest* m)
{
    if (f.type != kFrameCall)
        return false;
    CWireReader r(f.body, f.bodyLength);
    m->seq = f.seq;
    m->name = r.ShortText();
    m->timeout = r.U32();
    m->args.clear();
    // The order matters: GetValues has to consume the arguments before AtEnd can look for leftover
    // bytes.
    return GetValues(r, &m->args) && r.AtEnd() && !m->name.empty();
}

bool Decode(const Frame& f, CallReply* m)
{
    if (f.type != kFrameReply)
        return false;
    CWireReader r(f.body, f.bodyLength);
    m->seq = f.seq;
    m->result = r.U32();
    m->outputs.clear();
    return GetValues(r, &m->outputs) && r.AtEnd();
}

bool Decode(const Frame& f, ControlRequest* m)
{
    if (f.type != kFrameControl)
        return false;
    CWireReader r(f.body, f.bodyLength);
    m->seq = f.seq;
    uint8_t count = r.U8();
    if (count > kMaxControlArgs)
        return false;
    m->args.clear();
    for (uint8_t i = 0; i < count && r.Ok(); ++i)
        m->args.push_back(r.Bytes(kMaxFrame));
    // AtEnd is false after a failed read too, so this one test covers a cut-off string as well as
    // trailing bytes.
    return r.AtEnd();
}

bool Decode(const Frame& f, ControlReply* m)
{
    if (f.type != kFrameControlReply)
        return false;
    CWireReader r(f.body, f.bodyLength);
    m->seq = f.seq;
    m->code = r.U32();
    m->text = r.Bytes(kMaxFrame);
    return r.AtEnd();
}

bool DecodeNotify(const Frame& f, std::string* record)
{
    // Bodies of 4 to 4096 bytes pass; one of 3 bytes is refused before the copy.
    if (f.type != kFrameNotify || f.bodyLength < 4 || f.bodyLength > kMaxRecord)
        return false;
    record->assign(reinterpret_cast<const char*>(f.body), f.bodyLength);
    return true;
}

}  // namespace vyxwire

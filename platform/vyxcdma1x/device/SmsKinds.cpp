// Named kinds of message, turned into the fields of the messages the
// network would send for them.
#include "SmsKinds.h"

#include <map>

#include "ModemState.h"

namespace zjmodem {

namespace {

// The address the carrier's e-mail gateway sends from.
const char kGatewayAddress[] = "6245";
// Bytes, not characters; taken when a multipart message names no size.
const size_t kPartSize = 160;

struct Preset {
    const char* kind;
    std::map<std::string, std::string> fields;  // taken unless the test gave them
};

const Preset kPresets[] = {
    {"text", {{"teleservice", "1"}, {"type", "1"}}},
    {"page", {{"teleservice", "0"}, {"type", "1"}}},
    {"voicemail", {{"teleservice", "4"}, {"type", "1"}}},
    {"trigger", {{"teleservice", "7"}, {"type", "1"}, {"encoding", "0"}}},
    {"ack", {{"teleservice", "1"}, {"type", "4"}}},
    {"gateway", {{"teleservice", "1"}, {"type", "1"}, {"from", kGatewayAddress}}},
    {"multipart", {{"teleservice", "1"}, {"type", "1"}}},
};

// Cuts a UTF-8 text into pieces of at most size bytes, never inside a
// character.
std::vector<std::string> Pieces(const std::string& text, size_t size)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start + size < text.size() ? start + size : text.size();
        // Moves the cut back to the start of a character: "aéb" in pieces of 2 would be cut before
        // the second byte of é, so it gives "a", "é", "b". Stopping at start + 1 keeps each piece
        // non-empty, without which the outer loop would not end.
        while (end < text.size() && end > start + 1 && ((unsigned char)text[end] & 0xC0) == 0x80)
            --end;
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

}  // namespace

bool ExpandSmsKind(const SmsFields& given, std::vector<SmsFields>* messages, std::string* error)
{
    messages->clear();
    auto kind = given.find("kind");
    if (kind == given.end()) {
        messages->push_back(given);
        return true;
    }
    const Preset* preset = nullptr;
    for (const Preset& p : kPresets)
        if (kind->second == p.kind)
            preset = &p;
    if (!preset) {
        *error = "no such message kind: " + kind->second;
        return false;
    }
    SmsFields fields = given;
    // Arrive knows no such field, so it must go; count, sender and size are taken out likewise by
    // the kinds that use them.
    fields.erase("kind");
    // insert leaves a field the test gave as it is, so the preset fills just the gaps.
    for (const auto& field : preset->fields)
        fields.insert(field);
    if (kind->second == "voicemail") {
        auto count = fields.find("count");
        fields["voicemails"] = count == fields.end() ? "1" : count->second;
        fields.erase("count");
    }
    if (kind->second == "gateway") {
        auto sender = fields.find("sender");
        if (sender == fields.end()) {
            *error = "a gateway message takes sender=";
            return false;
        }
        // Without a text this is the sender and a space.
        fields["text"] = sender->second + " " + fields["text"];
        fields.erase("sender");
    }
    if (kind->second != "multipart") {
        messages->push_back(fields);
        return true;
    }
    uint32_t size = kPartSize;
    // A size of 0 would keep Pieces from ever moving on.
    if (fields.count("size") && (!ParseNumber(fields["size"], &size) || size == 0)) {
        *error = "size is a number above 0";
        return false;
    }
    fields.erase("size");
    // An empty text yields no pieces and so no messages, still with true. Parts differ in text
    // alone: a given id or time is the same in all of them.
    for (const std::string& piece : Pieces(fields["text"], size)) {
        SmsFields part = fields;
        part["text"] = piece;
        messages->push_back(part);
    }
    return true;
}

}  // namespace zjmodem

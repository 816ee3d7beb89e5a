// The modem's side of SMS: messages waiting to be fetched (kept across power
// cycles), the store of outgoing copies, and the network's answer to each
// sent copy. A message is a set of named fields, the same names a test uses
// to make one arrive.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zjmodem {

class CDevice;

using SmsFields = std::map<std::string, std::string>;

// Sizes of the two records as 32-bit Windows lays them out; the library
// converts the caller's records to and from these.
constexpr size_t kRetrieveRecordSize = 244;
constexpr size_t kStoreRecordSize = 232;
constexpr size_t kSmsUserDataMax = 240;

class CSmsCentre {
public:
    explicit CSmsCentre(CDevice& device) : m_device(device) {}

    // A message arrives from the network: queued, then notification 17.
    bool Arrive(const SmsFields& fields, std::string* error);
    uint32_t Waiting() const;
    // Takes the oldest waiting message out as a retrieval record and its user
    // data; false when none waits.
    bool TakeOldest(std::string* record, std::string* userData);

    // An outgoing copy from a store record and its text; false: store full.
    bool Store(const std::string& record, const std::string& text);
    size_t Stored() const { return m_store.size(); }
    // Sends every stored copy; each gets its notification 18 later.
    void Send();

    static std::string Serialise(const SmsFields& fields);
    static bool Parse(const std::string& item, SmsFields* fields);

private:
    struct Copy {
        uint16_t id;
        SmsFields fields;  // to, callback, data (hex), encoding, priority
    };

    void Deliver(const Copy& copy);

    CDevice& m_device;
    std::vector<Copy> m_store;
};

}  // namespace zjmodem

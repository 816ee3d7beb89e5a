// What the simulated modem keeps across power cycles: named values (numbers,
// texts, byte strings) from one schema with their defaults, and a few lists
// (waiting and sent messages). Saved as a text file, one value a line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zjmodem {

enum class StateKind { Number, Text, Bytes };

struct StateField {
    std::string name;
    StateKind kind;
    std::string initial;  // texts as they are, numbers in decimal, bytes raw
    uint32_t maxLength;   // texts and bytes; values are cut to it
};

class CModemState {
public:
    CModemState();

    // The schema entry of a name; files ("file.<name>") are made on demand.
    static const StateField* Field(const std::string& name);
    static std::vector<std::string> Names();

    uint32_t Num(const std::string& name) const;
    const std::string& Text(const std::string& name) const;
    bool Has(const std::string& name) const;

    // Library writes: texts too long for their field are cut, never refused.
    void SetNum(const std::string& name, uint32_t value);
    void SetText(const std::string& name, const std::string& value);
    void Erase(const std::string& name);

    // Test writes: the value in its printed form; false with a reason when it
    // does not fit the field.
    bool SetPrinted(const std::string& name, const std::string& printed, std::string* error);
    std::string Printed(const std::string& name) const;

    std::vector<std::string>& List(const std::string& name);
    const std::vector<std::string>& List(const std::string& name) const;
    void ListChanged() { m_dirty = true; }

    // A file that does not parse leaves the state untouched and says why.
    bool Load(const std::string& path, std::string* error);
    // Writes a temporary file beside the target and moves it into place.
    bool Save(const std::string& path, std::string* error) const;

    bool IsDirty() const { return m_dirty; }
    void ClearDirty() { m_dirty = false; }

    // Back to the factory values, lists emptied.
    void Reset();

    // While a programming session is open, the first library write of each
    // value keeps what it replaced, so the session can be abandoned. Test
    // writes are not kept: they stand for the world, not the program.
    void StartJournal();
    void StopJournal();
    // Puts back the kept values whose names pass the filter, and forgets them.
    void RollBack(bool (*belongs)(const std::string& name, uint32_t nam), uint32_t nam);
    bool IsJournaling() const { return m_journaling; }

private:
    void Keep(const std::string& name);

    std::map<std::string, std::string> m_values;
    // Name to the value before the session's first write; absent values
    // are kept as absent.
    std::map<std::string, std::pair<bool, std::string>> m_journal;
    bool m_journaling = false;
    std::map<std::string, std::vector<std::string>> m_lists;
    bool m_dirty = false;
};

// IMSI_S1 (24 bits) and IMSI_S2 (10 bits) of ten digits as the air
// interface codes them; 0 for any other text.
uint32_t ImsiS1Of(const std::string& digits);
uint32_t ImsiS2Of(const std::string& digits);

// Parses "123", "0x7B" or "-1" (kept as its 32-bit two's complement).
bool ParseNumber(const std::string& text, uint32_t* value);
std::string HexOf(const std::string& bytes);
bool BytesOfHex(const std::string& hex, std::string* bytes);
// One line of the state file carries any byte: backslash escapes.
std::string EscapeLine(const std::string& text);
bool UnescapeLine(const std::string& line, std::string* text);

}  // namespace zjmodem

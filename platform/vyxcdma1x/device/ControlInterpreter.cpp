// Control commands, one table row each. Events that only change a status
// value share one row format: the value to set and the notification it sends.
#include "ControlInterpreter.h"

#include <algorithm>
#include <iterator>

#include "Device.h"
#include "FunctionTable.h"
#include "SmsKinds.h"
#include "VyxCodes.h"
#include "WireFormat.h"

namespace zjmodem {

namespace {

// Code 0 marks success and 1 a refusal; the text is what the test reads in both cases.
ControlAnswer Done(const std::string& text = "ok")
{
    return ControlAnswer{0, text};
}

ControlAnswer Refused(const std::string& text)
{
    return ControlAnswer{1, text};
}

bool Number(const std::string& text, uint32_t* value)
{
    return ParseNumber(text, value);
}

// Status events: "event <name> <value>" sets the value and notifies.
struct StatusEvent {
    const char* name;
    const char* key;
    // Id of the record sent, which carries the new value as the word at byte 8.
    uint32_t notify;
};

// Event searches this table before its other kinds, so a row named like one of those would hide
// it. Help lists these names separately and needs the same change.
const StatusEvent kStatusEvents[] = {
    {"rssi", "radio.rssi", VYX_NOTIFY_Rssi},
    {"service", "radio.service", VYX_NOTIFY_ServiceIndication},
    {"roaming", "radio.roaming", VYX_NOTIFY_RoamingStatus},
    {"prev", "radio.prev", VYX_NOTIFY_Prev},
    {"packetzone", "radio.packetZone", VYX_NOTIFY_TechPacketZone},
    {"headset", "audio.headset", VYX_NOTIFY_HeadsetState},
    {"v42bis", "radio.v42bis", VYX_NOTIFY_V42BisEnabled},
    {"privacy", "call.privacy", VYX_NOTIFY_CallPrivacy},
    {"e911", "e911.mode", VYX_NOTIFY_E911Mode},
};

using CI = CControlInterpreter;

struct Command {
    const char* name;
    size_t minArgs;  // words after the command's name
    // Handlers receive all the words, so args[0] is the command's own name and its first argument
    // is args[1].
    ControlAnswer (CI::*run)(const std::vector<std::string>&);
};

}  // namespace

// Written by hand, apart from the command table in Run: a new command does not show up here by
// itself.
std::string CControlInterpreter::Help()
{
    return "ping\n"
           "get <name>\n"
           "set <name> <value> [<name> <value>...]\n"
           "dump                          every state value\n"
           "factory                       back to the factory state\n"
           "fail <function> <code> [count] [after]  after: calls passed first\n"
           "delay <function> <ms> [count]\n"
           "noanswer <function> [count]\n"
           "clear [function]              faults off\n"
           "log [clear]                   the calls the library made\n"
           "sessions                      library sessions open\n"
           "list <sms.inbox|sms.sent>\n"
           "event sms <field=value>...    from text data encoding teleservice type id time ...\n"
           "  kind=text|page|voicemail count=|trigger|ack|gateway sender=|multipart size=\n"
           "event incoming <number> [name]\n"
           "event end [voice|data|all] [reason]\n"
           "event rssi|service|roaming|prev|packetzone|headset|v42bis|privacy|e911 <value>\n"
           "event mip <code> [extended]   Mobile IP registration refused; the data call ends\n"
           "event powersave <0|1>\n"
           "event heartbeat <on|off>\n"
           "event dormant <0|1>\n"
           "event dialup <1x|qnc> [origination]\n"
           "event hangup\n"
           "event reset\n"
           "event firmware <version> [build date] [zj version] [zj build date]\n"
           "event position [<field>=<n>]...  a GPS fix (53); fields: protocol lat.valid lat.hem lat.deg\n"
           "  lat.min lat.sec lat.tenth, lon.* alike, alt.valid alt.sign alt.m alt.tenth vel.valid\n"
           "  vel.kmh vel.tenth head.valid head.deg time.valid hour minute second day month year\n"
           "event notify <id> [w<offset>=<n>] [h<offset>=<n>] [t<offset>=<text>]...\n"
           "event digital <line 1-4> <0|1>  a digital line's state (54)\n"
           "event analog <input 1-4> <raw> <current>  an analog input's values (55)\n"
           "shutdown\n"
           "serial                        the COM port's side: mode, flash range, what came\n"
           "sessionpassword <profile>     \"given:\" and the session password, or \"none\"\n" +
           CUsbEnd::Help();
}

ControlAnswer CControlInterpreter::Run(const std::vector<std::string>& args)
{
    static const Command commands[] = {
        {"ping", 0, &CI::Ping},
        {"get", 1, &CI::Get},
        {"set", 2, &CI::Set},
        {"dump", 0, &CI::Dump},
        {"factory", 0, &CI::Factory},
        {"fail", 2, &CI::Fault},
        {"delay", 2, &CI::Fault},
        {"noanswer", 1, &CI::Fault},
        {"clear", 0, &CI::Clear},
        {"log", 0, &CI::Log},
        {"sessions", 0, &CI::Sessions},
        {"list", 1, &CI::List},
        {"event", 1, &CI::Event},
        {"shutdown", 0, &CI::Shutdown},
        {"help", 0, &CI::HelpCommand},
        {"usb", 1, &CI::Usb},
        {"serial", 0, &CI::Serial},
        {"sessionpassword", 1, &CI::SessionPassword},
    };
    if (args.empty())
        return Refused("no command");
    for (const Command& c : commands) {
        if (args[0] != c.name)
            continue;
        // The list is not empty here, so the subtraction cannot wrap. "fail X 5" has three words,
        // 3 - 1 = 2, which meets its minimum. Handlers rely on this to read their required words
        // unchecked; optional ones they must check themselves, and surplus words are not refused
        // here.
        if (args.size() - 1 < c.minArgs)
            return Refused("too few words; see help");
        return (this->*c.run)(args);
    }
    return Refused("unknown command: " + args[0]);
}

ControlAnswer CControlInterpreter::Ping(const Args&)
{
    return Done("pong");
}

ControlAnswer CControlInterpreter::Usb(const Args& a)
{
    return m_device.Usb().Control(a);
}

ControlAnswer CControlInterpreter::Serial(const Args&)
{
    return Done(m_device.Serial().Describe());
}

ControlAnswer CControlInterpreter::HelpCommand(const Args&)
{
    return Done(Help());
}

ControlAnswer CControlInterpreter::Get(const Args& a)
{
    // Two different refusals: the first means the name is unknown altogether, the second that the
    // name is known but the state holds nothing for it now.
    if (!CModemState::Field(a[1]))
        return Refused("no such value: " + a[1]);
    if (!m_device.State().Has(a[1]))
        return Refused("no such file: " + a[1]);
    return Done(m_device.State().Printed(a[1]));
}

ControlAnswer CControlInterpreter::Set(const Args& a)
{
    // The command word counts too, so whole pairs give an odd size: "set a 1" has three words. An
    // even size means a value is missing.
    if (a.size() % 2 == 0)
        return Refused("set takes pairs of name and value");
    // All or nothing: every pair is checked on a copy first.
    CModemState trial = m_device.State();
    std::string error;
    for (size_t i = 1; i + 1 < a.size(); i += 2)
        if (!trial.SetPrinted(a[i], a[i + 1], &error))
            return Refused(error);
    // The same pairs have just been accepted in the same order on the copy, so the results are not
    // checked again.
    for (size_t i = 1; i + 1 < a.size(); i += 2)
        m_device.State().SetPrinted(a[i], a[i + 1], &error);
    return Done();
}

ControlAnswer CControlInterpreter::Dump(const Args&)
{
    std::string text;
    const CModemState& state = m_device.State();
    for (const std::string& name : CModemState::Names())
        text += name + "=" + EscapeLine(state.Printed(name)) + "\n";
    return Done(text);
}

ControlAnswer CControlInterpreter::Factory(const Args&)
{
    // Resets the state values; this command does not touch the faults, the call log or calls in
    // progress.
    m_device.State().Reset();
    return Done();
}

// Serves "fail", "delay" and "noanswer" alike; a[0] tells which one was given. The fault is stored
// only after every word has been read, so a mistyped command leaves earlier faults as they were.
ControlAnswer CControlInterpreter::Fault(const Args& a)
{
    const std::string& function = a[1];
    if (!FindFunction(function))
        return Refused("no such function: " + function);
    // The namespace is needed because within this class plain Fault means the member function.
    zjmodem::Fault fault;
    // Index of the optional count, which comes one word earlier for "noanswer", as that has no
    // value of its own. "fail X 5 2 3" gives code 5, count 2, after 3; "noanswer X 2" gives count
    // 2.
    size_t countAt;
    if (a[0] == "fail") {
        if (!Number(a[2], &fault.code))
            return Refused("the code is not a number");
        fault.fail = true;
        countAt = 3;
    } else if (a[0] == "delay") {
        if (!Number(a[2], &fault.delayMs))
            return Refused("the delay is not a number");
        countAt = 3;
    } else {
        fault.noAnswer = true;
        countAt = 2;
    }
    // Words left out keep the defaults of the Fault type.
    if (a.size() > countAt && !Number(a[countAt], &fault.count))
        return Refused("the count is not a number");
    if (a.size() > countAt + 1 && !Number(a[countAt + 1], &fault.after))
        return Refused("the number of calls passed first is not a number");
    m_device.Faults().Set(function, fault);
    return Done();
}

ControlAnswer CControlInterpreter::Clear(const Args& a)
{
    // With a name, faults of that function go; without one, they all go.
    if (a.size() > 1)
        m_device.Faults().Clear(a[1]);
    else
        m_device.Faults().ClearAll();
    return Done();
}

ControlAnswer CControlInterpreter::Log(const Args& a)
{
    if (a.size() > 1) {
        if (a[1] != "clear")
            return Refused("log takes only \"clear\"");
        m_device.Log().Clear();
        return Done();
    }
    return Done(m_device.Log().Text());
}

ControlAnswer CControlInterpreter::Sessions(const Args&)
{
    return Done(std::to_string(m_device.OpenSessions()));
}

// Held for the power-on only, as the modem does; tests read it here.
ControlAnswer CControlInterpreter::SessionPassword(const Args& a)
{
    uint32_t profile = 0;
    if (!Number(a[1], &profile))
        return Refused("the profile is not a number");
    // Looked up with find, so that asking about a profile adds no entry. The "given:" prefix keeps
    // an empty password, or one that reads "none", apart from no password.
    auto found = m_device.SessionPasswords().find(profile);
    return Done(found == m_device.SessionPasswords().end() ? "none" : "given:" + found->second);
}

ControlAnswer CControlInterpreter::List(const Args& a)
{
    if (a[1] != "sms.inbox" && a[1] != "sms.sent")
        return Refused("no such list: " + a[1]);
    std::string text;
    // Each item is followed by an empty line, which marks where it ends; an empty list gives empty
    // text.
    for (const std::string& item : m_device.State().List(a[1]))
        text += item + "\n\n";
    return Done(text);
}

ControlAnswer CControlInterpreter::Shutdown(const Args&)
{
    // The shutdown is requested first and the answer then returned to the caller as usual.
    m_device.RequestShutdown();
    return Done("bye");
}

// Tries the status table first, then the kinds one by one. The command table promises a[1] but
// nothing after it, so each kind checks the size before reading further words.
ControlAnswer CControlInterpreter::Event(const Args& a)
{
    const std::string& kind = a[1];
    uint32_t value = 0;
    CModemState& state = m_device.State();
    CCallMachine& calls = m_device.Calls();

    for (const StatusEvent& e : kStatusEvents) {
        if (kind != e.name)
            continue;
        if (a.size() < 3 || !Number(a[2], &value))
            return Refused("event " + kind + " takes a number");
        // Stored before the notification is sent, so a program that asks for the value on
        // receiving it gets the new one.
        state.SetNum(e.key, value);
        m_device.Emit(CNotifyRecord(e.notify).Word(8, value));
        return Done();
    }
    if (kind == "sms") {
        SmsFields fields;
        for (size_t i = 2; i < a.size(); ++i) {
            // Splits at the first equals sign, so "text=a=b" sets text to "a=b".
            size_t equals = a[i].find('=');
            if (equals == std::string::npos)
                return Refused("message fields are name=value: " + a[i]);
            fields[a[i].substr(0, equals)] = a[i].substr(equals + 1);
        }
        std::string error;
        std::vector<SmsFields> messages;
        // One event may stand for several messages, which is why the result is a list.
        if (!ExpandSmsKind(fields, &messages, &error))
            return Refused(error);
        // Messages are delivered in order and the first refusal stops the loop; those before it
        // have already arrived.
        for (const SmsFields& message : messages)
            if (!m_device.Sms().Arrive(message, &error))
                return Refused(error);
        return Done();
    }
    if (kind == "incoming") {
        if (a.size() < 3)
            return Refused("event incoming takes a number");
        // The caller's name is optional and is passed as empty text when left out.
        return calls.Incoming(a[2], a.size() > 3 ? a[3] : std::string())
                   ? Done()
                   : Refused("a call is already ringing or being dialled");
    }
    if (kind == "end") {
        std::string which = a.size() > 2 ? a[2] : "all";
        if (which != "voice" && which != "data" && which != "all")
            return Refused("event end takes voice, data or all");
        if (a.size() > 3 && !Number(a[3], &value))
            return Refused("the end reason is not a number");
        // Each test excludes the other side, so "all" makes both true. "event end voice 5" becomes
        // voice true, data false, reason 5; with no reason given, value is still 0.
        calls.NetworkEnd(which != "data", which != "voice", value);
        return Done();
    }
    if (kind == "mip") {
        uint32_t extended = 0;
        if (a.size() < 3 || !Number(a[2], &value) || (a.size() > 3 && !Number(a[3], &extended)))
            return Refused("event mip takes an error code and an extended code");
        // Both codes are stored before the call ends, so they are in place when the program reacts
        // to the disconnection. The extended code is 0 when left out.
        state.SetNum("mip.errCode", value);
        state.SetNum("mip.errExtra", extended);
        calls.NetworkEnd(false, true, 0);
        return Done();
    }
    if (kind == "powersave") {
        if (a.size() < 3 || !Number(a[2], &value))
            return Refused("event powersave takes 0 or 1");
        // Any number other than 0 is stored as 1. Entering and leaving are separate notifications,
        // so neither carries a value.
        state.SetNum("radio.powersave", value ? 1 : 0);
        m_device.Emit(CNotifyRecord(value ? VYX_NOTIFY_PowerSaveEnter : VYX_NOTIFY_PowerSaveExit));
        return Done();
    }
    if (kind == "heartbeat") {
        if (a.size() < 3 || (a[2] != "on" && a[2] != "off"))
            return Refused("event heartbeat takes on or off");
        // The sense is reversed: "off" makes the modem lost, "on" brings it back.
        m_device.SetLost(a[2] == "off");
        return Done();
    }
    if (kind == "dormant") {
        if (a.size() < 3 || !Number(a[2], &value))
            return Refused("event dormant takes 0 or 1");
        return calls.SetDormant(value != 0) ? Done() : Refused("no data call, or already so");
    }
    if (kind == "dialup") {
        if (a.size() < 3 || (a[2] != "1x" && a[2] != "qnc"))
            return Refused("event dialup takes 1x or qnc");
        // An origination left out counts as 1.
        uint32_t origination = 1;
        if (a.size() > 3 && !Number(a[3], &origination))
            return Refused("the origination is not a number");
        return calls.DialUp(a[2] == "qnc", origination) ? Done() : Refused("a data call is up");
    }
    if (kind == "hangup")
        return calls.HangUpDialUp() ? Done() : Refused("no dial-up call");
    if (kind == "reset") {
        m_device.StartReset();
        return Done();
    }
    if (kind == "firmware") {
        // A modem flashed with other firmware comes back from a reset with it.
        const char* keys[] = {"fw.version", "fw.buildDate", "zj.fwVersion", "zj.fwBuildDate"};
        // Checked on a copy first, as in Set, so a bad third word does not leave a new version
        // with an old build date.
        CModemState trial = state;
        std::string error;
        // Words match keys by position: a[2] goes to keys[0], a[5] to keys[3]. The second
        // condition keeps the index inside the array, and keys without a word keep their present
        // values.
        for (size_t i = 2; i < a.size() && i - 2 < 4; ++i)
            if (!trial.SetPrinted(keys[i - 2], a[i], &error))
                return Refused(error);
        if (a.size() < 3)
            return Refused("event firmware takes at least a version");
        for (size_t i = 2; i < a.size() && i - 2 < 4; ++i)
            state.SetPrinted(keys[i - 2], a[i], &error);
        // Must come after the values are stored, so that they are in place when the modem comes
        // back.
        m_device.StartReset();
        return Done();
    }
    if (kind == "notify")
        return RawNotify(a);
    if (kind == "position")
        return Position(a);
    if (kind == "digital" || kind == "analog")
        return ExtIo(a);
    return Refused("unknown event: " + kind);
}

// Any record at all, for the kinds no other event produces.
ControlAnswer CControlInterpreter::RawNotify(const Args& a)
{
    uint32_t id;
    if (a.size() < 3 || !Number(a[2], &id))
        return Refused("event notify takes an id");
    CNotifyRecord record(id);
    for (size_t i = 3; i < a.size(); ++i) {
        const std::string& field = a[i];
        size_t equals = field.find('=');
        uint32_t offset, v = 0;
        // The order of these tests matters: offset is compared only once Number has filled it. In
        // "w8=5" the equals sign is at 2 and the text between is "8"; a position below 2 leaves no
        // room for an offset.
        if (equals == std::string::npos || equals < 2 || !Number(field.substr(1, equals - 1), &offset) ||
            offset < 4 || offset > 4000)
            return Refused("fields are w<offset>=, h<offset>= or t<offset>= with offsets 4 to 4000");
        std::string text = field.substr(equals + 1);
        // Handled before the value is parsed, since text need not be a number.
        if (field[0] == 't') {
            record.Text(offset, text);
            continue;
        }
        if (!Number(text, &v))
            return Refused("not a number: " + text);
        // A half word holds at most 65535, so "h8=70000" ends up in the refusal below, as does an
        // unknown letter.
        if (field[0] == 'w')
            record.Word(offset, v);
        else if (field[0] == 'h' && v <= 0xFFFF)
            record.Half(offset, (uint16_t)v);
        else
            return Refused("bad field: " + field);
    }
    // Checked on the finished record, because a text can reach well past its offset. Nothing has
    // been sent up to this point.
    if (record.Bytes().size() > vyxwire::kMaxRecord)
        return Refused("the record would be longer than " + std::to_string(vyxwire::kMaxRecord) + " bytes");
    m_device.Emit(record);
    return Done();
}

// A position record of the GPS receiver: a good fix south of the equator
// unless fields say otherwise. Word k of the record is at byte 4 + 4k.
ControlAnswer CControlInterpreter::Position(const Args& a)
{
    // The number beside each name is the word's index k, so lat.deg, index 6, lands at byte 4 + 4
    // * 6 = 28. Indexes 0, 1, 3 and 25 to 27 have no name and stay 0.
    static const std::pair<const char*, uint32_t> kFields[] = {
        {"protocol", 2},    {"lat.valid", 4},   {"lat.hem", 5},     {"lat.deg", 6},    {"lat.min", 7},
        {"lat.sec", 8},     {"lat.tenth", 9},   {"lon.valid", 10},  {"lon.hem", 11},   {"lon.deg", 12},
        {"lon.min", 13},    {"lon.sec", 14},    {"lon.tenth", 15},  {"alt.valid", 16}, {"alt.sign", 17},
        {"alt.m", 18},      {"alt.tenth", 19},  {"vel.valid", 20},  {"vel.kmh", 21},   {"vel.tenth", 22},
        {"head.valid", 23}, {"head.deg", 24},   {"time.valid", 28}, {"hour", 29},      {"minute", 30},
        {"second", 31},     {"day", 32},        {"month", 33},      {"year", 34},
    };
    // In index order, so it must be kept in step with kFields: indexes 6 to 9 give 33 degrees 51
    // minutes 24.5 seconds of latitude, 12 to 15 give 151 degrees 12 minutes 36.2 seconds of
    // longitude.
    static const uint32_t kDefaults[35] = {0, 0, 0, 0, 1, 1, 33, 51, 24, 5, 1, 2, 151, 12, 36, 2, 1, 0,
                                           58, 3, 1, 62, 4, 1, 270, 0, 0, 0, 1, 14, 30, 5, 18, 12, 2026};
    uint32_t words[35];
    // Each event starts again from the defaults; fields given in an earlier one do not carry over.
    std::copy(std::begin(kDefaults), std::end(kDefaults), words);
    for (size_t i = 2; i < a.size(); ++i) {
        size_t equals = a[i].find('=');
        // Without an equals sign this takes the whole word, and the test for npos below refuses it
        // before the value is cut out.
        std::string name = a[i].substr(0, equals);
        uint32_t value = 0;
        const auto* field = std::find_if(std::begin(kFields), std::end(kFields),
                                         [&](const std::pair<const char*, uint32_t>& f) { return name == f.first; });
        if (equals == std::string::npos || field == std::end(kFields) || !Number(a[i].substr(equals + 1), &value))
            return Refused("position fields are <field>=<number>; see help: " + a[i]);
        words[field->second] = value;
    }
    // Four bytes ahead of the words plus 35 * 4 = 140 make 144; the last word, k = 34, starts at
    // byte 140 and ends exactly there.
    CNotifyRecord record(VYX_NOTIFY_ZjPosition, 4 + sizeof words);
    for (size_t k = 0; k < 35; ++k)
        record.Word(4 + 4 * k, words[k]);
    m_device.Emit(record);
    return Done();
}

// A digital line or analog input of the vehicle modem changes, as its wire
// does: the new values are kept and the status notification sent.
ControlAnswer CControlInterpreter::ExtIo(const Args& a)
{
    const bool digital = a[1] == "digital";
    // Counts "event" and the kind as well, and must match exactly: too many words are refused just
    // like too few.
    const size_t words = digital ? 4 : 5;
    uint32_t values[3] = {0, 0, 0};
    bool numbers = a.size() == words;
    // When the count is wrong the loop does not run at all, so no missing word is read; otherwise
    // it stops at the first word that is not a number.
    for (size_t i = 2; numbers && i < words; ++i)
        numbers = Number(a[i], &values[i - 2]);
    if (!numbers || values[0] < 1 || values[0] > 4)
        return Refused(digital ? "event digital takes a line 1 to 4 and 0 or 1"
                               : "event analog takes an input 1 to 4, a raw and a current value");
    // "event digital 2 1" sets io.d2.state to 1; "event analog 3 512 40" sets io.a3.raw to 512 and
    // io.a3.value to 40.
    const std::string prefix = std::string("io.") + (digital ? "d" : "a") + std::to_string(values[0]) + ".";
    CModemState& state = m_device.State();
    if (digital) {
        state.SetNum(prefix + "state", values[1] ? 1 : 0);
        // Receives only the device, not the new value, so the state has to be stored before this
        // call; the same holds for the analog side.
        EmitDigitalStatus(m_device);
    } else {
        state.SetNum(prefix + "raw", values[1]);
        state.SetNum(prefix + "value", values[2]);
        EmitAnalogStatus(m_device);
    }
    return Done();
}

}  // namespace zjmodem

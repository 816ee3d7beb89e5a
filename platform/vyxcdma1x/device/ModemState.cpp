// The state schema and its file. The defaults make an activated modem on
// carrier 1 with good signal and service, not roaming, switch mode 2 and a
// headset present: what a newcomer's ZJKetrel should find.
#include "ModemState.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zjmodem {

namespace {

// One group of IMSI digits: each digit coded 1..10 (0 as 10), the group as
// a decimal number of those codes less 111 (or 11 for two digits).
uint32_t GroupCode(const std::string& digits)
{
    uint32_t code = 0;
    for (char c : digits)
        code = code * 10 + (c == '0' ? 10 : (uint32_t)(c - '0'));
    return code - (digits.size() == 3 ? 111 : 11);
}

const char kFileHeader[] = "# ZJ modem state";
const char kListMark[] = "[]=";
const char* const kLists[] = {"sms.inbox", "sms.sent"};

void Add(std::vector<StateField>& s, const std::string& name, uint32_t value)
{
    s.push_back({name, StateKind::Number, std::to_string(value), 0});
}

void Add(std::vector<StateField>& s, const std::string& name, const char* value, uint32_t max)
{
    s.push_back({name, StateKind::Text, value, max});
}

void AddBytes(std::vector<StateField>& s, const std::string& name, uint32_t length)
{
    s.push_back({name, StateKind::Bytes, std::string(length, '\0'), length});
}

std::vector<StateField> BuildSchema()
{
    std::vector<StateField> s;
    // Identity and versions. The build date must fit 9 characters.
    Add(s, "fw.version", "R1_5_1_1LK_QRNX 2004/01/05", 255);
    Add(s, "fw.buildDate", "01/05/04", 9);
    Add(s, "boot.version", "B1_2_0_3LK_QRNX 2003/11/20", 255);
    Add(s, "zj.fwVersion", "ZJV_2_1_7", 87);
    Add(s, "zj.fwBuildDate", "2004-01-05", 11);
    // What "AT+GMM" answers, and the one AT command a test makes misbehave:
    // its fault is "error", "silent" or "pieces".
    Add(s, "zj.model", "ZJVesta", 63);
    // The script tool's device information.
    Add(s, "zj.imei", "490154203237518", 31);
    Add(s, "zj.serial", "ZJ04A0012345", 31);
    Add(s, "zj.fsn", "0451A0012345", 15);
    Add(s, "zj.deviceName", "ZJ Vesta", 35);
    Add(s, "zj.cardType", 2);
    Add(s, "at.fault.command", "", 63);
    Add(s, "at.fault.kind", "", 15);

    // Carrier (PRI) configuration.
    Add(s, "carrier.id", 1);
    Add(s, "pri.activationMask", 0x331);
    Add(s, "pri.sidActivPrompt", 0);
    Add(s, "pri.qncActivPrompt", 0);
    Add(s, "pri.sipUserIdFormat", "", 71);
    Add(s, "pri.connectoidName1x", "1X (High-Speed)", 29);
    Add(s, "pri.connectoidNameQnc", "Quick Net Connect", 29);
    Add(s, "pri.createQnc", 0);
    Add(s, "pri.dataWarningMask", 0x01);
    Add(s, "pri.guiSettings", 0x47);
    Add(s, "pri.enableDmu", 0);
    Add(s, "pri.voiceDataMask", 0x87);
    Add(s, "pri.smsMask", 0x03);
    Add(s, "pri.maxMoSmsLen", 160);
    Add(s, "pri.mdnMin", 10);
    Add(s, "pri.mdnMax", 10);
    Add(s, "pri.otaspDialstring", "*228", 20);
    Add(s, "pri.voicemailDialstring", "&m", 20);

    // Provisioning: two NAMs and the modem-wide values.
    Add(s, "pst.currentNam", 0);
    Add(s, "pst.pktCallDialString", "#19788", 31);
    Add(s, "pst.qncDialString", "#762", 31);
    Add(s, "pst.dsQcMip", 0);
    Add(s, "pst.papUserId", "", 255);
    Add(s, "pst.papPassword", "", 255);
    Add(s, "pst.spc", "000000", 6);
    Add(s, "pst.spcMaxFailures", 5);
    Add(s, "pst.spcFreezes", 0);
    Add(s, "nam.validStatus", 1);
    for (int nam = 0; nam < 2; ++nam) {
        std::string p = "nam" + std::to_string(nam) + ".";
        bool active = nam == 0;
        Add(s, p + "name", active ? "Corvane" : "", 32);
        Add(s, p + "mdn", active ? "2065550123" : "", 15);
        // IMSI parts as the air interface codes them: MCC 310, 11_12 "00",
        // and NAM 1's IMSI_S the same ten digits as its MDN.
        Add(s, p + "imsiMcc", 209);
        Add(s, p + "imsi1112", 99);
        Add(s, p + "imsiS1", active ? ImsiS1Of("2065550123") : 0);
        Add(s, p + "imsiS2", active ? ImsiS2Of("2065550123") : 0);
        Add(s, p + "accolc", active ? 3 : 0);
        Add(s, p + "primaryChanA", 283);
        Add(s, p + "primaryChanB", 384);
        Add(s, p + "secondaryChanA", 691);
        Add(s, p + "secondaryChanB", 777);
        // 20 pairs of 16-bit SID and NID; NAM 1's home system first.
        AddBytes(s, p + "homeSidNid", 80);
        if (active)
            s.back().initial.replace(0, 4, std::string("\x2b\x10\xff\xff", 4));
        Add(s, p + "termHome", 1);
        Add(s, p + "termSid", 1);
        Add(s, p + "termNid", 1);
        Add(s, p + "activationDate", active ? "2004/01/05" : "", 31);
        Add(s, p + "sipUserId", active ? "2065550123@mobile.example.net" : "", 255);
        Add(s, p + "sipPassword", active ? "vesta" : "", 255);
    }

    // Mobile IP: six profiles, their factory backup ("mipbak"), the enable
    // flags, the settings and the last registration error. Secrets are bytes
    // of any value, and may be longer than the program's buffers.
    for (const char* store : {"mip", "mipbak"}) {
        for (int profile = 0; profile < 6; ++profile) {
            std::string p = store + std::to_string(profile) + ".";
            Add(s, p + "nai", "", 127);
            for (const char* name : {"haSpiEnabled", "haSpi", "aaaSpiEnabled", "aaaSpi",
                                     "reverseTunnel", "homeAddress", "primaryHa", "secondaryHa"})
                Add(s, p + name, 0);
            s.push_back({p + "haSecret", StateKind::Bytes, "", 255});
            s.push_back({p + "aaaSecret", StateKind::Bytes, "", 255});
            if (std::string(store) == "mip")
                Add(s, p + "enabled", 0);
        }
    }
    Add(s, "mip.numProfiles", 6);
    Add(s, "mip.activeProfile", 0);
    Add(s, "mip.retryInterval", 0);
    Add(s, "mip.retries", 2);
    Add(s, "mip.prereRrqTime", 5);
    Add(s, "mip.rfc2002bis", 1);
    Add(s, "mip.rrqIfTraffic", 0);
    Add(s, "mip.qcDrsOpt", 1);
    Add(s, "dmu.publicKeyIndex", 0);
    Add(s, "dmu.mnAuth", 305419896);
    Add(s, "mip.errCode", 65535);
    Add(s, "mip.errExtra", 0);

    // Radio and modem status.
    Add(s, "radio.rssi", 75);
    Add(s, "radio.service", 2);
    Add(s, "radio.roaming", 0);
    Add(s, "radio.powersave", 0);
    Add(s, "radio.prev", 6);
    Add(s, "radio.packetZone", 1);
    Add(s, "radio.channel", 384);
    Add(s, "radio.v42bis", 0);
    Add(s, "audio.headset", 1);
    Add(s, "audio.speakerVolume", 3);
    Add(s, "audio.toneLevel", 3);
    Add(s, "audio.micMute", 0);
    Add(s, "dtmf.mode", 0);
    Add(s, "call.privacy", 0);
    Add(s, "e911.mode", 0);
    Add(s, "lock.status", 0);
    Add(s, "lock.code", "1234", 4);
    Add(s, "lock.requestCode", "9999", 4);
    Add(s, "ndis.powerCtrl", 0);
    // Empty: the host's local time; else "YYYY-MM-DD hh:mm:ss".
    Add(s, "time.fixed", "", 19);

    // Dial phone book: the carrier's emergency set at 0-4, the user's at 5-7.
    for (int i = 0; i < 8; ++i) {
        std::string p = "pb" + std::to_string(i) + ".";
        Add(s, p + "number", i == 0 ? "911" : "", 79);
        Add(s, p + "name", i == 0 ? "911" : "", 79);
    }

    // Vehicle modem: switch mode, start-up link, network and connection set-ups.
    Add(s, "zj.switchMode", 2);
    Add(s, "zj.startup.remotePort", 2103);
    Add(s, "zj.startup.localPort", 2104);
    Add(s, "zj.startup.addressLength", 4);
    AddBytes(s, "zj.startup.reserved", 12);
    Add(s, "zj.startup.remoteIp", "10.0.0.1", 15);
    Add(s, "zj.net.fallbackInterval", 30);
    Add(s, "zj.net.inactivityInterval", 60);
    Add(s, "zj.net.recoveryAction", 0);
    Add(s, "zj.net.operatingMode", 1);
    Add(s, "zj.net.barredServices", 0);
    for (int setup = 1; setup <= 4; ++setup) {
        std::string p = "zj.cnx" + std::to_string(setup) + ".";
        Add(s, p + "unused", 0);
        Add(s, p + "flag", setup <= 2 ? 1 : 0);
        Add(s, p + "packetData", setup == 1 ? 1 : 0);
        Add(s, p + "name", setup == 1 ? "1X (High-Speed)" : setup == 2 ? "Quick Net Connect" : "",
            30);
        Add(s, p + "user", "", 72);
        Add(s, p + "password", "", 31);
        Add(s, p + "dialString", setup == 1 ? "#19788" : setup == 2 ? "#762" : "", 33);
    }
    Add(s, "zj.activeSetup", 1);
    // What the next VyxZjConnect reports (notification 63), and when.
    Add(s, "zj.connectStatus", 0);
    Add(s, "log.remoteIp", "", 15);
    Add(s, "log.remotePort", 0);
    Add(s, "log.remoteOn", 0);

    // Messages: the outgoing store and how the network answers each copy.
    Add(s, "sms.storeCapacity", 10);
    Add(s, "sms.sendCause", 0);
    Add(s, "sms.sendError", 0);
    Add(s, "sms.sendNever", 0);
    // Only copies to this destination get the cause and error above
    // (empty: every copy).
    Add(s, "sms.failTo", "", 52);
    Add(s, "sms.deliveryAck", 0);
    // 1: a retrieved message stays in the inbox, so the modem reports it
    // waiting again and again, as a stuck modem does.
    Add(s, "sms.keepRetrieved", 0);
    Add(s, "sms.nextId", 1);

    // Over-the-air programming: the step that fails (0 none).
    Add(s, "otasp.failStep", 0);
    // Non-zero: an originated voice call fails with this code.
    Add(s, "call.failCode", 0);

    // How quickly the modem does things, in milliseconds.
    Add(s, "timing.heartbeatMs", 2000);
    Add(s, "timing.connectMs", 100);
    Add(s, "timing.ringMs", 30000);
    Add(s, "timing.resetMs", 500);
    Add(s, "timing.byteCounterMs", 2000);
    Add(s, "timing.smsSendMs", 200);
    Add(s, "timing.otaspStepMs", 100);
    Add(s, "timing.zjConnectMs", 200);

    // The serial side's boot loader: the step a test makes fail ("STA",
    // "END", "ERA", "Y", "PRG", "C", "EOT" or "RES") and how ("silent" or
    // "refuse"); the block it refuses with NAKs, and how many times; how
    // often it offers its start character.
    Add(s, "boot.fault.step", "", 15);
    Add(s, "boot.fault.kind", "", 15);
    Add(s, "boot.fault.nakBlock", 0);
    Add(s, "boot.fault.naks", 0);
    Add(s, "timing.bootSyncMs", 1000);

    // The preferred roaming list: whether writing it needs the service
    // programming code, the stored list and its version (the 16 bits at
    // offset 2, big-endian).
    Add(s, "prl.locked", 0);
    s.push_back({"prl.data", StateKind::Bytes, "", 65535});
    Add(s, "prl.version", 1);
    // Activation: the electronic serial number, and the one-time subsidy
    // lock code that opens a write session: its uses left and the wrong
    // codes it still takes before it refuses every code.
    Add(s, "esn", 0x9F0A1B2C);
    // Statistics. Counter blocks are decimal lists in row order; fingers
    // "pn,walsh1,walsh2,rssi" and active-set members "pn,ecio" (Ec/Io in
    // -0.5 dB) separated by ";"; the error log holds tech.errorCount
    // entries, the first ones from "mark,count,line,file;..." and the
    // rest made up. Signed values are stored as their 32-bit pattern.
    Add(s, "stat.ppp", "", 400);
    Add(s, "stat.rlp", "", 400);
    Add(s, "stat.rlp3", "", 400);
    Add(s, "stat.icmp", "", 400);
    Add(s, "stat.ip", "", 400);
    Add(s, "stat.tcp", "", 400);
    Add(s, "stat.udp", "", 400);
    Add(s, "tech.sid", 4139);
    Add(s, "tech.nid", 65535);
    Add(s, "tech.frames", 12000);
    Add(s, "tech.badFrames", 12);
    Add(s, "tech.ecio", 7);
    Add(s, "tech.latitude", static_cast<uint32_t>(171000));
    Add(s, "tech.longitude", static_cast<uint32_t>(-438000));
    Add(s, "tech.txPower", static_cast<uint32_t>(-1234));
    Add(s, "tech.rxPower", static_cast<uint32_t>(-8750));
    Add(s, "tech.temperature", 25);
    Add(s, "tech.bandClass", 1);
    Add(s, "tech.fingers", "120,12,13,300;240,22,23,280", 400);
    Add(s, "tech.activeSet", "120,9;240,14", 400);
    Add(s, "tech.errorCount", 0);
    Add(s, "tech.errors", "", 4000);
    Add(s, "pst.otksl", "000000", 6);
    Add(s, "pst.otkslCounter", 10);
    Add(s, "pst.otkslMaxFailures", 10);
    // Error bits every commit reports besides the NAM's own (a test's).
    Add(s, "pst.commitErrors", 0);

    // The vehicle modem's firmware download: the status code that ends it
    // (0 none: it runs through to 17) and the pause between notifications.
    Add(s, "zj.fwdl.failCode", 0);
    Add(s, "timing.fwdlStepMs", 30);
    // What the debug interpreter answers after echoing a command, lines
    // split by '|'.
    Add(s, "debug.reply", "OK", 255);
    // Loopback: the flag of an answer from the radio modem, and how many of
    // the next answers come back empty (dropped) or with their first byte
    // changed.
    Add(s, "loopback.flag", 0);
    Add(s, "loopback.drop", 0);
    Add(s, "loopback.change", 0);
    // The lifetime byte counters, in units of 1000 bytes.
    Add(s, "counter.lifeTx", 0);
    Add(s, "counter.lifeRx", 0);
    // What the GPS receiver answers after echoing a command, lines split
    // by '|', and how many resets it has had.
    Add(s, "gps.reply", "OK", 131);
    Add(s, "gps.resets", 0);
    // Configuration pages: each NAM's true IMSI (as the NAM's own IMSI at
    // first) and EVRC service options; data settings; features and alerts.
    for (int nam = 0; nam < 2; ++nam) {
        std::string p = "nam" + std::to_string(nam) + ".";
        bool active = nam == 0;
        Add(s, p + "trueImsiMcc", 209);
        Add(s, p + "trueImsi1112", 99);
        Add(s, p + "imsiTS1", active ? ImsiS1Of("2065550123") : 0);
        Add(s, p + "imsiTS2", active ? ImsiS2Of("2065550123") : 0);
        Add(s, p + "evrcEnabled", 1);
        Add(s, p + "evrcHomePage", 3);
        Add(s, p + "evrcHomeOrig", 3);
        Add(s, p + "evrcRoamOrig", 17);
    }
    Add(s, "pst.primaryDns", 0);
    Add(s, "pst.secondaryDns", 0);
    Add(s, "pst.mdrDataMode", 1);
    Add(s, "pst.dataCallOption", 2);
    Add(s, "pst.qncCallEnable", 1);
    Add(s, "pst.scrmEnabled", 1);
    Add(s, "pst.dataPktAutoDetect", 0);
    Add(s, "pst.autoRedialEnabled", 0);
    Add(s, "pst.autoRedialSeconds", 0);
    Add(s, "pst.voicePrivacy", 0);
    Add(s, "pst.roamRinger", 1);
    Add(s, "pst.voicePrivacyAlert", 0);
    Add(s, "pst.serviceAreaAlert", 1);
    Add(s, "pst.callFadeAlert", 1);
    Add(s, "pst.minuteCallBeep", 0);
    Add(s, "pst.messageAlertVolume", 3);
    Add(s, "pst.smsTimeFormat", 0);
    Add(s, "pst.smsReminderTone", 1);
    Add(s, "pst.smsTrafficOnly", 0);
    // The provisioning server behind the stand-in provisioning library: its
    // answer to a start, the steps of its session (see platform/vyxpsa),
    // what a successful session provisions, and the server address and
    // proxy user of the last start.
    Add(s, "psa.initResult", 0);
    Add(s, "psa.script", "display:Contacting the provisioning server...,read,more,post", 1023);
    Add(s, "psa.nai", "iota.user@mip.example.net", 127);
    Add(s, "psa.sipUser", "2065550123@iota.example.net", 255);
    Add(s, "psa.lastServer", "", 255);
    Add(s, "psa.lastUser", "", 255);
    // The options pages' values: answering, NAM and system selection
    // (4 automatic), TTY, DTMF mute and burst durations, auto-lock, the
    // lock-code change's status (0: decided by the codes), the voice-mail
    // indicator, auto-redial, minute beep and service-area alert.
    Add(s, "voice.answerState", 0);
    Add(s, "pst.selectNam", 0);
    Add(s, "nam.count", 2);
    Add(s, "nam0.systemPref", 3);
    Add(s, "nam1.systemPref", 3);
    Add(s, "voice.tty", 0);
    Add(s, "dtmf.mute", 0);
    Add(s, "dtmf.duration1", 300);
    Add(s, "dtmf.duration2", 200);
    Add(s, "dtmf.duration3", 100);
    Add(s, "lock.autoLock", 0);
    Add(s, "lock.changeStatus", 0);
    Add(s, "voicemail.indicator", 0);
    // The Modem Settings page's values: the field service code, the
    // warranty date's two texts, whether the SPC may be changed, and the
    // slot cycle index.
    Add(s, "pst.fieldServCode", "000000", 6);
    Add(s, "pst.warDate", "12/31/2005", 20);
    Add(s, "pst.warDate2", "", 20);
    Add(s, "pst.spcChgEnabled", 0);
    Add(s, "pst.sci", 2);
    // The System and Sounds pages' values: each NAM's preferred mode (1 CDMA
    // only, 7 PCS, 8 cellular), the CAI revision (1-6), the preferred radio
    // configuration (1-5), the earpiece and key-beep levels (0-6). The last
    // connection set-up block written, whole, for each set-up.
    Add(s, "nam0.prefMode", 1);
    Add(s, "nam1.prefMode", 7);
    Add(s, "pst.mobCaiRev", 6);
    Add(s, "pst.prefRc", 3);
    Add(s, "pst.earPieceVolume", 4);
    Add(s, "pst.keyBeepVolume", 2);
    for (int setup = 1; setup <= 4; ++setup)
        AddBytes(s, "zj.cnx" + std::to_string(setup) + ".written", 184);
    // Minutes the vehicle modem stays on after the ignition goes off.
    Add(s, "zj.ignitionSense", 30);
    // External I/O: digital lines (type 0 input, 1 output, 255 unused;
    // alarm 0 to 3; state 0 low, 1 high) and analog inputs (raw and
    // current values as measured, the scale's zero and full).
    const struct {
        uint32_t type;
        const char *label, *low, *high;
        uint32_t alarm;
    } kDigital[] = {{1, "Siren", "Off", "On", 0},
                    {1, "Door lock", "Unlocked", "Locked", 3},
                    {0, "Door", "Closed", "Open", 2},
                    {255, "", "", "", 0}};
    for (uint32_t line = 1; line <= 4; ++line) {
        std::string p = "io.d" + std::to_string(line) + ".";
        Add(s, p + "type", kDigital[line - 1].type);
        Add(s, p + "label", kDigital[line - 1].label, 20);
        Add(s, p + "low", kDigital[line - 1].low, 20);
        Add(s, p + "high", kDigital[line - 1].high, 20);
        Add(s, p + "alarm", kDigital[line - 1].alarm);
        Add(s, p + "state", 0);
    }
    const struct {
        const char *label, *unit;
        uint32_t raw, zero, full, value;
    } kAnalog[] = {{"Fuel", "%", 2048, 0, 100, 50},
                   {"Battery", "V", 3072, 0, 24, 18},
                   {"Coolant", "C", 1024, 0, 120, 30},
                   {"Pressure", "kPa", 0, 0, 400, 0}};
    for (uint32_t input = 1; input <= 4; ++input) {
        std::string p = "io.a" + std::to_string(input) + ".";
        Add(s, p + "label", kAnalog[input - 1].label, 20);
        Add(s, p + "unit", kAnalog[input - 1].unit, 20);
        Add(s, p + "raw", kAnalog[input - 1].raw);
        Add(s, p + "zero", kAnalog[input - 1].zero);
        Add(s, p + "full", kAnalog[input - 1].full);
        Add(s, p + "value", kAnalog[input - 1].value);
    }
    // What the About pages and Return Info show: the radio's hardware,
    // the totals of time powered up (minutes) and in calls (seconds), the
    // carrier configuration's checksum and the vehicle modem's hardware,
    // boot loader, batch and test history.
    Add(s, "tech.hwVersion", "CDMA-1X REV C", 255);
    Add(s, "stats.upTimeMinutes", 0);
    Add(s, "stats.callSeconds", 0);
    Add(s, "pri.checksum", 0x5A3C);
    Add(s, "zj.hwVersion", "HW 2.1", 7);
    Add(s, "zj.bootVersion", "ZJB_1_0_4 Solaris 2004/01/05", 87);
    Add(s, "zj.batch", "A07", 3);
    Add(s, "zj.testHistory", 3);
    return s;
}

const std::vector<StateField>& Schema()
{
    static const std::vector<StateField> schema = BuildSchema();
    return schema;
}

const std::map<std::string, const StateField*>& SchemaIndex()
{
    static const std::map<std::string, const StateField*> index = [] {
        std::map<std::string, const StateField*> m;
        for (const StateField& f : Schema())
            m[f.name] = &f;
        return m;
    }();
    return index;
}

// Modem file names: short, plain characters, so a name never leaves the key.
bool IsFileKey(const std::string& name)
{
    const std::string prefix = "file.";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string file = name.substr(prefix.size());
    if (file.empty() || file.size() > 32)
        return false;
    for (char c : file)
        if (!isalnum((unsigned char)c) && c != '_' && c != '.' && c != '-')
            return false;
    return true;
}

bool IsList(const std::string& name)
{
    for (const char* list : kLists)
        if (name == list)
            return true;
    return false;
}

bool IsTenDigits(const std::string& text)
{
    if (text.size() != 10)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

uint32_t ImsiS1Of(const std::string& digits)
{
    if (!IsTenDigits(digits))
        return 0;
    uint32_t d7 = digits[6] == '0' ? 10 : (uint32_t)(digits[6] - '0');
    return GroupCode(digits.substr(3, 3)) << 14 | d7 << 10 | GroupCode(digits.substr(7, 3));
}

uint32_t ImsiS2Of(const std::string& digits)
{
    return IsTenDigits(digits) ? GroupCode(digits.substr(0, 3)) : 0;
}

bool ParseNumber(const std::string& text, uint32_t* value)
{
    if (text.empty())
        return false;
    const char* p = text.c_str();
    bool negative = *p == '-';
    if (negative)
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (!*p)
        return false;
    char* end = nullptr;
    unsigned long long v = strtoull(p, &end, base);
    if (*end || !isxdigit((unsigned char)*p) || v > 0xFFFFFFFFull || (negative && v > 0x80000000ull))
        return false;
    *value = negative ? (uint32_t)(0u - (uint32_t)v) : (uint32_t)v;
    return true;
}

std::string HexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

bool BytesOfHex(const std::string& hex, std::string* bytes)
{
    if (hex.size() % 2)
        return false;
    bytes->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        if (!isxdigit((unsigned char)hex[i]) || !isxdigit((unsigned char)hex[i + 1]))
            return false;
        bytes->push_back((char)strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    }
    return true;
}

std::string EscapeLine(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c == 0x7F) {
            char esc[5];
            snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        } else
            out += (char)c;
    }
    return out;
}

bool UnescapeLine(const std::string& line, std::string* text)
{
    text->clear();
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            *text += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '\\') {
            *text += '\\';
            ++i;
        } else if (i + 3 < line.size() && line[i + 1] == 'x' && isxdigit((unsigned char)line[i + 2]) &&
                   isxdigit((unsigned char)line[i + 3])) {
            *text += (char)strtoul(line.substr(i + 2, 2).c_str(), nullptr, 16);
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

CModemState::CModemState()
{
    Reset();
}

void CModemState::Reset()
{
    m_journal.clear();
    m_journaling = false;
    m_values.clear();
    for (const StateField& f : Schema())
        m_values[f.name] = f.initial;
    m_lists.clear();
    for (const char* list : kLists)
        m_lists[list];
    m_dirty = true;
}

const StateField* CModemState::Field(const std::string& name)
{
    auto it = SchemaIndex().find(name);
    if (it != SchemaIndex().end())
        return it->second;
    if (IsFileKey(name)) {
        // Files hold at most what a 16-bit transfer length can carry.
        static const StateField file{"file.*", StateKind::Bytes, "", 65535};
        return &file;
    }
    return nullptr;
}

std::vector<std::string> CModemState::Names()
{
    std::vector<std::string> names;
    for (const StateField& f : Schema())
        names.push_back(f.name);
    return names;
}

uint32_t CModemState::Num(const std::string& name) const
{
    auto it = m_values.find(name);
    uint32_t v = 0;
    if (it != m_values.end())
        ParseNumber(it->second, &v);
    return v;
}

const std::string& CModemState::Text(const std::string& name) const
{
    static const std::string empty;
    auto it = m_values.find(name);
    return it != m_values.end() ? it->second : empty;
}

bool CModemState::Has(const std::string& name) const
{
    return m_values.count(name) != 0;
}

void CModemState::StartJournal()
{
    m_journal.clear();
    m_journaling = true;
}

void CModemState::StopJournal()
{
    m_journal.clear();
    m_journaling = false;
}

void CModemState::Keep(const std::string& name)
{
    if (!m_journaling || m_journal.count(name))
        return;
    auto it = m_values.find(name);
    m_journal[name] = it == m_values.end() ? std::make_pair(false, std::string())
                                           : std::make_pair(true, it->second);
}

void CModemState::RollBack(bool (*belongs)(const std::string& name, uint32_t nam), uint32_t nam)
{
    for (auto it = m_journal.begin(); it != m_journal.end();) {
        if (!belongs(it->first, nam)) {
            ++it;
            continue;
        }
        if (it->second.first)
            m_values[it->first] = it->second.second;
        else
            m_values.erase(it->first);
        m_dirty = true;
        it = m_journal.erase(it);
    }
}

void CModemState::SetNum(const std::string& name, uint32_t value)
{
    std::string printed = std::to_string(value);
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second != printed) {
        Keep(name);
        m_values[name] = printed;
        m_dirty = true;
    }
}

void CModemState::SetText(const std::string& name, const std::string& value)
{
    const StateField* field = Field(name);
    std::string cut = value;
    if (field && cut.size() > field->maxLength)
        cut.resize(field->maxLength);
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second != cut) {
        Keep(name);
        m_values[name] = cut;
        m_dirty = true;
    }
}

void CModemState::Erase(const std::string& name)
{
    if (m_values.count(name))
        Keep(name);
    if (m_values.erase(name))
        m_dirty = true;
}

bool CModemState::SetPrinted(const std::string& name, const std::string& printed,
                             std::string* error)
{
    const StateField* field = Field(name);
    if (!field) {
        *error = "no such value: " + name;
        return false;
    }
    // A test's write is the world changing, which no abandon undoes.
    struct Pause {
        bool& flag;
        bool was;
        ~Pause() { flag = was; }
    } pause{m_journaling, m_journaling};
    m_journaling = false;
    switch (field->kind) {
    case StateKind::Number: {
        uint32_t v;
        if (!ParseNumber(printed, &v)) {
            *error = "not a number: " + printed;
            return false;
        }
        SetNum(name, v);
        return true;
    }
    case StateKind::Text:
        if (printed.size() > field->maxLength) {
            *error = name + " holds at most " + std::to_string(field->maxLength) + " characters";
            return false;
        }
        SetText(name, printed);
        return true;
    case StateKind::Bytes: {
        std::string bytes;
        if (!BytesOfHex(printed, &bytes) || bytes.size() > field->maxLength) {
            *error = name + " takes at most " + std::to_string(field->maxLength) + " bytes in hex";
            return false;
        }
        SetText(name, bytes);
        return true;
    }
    }
    return false;
}

std::string CModemState::Printed(const std::string& name) const
{
    const StateField* field = Field(name);
    if (field && field->kind == StateKind::Bytes)
        return HexOf(Text(name));
    return Text(name);
}

std::vector<std::string>& CModemState::List(const std::string& name)
{
    return m_lists[name];
}

const std::vector<std::string>& CModemState::List(const std::string& name) const
{
    static const std::vector<std::string> empty;
    auto it = m_lists.find(name);
    return it != m_lists.end() ? it->second : empty;
}

bool CModemState::Load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    CModemState loaded;
    std::string line;
    int number = 0;
    bool sawHeader = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1) {
            sawHeader = line == kFileHeader;
            if (!sawHeader)
                break;
            continue;
        }
        if (line.empty())
            continue;
        std::string where = path + ":" + std::to_string(number) + ": ";
        size_t listMark = line.find(kListMark);
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            *error = where + "no '='";
            return false;
        }
        if (listMark != std::string::npos && listMark + 2 == equals) {
            std::string name = line.substr(0, listMark), item;
            if (!IsList(name) || !UnescapeLine(line.substr(equals + 1), &item)) {
                *error = where + "bad list item";
                return false;
            }
            loaded.m_lists[name].push_back(item);
            continue;
        }
        std::string name = line.substr(0, equals), value;
        if (!UnescapeLine(line.substr(equals + 1), &value)) {
            *error = where + "bad escape";
            return false;
        }
        // A value this modem no longer knows is skipped, as firmware would.
        if (!Field(name))
            continue;
        std::string reason;
        if (!loaded.SetPrinted(name, value, &reason)) {
            *error = where + reason;
            return false;
        }
    }
    if (!sawHeader) {
        *error = path + " is not a modem state file";
        return false;
    }
    m_values = std::move(loaded.m_values);
    m_lists = std::move(loaded.m_lists);
    m_dirty = false;
    return true;
}

bool CModemState::Save(const std::string& path, std::string* error) const
{
    std::ostringstream out;
    out << kFileHeader << "\n";
    for (const auto& value : m_values)
        out << value.first << "=" << EscapeLine(Printed(value.first)) << "\n";
    for (const auto& list : m_lists)
        for (const std::string& item : list.second)
            out << list.first << kListMark << EscapeLine(item) << "\n";

    std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        file.flush();
        if (!file) {
            *error = "cannot write " + temp;
            unlink(temp.c_str());
            return false;
        }
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        *error = "cannot move " + temp + " to " + path;
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace zjmodem

// Kivra's core against real Linux DHCP clients and a real IP stack: the
// simulated modem's network side is a TUN device in a namespace that
// stands for the operator's network; kivrahost hosts the core on a TAP
// device in a "client" namespace, where udhcpc, dhclient and dhcpcd ask
// for their lease and ping across. Needs root, network namespaces and
// /dev/net/tun; without them every case says it was skipped.
#include "KivraHostControl.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

typedef std::vector<uint8_t> Bytes;
// A hook event's environment, variable name to value.
typedef std::map<std::string, std::string> Env;

// Gives the command's exit status, or -1 when it did not exit normally or no shell could be run.
// The redirection is appended to the text, so in a list of commands it would cover just the last.
int Shell(const std::string& command)
{
    int status = system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Error text is mixed into the result and the exit status is dropped, so callers judge by the text
// alone. Trailing newlines go, which lets answers be compared with "ok" or "1". A pipe that cannot
// be opened gives an empty string.
std::string Output(const std::string& command)
{
    std::string text;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    if (pipe)
        pclose(pipe);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Waits for a state of the outside world; false when it never came.
bool WaitFor(const std::function<bool()>& done, int seconds = 30)
{
    // The steady clock keeps the limit right when the system time is set. The condition is tested
    // before the deadline, so it runs at least once even with a limit of 0.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Why this machine cannot run the cases, or "" when it can.
std::string Missing()
{
    if (geteuid() != 0)
        return "not root";
    if (!Exists("/dev/net/tun"))
        return "no /dev/net/tun";
    // Root inside a container may still lack the right to make a namespace, so one is made and
    // deleted to find out. The process id keeps the name apart from other runs.
    std::string probe = "kivraprobe" + std::to_string(getpid());
    if (Shell("ip netns add " + probe) != 0)
        return "network namespaces cannot be made";
    Shell("ip netns del " + probe);
    return "";
}

// Returns at once with the child's pid, or -1 when fork fails. A program that cannot be run shows
// up later as exit status 127, not here.
pid_t Start(const std::vector<std::string>& argv, const std::string& log)
{
    pid_t pid = fork();
    if (pid == 0) {
        // The descriptor itself closes on exec, while its copies on 1 and 2 stay open for the
        // program. Without a log file the child goes on writing to the test's own output.
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        std::vector<char*> args;
        // execvp wants pointers to non-const characters and a null at the end. The strings belong
        // to argv, which lives until the exec.
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Takes the pid by reference and sets it to -1, so a second call does nothing. The guard also
// keeps kill away from 0 and -1, which mean groups of processes. The wait has no limit, so the
// child must end on SIGTERM.
void Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// A file that cannot be opened gives an empty map, so comparisons against it fail in the test and
// not here.
Env ReadEnv(const std::string& path)
{
    Env env;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) {
            std::string value = line.substr(eq + 1);
            if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
                value = value.substr(1, value.size() - 2);
            env[line.substr(0, eq)] = value;
        }
    }
    return env;
}

// Lowest byte first, so {1, 0, 0, 0} gives 1. The top byte is widened before its shift, because
// 0x80 or more shifted by 24 does not fit a signed int.
uint32_t Le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}

// The all-ones status stays when no usable reply came, so a silent host cannot be taken for
// success, which is 0.
struct OidAnswer {
    uint32_t status = 0xFFFFFFFF, done = 0, needed = 0;
    Bytes data;
};

// The modem, kivrahost and the two namespaces; all of it goes with the rig.
class CNetworkRig {
public:
    // The 02 in the first byte marks a locally administered address, outside the ranges given to
    // makers of network cards.
    static constexpr const char* kMac = "02:5a:4a:00:00:01";

    CNetworkRig()
    {
        // The counter gives each rig of this process a directory of its own. Namespace and device
        // names carry just the process id, so a rig must be gone before the next one comes up.
        static int rigs = 0;
        std::string id = std::to_string(getpid());
        dir = "/tmp/kivra-netns-" + id + "-" + std::to_string(++rigs);
        client = "kivrac" + id;
        network = "kivran" + id;
        tap = "kvtap" + id;
        tun = "kvnet" + id;
        // A directory left under the same name could hold an old port file or control socket, and
        // the waits below would take it for a program that is ready.
        Shell("rm -rf " + dir);
        mkdir(dir.c_str(), 0700);
    }
    // Processes end before the namespaces are deleted, because a process inside a namespace keeps
    // it alive after its name has gone.
    ~CNetworkRig()
    {
        for (auto& c : m_clients)
            Stop(c.second);
        Stop(m_host);
        Stop(m_modem);
        Shell("ip netns del " + client);
        Shell("ip netns del " + network);
        // dhcpcd keeps its leases outside the rig's directory. One left behind could make a later
        // run with the same device name ask for an old address.
        Shell("rm -f /var/lib/dhcpcd/" + tap + ".lease /var/lib/dhcpcd/" + tap + "-*.lease");
        // Looks at the whole running test, so in a test with several rigs an earlier failure keeps
        // the later directories too.
        if (!::testing::Test::HasFailure())
            Shell("rm -rf " + dir);
        else
            fprintf(stderr, "the rig's logs stay in %s\n", dir.c_str());
    }

    // Both namespaces without IPv6, whose router solicitations would only
    // be dropped on the way; the modem with its TUN in the network's, where
    // 10.64.0.1/16 answers; kivrahost with its TAP in the client's.
    void Up(unsigned osType, const std::string& mac = kMac, const std::vector<std::string>& params = {})
    {
        // A failed ASSERT returns from the function it stands in and no further, so each caller
        // has to check for it before going on.
        ASSERT_NO_FATAL_FAILURE(UpModem());
        m_host = Start(HostCommand(osType, mac, params), dir + "/kivrahost.log");
        // Also ends when the host dies, which saves the full 30 seconds; the next line then tells
        // the two outcomes apart and shows the log.
        ASSERT_TRUE(WaitFor([&] { return Exists(dir + "/control") || waitpid(m_host, nullptr, WNOHANG) != 0; }));
        ASSERT_TRUE(Exists(dir + "/control")) << Output("cat " + dir + "/kivrahost.log");
        // kivrahost makes the TAP in the test's own namespace and keeps serving it through its
        // open descriptor after the move. Moving a device takes it down, so it is brought up
        // afterwards.
        ASSERT_EQ(Shell("ip link set " + tap + " netns " + client), 0);
        ASSERT_EQ(Shell("ip -n " + client + " link set " + tap + " up"), 0);
    }

    // kivrahost's command line; each of `params` is a NAME=VALUE of the
    // driver's parameters.
    std::vector<std::string> HostCommand(unsigned osType, const std::string& mac,
                                         const std::vector<std::string>& params)
    {
        // The driver's parameters come on top of the fixed options, so a test can give OsType=9
        // while --os-type still says 5.
        std::vector<std::string> argv = {KIVRA_HOST_PROGRAM, "--usb", dir + "/usb", "--tap", tap, "--control",
                                         dir + "/control", "--os-type", std::to_string(osType), "--mac", mac};
        for (const std::string& p : params)
            argv.insert(argv.end(), {"--param", p});
        return argv;
    }

    void UpModem()
    {
        for (const std::string& ns : {client, network}) {
            ASSERT_EQ(Shell("ip netns add " + ns), 0);
            // "all" reaches the interfaces already there and "default" those that come later, such
            // as the TUN and TAP. The results are not checked, so a kernel without these settings
            // does not fail the rig.
            Shell("ip netns exec " + ns + " sysctl -w net.ipv6.conf.all.disable_ipv6=1");
            Shell("ip netns exec " + ns + " sysctl -w net.ipv6.conf.default.disable_ipv6=1");
            ASSERT_EQ(Shell("ip -n " + ns + " link set lo up"), 0);
        }
        m_modem = Start({ZJ_MODEM_PROGRAM, "--port", "0", "--port-file", dir + "/port", "--usb", dir + "/usb",
                         "--tun", tun, "--quiet"},
                        dir + "/modem.log");
        // The port file is the modem's sign that it is ready. The steps below count on the TUN
        // being there by then.
        ASSERT_TRUE(WaitFor([&] {
            std::ifstream in(dir + "/port");
            return (bool)(in >> m_port);
        })) << Output("cat " + dir + "/modem.log");
        ASSERT_EQ(Shell("ip link set " + tun + " netns " + network), 0);
        ASSERT_EQ(Shell("ip -n " + network + " addr add 10.64.0.1/16 dev " + tun), 0);
        ASSERT_EQ(Shell("ip -n " + network + " link set " + tun + " up"), 0);
    }

    std::string Ctl(const std::string& words)
    {
        return Output(std::string(ZJ_MODEM_CTL) + " --port " + std::to_string(m_port) + " " + words);
    }

    // The modem's own data call with these addresses ("0.0.0.0": none).
    void DataCall(const std::string& addresses)
    {
        // The addresses go in first, because the call brings the link up with whatever is set at
        // that moment.
        ASSERT_EQ(Ctl("usb address " + addresses), "ok");
        ASSERT_EQ(Ctl("event dialup 1x"), "ok");
        // "ok" answers the command alone. The carrier shows that the core has brought the link up
        // as far as the TAP, so a client started after this finds it ready.
        ASSERT_TRUE(WaitFor([&] { return Carrier(); })) << "the TAP never got its carrier";
    }

    // An interface that is down gives error text where the digit would be, which also counts as no
    // carrier.
    bool Carrier()
    {
        return Output("ip netns exec " + client + " cat /sys/class/net/" + tap + "/carrier") == "1";
    }

    // A figure of the modem's "usb stats".
    unsigned Stat(const std::string& name)
    {
        // A word must begin with the name and its '=', so asking for "net" would not find
        // "tonet=5". A missing name fails the test without ending it and gives 0, as ASSERT cannot
        // be used in a function that returns a value.
        std::istringstream words(Ctl("usb stats"));
        std::string word;
        while (words >> word)
            if (word.compare(0, name.size() + 1, name + "=") == 0)
                return (unsigned)std::stoul(word.substr(name.size() + 1));
        ADD_FAILURE() << "no " << name << " in the modem's stats";
        return 0;
    }

    // A DHCP client in the client namespace; its hook script writes each
    // event's environment to <client>.<reason>.env and, for udhcpc and
    // dhclient, which leave it to the script, applies the lease.
    void StartClient(const std::string& kind, const std::vector<std::string>& extra = {})
    {
        std::string script = dir + "/" + kind + "-hook";
        std::ofstream out(script);
        // udhcpc names its event in the first argument, the other two in the variable reason; r
        // takes whichever is there. The spelling carries into the file name, so it is "bound" for
        // udhcpc and "BOUND" for the others.
        out << "#!/bin/sh\n"
               "PATH=/usr/sbin:/usr/bin:/sbin:/bin\n"
               "r=${reason:-$1}\n";
        if (kind != "dhcpcd")
            out << "case $r in bound|BOUND)\n"
                   "  a=${ip:-$new_ip_address}; g=${router:-$new_routers}\n"
                   "  ip addr add $a/32 dev $interface; ip route add default via $g dev $interface;;\n"
                   "esac\n";
        // Written last: when the file is there, the lease is in place.
        out << "env | sort > " << dir << "/" << kind << ".$r.tmp && mv " << dir << "/" << kind << ".$r.tmp "
            << dir << "/" << kind << ".$r.env\n";
        // Closed before the client starts, so that the script is whole on disk when the first
        // event runs it.
        out.close();
        chmod(script.c_str(), 0755);
        std::vector<std::string> argv = {"ip", "netns", "exec", client};
        // The options keep the clients in the foreground and ip netns exec turns into the client,
        // so the pid from Start is the client's own and Stop reaches it. With -q udhcpc ends once
        // it has its lease, which ClientExit relies on; the others run until stopped.
        if (kind == "udhcpc")
            argv.insert(argv.end(), {"udhcpc", "-i", tap, "-f", "-q", "-s", script});
        else if (kind == "dhclient")
            argv.insert(argv.end(), {"dhclient", "-d", "-1", "-v", "-sf", script, "-lf", dir + "/dhclient.leases",
                                     "-pf", dir + "/dhclient.pid"});
        else
            argv.insert(argv.end(), {"dhcpcd", "-B", "-d", "-4", "-t", "60", "-c", script, "-f", "/dev/null"});
        // The extra options go before the interface name, which dhclient and dhcpcd take as their
        // last argument. udhcpc already has it from -i.
        argv.insert(argv.end(), extra.begin(), extra.end());
        if (kind != "udhcpc")
            argv.push_back(tap);
        m_clients[kind] = Start(argv, dir + "/" + kind + ".log");
    }

    // The environment of a client's event, once it has happened.
    Env Event(const std::string& kind, const std::string& reason, int seconds = 40)
    {
        // The hook renames its finished file to this name, so it is never read half written. A
        // file from an earlier event of the same name satisfies the wait at once; a test that
        // expects the event again must remove it first.
        std::string path = dir + "/" + kind + "." + reason + ".env";
        EXPECT_TRUE(WaitFor([&] { return Exists(path); }, seconds))
            << kind << " had no " << reason << ":\n" << Output("tail -30 " + dir + "/" + kind + ".log");
        return ReadEnv(path);
    }

    // Ends the client; true when it ended by itself with status 0.
    bool ClientExit(const std::string& kind)
    {
        int status = -1;
        // A reference, so that -1 marks the client as collected and the rig's destructor does not
        // signal a number that may by then belong to another process. After a timeout the pid
        // stays, and the destructor ends the client.
        pid_t& pid = m_clients[kind];
        bool exited = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; });
        if (exited)
            pid = -1;
        return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    void StopClient(const std::string& kind) { Stop(m_clients[kind]); }

    bool Ping(const std::string& from, const std::string& to)
    {
        // ping gives status 0 when at least one of the three replies came, so tests that need the
        // full count look at the modem's figures.
        return Shell("ip netns exec " + from + " ping -c 3 -i 0.2 -W 5 " + to) == 0;
    }

    // An OID request through kivrahost's control socket.
    OidAnswer Oid(uint8_t kind, uint32_t oid, uint32_t length, const Bytes& data = {})
    {
        OidAnswer answer;
        // This socket type keeps message borders, so one recv takes exactly one reply.
        int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        timeval wait = {10, 0};     // a host that never answers fails the case
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::string path = dir + "/control";
        // The structure was zeroed, which ends the path. The path must stay shorter than sun_path;
        // the rig's short names under /tmp see to that.
        memcpy(address.sun_path, path.c_str(), path.size());
        Bytes request = KivraHostMakeRequest(kind, oid, length, data);
        uint8_t reply[KivraHostMaxRequest];
        ssize_t n = -1;
        if (connect(fd, (sockaddr*)&address, sizeof address) == 0
            && send(fd, request.data(), request.size(), 0) == (ssize_t)request.size())
            n = recv(fd, reply, sizeof reply, 0);
        close(fd);
        // A reply starts with three little-endian numbers of 4 bytes each, and the rest is data. A
        // shorter one, or a failed connect or send, leaves the answer at its defaults.
        if (n >= 12) {
            answer.status = Le32(reply);
            answer.done = Le32(reply + 4);
            answer.needed = Le32(reply + 8);
            answer.data.assign(reply + 12, reply + n);
        }
        return answer;
    }

    std::string dir, client, network, tap, tun;

private:
    // -1 means not started, which Stop passes over, so a rig that came up halfway can still be
    // torn down.
    pid_t m_modem = -1, m_host = -1;
    int m_port = 0;
    std::map<std::string, pid_t> m_clients;
};

// Runs `body` in a child process inside namespace `ns`; its exit status.
int InNamespace(const std::string& ns, const std::function<int()>& body)
{
    // setns in a child leaves the test's own process where it is. What body changes in memory is
    // lost with the child, so results come back through the exit status or a pipe.
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || setns(fd, CLONE_NEWNET) != 0)
            _exit(120);
        // Returning from here would run the rest of the test a second time in the child, along
        // with the rig's destructor.
        _exit(body());
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit status for InNamespace: 0 when sent whole, 1 when the source port could not be bound, 2
// when sending failed. The destination port is the same for all datagrams, so the source port is
// what sets the NetBIOS one, 137, apart.
int SendDatagram(uint16_t sourcePort, const char* to, const char* text)
{
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(sourcePort);
    sockaddr_in remote = {};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(7777);
    inet_pton(AF_INET, to, &remote.sin_addr);
    if (bind(fd, (sockaddr*)&local, sizeof local) != 0)
        return 1;
    return sendto(fd, text, strlen(text), 0, (sockaddr*)&remote, sizeof remote) == (ssize_t)strlen(text) ? 0 : 2;
}

class KivraNetnsTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT in SetUp keeps the test's body from running, so the cases need no
    // checks of their own.
    void SetUp() override
    {
        std::string missing = Missing();
        if (!missing.empty())
            GTEST_SKIP() << "needs root, network namespaces and TUN: " << missing;
        // Programs tools/setup.sh installs are never a reason to skip.
        for (const char* program : {"ping", "udhcpc", "dhclient", "dhcpcd"})
            ASSERT_EQ(Shell(std::string("command -v ") + program), 0) << program << " is missing: run tools/setup.sh";
    }
};

} // namespace

TEST_F(KivraNetnsTest, UdhcpcTakesTheLeaseWithDnsAndPingsCrossBothWays)
{
    CNetworkRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.Up(5));
    // Before the call the adapter reports no media.
    OidAnswer media = rig.Oid(KivraHostQuery, 0x10114, 4);
    EXPECT_EQ(media.data, (Bytes{1, 0, 0, 0}));
    ASSERT_NO_FATAL_FAILURE(rig.DataCall("10.64.1.2 10.64.0.1 10.64.0.2"));

    rig.StartClient("udhcpc");
    Env lease = rig.Event("udhcpc", "bound");
    EXPECT_TRUE(rig.ClientExit("udhcpc"));
    EXPECT_EQ(lease["ip"], "10.64.1.2");
    EXPECT_EQ(lease["subnet"], "255.255.255.255");
    EXPECT_EQ(lease["router"], "10.64.1.2");
    EXPECT_EQ(lease["dns"], "10.64.0.1 10.64.0.2");
    // The server's address is the client's with 253 as its last number. The lease of 259200
    // seconds is three days.
    EXPECT_EQ(lease["serverid"], "10.64.1.253");
    EXPECT_EQ(lease["lease"], "259200");
    EXPECT_EQ(rig.Stat("msg49"), 1u);

    unsigned toNetwork = rig.Stat("tonet"), fromNetwork = rig.Stat("fromnet");
    EXPECT_TRUE(rig.Ping(rig.client, "10.64.0.1"));
    EXPECT_TRUE(rig.Ping(rig.network, "10.64.1.2"));
    // Three requests out and three replies out make 6 packets towards the network, and the same
    // holds for the way back. At least, not exactly, since other packets may cross too.
    EXPECT_GE(rig.Stat("tonet"), toNetwork + 6);
    EXPECT_GE(rig.Stat("fromnet"), fromNetwork + 6);

    // Windows' view of the same adapter, through the OIDs.
    media = rig.Oid(KivraHostQuery, 0x10114, 4);
    EXPECT_EQ(media.status, 0u);
    EXPECT_EQ(media.data, (Bytes{0, 0, 0, 0}));
    OidAnswer description = rig.Oid(KivraHostQuery, 0x1010D, 64);
    const char text[] = "Corvane ZJ Series Network Adapter";
    // sizeof counts the closing zero, so the driver's answer must include it.
    EXPECT_EQ(description.data, Bytes(text, text + sizeof text));
    OidAnswer sent = rig.Oid(KivraHostQuery, 0x20101, 4);
    ASSERT_EQ(sent.data.size(), 4u);
    EXPECT_GE(Le32(sent.data.data()), 6u);
    OidAnswer version = rig.Oid(KivraHostQuery, 0xFF000100, 17, {13});
    // Five bytes come before the name and "R1_0_8_kivra" has 12 characters, which makes 17.
    EXPECT_EQ(version.done, 17u);
    EXPECT_EQ(std::string(version.data.begin() + 5, version.data.end()), "R1_0_8_kivra");
    // Two bytes are offered where four are needed: the set must fail and report the length it
    // wants.
    OidAnswer shortFilter = rig.Oid(KivraHostSet, 0x1010E, 2);
    EXPECT_EQ(shortFilter.status, 0xC0010014u);
    EXPECT_EQ(shortFilter.needed, 4u);
}

TEST_F(KivraNetnsTest, UdhcpcOnAnotherMacIgnoresTheAdaptersReplies)
{
    CNetworkRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.Up(5));
    // Changed from outside once the host is running, so the adapter goes on using the address it
    // was started with.
    ASSERT_EQ(Shell("ip -n " + rig.client + " link set " + rig.tap + " address 02:5a:4a:00:00:99"), 0);
    ASSERT_NO_FATAL_FAILURE(rig.DataCall("10.64.1.2 10.64.0.1"));
    // Three tries one second apart, then the client gives up with a failure status. That bounds
    // the wait, and the three tries account for the count of at least 3 below.
    rig.StartClient("udhcpc", {"-n", "-t", "3", "-T", "1"});
    EXPECT_FALSE(rig.ClientExit("udhcpc"));
    EXPECT_FALSE(Exists(rig.dir + "/udhcpc.bound.env"));
    // The adapter did answer: its OFFERs carry its own address, not the client's.
    OidAnswer indicated = rig.Oid(KivraHostQuery, 0x20102, 4);
    ASSERT_EQ(indicated.data.size(), 4u);
    EXPECT_GE(Le32(indicated.data.data()), 3u);
}

TEST_F(KivraNetnsTest, DhclientTakesTheLeaseWithTheRouterOnly)
{
    CNetworkRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.Up(4));
    ASSERT_NO_FATAL_FAILURE(rig.DataCall("10.64.7.9 0.0.0.0 0.0.0.0"));
    rig.StartClient("dhclient");
    Env lease = rig.Event("dhclient", "BOUND");
    EXPECT_EQ(lease["new_ip_address"], "10.64.7.9");
    EXPECT_EQ(lease["new_subnet_mask"], "255.255.255.255");
    EXPECT_EQ(lease["new_routers"], "10.64.7.9");
    EXPECT_EQ(lease.count("new_domain_name_servers"), 0u);
    EXPECT_EQ(lease["new_dhcp_lease_time"], "259200");
    EXPECT_EQ(lease["new_dhcp_server_identifier"], "10.64.7.253");
    EXPECT_TRUE(rig.Ping(rig.client, "10.64.0.1"));
    rig.StopClient("dhclient");
}

TEST_F(KivraNetnsTest, DhcpcdIsRefusedOnceAfterTheLinkReturnsThenLeasesAgain)
{
    CNetworkRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.Up(8));
    ASSERT_NO_FATAL_FAILURE(rig.DataCall("10.64.1.2 10.64.0.1 0.0.0.0"));
    rig.StartClient("dhcpcd");
    Env lease = rig.Event("dhcpcd", "BOUND");
    EXPECT_EQ(lease["new_ip_address"], "10.64.1.2");
    EXPECT_EQ(lease["new_routers"], "10.64.1.2");
    // The call gave one DNS address; the second is still the address
    // base's default, which the link-up keeps.
    EXPECT_EQ(lease["new_domain_name_servers"], "10.64.0.1 10.0.0.3");
    EXPECT_EQ(lease["new_dhcp_lease_time"], "259200");
    EXPECT_EQ(rig.Stat("msg49"), 1u);
    EXPECT_TRUE(rig.Ping(rig.client, "10.64.0.1"));

    // The call drops and returns: the carrier follows, and the client's
    // request for its old lease is refused before it leases anew.
    ASSERT_EQ(rig.Ctl("event hangup"), "ok");
    // The client must have seen the carrier go before the call returns; a quick drop and return
    // could otherwise pass unnoticed.
    rig.Event("dhcpcd", "NOCARRIER");
    // Without this the wait for the second BOUND would find the first one's file and end at once.
    ASSERT_EQ(Shell("rm " + rig.dir + "/dhcpcd.BOUND.env"), 0);
    ASSERT_NO_FATAL_FAILURE(rig.DataCall("10.64.1.2 10.64.0.1 0.0.0.0"));
    rig.Event("dhcpcd", "NAK");
    lease = rig.Event("dhcpcd", "BOUND");
    EXPECT_EQ(lease["new_ip_address"], "10.64.1.2");
    std::string log = Output("cat " + rig.dir + "/dhcpcd.log");
    // The first lease left the same words in the log, so the offer and the acknowledgement are
    // searched for from the refusal onwards.
    size_t nak = log.find("NAK: from 10.64.1.253");
    ASSERT_NE(nak, std::string::npos) << log;
    EXPECT_NE(log.find("offered 10.64.1.2", nak), std::string::npos) << log;
    EXPECT_NE(log.find("acknowledged 10.64.1.2", nak), std::string::npos) << log;
    EXPECT_EQ(rig.Stat("msg49"), 2u);
    EXPECT_TRUE(rig.Ping(rig.client, "10.64.0.1"));
    rig.StopClient("dhcpcd");
}

TEST_F(KivraNetnsTest, NetbiosMulticastAndBroadcastNeverReachTheNetwork)
{
    CNetworkRig rig;
    ASSERT_NO_FATAL_FAILURE(rig.Up(6));
    ASSERT_NO_FATAL_FAILURE(rig.DataCall("10.64.1.2 10.64.0.1"));
    rig.StartClient("udhcpc");
    rig.Event("udhcpc", "bound");
    ASSERT_TRUE(rig.ClientExit("udhcpc"));

    // A listener on the network's side takes datagrams until the last one
    // sent arrives: the path keeps its order, so whatever the driver let
    // through comes before it.
    int ready[2], result[2];
    // One pipe says that the listener is bound, since a datagram sent earlier would be lost; the
    // other brings back what it received.
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(result), 0);
    std::thread listener([&] {
        InNamespace(rig.network, [&] {
            int fd = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in local = {};
            local.sin_family = AF_INET;
            local.sin_port = htons(7777);
            if (bind(fd, (sockaddr*)&local, sizeof local) != 0)
                return 1;
            if (write(ready[1], "r", 1) != 1)
                return 2;
            std::string got;
            char buffer[64];
            for (;;) {
                ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    return 3;
                got += std::string(buffer, n) + ";";
                if (std::string(buffer, n) == "last")
                    break;
            }
            return write(result[1], got.data(), got.size()) == (ssize_t)got.size() ? 0 : 4;
        });
        // Runs after the child has ended, and must not run before the fork, as the child writes
        // through its copy. Closing the last write end is what ends the read loop below.
        close(result[1]);
    });
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    unsigned before = rig.Stat("tonet");
    const struct {
        uint16_t port;
        const char* to;
        const char* text;
    } sends[] = {
        {137, "10.64.0.1", "netbios"},
        {40000, "239.1.1.1", "multicast"},
        {40001, "10.64.255.255", "broadcast"},
        {40002, "10.64.0.1", "last"},
    };
    for (const auto& s : sends)
        EXPECT_EQ(InNamespace(rig.client, [&] { return SendDatagram(s.port, s.to, s.text); }), 0) << s.text;
    std::string got;
    char buffer[256];
    ssize_t n;
    while ((n = read(result[0], buffer, sizeof buffer)) > 0)
        got.append(buffer, n);
    listener.join();
    EXPECT_EQ(got, "last;");
    // The modem's count covers what the socket would miss: the listener joined no multicast group,
    // so a leaked multicast packet would not show in got.
    EXPECT_EQ(rig.Stat("tonet"), before + 1);
    for (int fd : {ready[0], ready[1], result[0]})
        close(fd);
}

// kivrahost starts the driver through MiniportInitialize with parameters
// under the registry's names; the adapter Windows would see follows them.
TEST_F(KivraNetnsTest, KivrahostStartsTheDriverFromItsParameters)
{
    CNetworkRig rig;
    ASSERT_NO_FATAL_FAILURE(
        rig.Up(5, CNetworkRig::kMac, {"MACAddress=025a4a0000aa", "IPPacketSize=1400", "VendorDesc=Test Network"}));
    std::string link = Output("ip -n " + rig.client + " link show " + rig.tap);
    EXPECT_NE(link.find("mtu 1400"), std::string::npos) << link;
    // The host was also given kMac through --mac, so the ending aa shows that the driver's
    // parameter won.
    EXPECT_NE(link.find("link/ether 02:5a:4a:00:00:aa"), std::string::npos) << link;
    OidAnswer description = rig.Oid(KivraHostQuery, 0x1010D, 64);
    const char text[] = "Corvane Test Network Adapter";
    EXPECT_EQ(description.data, Bytes(text, text + sizeof text));
}

TEST_F(KivraNetnsTest, KivrahostEndsWhenTheDriverRefusesToStart)
{
    // The second value has 14 hex digits, seven bytes where a MAC address has six. The logged
    // values differ, so each row shows that its own parameter was the one refused.
    const struct {
        const char* parameter;
        const char* logged;
    } rows[] = {
        {"OsType=9", "error log 0xC0001393, value 259"},
        {"MACAddress=025A4A00000100", "error log 0xC0001393, value 267"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.parameter);
        CNetworkRig rig;
        // Up would fail here, since it insists on the control socket that a refused start must not
        // leave. The rig lives for one turn of the loop, which frees its names for the next.
        ASSERT_NO_FATAL_FAILURE(rig.UpModem());
        pid_t host = Start(rig.HostCommand(5, CNetworkRig::kMac, {row.parameter}), rig.dir + "/kivrahost.log");
        int status = 0;
        // Waits without a limit and collects the host itself. Its pid is not kept in the rig, so
        // the destructor would not end it.
        ASSERT_EQ(waitpid(host, &status, 0), host);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
        std::string log = Output("cat " + rig.dir + "/kivrahost.log");
        EXPECT_NE(log.find(row.logged), std::string::npos) << log;
        EXPECT_NE(log.find("MiniportInitialize failed, open error 0x00010003"), std::string::npos) << log;
        EXPECT_FALSE(Exists(rig.dir + "/control"));
    }
}

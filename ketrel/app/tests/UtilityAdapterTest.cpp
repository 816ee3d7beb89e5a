// The modem's network adapter through IP Helper: Wine's real answer (no
// such adapter) and, through the lookup's seam, lists that hold it; and the
// 9x family's virtual DHCP device reply.
#include <gtest/gtest.h>

#include <iphlpapi.h>
#include <string.h>

#include <string>
#include <vector>

#include "ModemAdapter.h"
#include "Utility.h"

namespace {

struct FakeAdapter {
    std::string description;
    std::string name;
    std::string address;
};

std::vector<FakeAdapter> g_adapters;
// The buffer size of the last call that returned a list; calls that only ask for the size do not
// change it.
ULONG g_lastBufferSize;

// GetAdaptersInfo as IP Helper answers: the size needed when the buffer is
// missing or too small, else the list chained through Next.
DWORD WINAPI FakeGetAdaptersInfo(PIP_ADAPTER_INFO pInfo, PULONG pSize)
{
    if (g_adapters.empty())
        return ERROR_NO_DATA;
    ULONG needed = (ULONG)(g_adapters.size() * sizeof(IP_ADAPTER_INFO));
    // The null check comes first, so a caller asking for the size may pass any value in *pSize.
    if (!pInfo || *pSize < needed) {
        *pSize = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    g_lastBufferSize = *pSize;
    for (size_t i = 0; i < g_adapters.size(); ++i) {
        IP_ADAPTER_INFO& adapter = pInfo[i];
        memset(&adapter, 0, sizeof(adapter));
        // lstrcpynA cuts text that is too long and still ends it with a zero.
        lstrcpynA(adapter.Description, g_adapters[i].description.c_str(), sizeof(adapter.Description));
        lstrcpynA(adapter.AdapterName, g_adapters[i].name.c_str(), sizeof(adapter.AdapterName));
        lstrcpynA(adapter.IpAddressList.IpAddress.String, g_adapters[i].address.c_str(),
                  sizeof(adapter.IpAddressList.IpAddress.String));
        // The entries lie side by side in the caller's buffer, and the last one ends the chain
        // with NULL.
        adapter.Next = i + 1 < g_adapters.size() ? &pInfo[i + 1] : NULL;
    }
    return ERROR_SUCCESS;
}

class AdapterSeam : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_adapters.clear();
        g_lastBufferSize = 0;
        CUtility::s_pfnGetAdaptersInfo = FakeGetAdaptersInfo;
    }
    void TearDown() override { CUtility::s_pfnGetAdaptersInfo = NULL; }

    // Adds adapters that match neither the description nor the name looked for; the tests use them
    // to push the modem's entry to a chosen position.
    static void AddOthers(int count)
    {
        for (int i = 0; i < count; ++i)
            g_adapters.push_back({"Other Ethernet " + std::to_string(i), "{other" + std::to_string(i) + "}", "10.1.1.1"});
    }
};

}  // namespace

TEST(UtilityAdapter, WineHasNoModemAdapter)
{
    EXPECT_FALSE(CUtility::IsAdapterPresentByName(kModemAdapterDescription));
    EXPECT_FALSE(CUtility::IsAdapterPresentByName(" do not use "));
    CString address("unchanged");
    // The result is 1 although nothing was found, so only the untouched address tells the two
    // cases apart.
    EXPECT_EQ(1, CUtility::GetNdisIp(address));
    EXPECT_STREQ("unchanged", address);
}

TEST(UtilityAdapter, WineHasNoVirtualDhcpDevice)
{
    EXPECT_FALSE(CUtility::IsAdapterPresentVxd(0xFFFF86));
}

TEST_F(AdapterSeam, AddressOfTheModemsAdapter)
{
    struct Row {
        const char* description;
        const char* name;
        const char* address;
        int result;
        const char* obtained;
    } rows[] = {
        {kModemAdapterDescription, "{guid}", "192.168.7.2", 1, "192.168.7.2"},
        {"CORVANE zj series network ADAPTER", "{guid}", "192.168.7.2", 1, "192.168.7.2"},
        {"Some description", "linkoravesta1", "192.168.7.3", 1, "192.168.7.3"},
        {kModemAdapterDescription, "{guid}", "0.0.0.0", 0, "unchanged"},
        {kModemAdapterDescription, "{guid}", "255.255.255.255", 0, "unchanged"},
        {kModemAdapterDescription, "{guid}", "10.0.0.1", 0, "unchanged"},
        {kModemAdapterDescription, "{guid}", "172.16.0.1", 0, "unchanged"},
        {kModemAdapterDescription, "{guid}", "192.168.0.1", 0, "unchanged"},
        {kModemAdapterDescription, "{guid}", "192.168.0.10", 1, "192.168.0.10"},
        // All but the last character must agree: another instance digit or a
        // cut last letter is still the modem's adapter, an earlier change is not.
        {"Corvane ZJ Series Network Adapte", "{guid}", "192.168.7.2", 1, "192.168.7.2"},
        {"Corvane ZJ Series Network Adaptex", "{guid}", "192.168.7.2", 1, "192.168.7.2"},
        {"Corvane ZJ Series Network Adapter #2", "{guid}", "192.168.7.4", 1, "192.168.7.4"},
        {"Corvane ZJ Series Network Adapt", "{guid}", "192.168.7.2", 1, "unchanged"},
        {"Corvane ZJ Series Network Adaptor", "{guid}", "192.168.7.2", 1, "unchanged"},
        {"Some description", "LinkoraVesta2", "192.168.7.5", 1, "192.168.7.5"},
        {"Some description", "LINKORAVESTA", "192.168.7.5", 1, "192.168.7.5"},
        {"Corvane", "LinkoraVest", "192.168.7.2", 1, "unchanged"},
        {"", "", "192.168.7.2", 1, "unchanged"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.description) + " / " + row.address);
        g_adapters.clear();
        // Puts the tested adapter third, so the lookup has to follow the chain.
        AddOthers(2);
        g_adapters.push_back({row.description, row.name, row.address});
        CString address("unchanged");
        EXPECT_EQ(row.result, CUtility::GetNdisIp(address));
        EXPECT_STREQ(row.obtained, address);
    }
}

TEST_F(AdapterSeam, OnlyTheFirstHundredAdaptersAreExamined)
{
    // The modem's adapter is number 100 here, the last one examined; the entry inserted in front
    // of it below makes it number 101.
    AddOthers(99);
    g_adapters.push_back({kModemAdapterDescription, "{guid}", "192.168.7.2"});
    CString address;
    EXPECT_EQ(1, CUtility::GetNdisIp(address));
    EXPECT_STREQ("192.168.7.2", address);

    g_adapters.insert(g_adapters.begin(), {"One more", "{more}", "10.1.1.1"});
    address = "unchanged";
    EXPECT_EQ(1, CUtility::GetNdisIp(address));
    EXPECT_STREQ("unchanged", address);
}

// An empty list gives the same result of 1 as a list without the modem, and the address stays as
// it was.
TEST_F(AdapterSeam, NoAdaptersAtAllStopsTheWait)
{
    CString address("unchanged");
    EXPECT_EQ(1, CUtility::GetNdisIp(address));
    EXPECT_STREQ("unchanged", address);
    EXPECT_FALSE(CUtility::IsAdapterPresentByName(kModemAdapterDescription));
}

// Unlike the address lookup, this comparison minds the case. The text asked for loses its last
// character and must then begin the description: "Ox" becomes "O", which begins "Other", while "O"
// becomes empty and matches nothing.
TEST_F(AdapterSeam, PresenceByAllButTheLastCharacterWithCase)
{
    struct Row {
        const char* description;
        const char* asked;
        BOOL present;
    } rows[] = {
        {kModemAdapterDescription, kModemAdapterDescription, TRUE},
        {" do not use ", " do not use ", TRUE},
        {"corvane zj series network adapter", kModemAdapterDescription, FALSE},
        {"Corvane ZJ Series Network Adapte", kModemAdapterDescription, TRUE},
        {"Corvane ZJ Series Network Adaptex", kModemAdapterDescription, TRUE},
        {"Corvane ZJ Series Network Adapter #2", kModemAdapterDescription, TRUE},
        {"Corvane ZJ Series Network Adaptor", kModemAdapterDescription, FALSE},
        {"Corvane ZJ Series Network Adapt", kModemAdapterDescription, FALSE},
        {" do not use", " do not use ", TRUE},
        {" do not us", " do not use ", FALSE},
        // Nothing left to compare matches nothing.
        {"Other", "", FALSE},
        {"Other", "O", FALSE},
        {"Other", "X", FALSE},
        {"Other", "Ox", TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.description);
        g_adapters.clear();
        AddOthers(1);
        g_adapters.push_back({row.description, "{guid}", "0.0.0.0"});
        EXPECT_EQ(row.present, CUtility::IsAdapterPresentByName(row.asked));
    }
}

// The limit is 20 adapters here, not the 100 of the address lookup: the entry is found in place 20
// and missed in place 21.
TEST_F(AdapterSeam, PresenceLooksAtTwentyAdaptersInABufferOfAtLeast4096Bytes)
{
    AddOthers(19);
    g_adapters.push_back({kModemAdapterDescription, "{guid}", "0.0.0.0"});
    EXPECT_TRUE(CUtility::IsAdapterPresentByName(kModemAdapterDescription));
    EXPECT_EQ(20 * sizeof(IP_ADAPTER_INFO), g_lastBufferSize);

    g_adapters.insert(g_adapters.begin(), {"One more", "{more}", "10.1.1.1"});
    EXPECT_FALSE(CUtility::IsAdapterPresentByName(kModemAdapterDescription));

    // A single entry needs far less than 4096 bytes, so the recorded size shows the lower bound.
    g_adapters.resize(1);
    g_adapters[0] = {kModemAdapterDescription, "{guid}", "0.0.0.0"};
    EXPECT_TRUE(CUtility::IsAdapterPresentByName(kModemAdapterDescription));
    EXPECT_EQ(4096u, g_lastBufferSize);
}

TEST(UtilityAdapter, MacMatchesTheMakerAndTheSuffix)
{
    // The first three bytes identify the maker and the last three form the suffix, highest byte
    // first: FF FF 86 is 0xFFFF86. Both halves must agree, and a null address matches nothing.
    const BYTE modem[] = {kModemMacOui[0], kModemMacOui[1], kModemMacOui[2], 0xFF, 0xFF, 0x86};
    EXPECT_TRUE(CUtility::MatchAdapterMac(modem, 0xFFFF86));
    EXPECT_FALSE(CUtility::MatchAdapterMac(modem, 0xFFFF87));
    const BYTE other[] = {0x00, 0x11, 0x22, 0xFF, 0xFF, 0x86};
    EXPECT_FALSE(CUtility::MatchAdapterMac(other, 0xFFFF86));
    EXPECT_FALSE(CUtility::MatchAdapterMac(NULL, 0xFFFF86));
}

TEST(UtilityAdapter, VirtualDhcpReplies)
{
    struct Entry {
        // Counted from the start of the reply, not from the entry that holds it.
        DWORD offset;
        BYTE mac[6];
    };
    const BYTE o0 = kModemMacOui[0], o1 = kModemMacOui[1], o2 = kModemMacOui[2];
    struct Row {
        const char* name;
        DWORD count;
        std::vector<Entry> entries;
        BOOL found;
    } rows[] = {
        {"no adapters", 0, {}, FALSE},
        {"too many adapters", 21, {{900, {o0, o1, o2, 0xFF, 0xFF, 0x86}}}, FALSE},
        {"modem first", 1, {{900, {o0, o1, o2, 0xFF, 0xFF, 0x86}}}, TRUE},
        {"modem second", 2, {{900, {0, 1, 2, 3, 4, 5}}, {910, {o0, o1, o2, 0xFF, 0xFF, 0x86}}}, TRUE},
        {"other suffix", 1, {{900, {o0, o1, o2, 0xFF, 0xFF, 0x87}}}, FALSE},
        {"address at the last place that fits", 1, {{1018, {o0, o1, o2, 0xFF, 0xFF, 0x86}}}, TRUE},
        {"address beyond the reply skipped", 2, {{1019, {}}, {900, {o0, o1, o2, 0xFF, 0xFF, 0x86}}}, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BYTE reply[1024] = {};
        // The reply starts with the count in four bytes; the entries follow from byte 4 at steps
        // of 44, each beginning with its offset. Twenty entries would end at 4 + 44 * 20 = 884,
        // below the addresses at 900.
        memcpy(reply, &row.count, 4);
        for (size_t i = 0; i < row.entries.size(); ++i) {
            const Entry& entry = row.entries[i];
            memcpy(reply + 4 + 44 * i, &entry.offset, 4);
            // An offset past the end is still stored above, but copying its address would overrun
            // the local buffer.
            if (entry.offset <= 1018)
                memcpy(reply + entry.offset, entry.mac, 6);
        }
        EXPECT_EQ(row.found, CUtility::FindMacInVdhcpReply(reply, 0xFFFF86));
    }
}

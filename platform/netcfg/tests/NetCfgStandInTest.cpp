// The stand-in netcfgx against what the program expects of the system's
// network configuration: that it is ours that answers, the two components
// and their paths, changes only under the write lock and only once
// applied, and a write lock that another program holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RasTestSupport.h"
#include "ZjNetCfg.h"

namespace {

// Exercises the configuration objects through COM, as a client program would, and checks results
// both inside one session and across separate ones. Each test opens its own configuration object,
// and what it learns about saved state comes from opening another one afterwards. The fixture
// resets the stored values around each test so that one test's changes do not decide the next
// one's outcome.
const wchar_t kClientPath[] = L"ms_msclient->ms_netbt->ms_tcpip->MF\\PCMCIA#CORVANE-LINKORA_VESTA-5A3C\\1#CHILD0001";

class NetCfgStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStandIn("netcfgx");
        // SUCCEEDED also accepts S_FALSE, which means that COM was already initialised on this
        // thread. That call too must be matched by the CoUninitialize in TearDown.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(NULL)));
    }
    void TearDown() override
    {
        ResetStandIn("netcfgx");
        CoUninitialize();
    }

    // An initialised configuration object, with the write lock when asked.
    INetCfg* Open(bool lock)
    {
        INetCfg* netCfg = NULL;
        EXPECT_EQ(S_OK, CoCreateInstance(CLSID_CNetCfg, NULL, CLSCTX_INPROC_SERVER, IID_INetCfg,
                                         reinterpret_cast<void**>(&netCfg)));
        if (!netCfg)
            return NULL;
        // The lock is taken before Initialize, which the configuration object allows.
        if (lock) {
            INetCfgLock* netLock = NULL;
            EXPECT_EQ(S_OK, netCfg->QueryInterface(IID_INetCfgLock, reinterpret_cast<void**>(&netLock)));
            EXPECT_EQ(S_OK, netLock->AcquireWriteLock(5000, L"KETREL", NULL));
            // Gives back only the interface pointer. The write lock remains with the session, so
            // the caller still holds it through netCfg.
            netLock->Release();
        }
        EXPECT_EQ(S_OK, netCfg->Initialize(NULL));
        return netCfg;
    }

    // The tokens of the paths below a component, and the first of them.
    std::vector<std::wstring> Paths(INetCfg* netCfg, const wchar_t* component, INetCfgBindingPath** first = NULL)
    {
        std::vector<std::wstring> tokens;
        INetCfgComponent* found = NULL;
        if (netCfg->FindComponent(component, &found) != S_OK)
            return tokens;
        INetCfgComponentBindings* bindings = NULL;
        IEnumNetCfgBindingPath* paths = NULL;
        found->QueryInterface(IID_INetCfgComponentBindings, reinterpret_cast<void**>(&bindings));
        bindings->EnumBindingPaths(EBP_BELOW, &paths);
        INetCfgBindingPath* path = NULL;
        ULONG got = 0;
        // Asks for one path at a time; the call after the last one returns S_FALSE and ends the
        // loop without setting path.
        while (paths->Next(1, &path, &got) == S_OK) {
            LPWSTR token = NULL;
            path->GetPathToken(&token);
            tokens.push_back(token);
            CoTaskMemFree(token);
            // The first path's reference passes to the caller, who must release it. The pointer
            // has to be NULL on entry, or no path is stored, which is why the tests reset it
            // before each call.
            if (first && !*first)
                *first = path;
            else
                path->Release();
        }
        paths->Release();
        bindings->Release();
        found->Release();
        return tokens;
    }

    // As a fixture member, it is constructed before SetUp and destroyed after TearDown, so it
    // spans each COM call made by the test.
    CNetCfgStandInRegistration m_registration;
};

TEST_F(NetCfgStandIn, OursAnswersWithTheClientAndTheServer)
{
    INetCfg* netCfg = Open(false);
    ASSERT_TRUE(netCfg);
    std::string path = LoadedModulePath("netcfgx.dll");
    // Cuts the loaded module's path at the last backslash and compares the folder without regard
    // to case.
    EXPECT_EQ(0, lstrcmpiA(SystemFolder().c_str(), path.substr(0, path.find_last_of('\\')).c_str())) << path;
    struct Row {
        const wchar_t* component;
        size_t paths;
    };
    // The third id is not a known component, so FindComponent answers S_FALSE and Paths returns an
    // empty list.
    const Row rows[] = {{L"ms_msclient", 2}, {L"ms_server", 2}, {L"ms_pacer", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.component)));
        EXPECT_EQ(row.paths, Paths(netCfg, row.component).size());
    }
    EXPECT_EQ(kClientPath, Paths(netCfg, L"ms_msclient")[0]);
    // The same open object is used again: the card setting is read at each enumeration, so only
    // the wired path remains.
    SetStandInValue("netcfgx", "CardInstalled", 0);
    EXPECT_EQ(1u, Paths(netCfg, L"ms_msclient").size());
    netCfg->Uninitialize();
    netCfg->Release();
}

TEST_F(NetCfgStandIn, ChangesOnlyUnderTheLockAndOnlyOnceApplied)
{
    INetCfg* reader = Open(false);
    INetCfgBindingPath* path = NULL;
    Paths(reader, L"ms_msclient", &path);
    ASSERT_TRUE(path);
    // Without the lock, the path is found but the change is refused.
    EXPECT_EQ(NETCFG_E_NO_WRITE_LOCK, path->Enable(FALSE));
    path->Release();
    reader->Uninitialize();
    reader->Release();

    INetCfg* writer = Open(true);
    path = NULL;
    Paths(writer, L"ms_msclient", &path);
    ASSERT_TRUE(path);
    ASSERT_EQ(S_OK, path->Enable(FALSE));
    EXPECT_EQ(S_FALSE, path->IsEnabled());
    // Given up: the next reader sees the path as it was.
    ASSERT_EQ(S_OK, writer->Cancel());
    // The path was obtained before Cancel and still works, because it looks up its token in the
    // reloaded session. The lock also survives Cancel, so the next Enable succeeds.
    EXPECT_EQ(S_OK, path->IsEnabled());
    ASSERT_EQ(S_OK, path->Enable(FALSE));
    ASSERT_EQ(S_OK, writer->Apply());
    path->Release();
    writer->Uninitialize();
    writer->Release();

    // A new object has a new session, so the disabled state it reports can only have come from
    // what Apply wrote.
    INetCfg* after = Open(false);
    path = NULL;
    Paths(after, L"ms_msclient", &path);
    ASSERT_TRUE(path);
    EXPECT_EQ(S_FALSE, path->IsEnabled());
    path->Release();
    after->Uninitialize();
    after->Release();
}

TEST_F(NetCfgStandIn, NamesTheProgramThatHoldsTheLock)
{
    SetStandInText("netcfgx", "LockHolder", "Network Setup Wizard");
    INetCfg* netCfg = NULL;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_CNetCfg, NULL, CLSCTX_INPROC_SERVER, IID_INetCfg,
                                     reinterpret_cast<void**>(&netCfg)));
    INetCfgLock* lock = NULL;
    ASSERT_EQ(S_OK, netCfg->QueryInterface(IID_INetCfgLock, reinterpret_cast<void**>(&lock)));
    LPWSTR holder = NULL;
    // A named holder gives S_FALSE, which SUCCEEDED would accept, so the exact code is compared.
    // Initialize is not needed first.
    EXPECT_EQ(S_FALSE, lock->AcquireWriteLock(5000, L"KETREL", &holder));
    ASSERT_TRUE(holder);
    EXPECT_STREQ(L"Network Setup Wizard", holder);
    CoTaskMemFree(holder);
    lock->Release();
    netCfg->Release();
}

}  // namespace

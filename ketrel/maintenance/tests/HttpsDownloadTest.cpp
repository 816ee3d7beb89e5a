// The download over HTTPS through Wine's WinInet, against a Python TLS
// server on 127.0.0.1 whose root is made at test time: trusted once the
// root is in the prefix's machine root store, refused without it.
#include <gtest/gtest.h>

#include "MaintenanceTestEnv.h"
#include "maintenance/HttpDownload.h"

#include <wincrypt.h>

using namespace maintest;

namespace {

// The Python server, which Wine starts as a Unix program: its arguments
// reach it as written, so they are Unix paths. WinInet checks the server's
// name against the URL's host and Wine's check fails for an address, hence
// "localhost".
class TlsTestServer {
public:
    explicit TlsTestServer(const std::string& folder) : m_folder(folder) {}
    ~TlsTestServer()
    {
        if (m_started)
            WriteWholeFile(m_folder + "stop", "");
    }

    bool Start()
    {
        const char* python = getenv("ZJ_PYTHON3");
        const char* script = getenv("ZJ_TLS_SERVER");
        if (!python || !script)
            return false;
        CreateDirectoryA(m_folder.c_str(), NULL);
        CreateDirectoryA((m_folder + "www").c_str(), NULL);
        for (const char* name : {"port", "stop", "requests", "ca.der"})
            DeleteFileA((m_folder + name).c_str());
        std::string command =
            "\"" + DosPath(python) + "\" \"" + std::string(script) + "\" \"" + UnixPath(m_folder) + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(NULL, &command[0], NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
            return false;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        m_started = true;
        std::string port;
        if (!uitest::WaitUntil([&] { return ReadWholeFile(m_folder + "port", port) && !port.empty(); }, 60000))
            return false;
        m_port = port;
        return ReadWholeFile(m_folder + "ca.der", m_root);
    }

    std::string Url(const std::string& name) const { return "https://localhost:" + m_port + "/" + name; }
    void Publish(const std::string& name, const std::string& body) { WriteWholeFile(m_folder + "www\\" + name, body); }
    const std::string& Root() const { return m_root; }
    std::string Requests()
    {
        std::string text;
        ReadWholeFile(m_folder + "requests", text);
        return text;
    }

private:
    static std::string DosPath(const std::string& unix)
    {
        std::string path = "Z:" + unix;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    // The server is a Unix program: it takes the folder in Unix form, as
    // Wine's own export converts it.
    static std::string UnixPath(const std::string& dos)
    {
        typedef char*(CDECL * Convert)(LPCWSTR);
        Convert convert = (Convert)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
        if (!convert)
            return std::string();
        std::wstring wide(dos.begin(), dos.end());
        char* unix = convert(wide.c_str());
        if (!unix)
            return std::string();
        std::string path = unix;
        HeapFree(GetProcessHeap(), 0, unix);
        return path;
    }

    std::string m_folder;
    std::string m_port;
    std::string m_root;
    bool m_started = false;
};

// The root in the prefix's machine root store, where WinInet's check of a
// server certificate looks, for as long as the object lives. Wine's
// registry store writes a change only when it is committed, and a process
// reads the root store once, at its first certificate check: hence the
// commits, and the trusted case runs before any other HTTPS download.
class TrustedRoot {
public:
    explicit TrustedRoot(const std::string& der)
    {
        m_store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, "ROOT");
        if (m_store && CertAddEncodedCertificateToStore(m_store, X509_ASN_ENCODING, (const BYTE*)der.data(),
                                                        (DWORD)der.size(), CERT_STORE_ADD_REPLACE_EXISTING,
                                                        &m_context))
            m_added = CertControlStore(m_store, 0, CERT_STORE_CTRL_COMMIT, NULL) != FALSE;
    }
    ~TrustedRoot()
    {
        if (m_context) {
            CertDeleteCertificateFromStore(m_context);
            CertControlStore(m_store, 0, CERT_STORE_CTRL_COMMIT, NULL);
        }
        if (m_store)
            CertCloseStore(m_store, 0);
    }
    bool Added() const { return m_added; }

private:
    HCERTSTORE m_store = nullptr;
    PCCERT_CONTEXT m_context = nullptr;
    bool m_added = false;
};

std::string Pattern(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; i++)
        body[i] = (char)((i * 37 + i / 512) & 0xFF);
    return body;
}

class HttpsDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start());
        m_owner = MakeOwnerWindow();
        ASSERT_NE(nullptr, m_owner);
        m_target = ProgramFolder() + "download.bin";
        DeleteFileA(m_target.c_str());
        m_download.SetOwner(m_owner);
        m_download.SetTarget(m_target.c_str());
    }
    void TearDown() override { DestroyWindow(m_owner); }

    // A folder for each test: a server sees its stop file only at its next
    // look, after the next test has started its own.
    TlsTestServer m_server{ProgramFolder() + "tls-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\"};
    HWND m_owner = nullptr;
    std::string m_target;
    CHttpDownload m_download;
};

}  // namespace

TEST_F(HttpsDownloadTest, ATrustedServerDeliversTheFile)
{
    std::string body = Pattern(20000);
    m_server.Publish("update.exe", body);
    TrustedRoot root(m_server.Root());
    ASSERT_TRUE(root.Added());
    ASSERT_TRUE(m_download.Start(m_server.Url("update.exe").c_str()));
    std::vector<Event> events = CollectEvents(m_owner, 60000);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ((WPARAM)CHttpDownload::EventDone, events.back().event);
    EXPECT_EQ(0, events.back().detail);
    std::string stored;
    ASSERT_TRUE(ReadWholeFile(m_target, stored));
    EXPECT_TRUE(stored == body);
    EXPECT_EQ(0u, m_server.Requests().find("GET /update.exe HTTP/1.0\r\n")) << m_server.Requests();
}

TEST_F(HttpsDownloadTest, AnUntrustedServerIsAConnectionError)
{
    m_server.Publish("update.exe", Pattern(1000));
    ASSERT_TRUE(m_download.Start(m_server.Url("update.exe").c_str()));
    std::vector<Event> events = CollectEvents(m_owner, 60000);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ((WPARAM)CHttpDownload::EventConnectError, events.back().event);
    EXPECT_EQ(3, events.back().detail);
    EXPECT_FALSE(FileExists(m_target));
    EXPECT_EQ("", m_server.Requests());
}

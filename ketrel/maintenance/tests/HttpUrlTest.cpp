// The split of download addresses.
#include <gtest/gtest.h>

#include "maintenance/HttpDownload.h"

// Checks how ParseUrl splits an address, and that Start does nothing with one it refuses. A
// missing scheme means http, a missing port means 80 or 443, and a missing path stays empty. The
// scheme is matched in either case while the host keeps its own, and a colon after the first slash
// belongs to the path. Ports run from 1 to 65535; 65536 would wrap to 0 in a WORD, so it has to be
// refused before it is narrowed.
TEST(HttpUrlTest, SplitsHostPortAndPath)
{
    const struct {
        const char* url;
        bool accepted;
        const char* host;
        WORD port;
        const char* path;
        bool secure;
    } rows[] = {
        {"http://host/dir/build.vif", true, "host", 80, "/dir/build.vif", false},
        {"https://host:8443/x.exe", true, "host", 8443, "/x.exe", true},
        {"http://host", true, "host", 80, "", false},
        {"https://host/x.exe", true, "host", 443, "/x.exe", true},
        {"HTTP://Host:81", true, "Host", 81, "", false},
        {"host/a:b", true, "host", 80, "/a:b", false},
        {"host:8080/x", true, "host", 8080, "/x", false},
        {"http://host/p?u=ftp://x", true, "host", 80, "/p?u=ftp://x", false},
        {"ftp://host/x", false, "", 0, "", false},
        {"file://c/x", false, "", 0, "", false},
        {"http://host:0/x", false, "", 0, "", false},
        {"http://host:65536/x", false, "", 0, "", false},
        {"http://host:65535/x", true, "host", 65535, "/x", false},
        {"http://host:/x", false, "", 0, "", false},
        {"http://host:80a/x", false, "", 0, "", false},
        {"http://host:-1/x", false, "", 0, "", false},
        {"http:///x", false, "", 0, "", false},
        {"http://:80/x", false, "", 0, "", false},
        {"", false, "", 0, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        CHttpDownload download;
        ASSERT_EQ(row.accepted, download.ParseUrl(row.url) != FALSE);
        // The parts are compared only for accepted addresses; the empty columns of refused rows
        // are placeholders.
        if (!row.accepted)
            continue;
        const HttpUrlParts& parts = download.GetUrlParts();
        EXPECT_STREQ(row.host, parts.strHost);
        EXPECT_EQ(row.port, parts.nPort);
        EXPECT_STREQ(row.path, parts.strPath);
        EXPECT_EQ(row.secure, parts.bSecure);
    }
}

TEST(HttpUrlTest, ARefusedUrlStartsNothingAndPostsNothing)
{
    // A plain STATIC window is enough, as it only has to own a message queue entry.
    HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL);
    for (const char* url : {"ftp://host/x", "", "http://host:99999/"}) {
        SCOPED_TRACE(url);
        CHttpDownload download;
        download.SetOwner(owner);
        download.SetTarget("never.bin");
        EXPECT_FALSE(download.Start(url));
        EXPECT_FALSE(download.IsRunning());
        EXPECT_TRUE(download.Cancel());
    }
    // Gives a worker started by mistake time to post before the queue is looked at, once for all
    // three addresses.
    Sleep(100);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, owner, UM_HTTP_EVENT, UM_HTTP_EVENT, PM_REMOVE));
    DestroyWindow(owner);
}

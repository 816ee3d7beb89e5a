// The product identity of this edition and the names it gives.
#include <gtest/gtest.h>

#include "AppData.h"
#include "ProductInfo.h"

// Checks the fixed names CProductInfo gives after Init, and how its logo getters depend on the
// preferences and the service state. The branding and logo switches are read through g_pAppData,
// so the tests that set them create it first, then delete it and clear the pointer for the next
// test.
TEST(ProductInfoTest, NamesTheProductAndTitlesTheApplication)
{
    CProductInfo info;
    EXPECT_STREQ("", info.GetProductName());
    EXPECT_EQ(1u, info.Init());
    EXPECT_STREQ("ZJ Vesta GPS", info.GetProductName());
    EXPECT_STREQ("Corvane", info.GetCompanyName());
    EXPECT_STREQ("your service provider", info.GetCarrierName());
    EXPECT_STREQ("ZJ Vesta GPS Ketrel", info.GetWindowTitle());
    EXPECT_STREQ("Ketrel", info.GetAppName());
    EXPECT_STREQ("Ketrel", info.GetAppNameText());
    EXPECT_STREQ("modem", info.GetDeviceWord(FALSE));
    EXPECT_STREQ("Modem", info.GetDeviceWord(TRUE));
}

TEST(ProductInfoTest, SmsServiceIsQuickpostWithOrWithoutTextBranding)
{
    g_pAppData = new CAppData;
    CProductInfo info;
    info.Init();
    for (BYTE branding : {0, 1}) {
        SCOPED_TRACE(branding);
        g_pAppData->m_prefs.m_pri.m_bTextBranding = branding;
        CString name;
        // Starts at 0 so that the 10 checked below must have been written by the call.
        UINT limit = 0;
        info.GetSmsServiceName(name, limit);
        EXPECT_STREQ("Quickpost", name);
        EXPECT_EQ(10u, limit);
    }
    delete g_pAppData;
    g_pAppData = NULL;
}

TEST(ProductInfoTest, NoCarrierLogoWhateverTheSwitchSays)
{
    g_pAppData = new CAppData;
    CProductInfo info;
    info.Init();
    for (BYTE logos : {0, 1}) {
        g_pAppData->m_prefs.m_pri.m_bLogos = logos;
        // UpdateCarrierLogo has not been called, so there is no logo to show even with the switch
        // at 1.
        EXPECT_EQ(nullptr, info.GetCarrierLogo());
        EXPECT_EQ(nullptr, info.GetCarrierAboutLogo());
    }
    delete g_pAppData;
    g_pAppData = NULL;
}

TEST(ProductInfoTest, CarrierLogoFollowsTheServiceState)
{
    g_pAppData = new CAppData;
    g_pAppData->m_prefs.m_pri.m_bLogos = 1;
    CProductInfo info;
    info.Init();
    // The test program carries a logo for state 2 only.
    struct Row {
        // State 2 returns between the others, so each change must both drop the old logo and load
        // it again.
        int state;
        bool logo;
    } rows[] = {{2, true}, {7, false}, {2, true}, {5, false}, {2, true}, {14, false}, {0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // True is expected even for states without a logo; the getter tells whether one was found.
        EXPECT_TRUE(info.UpdateCarrierLogo(row.state));
        EXPECT_EQ(row.logo, info.GetCarrierLogo() != nullptr);
        EXPECT_EQ(nullptr, info.GetCarrierAboutLogo());
    }
    // A logo is loaded first, so the null below can come only from the switch.
    info.UpdateCarrierLogo(2);
    g_pAppData->m_prefs.m_pri.m_bLogos = 0;
    EXPECT_EQ(nullptr, info.GetCarrierLogo());
    delete g_pAppData;
    g_pAppData = NULL;
}

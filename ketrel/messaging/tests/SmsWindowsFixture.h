// What the tests of the SMS windows share: a host that records, answers to
// the message boxes an action shows, and a fixture with the simulated modem
// open, both stores in a data folder of their own and the SMS window shown.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "MessagingTestEnv.h"
#include "ModemTestSupport.h"
#include "UiTest.h"
#include "app/AppData.h"
#include "app/Utility.h"
#include "messaging/DlgSMSManager.h"
#include "messaging/DlgSMSOut.h"
#include "messaging/SMSBox.h"
#include "resource.h"
#include "session/ModemCallbackGate.h"
#include "session/ProcNotif.h"

class RecordingHost : public ISmsHost {
public:
    BOOL IsAdvancedItems() override { return advanced; }
    BOOL CheckServiceAvailable(CWnd*) override { return TRUE; }
    void CloseSmsManager(CWnd* pManager) override
    {
        ++closed;
        pManager->DestroyWindow();
    }

    BOOL IsDebugSwitch() override { return debug; }
    void DialVoice(const CString& strNumber) override { dialed.push_back((LPCSTR)strNumber); }

    BOOL advanced = FALSE;
    BOOL debug = FALSE;
    int closed = 0;
    std::vector<std::string> dialed;
};

// Answers the message boxes an action shows, one after the other, each
// with its button: a box is looked for only once the one before is gone.
class BoxSequence {
public:
    // photo: the first box is photographed under this name, when given.
    explicit BoxSequence(std::vector<int> buttons, const char* photo = nullptr)
        : m_buttons(std::move(buttons)), m_photo(photo ? photo : "")
    {
        m_done = CreateEventA(NULL, TRUE, FALSE, NULL);
        m_thread = std::thread([this] { Run(); });
    }
    ~BoxSequence()
    {
        Wait();
        CloseHandle(m_done);
    }
    // Answers this thread's messages until every box was answered or one
    // did not come; the texts of the boxes answered.
    std::vector<std::string> Wait()
    {
        while (MsgWaitForMultipleObjects(1, &m_done, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG msg;
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (m_thread.joinable())
            m_thread.join();
        return m_texts;
    }

private:
    void Run()
    {
        CString caption = CUtility::GetAppTitle();
        for (int button : m_buttons) {
            HWND box = uitest::WaitForOwnWindow(caption, "#32770", nullptr, 10000);
            if (!box)
                break;
            m_texts.push_back(uitest::StaticTexts(box));
            if (!m_photo.empty() && m_texts.size() == 1)
                m_photographed = uitest::Photograph(m_photo.c_str(), box);
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            uitest::WaitForWindowGone(box, 10000);
        }
        SetEvent(m_done);
    }

public:
    bool m_photographed = false;

private:
    std::vector<int> m_buttons;
    std::string m_photo;
    std::vector<std::string> m_texts;
    HANDLE m_done;
    std::thread m_thread;
};

class SmsWindowsTest : public ModemTest, public DataFolder {
protected:
    void SetUp() override
    {
        ModemTest::SetUp();
        Open();
        CModemCallbackGate::Open();
        g_pAppData->m_nApiTimeout = 5000;
        g_pAppData->m_prefs.m_pri.m_nCarrierId = 1;
        g_pAppData->CreateProductInfo();
        g_pAppData->m_pInbox = new CSMSBox("NQInbox.sms");
        g_pAppData->m_pOutbox = new CSMSBox("NQOutbox.sms");
        CSMSBox::SetHost(&host);

        ASSERT_TRUE(Control().Set("timing.heartbeatMs", "3600000"));
        ASSERT_TRUE(Control().Set("timing.byteCounterMs", "3600000"));
        ASSERT_TRUE(Control().Set("timing.smsSendMs", "50"));
        ASSERT_TRUE(parent.CreateEx(0, NULL, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL, NULL));
        ASSERT_TRUE(pump.Create(NULL, "", WS_CHILD, CRect(0, 0, 0, 0), &parent, 642));
        g_pProcNotif = &pump;
        VYX_OPEN_BLOCK block = Block();
        ASSERT_EQ(VYX_RC_OK, VyxApiOpenEx(VYX_OPEN_KIND, &block));
        ASSERT_EQ(VYX_RC_OK, VyxRegisterCallback(ModemApiCallback));
        ASSERT_EQ(VYX_RC_OK, VyxNotify(VYX_NOTIFY_SmsSendStatus, 1000));

        manager = new CDlgSMSManager;
        ASSERT_TRUE(manager->Create(CDlgSMSManager::IDD, NULL));
        manager->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        if (manager) {
            manager->DestroyWindow();
            delete manager;
        }
        CSmsSendThread::s_dwStatusLimitMs = 2 * 60 * 1000;
        VyxApiClose();
        g_pProcNotif = NULL;
        pump.DestroyWindow();
        parent.DestroyWindow();
        CSMSBox::SetHost(NULL);
        delete g_pAppData->m_pInbox;
        delete g_pAppData->m_pOutbox;
        g_pAppData->m_pInbox = g_pAppData->m_pOutbox = NULL;
        Close();
        ModemTest::TearDown();
    }

    // A new compose window with these recipients and text typed in.
    CDlgSMSOut* Write(const char* to, const char* text)
    {
        manager->OnComposeNewmessage();
        CDlgSMSOut* compose = manager->GetComposeAt(manager->GetComposeCount() - 1);
        if (!compose)
            return NULL;
        Type(compose, IDC_SMS_TO, to);
        Type(compose, IDC_SMS_TEXT, text);
        return compose;
    }
    // Replaces a box's text the way typing does (setting the text of a
    // multi-line box reports no change).
    static void Type(CWnd* window, UINT id, const char* text)
    {
        CWnd* box = window->GetDlgItem(id);
        box->SendMessage(EM_SETSEL, 0, -1);
        box->SendMessage(EM_REPLACESEL, TRUE, (LPARAM)text);
    }
    static std::string Text(CWnd* window, UINT id)
    {
        CString text;
        window->GetDlgItemText(id, text);
        return (LPCSTR)text;
    }
    // Runs the action and answers the boxes it shows; their texts.
    static std::vector<std::string> Answers(std::vector<int> buttons, const std::function<void()>& action,
                                            const char* photo = nullptr)
    {
        BoxSequence boxes(buttons, photo);
        action();
        std::vector<std::string> texts = boxes.Wait();
        EXPECT_EQ(buttons.size(), texts.size());
        if (photo) {
            EXPECT_TRUE(boxes.m_photographed) << photo;
        }
        return texts;
    }
    static std::string Answer(int button, const std::function<void()>& action)
    {
        std::vector<std::string> texts = Answers({button}, action);
        return texts.empty() ? std::string() : texts[0];
    }
    static std::string Loaded(UINT id)
    {
        CString text;
        text.LoadString(id);
        return (LPCSTR)text;
    }
    // The send is over: no lock is held and no window is registered.
    void ExpectSendEnded()
    {
        EXPECT_EQ(NULL, g_pAppData->m_windows.Lookup(CDlgSMSOut::kSendingWindowKey));
        EXPECT_TRUE(manager->TryLockSending());
        manager->UnlockSending();
    }
    const CSMSMessage* Stored(int index) { return g_pAppData->m_pOutbox->GetAt(index); }
    std::string Sent()
    {
        std::string sent;
        EXPECT_TRUE(Control().Command({"list", "sms.sent"}, &sent));
        return sent;
    }
    static std::string Hex(const std::string& text)
    {
        std::string hex;
        char pair[3];
        for (unsigned char c : text) {
            wsprintfA(pair, "%02x", c);
            hex += pair;
        }
        return hex;
    }

    RecordingHost host;
    CWnd parent;
    ProcNotif pump;
    CDlgSMSManager* manager = NULL;
};

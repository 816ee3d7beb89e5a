// The SMS window and the compose window on the virtual desktop, sending
// through the simulated modem: its send statuses come back through the
// program's notification pump. Outcomes: sent and delivered, failed for
// one recipient, the modem's store full, the first store refused, no
// status at all, and the window closed while it sends.
#include <gtest/gtest.h>

#include <richedit.h>

#include "SmsWindowsFixture.h"
#include "messaging/RichMessageView.h"

namespace {

// Follows one message through its whole life: typed, sent, recorded in the Outbox, acknowledged,
// then shown in the Outbox preview. The acknowledgement has to be switched on before the send,
// because the later steps wait for it.
TEST_F(SmsWindowsTest, AMessageToOneRecipientIsSentStoredAndDelivered)
{
    ASSERT_TRUE(Control().Set("sms.deliveryAck", "1"));
    CDlgSMSOut* compose = Write("555 1234", "Hello, see www.corvane.com today");
    ASSERT_TRUE(compose);
    EXPECT_EQ("5551234", Text(compose, IDC_SMS_TO));
    // The text typed is 32 characters long, so 160 - 32 leaves 128.
    EXPECT_EQ("128/160", Text(compose, IDC_SMS_CHARS_LEFT));
    compose->GetDlgItem(IDC_SMS_TEXT)->SetFocus();
    compose->GetDlgItem(IDC_SMS_TO)->SetFocus();
    EXPECT_TRUE(uitest::Photograph("sms-compose", compose->GetSafeHwnd()));

    uitest::ClickButton(compose->GetSafeHwnd(), ID_SMS_SEND);
    ASSERT_TRUE(uitest::WaitUntil([&] { return manager->GetComposeCount() == 0; }, 10000))
        << "a completed send closes the window";
    ExpectSendEnded();
    ASSERT_EQ(1, g_pAppData->m_pOutbox->GetCount());
    // Accepts kSent or a higher status. The exact value is checked further down, once the
    // acknowledgement has been fetched.
    EXPECT_LE((DWORD)CSMSMessage::kSent, Stored(0)->m_Recipients[0].m_nStatus);
    std::string sent = Sent();
    EXPECT_NE(std::string::npos, sent.find("to=5551234")) << sent;
    // The modem lists message data as hex digits, so the expected text goes through Hex() before
    // the search.
    EXPECT_NE(std::string::npos, sent.find("data=" + Hex("Hello, see www.corvane.com today"))) << sent;
    EXPECT_NE(std::string::npos, sent.find("deliveryAck=1")) << sent;

    // The acknowledgement waits in the modem until the program fetches new
    // messages.
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            std::string waiting;
            Control().Command({"list", "sms.inbox"}, &waiting);
            return waiting.find("type=4") != std::string::npos;
        },
        10000));
    // Fetching is done on the Inbox, yet it is the Outbox record that changes: the acknowledgement
    // updates the recipient's status in the message already stored there.
    g_pAppData->m_pInbox->GetNewSMS(FALSE);
    EXPECT_EQ((DWORD)CSMSMessage::kDelivered, Stored(0)->m_Recipients[0].m_nStatus)
        << "the delivery acknowledgement reaches the Outbox";

    // The Outbox tab previews its first row.
    ASSERT_TRUE(manager->GetActivePage()) << "the Inbox page is active";
    // The active page is a child of the property sheet, so its parent window is the sheet that
    // switches tabs. Page indexes start at 0, which makes 1 the second tab. GetActivePage() must
    // be asked again after the switch.
    CPropertySheet* sheet = static_cast<CPropertySheet*>(manager->GetActivePage()->GetParent());
    ASSERT_TRUE(sheet->SetActivePage(1));
    std::string preview = Text(manager->GetActivePage(), IDC_SMS_RICH_PREVIEW);
    EXPECT_NE(std::string::npos, preview.find("Hello, see www.corvane.com today")) << preview;
    // The closing bracket is left out on purpose of the match: whatever follows "Sent" inside the
    // brackets is not checked.
    EXPECT_NE(std::string::npos, preview.find("5551234 (Sent")) << preview;
    EXPECT_TRUE(uitest::Photograph("sms-manager-outbox", manager->GetSafeHwnd()));
}

TEST_F(SmsWindowsTest, SeveralRecipientsThroughAFullStoreAndOneFailure)
{
    // Three recipients against room for two: the first two messages fill the store and are sent,
    // then the third is stored and sent. That gives the two VyxSendSMS calls counted at the end.
    ASSERT_TRUE(Control().Set("sms.storeCapacity", "2"));
    ASSERT_TRUE(Control().Set("sms.sendCause", "5"));
    ASSERT_TRUE(Control().Set("sms.sendError", "9"));
    // The cause 5 and error 9 set above are expected for this address only; the other two
    // recipients must come out as sent with zeros.
    ASSERT_TRUE(Control().Set("sms.failTo", "5550002"));
    CDlgSMSOut* compose = Write("5550001; 5550002, ann@corvane.com", "Meeting at 10");
    ASSERT_TRUE(compose);

    // The box appears when the send ends, not on the click, so the action goes on waiting until
    // the compose window is gone. The result of that wait is not looked at here; the count
    // asserted below covers it.
    std::string box = Answer(IDOK, [&] {
        uitest::ClickButton(compose->GetSafeHwnd(), ID_SMS_SEND);
        uitest::WaitUntil([&] { return manager->GetComposeCount() == 0; }, 15000);
    });
    EXPECT_EQ(Loaded(IDS_SMS_TRANSMISSION_ERROR) + "\r\n" + Loaded(IDS_SMS_CHECK_OUTBOX), box);
    ASSERT_EQ(0, manager->GetComposeCount());
    ExpectSendEnded();

    ASSERT_EQ(1, g_pAppData->m_pOutbox->GetCount());
    const CSMSMessage* stored = Stored(0);
    // One failed recipient marks the whole message as failed, while each recipient keeps a status
    // of its own.
    EXPECT_EQ((DWORD)CSMSMessage::kSendFailed, stored->m_nStatus);
    const struct {
        const char* address;
        DWORD status;
        DWORD cause;
        DWORD error;
    } expected[] = {
        {"5550001", CSMSMessage::kSent, 0, 0},
        {"5550002", CSMSMessage::kSendFailed, 5, 9},
        {"ann@corvane.com", CSMSMessage::kSent, 0, 0},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].address);
        const SMSRecipient& slot = stored->m_Recipients[i];
        EXPECT_STREQ(expected[i].address, slot.m_strAddress);
        EXPECT_EQ(expected[i].status, slot.m_nStatus);
        EXPECT_EQ(expected[i].cause, slot.m_nCause);
        EXPECT_EQ(expected[i].error, slot.m_nError);
        EXPECT_NE(0u, slot.m_nMsgId);
    }
    std::string sent = Sent();
    EXPECT_NE(std::string::npos, sent.find("to=5550001")) << sent;
    EXPECT_NE(std::string::npos, sent.find("to=6245")) << "e-mail goes through the gateway: " << sent;
    // A gateway message carries the e-mail address in front of the text, separated by a space,
    // since its "to" field holds the gateway number.
    EXPECT_NE(std::string::npos, sent.find("data=" + Hex("ann@corvane.com Meeting at 10"))) << sent;
    int sends = 0;
    for (const std::string& line : Control().Log())
        sends += line.find("VyxSendSMS(") != std::string::npos;
    EXPECT_EQ(2, sends) << "the full store is sent, then the rest is stored and sent";
}

TEST_F(SmsWindowsTest, ARefusedFirstStoreKeepsTheWindowOpenAndNothingStored)
{
    // With no room at all, even the first store is refused. The bad address "12x" is tried first
    // and gets a different box, which shows that the destination is checked before the store
    // result is reported. The window survives both attempts with its text intact.
    ASSERT_TRUE(Control().Set("sms.storeCapacity", "0"));
    CDlgSMSOut* compose = Write("12x", "Hi");
    ASSERT_TRUE(compose);
    std::string box = Answer(IDOK, [&] { uitest::ClickButton(compose->GetSafeHwnd(), ID_SMS_SEND); });
    EXPECT_EQ(Loaded(IDS_SMS_BAD_DESTINATION), box);

    Type(compose, IDC_SMS_TO, "5551234");
    box = Answer(IDOK, [&] {
        uitest::ClickButton(compose->GetSafeHwnd(), ID_SMS_SEND);
        uitest::WaitUntil([&] { return !compose->IsSending(); }, 10000);
    });
    EXPECT_EQ(Loaded(IDS_SMS_STORE_FAILED), box);
    ExpectSendEnded();
    EXPECT_EQ(1, manager->GetComposeCount());
    // The controls must be usable again after the refusal, so that the user can retry from the
    // same window.
    EXPECT_TRUE(compose->GetDlgItem(ID_SMS_SEND)->IsWindowEnabled());
    EXPECT_TRUE(compose->GetDlgItem(IDC_SMS_TEXT)->IsWindowEnabled());
    EXPECT_EQ(0, g_pAppData->m_pOutbox->GetCount());
    EXPECT_EQ("Hi", Text(compose, IDC_SMS_TEXT));
}

TEST_F(SmsWindowsTest, AModemThatNeverAnswersEndsTheSendAsFailed)
{
    ASSERT_TRUE(Control().Set("sms.sendNever", "1"));
    // Shortens the wait for a status to 300 ms, well inside the 10 seconds allowed below. The
    // limit is static and would carry over to later tests, so TearDown puts back two minutes.
    CSmsSendThread::s_dwStatusLimitMs = 300;
    CDlgSMSOut* compose = Write("5551234", "Anyone there?");
    ASSERT_TRUE(compose);
    std::string box = Answer(IDOK, [&] {
        uitest::ClickButton(compose->GetSafeHwnd(), ID_SMS_SEND);
        uitest::WaitUntil([&] { return manager->GetComposeCount() == 0; }, 10000);
    });
    EXPECT_EQ(Loaded(IDS_SMS_TRANSMISSION_ERROR) + "\r\n" + Loaded(IDS_SMS_CHECK_OUTBOX), box);
    ExpectSendEnded();
    ASSERT_EQ(1, g_pAppData->m_pOutbox->GetCount());
    EXPECT_EQ((DWORD)CSMSMessage::kSendFailed, Stored(0)->m_Recipients[0].m_nStatus);
}

TEST_F(SmsWindowsTest, ClosingDuringASendStopsItAndLeavesNothingBehind)
{
    // Without a status the send stays in progress, which holds the window in its sending state for
    // the checks below. The status limit stays at two minutes, so it does not end the send first.
    ASSERT_TRUE(Control().Set("sms.sendNever", "1"));
    CDlgSMSOut* compose = Write("5551234", "Closing soon");
    ASSERT_TRUE(compose);
    uitest::ClickButton(compose->GetSafeHwnd(), ID_SMS_SEND);
    ASSERT_TRUE(uitest::WaitUntil(
        [&] { return compose->GetMessage()->m_Recipients[0].m_nStatus == (DWORD)CSMSMessage::kSending; }, 10000));
    EXPECT_EQ(compose, g_pAppData->m_windows.Lookup(CDlgSMSOut::kSendingWindowKey));
    EXPECT_FALSE(compose->GetDlgItem(IDC_SMS_TEXT)->IsWindowEnabled());

    CDlgSMSOut* second = Write("5559999", "Me too");
    ASSERT_TRUE(second);
    EXPECT_EQ(Loaded(IDS_SMS_SEND_BUSY),
              Answer(IDOK, [&] { uitest::ClickButton(second->GetSafeHwnd(), ID_SMS_SEND); }))
        << "one window sends at a time";
    // Takes the refused window away directly, so the counts below concern the sending window
    // alone. The pointer must not be used afterwards.
    manager->RemoveCompose(second);

    // The handle is kept because the compose object cannot be relied on once its window has
    // closed; IsWindow() needs only the handle.
    HWND window = compose->GetSafeHwnd();
    EXPECT_EQ(Loaded(IDS_SMS_CLOSE_WHILE_SENDING), Answer(IDNO, [&] { compose->SendMessage(WM_CLOSE); }));
    EXPECT_TRUE(compose->IsSending()) << "No keeps the window and the send";

    // Yes to the first question stops the send, and No to the second discards the message. The
    // Outbox therefore ends up empty even though sending had begun.
    EXPECT_EQ((std::vector<std::string>{Loaded(IDS_SMS_CLOSE_WHILE_SENDING), Loaded(IDS_SMS_ASK_SAVE_NEW)}),
              Answers({IDYES, IDNO}, [&] { compose->SendMessage(WM_CLOSE); }, "sms-close-while-sending"));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(0, manager->GetComposeCount());
    ExpectSendEnded();
    EXPECT_EQ(0, g_pAppData->m_pOutbox->GetCount());
}

TEST_F(SmsWindowsTest, ClosingTheManagerAsksEachComposeWindowFromTheOldest)
{
    CDlgSMSOut* empty = Write("", "");
    ASSERT_TRUE(empty);
    EXPECT_EQ(Loaded(IDS_SMS_ASK_SAVE_NEW), Answer(IDNO, [&] { empty->SendMessage(WM_CLOSE); }))
        << "a new message, even an empty one";
    EXPECT_EQ(0, manager->GetComposeCount());

    CDlgSMSOut* first = Write("5550001", "First");
    ASSERT_TRUE(first);
    // Saving puts the message in the Outbox and leaves the window open, so two compose windows
    // exist after the next Write.
    EXPECT_EQ(Loaded(IDS_SMS_SAVED), Answer(IDOK, [&] { first->SendMessage(WM_COMMAND, 0xE103 /* File/Save */); }));
    ASSERT_TRUE(Write("5550002", "Second"));
    EXPECT_EQ(2, manager->GetComposeCount());
    EXPECT_EQ(NULL, manager->GetComposeAt(2));

    // Closing starts with the oldest window. Cancel on the second stops the manager from closing,
    // but the first is not brought back: one window remains and the host has not been called.
    EXPECT_EQ(Loaded(IDS_SMS_ASK_SAVE_NEW), Answer(IDCANCEL, [&] { manager->SendMessage(WM_COMMAND, IDOK); }))
        << "the saved first window closes without asking";
    EXPECT_EQ(1, manager->GetComposeCount()) << "the oldest closed, the second refused";
    EXPECT_EQ(0, host.closed);

    EXPECT_EQ(Loaded(IDS_SMS_ASK_SAVE_NEW), Answer(IDYES, [&] { manager->SendMessage(WM_COMMAND, IDOK); }));
    EXPECT_EQ(0, manager->GetComposeCount());
    // The host's CloseSmsManager destroys the manager's window; the object itself remains until
    // TearDown deletes it.
    EXPECT_EQ(1, host.closed);
    ASSERT_EQ(2, g_pAppData->m_pOutbox->GetCount());
    EXPECT_STREQ("Second", Stored(1)->m_strText);
    EXPECT_EQ((DWORD)CSMSMessage::kSavedUnsent, Stored(1)->m_nStatus);
}

TEST_F(SmsWindowsTest, AdvancedUsersSetHeaderValuesThatReachTheModem)
{
    // Set before Write opens the compose window, so the window finds it whenever it asks the host.
    host.advanced = TRUE;
    CDlgSMSOut* compose = Write("5551234", "Raw header");
    ASSERT_TRUE(compose);
    Type(compose, IDC_SMS_OVR_TELESERVICE, "4098");
    Type(compose, IDC_SMS_OVR_PRIORITY, "3");
    Type(compose, IDC_SMS_OVR_DAK, "none");
    // What a click on the box does: it changes, then tells the window.
    CWnd* replyOption = compose->GetDlgItem(IDC_SMS_CHK_REPLY_OPTION);
    // CheckDlgButton changes the mark but sends no BN_CLICKED, so the notification is sent by
    // hand. The mark is then read again to show that the handler left it as it was.
    compose->CheckDlgButton(IDC_SMS_CHK_REPLY_OPTION, BST_UNCHECKED);
    compose->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SMS_CHK_REPLY_OPTION, BN_CLICKED), (LPARAM)replyOption->GetSafeHwnd());
    EXPECT_EQ(BST_UNCHECKED, compose->IsDlgButtonChecked(IDC_SMS_CHK_REPLY_OPTION));
    EXPECT_EQ("Raw header", Text(compose, IDC_SMS_TEXT)) << "the box is one bit of the header, not a clear";
    EXPECT_EQ("5551234", Text(compose, IDC_SMS_TO));
    EXPECT_TRUE(uitest::Photograph("sms-compose-advanced", compose->GetSafeHwnd()));

    uitest::ClickButton(compose->GetSafeHwnd(), ID_SMS_SEND);
    ASSERT_TRUE(uitest::WaitUntil([&] { return manager->GetComposeCount() == 0; }, 10000));
    std::string sent = Sent();
    EXPECT_NE(std::string::npos, sent.find("teleservice=4098")) << sent;
    EXPECT_NE(std::string::npos, sent.find("priority=3")) << sent;
    EXPECT_NE(std::string::npos, sent.find("deliveryAck=0")) << "not a number: 0, " << sent;
}

// The link marks of the message view, and link clicks handed to its parent.
TEST_F(SmsWindowsTest, TheMessageViewMarksLinksWhereTheControlHoldsThem)
{
    CRichMessageView view;
    ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 80), manager, 4242));
    view.SetText("Hi\r\nwww.abc.com\r\ncall 212-555-1234");
    // Positions count a line break as one character, as the control does, though the string has
    // two. "Hi" is 0 to 2, the address 3 to 14 and the phone number 20 to 32; counted in the
    // string, the address would start at 4 and the number at 22.
    const struct {
        long start, end;
        bool link;
    } ranges[] = {{0, 2, false}, {3, 14, true}, {15, 19, false}, {20, 32, true}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.start);
        view.SetSel(r.start, r.end);
        CHARFORMATA format = {};
        format.cbSize = sizeof format;
        view.GetSelectionCharFormat(format);
        // The control sets a mask bit only when the whole selection agrees on that attribute, so
        // both bits together mean that the entire range is a link.
        EXPECT_EQ(r.link, (format.dwMask & CFM_LINK) && (format.dwEffects & CFE_LINK));
    }
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    view.SetSel(0, 1);
    view.GetSelectionCharFormat(format);
    // Heights are in twips, twenty to a point: 200 / 20 = 10.
    EXPECT_EQ(200, format.yHeight) << "ten points";
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    // The view is a local object and a child of the manager, so its window is destroyed here,
    // before the object goes and TearDown destroys the parent.
    view.DestroyWindow();
}

}  // namespace

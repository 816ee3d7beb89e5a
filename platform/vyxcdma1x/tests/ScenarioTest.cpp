// A short day of the modem as the program lives it: a message arrives and is
// fetched, then a call rings, is answered and hung up. The callback sees the
// notifications in the order the modem produced them.
#include "ModemTestSupport.h"

#include <cstring>

// Drives the modem through the control port and reads the results through the library, one stage
// at a time. Each wait for a notification comes before the call that depends on it, so the final
// comparison of the recorded order doesn't hang on timing.
TEST_F(ModemTest, IncomingMessageThenIncomingCall)
{
    // Two notifications are asked for by name, yet the list at the end holds six: the other call
    // notifications are expected to come without being asked for.
    OpenSession({VYX_NOTIFY_SmsStatus, VYX_NOTIFY_CallCallerID});
    CNotificationRecorder& recorder = CNotificationRecorder::Instance();

    ASSERT_TRUE(Control().Event({"sms", "from=2065551234", "text=Meet at 5?", "callback=2065550000",
                                 "time=2004-03-07 18:05:09"}));
    ASSERT_TRUE(recorder.WaitFor(VYX_NOTIFY_SmsStatus, 5000));

    VYX_STRUCT_SMS_Status status{};
    status.dwSize = sizeof status;
    ASSERT_EQ(VYX_RC_OK, VyxGetSMSMessageStatus(&status, 1000));
    // The sum is checked because the single message may be counted in any of the three fields.
    EXPECT_EQ(1u, status.dwWaiting + status.dwCount2 + status.dwCount3);

    char data[240];
    // The filler makes a write past the text visible: after ten characters arrive, data[10] must
    // still be '#'.
    memset(data, '#', sizeof data);
    VYX_STRUCT_SMS_RetrieveSms message{};
    message.dwSize = sizeof message;
    message.pUserData = data;
    message.dwUserDataLength = 240;
    ASSERT_EQ(VYX_RC_OK, VyxRetrieveSMSMessage(&message, 1000));
    EXPECT_EQ(sizeof message, message.dwSize) << "the caller's size word is kept for reuse";
    EXPECT_EQ(data, message.pUserData);
    EXPECT_STREQ("2065551234", message.szAddress);
    EXPECT_EQ(10, message.bAddressLength);
    EXPECT_STREQ("2065550000", message.szCallback);
    EXPECT_EQ(1u, message.dwTeleservice);
    EXPECT_EQ(1u, message.dwMessageType);
    EXPECT_EQ(0u, message.dwRemaining);
    EXPECT_EQ(0x07, message.bTimeStamp[2]);
    // This field works both ways: it goes in as the room in the buffer, 240, and comes back as the
    // length of the text, 10. No terminator is counted on, so the string below is built with an
    // explicit length.
    ASSERT_EQ(10u, message.dwUserDataLength);
    EXPECT_EQ("Meet at 5?", std::string(data, 10));
    EXPECT_EQ('#', data[10]);
    EXPECT_EQ(VYX_RC_FAILED, VyxRetrieveSMSMessage(&message, 1000)) << "nothing else waits";

    ASSERT_TRUE(Control().Event({"incoming", "2065557777", "Ann Smith"}));
    Received name;
    ASSERT_TRUE(recorder.WaitFor(VYX_NOTIFY_CallExtendedCallerID, 5000, &name));
    EXPECT_EQ("Ann Smith", name.Text(8));
    ASSERT_EQ(VYX_RC_OK, VyxSetCallAnswerCmd());
    Received connected;
    ASSERT_TRUE(recorder.WaitFor(VYX_NOTIFY_CallConnected, 5000, &connected));
    EXPECT_EQ(VYX_CALL_VOICE, connected.words[2]);
    DWORD state = 0;
    ASSERT_EQ(VYX_RC_OK, VyxGetCallConnectionState(&state, 1000));
    EXPECT_EQ(VYX_CALL_VOICE, state);
    ASSERT_EQ(VYX_RC_OK, VyxSetCallDisconnectCmd());
    Received ended;
    ASSERT_TRUE(recorder.WaitFor(VYX_NOTIFY_CallDisconnected, 5000, &ended));
    EXPECT_EQ(0u, ended.words[2]);

    std::vector<DWORD> expected{VYX_NOTIFY_SmsStatus,           VYX_NOTIFY_CallIncoming,
                                VYX_NOTIFY_CallCallerID,        VYX_NOTIFY_CallExtendedCallerID,
                                VYX_NOTIFY_CallConnected,       VYX_NOTIFY_CallDisconnected};
    // The whole list is compared, so an extra or repeated notification fails the test just as a
    // missing or misplaced one does.
    EXPECT_EQ(expected, recorder.Ids());
}

// Storing and sending are separate calls: VyxSendSMS takes no message, so the copy must be stored
// first. The copy's id, 321, comes back in the status notification and links the answer to it.
TEST_F(ModemTest, SentMessageIsStoredSentAndAnsweredPerCopy)
{
    OpenSession({VYX_NOTIFY_SmsSendStatus});
    ASSERT_TRUE(Control().Set("timing.smsSendMs", "20"));
    const char text[] = "On my way";
    VYX_STRUCT_SMS_StoreSms copy;
    memset(&copy, 0xCC, sizeof copy);  // the program leaves the size word unset
    copy.wCopyId = 321;
    copy.dwTeleservice = 1;
    copy.bDestinationLength = 10;
    memcpy(copy.destination, "2065551234", 10);
    copy.bCallbackLength = 0;
    copy.dwEncoding = 2;
    copy.pText = reinterpret_cast<const BYTE*>(text);
    // The array has 10 bytes with its terminator, so 9 are passed. The modem's record below shows
    // those nine bytes in hexadecimal, from 4f for 'O' to 79 for 'y'.
    copy.dwTextLength = sizeof text - 1;
    ASSERT_EQ(VYX_RC_OK, VyxStoreSMSMessage(&copy, 5000));
    ASSERT_EQ(VYX_RC_OK, VyxSendSMS(1000));
    Received status;
    ASSERT_TRUE(CNotificationRecorder::Instance().WaitFor(VYX_NOTIFY_SmsSendStatus, 5000, &status));
    EXPECT_EQ(321u, status.words[2]);
    EXPECT_EQ(0u, status.words[3] & 0xFFFF) << "sent";
    std::string sent;
    ASSERT_TRUE(Control().Command({"list", "sms.sent"}, &sent));
    EXPECT_NE(std::string::npos, sent.find("to=2065551234")) << sent;
    EXPECT_NE(std::string::npos, sent.find("data=4f6e206d7920776179")) << sent;
}

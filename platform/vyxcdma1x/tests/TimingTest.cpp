// How long a library call and a notification take end to end, as medians
// over many: printed for the record, and held to a generous bound so that a
// slow path (a call that waits out a poll, say) shows up as a failure.
#include "ModemTestSupport.h"

#include <algorithm>
#include <cstdio>

namespace {

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

TEST_F(ModemTest, RoundTripOfACallAndOfANotification)
{
    OpenSession({VYX_NOTIFY_Rssi});
    CNotificationRecorder& recorder = CNotificationRecorder::Instance();

    std::vector<double> calls;
    for (int i = 0; i < 500; ++i) {
        WORD state;
        LARGE_INTEGER start = Now();
        ASSERT_EQ(VYX_RC_OK, VyxGetHeadsetState(&state, 1000));
        calls.push_back(Milliseconds(start, Now()));
    }

    // From the test asking the modem for a notification to the callback.
    std::vector<double> notes;
    for (int i = 0; i < 200; ++i) {
        recorder.Clear();
        LARGE_INTEGER start = Now();
        ASSERT_TRUE(Control().Event({"rssi", std::to_string(60 + i % 30)}));
        Received got;
        ASSERT_TRUE(recorder.WaitFor(VYX_NOTIFY_Rssi, 5000, &got));
        notes.push_back(Milliseconds(start, got.when));
    }

    double call = Median(calls), note = Median(notes);
    printf("median round trip: library call %.3f ms (500 calls), notification %.3f ms (200)\n", call, note);
    RecordProperty("CallRoundTripMicroseconds", (int)(call * 1000));
    RecordProperty("NotificationMicroseconds", (int)(note * 1000));
    EXPECT_LT(call, 20.0);
    EXPECT_LT(note, 50.0);
}

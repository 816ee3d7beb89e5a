// The status display's message rules on their own: which message stands
// after a run of shows, alerts, clears, expiries and ticks. Tick counts are
// the test's own, so nothing waits.
#include <gtest/gtest.h>

#include <vector>

#include "mainwnd/StatusMessageBoard.h"

namespace {

// Replays short scripts of steps on a fresh CStatusMessageBoard and compares the message left
// standing. A row gives its steps and the state expected after the last of them; the loop turns
// each step into one call, with tick counts from the row, and reads the outcome through Message().
// The answers of Clear and Tick are kept on the way, since they tell the caller that something
// ended. A second test looks at the alert's fields, which a message shown on top must leave alone.
typedef CStatusMessageBoard B;

// One step: 'S' show (mode a, duration b, at t), 'A' alert (voice mail
// when a), 'C' clear (force a, voice call active when b), 'E' expire,
// 'T' tick at t.
struct Step {
    char op;
    int a;
    int b;
    DWORD t;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    bool active;
    // Checked for ended messages too: the board keeps the mode of the message that ended, and a
    // fresh board reads ModeTimed.
    int mode;
    bool alert;
    // What the last step answered (a clear or a tick), when it answers.
    bool lastAnswer;
};

TEST(StatusBoard, MessagesEndByTheirModeAndAlertsOutlivePlainClears)
{
    // 256 ticks before the counter wraps. A tick at 0x100 is then 512 ms after the show, short of
    // 2000, and one at 0x800 is 2304 ms after it, so the elapsed time has to come from unsigned
    // subtraction, not from comparing the two counts.
    const DWORD kNearWrap = 0xFFFFFF00;
    const Case cases[] = {
        {"timed stays until its time", {{'S', B::ModeTimed, 2000, 100}, {'T', 0, 0, 2099}}, true, B::ModeTimed,
         false, false},
        {"timed ends when its time is up", {{'S', B::ModeTimed, 2000, 100}, {'T', 0, 0, 2100}}, false, B::ModeTimed,
         false, true},
        {"timed ends on a clear", {{'S', B::ModeTimed, 2000, 0}, {'C', 0, 0, 0}}, false, B::ModeTimed, false, true},
        {"expirable stays 5 s", {{'S', B::ModeExpirable, 5000, 0}, {'T', 0, 0, 4999}}, true, B::ModeExpirable,
         false, false},
        {"expirable ends at the tick after Expire",
         {{'S', B::ModeExpirable, 5000, 0}, {'E', 0, 0, 0}, {'T', 0, 0, 500}}, false, B::ModeExpirable, false, true},
        {"expirable is not cleared", {{'S', B::ModeExpirable, 5000, 0}, {'C', 1, 0, 0}}, true, B::ModeExpirable,
         false, false},
        {"a new show forgets an earlier Expire",
         {{'S', B::ModeExpirable, 5000, 0}, {'E', 0, 0, 0}, {'S', B::ModeExpirable, 5000, 10}, {'T', 0, 0, 500}},
         true, B::ModeExpirable, false, false},
        {"Expire does not end a timed message", {{'S', B::ModeTimed, 5000, 0}, {'E', 0, 0, 0}, {'T', 0, 0, 500}},
         true, B::ModeTimed, false, false},
        {"sticky never runs out", {{'S', B::ModeSticky, 0, 0}, {'T', 0, 0, 600000}}, true, B::ModeSticky, false,
         false},
        {"sticky ends on a plain clear", {{'S', B::ModeSticky, 0, 0}, {'C', 0, 0, 0}}, false, B::ModeSticky, false,
         true},
        {"alert survives a plain clear", {{'A', 1, 0, 0}, {'C', 0, 0, 0}}, true, B::ModeSticky, true, false},
        {"alert survives a forced clear during a voice call", {{'A', 1, 0, 0}, {'C', 1, 1, 0}}, true, B::ModeSticky,
         true, false},
        {"alert ends on a forced clear", {{'A', 0, 0, 0}, {'C', 1, 0, 0}}, false, B::ModeSticky, false, true},
        {"a timed message over an alert turns back into the alert",
         {{'A', 1, 0, 0}, {'S', B::ModeTimed, 2000, 0}, {'T', 0, 0, 2000}}, true, B::ModeSticky, true, true},
        {"a clear with nothing shown answers nothing", {{'C', 1, 0, 0}}, false, B::ModeTimed, false, false},
        {"the tick-count wrap does not end a message early",
         {{'S', B::ModeTimed, 2000, kNearWrap}, {'T', 0, 0, 0x100}}, true, B::ModeTimed, false, false},
        {"the tick-count wrap still ends it in time", {{'S', B::ModeTimed, 2000, kNearWrap}, {'T', 0, 0, 0x800}},
         false, B::ModeTimed, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        B board;
        // Changed by a clear or a tick alone; every row ends with one of these, so what is left
        // here is the last step's answer.
        bool bAnswer = false;
        for (const Step& step : c.steps) {
            switch (step.op) {
            case 'S':
                board.Show("text", step.a, B::KindNormal, NULL, step.b, 0, 0, step.t);
                break;
            case 'A':
                board.ShowAlert(3, "call 555", (BYTE)step.a);
                break;
            case 'C':
                bAnswer = board.Clear((BYTE)step.a, step.b != 0);
                break;
            case 'E':
                // Ends nothing by itself: an expirable message of 5000 ms goes at the next tick,
                // here at 500, and a timed one ignores it.
                board.Expire();
                break;
            case 'T':
                bAnswer = board.Tick(step.t);
                break;
            }
        }
        const StatusMessage& msg = board.Message();
        EXPECT_EQ(c.active, msg.active != 0);
        EXPECT_EQ(c.mode, msg.mode);
        EXPECT_EQ(c.alert, msg.isAlert != 0);
        EXPECT_EQ(c.lastAnswer, bAnswer);
    }
}

TEST(StatusBoard, ShowKeepsTheAlertAndMarksARepaint)
{
    B board;
    board.ShowAlert(2, "555-1234", 0);
    // Drops any repaint the alert has asked for, so the one found below comes from Show.
    board.ClearRepaint();
    // The level packs the number of steps into the high word and the filled ones into the low
    // word: six steps, four filled.
    board.Show("Headset Volume", B::ModeTimed, B::KindLevel, NULL, 2000, (6 << 16) | 4, 0, 0);
    const StatusMessage& msg = board.Message();
    EXPECT_TRUE(board.IsRepaintPending());
    EXPECT_EQ(1, msg.isAlert);
    EXPECT_EQ(1, msg.isPage);
    EXPECT_STREQ("555-1234", msg.alertText);
    EXPECT_EQ(2, msg.alertCount);
    EXPECT_EQ(B::KindLevel, msg.kind);
    EXPECT_EQ((DWORD)((6 << 16) | 4), msg.level);
}

}  // namespace

// Which way a data call goes, and which requests the manager's state
// refuses, as tables.
#include <gtest/gtest.h>

#include <string>

#include "session/DataCallRoute.h"

namespace {

// Checks CDataCallRoute's decisions as plain input and output, with no modem or manager: Choose
// picks the way for an entry, FifoDisplayName gives the shown name, and Admit decides whether a
// request may go ahead in a given state. These two constants are passed in each request as the
// names of the carrier's entries, for the requested entry to be compared with.
const char k1x[] = "ZJ 1X (High-Speed)";
const char kQnc[] = "Quick Net Connect";

TEST(DataCallRoute, EachEntryGoesItsWay)
{
    typedef CDataCallRoute R;
    // The two carrier names match in any case, and method 1 sends them to the modem, unless tamsel
    // is set, which brings the 1x entry back to dial-up. Names that match nothing go by dial-up,
    // even with both methods at 1, as "Office" shows. On the first pass the modes 0, 3 and 4
    // override all of this.
    struct Row {
        const char* entry;
        int method1x;
        int methodQnc;
        BOOL tamsel;
        int switchMode;
        BOOL firstPass;
        R::Way way;
    } rows[] = {
        {k1x, 0, 0, FALSE, 2, TRUE, R::Way1xDialUp},
        {"zj 1x (high-speed)", 0, 0, FALSE, 2, TRUE, R::Way1xDialUp},
        {k1x, 1, 0, FALSE, 2, TRUE, R::Way1xModem},
        {"ZJ 1x (HIGH-SPEED)", 1, 0, FALSE, 2, TRUE, R::Way1xModem},
        {k1x, 1, 0, TRUE, 2, TRUE, R::Way1xDialUp},
        {kQnc, 0, 0, FALSE, 2, TRUE, R::WayDialUp},
        {kQnc, 0, 1, FALSE, 2, TRUE, R::WayQncModem},
        {"quick net connect", 0, 1, FALSE, 2, TRUE, R::WayQncModem},
        {"FIFO1X", 0, 0, FALSE, 2, TRUE, R::WayFifo},
        {"FIFOQNC", 0, 0, FALSE, 2, TRUE, R::WayFifo},
        {"FIFOBEST", 0, 0, FALSE, 2, TRUE, R::WayFifo},
        // Case counts for the modem's own names.
        {"fifo1x", 0, 0, FALSE, 2, TRUE, R::WayDialUp},
        {"FIFO1X ", 0, 0, FALSE, 2, TRUE, R::WayDialUp},
        {"Office", 1, 1, FALSE, 2, TRUE, R::WayDialUp},
        // The vehicle modem connects itself on its first pass, whatever the entry.
        {"Office", 0, 0, FALSE, 3, TRUE, R::WayVehicle},
        {k1x, 1, 0, FALSE, 0, TRUE, R::WayVehicle},
        {"FIFO1X", 0, 0, FALSE, 4, TRUE, R::WayVehicle},
        // Its second pass takes the ordinary way.
        {k1x, 0, 0, FALSE, 3, FALSE, R::Way1xDialUp},
        {"FIFOBEST", 0, 0, FALSE, 3, FALSE, R::WayFifo},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.entry) + " mode " + std::to_string(row.switchMode));
        // Filled by position, so the order here must follow the fields of R::Request.
        R::Request request = {row.entry, k1x,          kQnc,           row.method1x,
                              row.methodQnc, row.tamsel, row.switchMode, row.firstPass};
        EXPECT_EQ(row.way, R::Choose(request));
    }
}

TEST(DataCallRoute, FifoEntriesHaveTheirShownNames)
{
    EXPECT_STREQ("FIFO - 1x", CDataCallRoute::FifoDisplayName("FIFO1X"));
    EXPECT_STREQ("FIFO - QNC", CDataCallRoute::FifoDisplayName("FIFOQNC"));
    EXPECT_STREQ("FIFO - Best", CDataCallRoute::FifoDisplayName("FIFOBEST"));
    // A name that differs only in case is unknown here and gives a null pointer.
    EXPECT_EQ(nullptr, CDataCallRoute::FifoDisplayName("FifoBest"));
}

TEST(DataCallRoute, TheManagersStateAdmitsOrRefuses)
{
    typedef CDataCallRoute R;
    // States 0 and 1 have no session, even with force, and 4 and 7 refuse. In state 3 the kind
    // decides: force gets past an active call of kind 0, but not past kind 1 or 2. Kind 4 is in
    // use only while its call is active.
    struct Row {
        int state;
        int kind;
        BOOL force;
        BOOL callActive;
        R::Admission admission;
    } rows[] = {
        {0, -1, FALSE, FALSE, R::AdmitNoSession},
        {1, -1, TRUE, FALSE, R::AdmitNoSession},
        {2, -1, FALSE, FALSE, R::AdmitGo},
        {4, -1, FALSE, FALSE, R::AdmitRefused},
        {7, -1, FALSE, FALSE, R::AdmitRefused},
        {3, 1, TRUE, TRUE, R::AdmitRefused},
        {3, 2, TRUE, TRUE, R::AdmitVoiceBusy},
        {3, 0, FALSE, TRUE, R::AdmitInUse},
        {3, 4, FALSE, TRUE, R::AdmitInUse},
        {3, 0, TRUE, TRUE, R::AdmitGo},
        {3, 4, FALSE, FALSE, R::AdmitGo},
        {3, 3, FALSE, TRUE, R::AdmitGo},
        {3, -1, FALSE, TRUE, R::AdmitGo},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("state " + std::to_string(row.state) + " kind " + std::to_string(row.kind) + " force " +
                     std::to_string(row.force));
        EXPECT_EQ(row.admission, R::Admit(row.state, row.kind, row.force, row.callActive));
    }
}

}  // namespace

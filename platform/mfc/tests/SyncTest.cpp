// The lock classes with real threads: a single lock that waits, times out
// and releases on scope exit, events that wake waiters, named mutexes.
#include <gtest/gtest.h>

#include <afxmt.h>

#include <thread>

namespace {

// Puts the lock classes under contention and checks what each wait answers. The tests share no
// state: each builds its own lock objects, and any thread it starts borrows them by reference and
// is joined before they go out of scope.
TEST(SyncTest, CriticalSectionKeepsCountersWhole)
{
    CCriticalSection section;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CSingleLock lock(&section, TRUE);
            EXPECT_TRUE(lock.IsLocked());
            counter = counter + 1;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(40000, counter);
}

TEST(SyncTest, MutexTimesOutWhileAnotherThreadHoldsIt)
{
    CMutex mutex;
    CEvent held, release;
    std::thread owner([&] {
        CSingleLock lock(&mutex, TRUE);
        // Signalled only once the mutex is owned, so the 50 ms attempt below is bound to time out.
        held.SetEvent();
        ::WaitForSingleObject(release, 5000);
    });
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(held, 5000));
    CSingleLock lock(&mutex);
    EXPECT_FALSE(lock.Lock(50));
    EXPECT_FALSE(lock.IsLocked());
    release.SetEvent();
    // After the join the owner's CSingleLock has been destroyed and the mutex released, so the
    // next Lock can succeed.
    owner.join();
    EXPECT_TRUE(lock.Lock(1000));
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
}

TEST(SyncTest, AbandonedMutexIsHeldByItsNextOwner)
{
    CMutex mutex;
    // The thread ends still owning the mutex. The next wait reports it as abandoned but does grant
    // ownership, which Lock must count as success.
    std::thread([&] { ::WaitForSingleObject(mutex, 1000); }).join();
    CSingleLock lock(&mutex);
    EXPECT_TRUE(lock.Lock(1000));
}

TEST(SyncTest, EventsResetThemselvesOrStaySet)
{
    const struct {
        BOOL manual;
        bool secondWaitSucceeds;
    } cases[] = {{FALSE, false}, {TRUE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manual);
        CEvent event(FALSE, c.manual);
        EXPECT_FALSE(event.Lock(0));
        EXPECT_TRUE(event.SetEvent());
        EXPECT_TRUE(event.Lock(0));
        EXPECT_EQ(c.secondWaitSucceeds, !!event.Lock(0));
        EXPECT_TRUE(event.ResetEvent());
        EXPECT_FALSE(event.Lock(0));
    }
}

TEST(SyncTest, NamedMutexIsSharedByName)
{
    CMutex first(TRUE, "ZJMfcSyncTestMutex");
    EXPECT_EQ(ERROR_ALREADY_EXISTS, (CMutex(FALSE, "ZJMfcSyncTestMutex"), GetLastError()));
    EXPECT_TRUE(first.Unlock());
}

}  // namespace

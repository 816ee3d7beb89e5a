// Work the modem does later: a call that connects after a moment, the next
// heartbeat, a delayed reply. Time is given by the caller (milliseconds of
// any monotonic clock), so tests drive it by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace zjmodem {

class CScheduler {
public:
    static constexpr uint64_t kNever = UINT64_MAX;

    // Jobs due at the same time run in the order they were added. A tag lets
    // a group of jobs be cancelled together (an answered call's ring time-out).
    void At(uint64_t due, std::function<void()> job, const std::string& tag = std::string());
    void Cancel(const std::string& tag);

    // Runs every job due at or before now, also those that due jobs add.
    void RunDue(uint64_t now);
    uint64_t NextDue() const;

private:
    struct Job {
        std::function<void()> run;
        std::string tag;
    };
    std::map<std::pair<uint64_t, uint64_t>, Job> m_jobs;
    uint64_t m_added = 0;
};

}  // namespace zjmodem

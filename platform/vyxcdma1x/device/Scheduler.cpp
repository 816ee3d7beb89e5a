// The job queue, ordered by due time and then by order of adding.
#include "Scheduler.h"

namespace zjmodem {

void CScheduler::At(uint64_t due, std::function<void()> job, const std::string& tag)
{
    m_jobs.emplace(std::make_pair(due, m_added++), Job{std::move(job), tag});
}

void CScheduler::Cancel(const std::string& tag)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end();)
        it = it->second.tag == tag ? m_jobs.erase(it) : std::next(it);
}

void CScheduler::RunDue(uint64_t now)
{
    while (!m_jobs.empty() && m_jobs.begin()->first.first <= now) {
        Job job = std::move(m_jobs.begin()->second);
        m_jobs.erase(m_jobs.begin());
        job.run();
    }
}

uint64_t CScheduler::NextDue() const
{
    return m_jobs.empty() ? kNever : m_jobs.begin()->first.first;
}

}  // namespace zjmodem

#include "model/SecondThread.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

namespace vrk {

namespace {

class Worker final {
  public:
    Worker() : m_process(::getpid()), m_thread([this] { Loop(); }) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    std::future<void> Start(std::function<void()> work)
    {
        // A child made by fork has this object but not its thread.
        if (::getpid() != m_process)
            return {};
        std::packaged_task<void()> task(std::move(work));
        std::future<void> done = task.get_future();
        {
            const std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
        return done;
    }

  private:
    [[noreturn]] void Loop()
    {
        for (;;) {
            std::packaged_task<void()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    const pid_t m_process;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<void()>> m_tasks;
    std::thread m_thread; // last: started once the rest is ready
};

} // namespace

std::future<void> SecondThread::Start(std::function<void()> work)
{
    // Never destroyed: at exit the thread waits for work and ends with the
    // process. Destroying it would wait on the thread, which a child made
    // by fork (which has this object but not the thread) would do forever.
    static Worker* const worker = new Worker;
    return worker->Start(std::move(work));
}

} // namespace vrk

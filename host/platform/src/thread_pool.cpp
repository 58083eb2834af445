/*
 * Runs a batch of numbered tasks on a fixed set of threads plus the calling one. start publishes
 * the batch and wakes the workers; wait makes the caller take tasks too, then blocks until the
 * last running task ends and rethrows the first exception caught. m_mutex guards the batch state,
 * while m_run is held from start to wait so that batches never overlap. The thread that called
 * start must therefore be the one to call wait, with start's result.
 */
#include "host/thread_pool.h"

#include <sched.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

thread_local bool in_pool_task = false;

std::size_t usable_processors() {
    if (const char* forced = std::getenv("TRV8_THREADS"); forced && *forced) {
        const long n = std::strtol(forced, nullptr, 10);
        return n < 1 ? 1 : n > 256 ? 256 : static_cast<std::size_t>(n);
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<std::size_t>(CPU_COUNT(&set));
    const unsigned n = std::thread::hardware_concurrency();
    return n ? n : 1;
}

}  // namespace

HT_Thread_Pool& HT_Thread_Pool::shared() {
    // One fewer than the processors, because wait puts the caller to work: with TRV8_THREADS=1
    // there are no workers and start runs everything inline.
    static HT_Thread_Pool pool(usable_processors() - 1);
    return pool;
}

HT_Thread_Pool::HT_Thread_Pool(std::size_t workers) {
    m_workers.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) m_workers.emplace_back([this] { work(); });
}

HT_Thread_Pool::~HT_Thread_Pool() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers) t.join();
}

void HT_Thread_Pool::run(std::size_t tasks, const std::function<void(std::size_t)>& task) {
    wait(start(tasks, task));
}

bool HT_Thread_Pool::start(std::size_t tasks, std::function<void(std::size_t)> task) {
    // The outer batch holds m_run while its tasks run, so a batch started inside a task would
    // deadlock on it and runs inline instead. An exception then leaves at once and skips the
    // remaining tasks.
    if (in_pool_task || m_workers.empty() || tasks <= 1) {
        for (std::size_t i = 0; i < tasks; ++i) task(i);
        return false;
    }
    m_run.lock();
    m_started = std::move(task);
    std::lock_guard lock(m_mutex);
    m_task = &m_started;
    m_tasks = tasks;
    m_next = 0;
    m_error = nullptr;
    m_wake.notify_all();
    return true;
}

void HT_Thread_Pool::wait(bool started) {
    if (!started) return;
    std::unique_lock lock(m_mutex);
    take_tasks(lock);
    m_done.wait(lock, [&] { return m_next >= m_tasks && m_running == 0; });
    m_task = nullptr;
    std::exception_ptr error = std::exchange(m_error, nullptr);
    lock.unlock();
    m_started = nullptr;
    m_run.unlock();
    if (error) std::rethrow_exception(error);
}

void HT_Thread_Pool::work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || (m_task && m_next < m_tasks); });
        if (m_stop) return;
        take_tasks(lock);
    }
}

// Runs tasks until none is left to start; called with the lock held, returns with it held.
void HT_Thread_Pool::take_tasks(std::unique_lock<std::mutex>& lock) {
    while (m_task && m_next < m_tasks) {
        const std::size_t i = m_next++;
        const auto* task = m_task;
        ++m_running;
        // The lock is dropped while the task runs; m_running, already raised, keeps wait from
        // clearing m_task and m_started meanwhile.
        lock.unlock();
        in_pool_task = true;
        std::exception_ptr error;
        try {
            (*task)(i);
        } catch (...) {
            error = std::current_exception();
        }
        in_pool_task = false;
        lock.lock();
        if (error && !m_error) m_error = error;
        --m_running;
    }
    if (m_running == 0) m_done.notify_all();
}

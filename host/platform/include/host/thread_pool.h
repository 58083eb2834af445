#pragma once
// Worker threads for loops whose steps are independent: run(n, task) calls task(i) for every i
// below n, spread over the workers and the calling thread, and returns when all are done. One
// pool serves the process; it has a worker for each processor the process may run on, less the
// caller (sched_getaffinity, so `taskset` limits it), or TRV8_THREADS − 1 when that is set.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class HT_Thread_Pool {
public:
    static HT_Thread_Pool& shared();

    explicit HT_Thread_Pool(std::size_t workers);
    ~HT_Thread_Pool();
    HT_Thread_Pool(const HT_Thread_Pool&) = delete;
    HT_Thread_Pool& operator=(const HT_Thread_Pool&) = delete;

    // Threads a loop runs on: the workers and the caller.
    std::size_t threads() const { return m_workers.size() + 1; }
    // Runs task(0) ... task(tasks - 1); the first exception a task throws is thrown here once
    // all have finished. A task that runs a loop of its own runs that loop on its own thread.
    void run(std::size_t tasks, const std::function<void(std::size_t)>& task);
    // The same in two halves, so that the caller can do other work while the workers run the
    // tasks: start hands them out and answers true, or runs them at once where run would run
    // them on the calling thread and answers false; wait, given that answer, takes part in what
    // is left and returns when all are done (throwing as run does). Each start has its wait
    // before the calling thread starts another loop.
    bool start(std::size_t tasks, std::function<void(std::size_t)> task);
    void wait(bool started);

private:
    void work();
    void take_tasks(std::unique_lock<std::mutex>& lock);

    std::mutex m_run;  // one loop at a time, held from start to wait
    std::function<void(std::size_t)> m_started;  // the task of a loop started
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    const std::function<void(std::size_t)>* m_task = nullptr;
    std::size_t m_tasks = 0, m_next = 0, m_running = 0;
    std::exception_ptr m_error;
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

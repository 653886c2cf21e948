#include "core/batch/taskrunner.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace prm {

unsigned TaskThreads(unsigned requested, std::size_t count)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned wanted = requested == 0 ? cores : requested;
    return unsigned(std::max<std::size_t>(1, std::min<std::size_t>(wanted, count)));
}

std::size_t RunTasks(const ProgramState& program, std::size_t count, const TaskWork& work,
                     const TaskRunOptions& options)
{
    const std::shared_ptr<const FormulaSet> formulas = program.SharedFormulas();
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> ran{0};
    std::size_t done = 0;
    std::mutex doneMutex;
    auto cancelled = [&options] { return options.cancel != nullptr && options.cancel->load(); };
    auto worker = [&] {
        ProgramState state;
        for (std::size_t i; !cancelled() && (i = next++) < count;) {
            state.StartNewTask(formulas);
            work(i, state);
            ++ran;
            if (options.onDone) {
                const std::lock_guard<std::mutex> lock(doneMutex);
                options.onDone(++done, count);
            }
        }
    };
    const unsigned threads = TaskThreads(options.threads, count);
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(worker);
    worker();
    for (std::thread& helper : helpers)
        helper.join();
    return ran;
}

}  // namespace prm

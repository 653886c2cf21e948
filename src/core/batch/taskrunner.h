#pragma once
// Many independent calculations on every core: the engine under prm-cli batch, the comparison of
// every principle, device and technology, the sweep of an input and the search for the best
// split.
//
//   ProgramState (its FormulaSet, shared read-only) -> one ProgramState per thread
//   task i -> StartNewTask (what a new program run has) -> work(i, state) -> onDone
//
// Tasks are taken in index order by whichever thread is free; a task sees nothing of another's.
// Cancelling lets the running tasks end and starts no new one.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "core/state/programstate.h"

namespace prm {

struct TaskRunOptions {
    unsigned threads = 0;  // 0: one per core
    // Set from any thread; checked before each task.
    const std::atomic<bool>* cancel = nullptr;
    // After each task: (tasks done, tasks). From any of the threads, one call at a time.
    std::function<void(std::size_t done, std::size_t total)> onDone;
};

// Computes task `index` on `state`, which is fresh for it over the run's formula set. A task
// with formulas of its own (a sweep of a number of the file) calls state.StartNewTask with them.
using TaskWork = std::function<void(std::size_t index, ProgramState& state)>;

// Runs tasks 0 ... count - 1; returns how many ran (fewer than `count` only when cancelled).
// `work` must be safe to call from several threads for different indexes.
std::size_t RunTasks(const ProgramState& program, std::size_t count, const TaskWork& work,
                     const TaskRunOptions& options = {});

// The threads RunTasks uses for `count` tasks.
unsigned TaskThreads(unsigned requested, std::size_t count);

}  // namespace prm

#pragma once
// Work of the design space that may take seconds (a sweep, the search for the best split) runs
// on threads of its own while the window stays responsive: it shows the progress, can be
// cancelled, and hears of the end on its own thread.

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

#include "core/batch/taskrunner.h"

namespace prm::gui {

class BackgroundJob final : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    // Cancels and waits for the work: a window that closes never leaves it running.
    ~BackgroundJob() override;

    // Runs `work` with options that report progress and carry the cancel flag; `finished` is
    // called on this object's thread once it has returned. One job at a time.
    void start(std::function<void(const TaskRunOptions& options)> work, std::function<void()> finished);
    void cancel();
    bool running() const { return thread_.joinable(); }
    // Waits for the end (tests; and before the window reads the results).
    void wait();

    std::size_t done() const { return done_; }
    std::size_t total() const { return total_; }

signals:
    void progressed(std::size_t done, std::size_t total);

private:
    void poll();

    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> ended_{false};
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
    std::function<void()> finished_;
    QTimer poller_;
};

}  // namespace prm::gui

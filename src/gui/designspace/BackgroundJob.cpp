#include "gui/designspace/BackgroundJob.h"

#include <utility>

namespace prm::gui {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent)
{
    poller_.setInterval(50);
    connect(&poller_, &QTimer::timeout, this, &BackgroundJob::poll);
}

BackgroundJob::~BackgroundJob()
{
    cancel_ = true;
    if (thread_.joinable())
        thread_.join();
}

void BackgroundJob::start(std::function<void(const TaskRunOptions& options)> work, std::function<void()> finished)
{
    if (running())
        return;
    cancel_ = false;
    ended_ = false;
    done_ = 0;
    total_ = 0;
    finished_ = std::move(finished);
    thread_ = std::thread([this, work = std::move(work)] {
        TaskRunOptions options;
        options.cancel = &cancel_;
        options.onDone = [this](std::size_t done, std::size_t total) {
            total_ = total;
            done_ = done;
        };
        work(options);
        ended_ = true;
    });
    poller_.start();
}

void BackgroundJob::cancel() { cancel_ = true; }

void BackgroundJob::wait()
{
    while (running() && !ended_)
        std::this_thread::yield();
    poll();
}

void BackgroundJob::poll()
{
    emit progressed(done_, total_);
    if (!ended_ || !thread_.joinable())
        return;
    thread_.join();
    poller_.stop();
    if (std::function<void()> finished = std::move(finished_))
        finished();
}

}  // namespace prm::gui

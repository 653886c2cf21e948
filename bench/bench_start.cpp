// prm-cli as a whole process, as a teacher's shell loop over tasks runs it, against a bare C++
// program that prints one line (bench/start/hello.cpp). Targets: `prm-cli eval 1+1` within 1.3
// times the bare program, `prm-cli calc` of the sample task within 1.6 times.
//
// Each iteration runs the bare program too, untimed, so that "x_bare" (the command's wall time
// over the bare program's) compares the two under the same load. "cpu_ms" is the processor
// time of one run of the command (user and system, from the children's resource usage) and
// "x_bare_cpu" the same ratio of processor times, which other work on the machine disturbs
// far less than wall time: on an idle machine wall time comes close to it.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs `argv` with stdout and stderr on /dev/null; its wall time in seconds, or a negative
// value when it failed.
double RunProcess(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    int status = 0;
    const bool spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) == 0;
    if (spawned)
        ::waitpid(child, &status, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

// Processor time of the children waited for so far, in seconds.
double ChildrenCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

const std::vector<std::string> kBare{PRM_BENCH_HELLO};

std::vector<std::string> Command(int which)
{
    switch (which) {
    case 1:
        return {PRM_CLI, "eval", "1+1"};
    case 2:
        // The sample task of the help, over the prm.ini beside prm-cli.
        return {PRM_CLI, "calc", "--nmax", "125000", "--m", "10,50,10,25", "--principle", "1", "--device", "1",
                "--chipset", "3"};
    case 3:
        return {PRM_CLI, "check"};
    default:
        return kBare;
    }
}

// Argument 0: the bare program; 1: prm-cli eval 1+1; 2: prm-cli calc of the sample task;
// 3: prm-cli check of the default formula file.
void BM_ProcessStart(benchmark::State& state)
{
    const std::vector<std::string> command = Command(int(state.range(0)));
    double commandTime = 0;
    double bareTime = 0;
    double commandCpu = 0;
    double bareCpu = 0;
    for (auto _ : state) {
        double cpu = ChildrenCpuSeconds();
        const double seconds = RunProcess(command);
        commandCpu += ChildrenCpuSeconds() - cpu;
        if (seconds < 0) {
            state.SkipWithError("the command failed");
            return;
        }
        commandTime += seconds;
        state.PauseTiming();
        cpu = ChildrenCpuSeconds();
        const double bare = RunProcess(kBare);
        bareCpu += ChildrenCpuSeconds() - cpu;
        state.ResumeTiming();
        if (bare < 0) {
            state.SkipWithError("the bare program failed");
            return;
        }
        bareTime += bare;
    }
    state.counters["x_bare"] = bareTime > 0 ? commandTime / bareTime : 0;
    state.counters["cpu_ms"] = 1000 * commandCpu / double(state.iterations());
    state.counters["x_bare_cpu"] = bareCpu > 0 ? commandCpu / bareCpu : 0;
}
BENCHMARK(BM_ProcessStart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace

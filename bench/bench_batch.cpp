// A teacher's run of prm-cli batch: 30 tasks in every principle, device and technology (540
// calculations over data/prm.ini) with CSV reports. Target: the whole command under 1 s.
//
// BM_BatchCommand runs prm-cli as the teacher does (process start, the check of the formula
// file, 540 reports and the summary, written and flushed to the disk); BM_BatchInProcess is the
// same work without the process, on one thread and on two.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/batch/batchrun.h"
#include "core/batch/tasklist.h"
#include "core/formulafile/check.h"
#include "core/files/filewrite.h"
#include "core/report/report.h"

namespace {

namespace fs = std::filesystem;

const std::string kFormulas = PRM_SOURCE_DIR "/data/prm.ini";

// 30 tasks around the sample (Nmax, M1 ... M4 and the values 2 and 3 added on levels 1 and 3) in all 18
// combinations of principle, device and technology, each with the board inputs and a pitch that
// leaves room for the chip.
std::string TaskList()
{
    static const char* const kTasks[30][5] = {
        {"125000", "10", "50", "10", "25"}, {"100000", "10", "40", "10", "25"}, {"150000", "12", "50", "10", "25"},
        {"200000", "16", "50", "10", "25"}, {"80000", "8", "40", "10", "25"},   {"125000", "20", "25", "10", "25"},
        {"125000", "5", "100", "10", "25"}, {"125000", "10", "25", "20", "25"}, {"125000", "10", "50", "5", "50"},
        {"250000", "10", "50", "20", "25"}, {"60000", "6", "40", "10", "25"},   {"90000", "9", "40", "10", "25"},
        {"110000", "11", "40", "10", "25"}, {"130000", "13", "40", "10", "25"}, {"140000", "14", "40", "10", "25"},
        {"160000", "16", "40", "10", "25"}, {"175000", "14", "50", "10", "25"}, {"180000", "18", "40", "10", "25"},
        {"100000", "10", "100", "10", "10"}, {"120000", "12", "40", "10", "25"}, {"125000", "25", "20", "10", "25"},
        {"125000", "10", "50", "25", "10"}, {"150000", "10", "60", "10", "25"}, {"150000", "15", "40", "10", "25"},
        {"200000", "20", "40", "10", "25"}, {"200000", "10", "80", "10", "25"}, {"220000", "11", "80", "10", "25"},
        {"240000", "12", "80", "10", "25"}, {"75000", "10", "30", "10", "25"},  {"50000", "10", "20", "10", "25"},
    };
    std::string list = "name;nmax;m1;m2;m3;m4;principle;device;chipset;add1;add3;a4;traces;holepitch\n";
    for (int t = 0; t < 30; ++t) {
        for (int principle = 1; principle <= 2; ++principle) {
            for (int device = 1; device <= 3; ++device) {
                for (int chipSet = 1; chipSet <= 3; ++chipSet) {
                    const auto& m = kTasks[t];
                    list += "Студент " + std::to_string(t + 1) + "-" + std::to_string(principle) + std::to_string(device)
                            + std::to_string(chipSet) + ";" + m[0] + ";" + m[1] + ";" + m[2] + ";" + m[3] + ";" + m[4]
                            + ";" + std::to_string(principle) + ";" + std::to_string(device) + ";"
                            + std::to_string(chipSet) + ";2 3;2 3;" + (device == 1 ? "" : "60") + ";"
                            + (device == 3 ? "2;1.25" : ";") + "\n";
                }
            }
        }
    }
    return list;
}

struct Setup {
    fs::path folder = fs::temp_directory_path() / ("prm_bench_batch_" + std::to_string(::getpid()));
    fs::path tasks = folder / "tasks.csv";
    fs::path output = folder / "reports";

    Setup()
    {
        fs::create_directories(folder);
        std::ofstream(tasks, std::ios::binary) << TaskList();
    }
    ~Setup() { fs::remove_all(folder); }
};

// Argument 0: into a new folder; 1: over the reports of the previous run (the file system then
// writes each replaced file out at its rename).
void BM_BatchCommand(benchmark::State& state)
{
    Setup setup;
    const bool replace = state.range(0) == 1;
    for (auto _ : state) {
        if (!replace) {
            state.PauseTiming();
            fs::remove_all(setup.output);
            state.ResumeTiming();
        }
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string tasks = setup.tasks.string();
            const std::string output = setup.output.string();
            if (!::freopen("/dev/null", "w", stdout) || !::freopen("/dev/null", "w", stderr))
                ::_exit(127);
            ::execl(PRM_CLI, PRM_CLI, "batch", tasks.c_str(), "--formulas", kFormulas.c_str(), "--output",
                    output.c_str(), "--format", "csv", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("prm-cli batch failed (some task did not complete)");
            return;
        }
    }
    state.counters["reports"] = double(std::distance(fs::directory_iterator(setup.output), fs::directory_iterator()) - 1);
}
BENCHMARK(BM_BatchCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_BatchInProcess(benchmark::State& state)
{
    Setup setup;
    fs::create_directories(setup.output);
    prm::ProgramState program;
    prm::CheckReport check;
    if (!prm::RunFormulaCheck(kFormulas, program.EditFormulas().formulas, check, program.decimalPoint(), 1)) {
        state.SkipWithError("data/prm.ini does not pass the check");
        return;
    }
    const std::string list = TaskList();
    const prm::ReportInfo info{"", kFormulas, prm::FileDateText(kFormulas)};
    prm::BatchOutput output;
    output.folder = setup.output.string();
    output.format = prm::ReportFormat::Csv;
    output.build = [&info](const prm::ProgramState& p, const prm::Calculation& c, const std::string& name,
                           std::string& bytes, std::string&) {
        prm::ReportInfo named = info;
        named.taskName = name;
        return prm::BuildTextReport(p, c, named, prm::ReportFormat::Csv, bytes);
    };
    output.threads = unsigned(state.range(0));
    std::size_t failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(setup.output);
        fs::create_directories(setup.output);
        state.ResumeTiming();
        const std::vector<prm::BatchRow> rows = prm::RunBatch(program, prm::ReadTaskList(list), output);
        std::string error;
        prm::WriteFileAtomically((setup.output / "summary.csv").string(), prm::BatchSummaryCsv(rows), error);
        failed = std::size_t(std::count_if(rows.begin(), rows.end(), [](const prm::BatchRow& r) { return r.Failed(); }));
    }
    if (failed > 0)
        state.SkipWithError("some task did not complete");
}
// The argument: threads (prm-cli uses one per core).
BENCHMARK(BM_BatchInProcess)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

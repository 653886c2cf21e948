// PDF reports come from a plugin that prm-cli opens only then: with it installed they are written
// without a word on stderr, without it prm-cli says so and writes nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clirun.h"

namespace {

namespace fs = std::filesystem;
using prm::cli_test::ReadWholeFile;
using prm::cli_test::RunCli;

const std::string kSimple = std::string(PRM_SOURCE_DIR) + "/tests/data/calc/simple.ini";

std::vector<std::string> Task(const std::vector<std::string>& extra)
{
    std::vector<std::string> args{"--formulas", kSimple,  "--nmax",   "125000", "--m", "10,50,10,25",
                                  "--principle", "1",     "--device", "1",      "--chipset", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

struct PrmCliPdf : ::testing::Test {
    PrmCliPdf() : root(fs::temp_directory_path() / ("prm_cli_pdf_" + std::to_string(::getpid())))
    {
        fs::create_directories(root);
        std::ofstream(root / "tasks.csv") << "name;nmax;m1;m2;m3;m4;principle;device;chipset\n"
                                             "a;125000;10;50;10;25;1;1;3\n";
    }
    ~PrmCliPdf() override { fs::remove_all(root); }
    fs::path root;
};

#ifdef PRM_WITH_PDF
TEST_F(PrmCliPdf, WrittenWithThePluginAndNothingOnStderr)
{
    // Where Qt would complain of it.
    ::unsetenv("XDG_RUNTIME_DIR");
    const fs::path pdf = root / "r.pdf";
    const auto calc = RunCli("calc", Task({"--output", pdf.string()}));
    EXPECT_EQ(calc.code, 0);
    EXPECT_EQ(calc.err, "");
    EXPECT_EQ(ReadWholeFile(pdf).rfind("%PDF", 0), 0u);

    const auto batch = RunCli("batch", {(root / "tasks.csv").string(), "--formulas", kSimple, "--output",
                                        (root / "out").string(), "--format", "pdf"});
    EXPECT_EQ(batch.code, 0);
    EXPECT_EQ(batch.err, "");
    EXPECT_EQ(ReadWholeFile(root / "out" / "a.pdf").rfind("%PDF", 0), 0u);
}
#endif

TEST_F(PrmCliPdf, WithoutThePluginSaysSoAndWritesNothing)
{
    // A copy of prm-cli in a folder of its own: no plugin beside it, none where it would be installed.
    const fs::path bin = root / "bin";
    fs::create_directories(bin);
    const fs::path program = bin / "prm-cli";
    fs::copy_file(PRM_CLI, program);

    const fs::path pdf = root / "r.pdf";
    const auto calc = RunCli("calc", Task({"--output", pdf.string()}), {}, program.string());
    EXPECT_EQ(calc.code, 2);
    EXPECT_NE(calc.err.find("prm-cli calc: отчет в формате PDF недоступен: в этой установке нет модуля prmpdf.so"),
              std::string::npos)
        << calc.err;
    EXPECT_EQ(calc.out, "");
    EXPECT_FALSE(fs::exists(pdf));

    const fs::path out = root / "out";
    const auto batch = RunCli("batch", {(root / "tasks.csv").string(), "--formulas", kSimple, "--output",
                                        out.string(), "--format", "pdf"},
                              {}, program.string());
    EXPECT_EQ(batch.code, 2);
    EXPECT_NE(batch.err.find("PDF недоступен"), std::string::npos) << batch.err;
    EXPECT_FALSE(fs::exists(out));

    // Every other format still is.
    EXPECT_EQ(RunCli("calc", Task({"--output", (root / "r.html").string()}), {}, program.string()).code, 0);
}

}  // namespace

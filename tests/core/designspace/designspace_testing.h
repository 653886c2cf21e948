#pragma once
// What the design space tests share: the default formula file, and one task computed alone
// (what prm-cli calc does) to hold the many-task results against.

#include <gtest/gtest.h>

#include <string>

#include "../defaultfile/default_file_testing.h"
#include "core/designspace/figures.h"

namespace prm::designspace_test {

inline ProgramState DefaultProgram()
{
    ProgramState program;
    program.EditFormulas().formulas = defaultfile::LoadedStore();
    return program;
}

// Every value of `figures` (columns `columns`) equals the same cell of the task computed alone.
inline void ExpectFiguresOfAlone(const ProgramState& program, const HeadlessTask& task, const TaskFigures& figures,
                                 const std::vector<int>& columns, const std::string& what)
{
    ProgramState state;
    state.UseFormulas(program.SharedFormulas());
    Calculation alone;
    const HeadlessOutcome outcome = RunHeadless(state, alone, task);
    const TaskFigures expected = TakeFigures(state, alone, outcome, columns);
    EXPECT_EQ(int(figures.status), int(expected.status)) << what;
    EXPECT_EQ(figures.error, expected.error) << what;
    EXPECT_EQ(figures.a4, expected.a4) << what;
    ASSERT_EQ(figures.values.size(), columns.size()) << what;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const FigureColumn& column = FigureColumns()[std::size_t(columns[c])];
        for (int v = 1; v <= 4; ++v) {
            const ResultColumn* cells = alone.Tab(column.table).Column(column.name);
            ASSERT_NE(cells, nullptr);
            const FigureValue& value = figures.values[c][std::size_t(v - 1)];
            if (!alone.Computed(column.table) || cells->State(std::size_t(v)) == CellState::Empty) {
                EXPECT_EQ(value.state, CellState::Empty) << what << ": " << column.name << " i=" << v;
                continue;
            }
            EXPECT_EQ(value.text, cells->Line(std::size_t(v))) << what << ": " << column.name << " i=" << v;
            EXPECT_EQ(HoldsNumber(value.state), HoldsNumber(cells->State(std::size_t(v))) || cells->CellAt(std::size_t(v)).markedOnly)
                << what << ": " << column.name << " i=" << v;
        }
    }
}

inline Combination Choices(int principle, int device, int chipSet)
{
    return {PrincipleOf(principle), DeviceOf(device), TechnologyOf(chipSet)};
}

inline std::vector<int> AllColumns()
{
    std::vector<int> all;
    for (std::size_t c = 0; c < FigureColumns().size(); ++c)
        all.push_back(int(c));
    return all;
}

}  // namespace prm::designspace_test

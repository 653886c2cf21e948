#include "core/state/programstate.h"

#include <utility>

namespace prm {

FormulaSet& ProgramState::EditFormulas()
{
    if (formulaSet_.use_count() != 1)
        formulaSet_ = std::make_shared<FormulaSet>(*formulaSet_);
    return *formulaSet_;
}

void ProgramState::UseFormulas(std::shared_ptr<const FormulaSet> set)
{
    // Never written through while shared: EditFormulas copies first.
    formulaSet_ = std::const_pointer_cast<FormulaSet>(std::move(set));
}

void ProgramState::StartNewTask(std::shared_ptr<const FormulaSet> set)
{
    // Never written through while shared: EditFormulas copies first.
    ProgramState fresh(std::const_pointer_cast<FormulaSet>(std::move(set)));
    fresh.resolvePlans = std::move(resolvePlans);
    *this = std::move(fresh);
}

}  // namespace prm

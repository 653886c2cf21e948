#pragma once
// The two viewers of a table stage as text: the errors of its last computation (TableErrors)
// and the formulas it uses (UsedFormulas, rebuilt on every press of the Formulas button).
// A UsedFormulas line beginning with "|SYS|" is a heading or footer, shown unnumbered.

#include <string>
#include <vector>

#include "core/evaluation/numbertext.h"
#include "core/formulafile/formulastore.h"

namespace prm {

inline constexpr const char* SystemLineMarker = "|SYS|";

// UsedFormulas of the stage with `stageCode` (10 ... 90) for the principle.
std::vector<std::string> BuildUsedFormulas(int stageCode, const FormulaStore& store, Principle principle);

// The formula viewer's memo: the principle line, then the lines numbered "n)  " (headings and
// footers without their marker and unnumbered).
std::vector<std::string> FormulaViewerLines(const std::vector<std::string>& usedFormulas, Principle principle);
// The error viewer's memo: "1)  " + first message, ...
std::vector<std::string> ErrorViewerLines(const MessageList& tableErrors);

std::string ErrorViewerCaption(int stageCode);
std::string FormulaViewerCaption(int stageCode);

}  // namespace prm

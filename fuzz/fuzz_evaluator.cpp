// The evaluator on any text, through both entries and with both decimal points, against the
// straightforward reference implementation of its rules: any difference in success, result or
// messages is a finding, and so is a second evaluation with the same context (which remembers
// the values of flat texts) that differs from the first.
//
// Input: one byte of mode (bit 0: EvaluateFlat instead of EvaluateExpression; bit 1: "." instead
// of "," as the decimal point), then the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../tests/core/evaluation/reference_evaluator.h"
#include "core/evaluation/evaluator.h"
#include "fuzzsupport.h"

namespace {

struct Outcome {
    bool ok = false;
    std::string result = "untouched";
    prm::MessageList errors;

    bool operator==(const Outcome&) const = default;
};

template <typename Evaluate>
Outcome Run(Evaluate evaluate, std::string_view text, prm::MathContext& ctx)
{
    Outcome out;
    ctx.errors.clear();
    out.ok = evaluate(text, out.result, ctx);
    out.errors = ctx.errors;
    return out;
}

std::string Shown(const Outcome& out)
{
    std::string shown = std::string(out.ok ? "ok " : "failed ") + prm::VisibleText(out.result);
    for (const std::string& error : out.errors)
        shown += " | " + prm::VisibleText(error);
    return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const bool flat = (data[0] & 1U) != 0;
    const char* point = (data[0] & 2U) != 0 ? "." : ",";
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    prm::MathContext ctx;
    prm::MathContext referenceCtx;
    ctx.decimalPoint = referenceCtx.decimalPoint = point;
    const auto fast = [flat](std::string_view t, std::string& r, prm::MathContext& c) {
        return flat ? prm::EvaluateFlat(t, r, c) : prm::EvaluateExpression(t, r, c);
    };
    const auto reference = [flat](std::string_view t, std::string& r, prm::MathContext& c) {
        return flat ? prm::reference::EvaluateFlat(t, r, c) : prm::reference::EvaluateExpression(t, r, c);
    };
    const Outcome first = Run(fast, text, ctx);
    const Outcome expected = Run(reference, text, referenceCtx);
    if (!(first == expected))
        prm::fuzz::Fail("'" + prm::VisibleText(text) + "': " + Shown(first) + ", the rules give " + Shown(expected));
    const Outcome again = Run(fast, text, ctx);
    if (!(again == first))
        prm::fuzz::Fail("'" + prm::VisibleText(text) + "' evaluated again: " + Shown(again) + ", first " + Shown(first));
    return 0;
}

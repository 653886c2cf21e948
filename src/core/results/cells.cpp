#include "core/results/cells.h"

namespace prm {

WrapTexts TextsOf(Wrap wrap)
{
    switch (wrap) {
    case Wrap::None:
        break;
    case Wrap::Times10:
        return {"10*(", ")"};
    case Wrap::Times1000:
        return {"1000*(", ")"};
    case Wrap::Times1000000:
        return {"1000000*(", ")"};
    case Wrap::Per1000:
        return {"(", ")/1000"};
    case Wrap::MmToCm:
        return {"(", ")/10"};
    case Wrap::Mm2ToCm2:
        return {"(", ")/100"};
    case Wrap::PerMmToPerCm:
        return {"(", ")*10"};
    }
    return {};
}

std::string Wrapped(Wrap wrap, std::string_view formula)
{
    const WrapTexts texts = TextsOf(wrap);
    std::string text;
    text.reserve(texts.prefix.size() + formula.size() + texts.suffix.size());
    text.append(texts.prefix).append(formula).append(texts.suffix);
    return text;
}

CellOrigin FormulaOrigin(int section, int keyLine, int variant, int rowOffset, Wrap wrap)
{
    CellOrigin origin;
    origin.kind = OriginKind::Formula;
    origin.section = std::int8_t(section);
    origin.keyLine = std::int16_t(keyLine);
    origin.variant = std::int8_t(variant);
    origin.rowOffset = std::int16_t(rowOffset);
    origin.wrap = wrap;
    return origin;
}

CellOrigin CopyOrigin(int table, int column, int line, Wrap wrap)
{
    CellOrigin origin;
    origin.kind = OriginKind::Copy;
    origin.table = std::int8_t(table);
    origin.column = std::int16_t(column);
    origin.line = std::int16_t(line);
    origin.wrap = wrap;
    return origin;
}

CellOrigin InputOrigin(Field field, int level)
{
    CellOrigin origin;
    origin.kind = OriginKind::Input;
    origin.field = field;
    origin.level = std::int8_t(level);
    return origin;
}

CellOrigin TaskOrigin(int level)
{
    CellOrigin origin;
    origin.kind = OriginKind::Task;
    origin.field = Field::TaskM;
    origin.level = std::int8_t(level);
    return origin;
}

CellOrigin StageOrigin(StageRule rule)
{
    CellOrigin origin;
    origin.kind = OriginKind::Stage;
    origin.rule = rule;
    return origin;
}

CellState CopiedState(const Cell& source)
{
    if (source.state == CellState::Inapplicable && source.markedOnly)
        return CellState::Value;
    return source.state;
}

const char* StateName(CellState state)
{
    switch (state) {
    case CellState::Empty:
        return "empty";
    case CellState::Value:
        return "value";
    case CellState::Error:
        return "error";
    case CellState::Inapplicable:
        return "inapplicable";
    case CellState::Input:
        return "input";
    case CellState::Task:
        return "task";
    }
    return "";
}

const char* OriginKindName(OriginKind kind)
{
    switch (kind) {
    case OriginKind::None:
        break;
    case OriginKind::Formula:
        return "formula";
    case OriginKind::Copy:
        return "copy";
    case OriginKind::Input:
        return "input";
    case OriginKind::Task:
        return "task";
    case OriginKind::Stage:
        return "stage";
    }
    return "";
}

}  // namespace prm

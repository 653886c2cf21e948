#include "core/stages/tablestages.h"

#include <array>
#include <functional>

#include "core/evaluation/numbertext.h"
#include "core/input/calcinput.h"
#include "core/results/grid.h"
#include "core/stages/resolve.h"

namespace prm {

namespace {

enum Section : int {
    SectionTable1 = 2,
    SectionTable2 = 3,
    SectionTable3 = 4,
    SectionTable4 = 5,
    SectionTable5 = 6,
    SectionTable6 = 7,
    SectionTable7 = 8,
    SectionTable8 = 9,
    SectionTable9 = 10,
};

constexpr const char* kUndefinedTail = " : Использование неопределенного выражения или ошибка в формуле";

enum class MessageForm { Variant, Table7, Table8 };

struct PassOptions {
    bool dropLastThree = false;  // Table 3's name rule: the key without its "[i]"
    // Renames (substitution) or skips (returns false) a key's column name.
    std::function<bool(std::string& name)> adjust;
    // Rewrites the formula of column j before it is resolved.
    std::function<void(int j, std::string& formula)> transform;
    MessageForm message = MessageForm::Variant;
};

const std::string& FormulaAt(const FormulaStore& store, int section, std::size_t s, int principle)
{
    static const std::string none;
    const auto& list = store.SectionFormulaList[std::size_t(section)];
    if (principle != 1 && principle != 2)
        return none;
    const std::size_t line = s + std::size_t(principle);
    return line < list.size() ? list[line] : none;
}

const std::string& KeyAt(const FormulaStore& store, int section, std::size_t s)
{
    static const std::string none;
    const auto& list = store.SectionKeyList[std::size_t(section)];
    return s < list.size() ? list[s] : none;
}

std::string_view StandardName(std::string_view key)
{
    const std::size_t bracket = key.find('[');
    return bracket != std::string_view::npos && bracket >= 1 ? key.substr(0, bracket) : key;
}

std::string FailureMessage(const std::string& key, int v, MessageForm form)
{
    switch (form) {
    case MessageForm::Table7:
        return "Параметр '" + key + "', таблица 7" + kUndefinedTail;
    case MessageForm::Table8:
        return "Параметр '" + key + "', таблица 8" + kUndefinedTail;
    case MessageForm::Variant:
        break;
    }
    return "Параметр '" + key + "', i=" + std::to_string(v) + kUndefinedTail;
}

void ParameterPass(const ProgramState& program, Calculation& calc, int section, int tableNumber,
                   int first, int last, int v, int rowOffset, int line, const PassOptions& options)
{
    const FormulaStore& store = program.formulas();
    const auto& keys = store.SectionKeyList[std::size_t(section)];
    ResultTable& table = calc.Tab(tableNumber);
    for (std::size_t s = 1; s < keys.size(); s += 3) {
        const std::string& key = keys[s];
        const std::string_view standard = options.dropLastThree
                                              ? (key.size() >= 3 ? std::string_view(key).substr(0, key.size() - 3)
                                                                 : std::string_view())
                                              : StandardName(key);
        int j = -1;
        if (options.adjust) {
            std::string name(standard);
            if (!options.adjust(name))
                continue;
            j = table.Find(name, first, last);
        } else {
            j = table.Find(standard, first, last);
        }
        if (j < 0)
            continue;
        const std::string& stored = FormulaAt(store, section, s, calc.CompPrinciple);
        std::string transformed;
        if (options.transform) {
            transformed = stored;
            options.transform(j, transformed);
        }
        ResolveResult result = ResolveFormula(options.transform ? transformed : stored, v, rowOffset, program, calc);
        ResultColumn& column = table.columns[std::size_t(j)];
        if (result.ok) {
            column.SetLine(std::size_t(line), std::move(result.text));
        } else {
            column.SetLine(std::size_t(line), ErrorMark);
            calc.TableErrors.push_back(FailureMessage(key, v, options.message));
        }
    }
}

int RowOffset(const Calculation& calc, int v)
{
    const auto& rows = calc.LayoutVariant;
    return rows[std::size_t(v)].TaskRow - rows[std::size_t(v)].FirstRow;
}

StageReport Report(const Calculation& calc)
{
    StageReport report;
    report.errors = !calc.TableErrors.empty();
    report.nextEnabled = !report.errors;
    if (report.errors)
        report.box = ErrorSummaryBox(calc.TableErrors.size());
    return report;
}

// Evaluates a text that needs no references (a constant formula, a value with a unit factor).
bool EvaluatePlain(const ProgramState& program, Calculation& calc, const std::string& text,
                   std::string& result)
{
    calc.math.decimalPoint = program.decimalPoint();
    calc.math.errors.clear();
    return EvaluateFlat(text, result, calc.math);
}

// Copies line `from` of a column into lines 1 ... from - 1.
void SpreadDown(ResultColumn& column, int from)
{
    const std::string value = column.Line(std::size_t(from));
    for (int line = 1; line < from; ++line)
        column.SetLine(std::size_t(line), value);
}

}  // namespace

BoxText ErrorSummaryBox(std::size_t errorCount)
{
    return BoxText{BoxIcon::Warning, "Обнаружено " + std::to_string(errorCount) + " ошибок",
                   "При вычислении таблицы были обнаружены ошибки.\n\nДальнейшие расчеты "
                   "невозможны.\n\nНажмите OK для просмотра рассчитанной таблицы.\n"};
}

StageReport CalculateTable1(const ProgramState& program, Calculation& calc)
{
    calc.TableErrors.clear();
    calc.MarkComputed(1, 1);
    const auto& rows = calc.LayoutVariant;
    for (int v = 1; v <= 4; ++v) {
        const int first = rows[std::size_t(v)].FirstRow;
        const int count = rows[std::size_t(v) + 1].FirstRow - first;
        for (int r = 0; r < count; ++r)
            ParameterPass(program, calc, SectionTable1, 1, 1, 19, v, r, first + r, {});
    }
    return Report(calc);
}

StageReport CalculateTable2(const ProgramState& program, Calculation& calc)
{
    calc.TableErrors.clear();
    calc.MarkComputed(2, 2);
    FillUsedValues(calc.tables, 2, calc.LayoutVariant);
    static constexpr std::array<const char*, 3> kTechnologyKeys{"Pблэ(ТТЛ)", "Pблэ(ЭСЛ)", "Pблэ(КМОП)"};
    PassOptions options;
    options.adjust = [&calc](std::string& name) {
        if (name.rfind("Pблэ", 0) == 0 && calc.ChipSet >= 1 && calc.ChipSet <= 3
            && name == kTechnologyKeys[std::size_t(calc.ChipSet - 1)])
            name = "Pблэ";
        return true;
    };
    for (int v = 1; v <= 4; ++v)
        ParameterPass(program, calc, SectionTable2, 2, 1, 12, v, RowOffset(calc, v), v, options);
    StageReport report = Report(calc);
    if (!report.errors) {
        const int chipRow = calc.ChipRow();
        ResultTable& tab2 = calc.Tab(2);
        for (int j = 8; j <= 12; ++j) {
            ResultColumn& column = tab2.columns[std::size_t(j)];
            const std::string value = column.Line(std::size_t(chipRow));
            for (int line = 1; line <= 4; ++line)
                column.SetLine(std::size_t(line), value);
        }
    }
    return report;
}

std::vector<GridCell> MarkInapplicableCells(int devKind)
{
    std::vector<GridCell> cells;
    auto mark = [&cells](int firstColumn, int row) {
        for (int c = firstColumn; c <= 12; ++c)
            cells.push_back({c, row});
    };
    if (devKind == 1) {
        for (int row = 1; row <= 3; ++row)
            mark(9, row);
    } else if (devKind == 2 || devKind == 3) {
        mark(1, 4);
        mark(9, 1);
        mark(9, 2);
    }
    return cells;
}

StageReport CalculateTable3(const ProgramState& program, Calculation& calc)
{
    calc.TableErrors.clear();
    calc.MarkComputed(3, 3);
    FillUsedValues(calc.tables, 3, calc.LayoutVariant);
    PassOptions options;
    options.dropLastThree = true;
    for (int v = 1; v <= 4; ++v)
        ParameterPass(program, calc, SectionTable3, 3, 1, 9, v, RowOffset(calc, v), v, options);
    return Report(calc);
}

ChipSizeState Table4ChipSize(const Calculation& calc)
{
    ChipSizeState state;
    const ResultColumn* lkr = calc.Tab(2).Column("Lкр");
    const std::string text = lkr != nullptr ? lkr->Line(std::size_t(calc.ChipRow())) : std::string();
    const std::string unit = lkr != nullptr ? lkr->unitLabel : std::string();
    double value = 0;
    state.sizeText = TrimDecimals(text, 5, 10) + unit;
    if (TextToNumber(text, value) && value > 0) {
        state.size = value;
        state.invalid = false;
    } else {
        state.size = 0;
        state.invalid = true;
        state.errorText = "Размер Lкр кристалла должен быть строго >0.";
    }
    return state;
}

BoxText ChipSizeErrorBox()
{
    return BoxText{BoxIcon::Error, "Некорректное значение параметра \"Lкр\"",
                   "Размер Lкр кристалла должен быть строго >0.\n\nПродолжение расчета невозможно.\n\n"};
}

bool PitchFieldValid(std::string_view fieldText)
{
    std::size_t start = 0;
    while (start < fieldText.size() && fieldText[start] == ' ')
        ++start;
    const std::string_view text = fieldText.substr(start);
    double value = 0;
    return !text.empty() && TextToNumber(text, value) && value > 0;
}

PitchEntry CheckEnteredPitch(std::string_view fieldText, const ChipSizeState& chip, int devKind,
                             std::string_view decimalPoint)
{
    PitchEntry entry;
    if (chip.invalid) {
        entry.refusal = BoxText{BoxIcon::Error, "Ошибка в значении параметра \"Lкр\"",
                                "Размер Lкр кристалла не является положительным числом\n\nРасчет "
                                "таблицы 4 невозможен"};
        return entry;
    }
    double value = 0;
    if (TextToNumber(fieldText, value) && value > chip.size) {
        entry.accepted = true;
        entry.pitchText = FormatGeneral(value, 15, decimalPoint);
        return entry;
    }
    const std::string s = devKind == 2 ? "кр " : devKind == 3 ? "кор " : "";
    entry.refusal = BoxText{
        BoxIcon::Warning, "Некорректный ввод значения a4" + s,
        "Введенное Вами значение для a4" + s
            + "\nлибо не является положительным числом,\nлибо не превосходит размер Lкр "
              "кристалла.\n(Lкр="
            + TrimDecimals(FormatGeneral(chip.size, 15, decimalPoint), 5, 10) + "  мм)\n\nВведите значение a4"
            + s + ", удовлетворяющее\nвышеуказанным требованиям."};
    return entry;
}

StageReport CalculateTable4(const ProgramState& program, Calculation& calc,
                            const std::string* enteredPitch, const ChipSizeState& chip)
{
    calc.TableErrors.clear();
    calc.MarkComputed(4, 4);
    calc.EnteredPitch = enteredPitch != nullptr ? std::optional<std::string>(*enteredPitch) : std::nullopt;
    FillUsedValues(calc.tables, 4, calc.LayoutVariant);
    const FormulaStore& store = program.formulas();
    const int principle = calc.CompPrinciple;
    ResultTable& tab4 = calc.Tab(4);

    // k first, without references, so that the pitch formulas below can already use it.
    std::string k;
    if (!EvaluatePlain(program, calc, FormulaAt(store, SectionTable4, 1, principle), k))
        k.clear();
    for (int line = 1; line <= 4; ++line)
        tab4.columns[12].SetLine(std::size_t(line), k);

    // Pitches from the top level down: each level's formula may use the pitch above it.
    const bool chip1 = calc.DevKind == 1;
    for (int v = 4; v >= 1; --v) {
        std::size_t s = 13;  // "a[i]"
        if (v == 4)
            s = chip1 && enteredPitch == nullptr ? 4 : 7;  // "a[4](СБИС)" / "a[4](МКМ,ФБМПП)"
        else if (v == 3 && !chip1)
            s = 10;  // "a[3](МКМ,ФБМПП)"
        const std::string& formula =
            v == 4 && enteredPitch != nullptr ? *enteredPitch : FormulaAt(store, SectionTable4, s, principle);
        ResolveResult result = ResolveFormula(formula, v, RowOffset(calc, v), program, calc);
        if (result.ok) {
            tab4.columns[9].SetLine(std::size_t(v), std::move(result.text));
        } else {
            tab4.columns[9].SetLine(std::size_t(v), ErrorMark);
            calc.TableErrors.push_back(FailureMessage(KeyAt(store, SectionTable4, s), v, MessageForm::Variant));
        }
    }

    PassOptions options;
    options.adjust = [](std::string& name) { return name != "a"; };
    for (int v = 1; v <= 4; ++v)
        ParameterPass(program, calc, SectionTable4, 4, 1, 12, v, RowOffset(calc, v), v, options);

    StageReport report = Report(calc);
    report.nextEnabled = !report.errors && !chip.invalid;
    return report;
}

StageReport CalculateTable5(const ProgramState& program, Calculation& calc)
{
    calc.TableErrors.clear();
    calc.MarkComputed(5, 5);
    FillUsedValues(calc.tables, 5, calc.LayoutVariant);
    const int chipRow = calc.ChipRow();

    for (int v = 1; v <= 4; ++v) {
        PassOptions first;
        first.adjust = [v, chipRow](std::string& name) {
            if (v == chipRow ? name == "SLсв(внешн.уровни)" : name == "SLсв(внутр.уровни)")
                name = "SLсв";
            return name != "(SL)свкэ" && name != "Sкэ" && name != "Птркэ";
        };
        ParameterPass(program, calc, SectionTable5, 5, 1, 9, v, RowOffset(calc, v), v, first);
    }
    // The element totals may use the first pass's values of every variant.
    PassOptions second;
    second.adjust = [](std::string& name) { return name != "Nсв" && name != "SLсв" && name != "SLсвкэ"; };
    for (int v = 1; v <= 4; ++v)
        ParameterPass(program, calc, SectionTable5, 5, 1, 9, v, RowOffset(calc, v), v, second);

    ResultTable& tab5 = calc.Tab(5);
    SpreadDown(tab5.columns[8], chipRow);
    SpreadDown(tab5.columns[9], chipRow);

    // The formulas work in millimetres; the table shows centimetres.
    static constexpr std::array<std::pair<int, const char*>, 5> kConversions{
        {{5, "/10"}, {6, "/10"}, {7, "/10"}, {8, "/100"}, {9, "*10"}}};
    for (const auto& [j, suffix] : kConversions) {
        ResultColumn& column = tab5.columns[std::size_t(j)];
        std::string unit = column.unitLabel;
        unit.erase(0, unit.find_first_not_of(' '));
        for (int v = 1; v <= 4; ++v) {
            std::string converted;
            if (EvaluatePlain(program, calc, column.Line(std::size_t(v)) + suffix, converted)) {
                column.SetLine(std::size_t(v), std::move(converted));
            } else {
                calc.TableErrors.push_back("Параметр '" + column.Name() + "', i=" + std::to_string(v)
                                           + " : ошибка при переводе значения к размерности \"" + unit
                                           + "\"");
            }
        }
    }
    return Report(calc);
}

int Table7RowCount(int devKind) { return devKind == 1 ? 2 : 3; }
int Table8RowCount(int devKind) { return devKind == 1 ? 2 : 3; }

std::vector<std::string> ElementRowNames(int devKind)
{
    switch (devKind) {
    case 1:
        return {"Кристалл СБИС"};
    case 2:
        return {"Кристалл БИС", "Si-подложка МКМ"};
    case 3:
        return {"Кристалл БИС", "МПП ФБ"};
    default:
        return {};
    }
}

void PrepareTables67(ProgramState& program, Calculation& calc)
{
    program.Table6ColumnCount = calc.DevKind == 3 ? 14 : 11;
    for (ResultColumn& column : calc.Tab(7).columns)
        column.Resize(std::size_t(Table7RowCount(calc.DevKind)));
}

BoxText BoardInputsReminder()
{
    return BoxText{BoxIcon::Information, "Напоминание",
                   std::string("Вы рассчитываете устройство \"") + DevKindNames[2]
                       + "\".\n\nНа этом шаге необходимо ввести данные,\nнеобходимые для дальнейшего "
                         "расчета, а именно:\n1) Число трасс между двумя сквозными отверстиями;\n2) "
                         "Минимальный шаг сквозных отверстий.\n\n"};
}

bool BoardInputsValid(std::string_view traces, std::string_view holePitch)
{
    auto valid = [](std::string_view text) {
        std::size_t start = 0;
        std::size_t end = text.size();
        while (start < end && static_cast<unsigned char>(text[start]) <= ' ')
            ++start;
        while (end > start && static_cast<unsigned char>(text[end - 1]) <= ' ')
            --end;
        double value = 0;
        return end > start && TextToNumber(text.substr(start, end - start), value) && value > 0;
    };
    return valid(traces) && valid(holePitch);
}

void ApplyBoardInputs(ProgramState& program, std::string_view traces, std::string_view holePitch)
{
    // The traces field admits digits only: its integer value is the number the digits spell.
    int count = 0;
    for (char c : traces) {
        if (c >= '0' && c <= '9' && count < 100000000)
            count = count * 10 + (c - '0');
    }
    program.TraceCountBetweenHoles = count;
    double pitch = 0;
    if (TextToNumber(holePitch, pitch))
        program.MinHolePitch = pitch;
}

StageReport CalculateTables67(ProgramState& program, Calculation& calc)
{
    PrepareTables67(program, calc);
    // Table 6
    calc.TableErrors.clear();
    calc.MarkComputed(6, 7);
    FillUsedValues(calc.tables, 6, calc.LayoutVariant);
    const FormulaStore& store = program.formulas();
    ResultTable& tab6 = calc.Tab(6);
    const int devKind = calc.DevKind;
    const int chipRow = calc.ChipRow();
    if (devKind == 2 || devKind == 3) {
        // For a module or a board the "Lкр" of the top level is the switching element's size.
        ResolveResult result = ResolveFormula(FormulaAt(store, SectionTable6, 19, calc.CompPrinciple), 4,
                                              RowOffset(calc, 4), program, calc);
        if (result.ok) {
            tab6.columns[9].SetLine(4, std::move(result.text));
        } else {
            tab6.columns[9].SetLine(4, ErrorMark);
            calc.TableErrors.push_back(FailureMessage("Lкркэ[4]", 4, MessageForm::Variant));
        }
    }
    const int lastColumn = program.Table6ColumnCount - 1;
    for (int v = 1; v <= 4; ++v) {
        PassOptions options;
        options.transform = [&tab6, v](int j, std::string& formula) {
            const std::size_t pos = WholeWordPos("Lкр", formula, " (+-^*/", " )+-^*/");
            if (pos != 0)
                ReplaceAt(tab6.columns[9].Line(std::size_t(v)), formula, pos, std::string_view("Lкр").size());
            if (j == 5)
                formula = "10*(" + formula + ")";
            else if (j == 10)
                formula = "1000*(" + formula + ")";
        };
        ParameterPass(program, calc, SectionTable6, 6, 1, lastColumn, v, RowOffset(calc, v), v, options);
    }
    if (devKind == 3) {
        tab6.columns[11].SetLine(3, "   X");
        tab6.columns[12].SetLine(3, "   X");
        tab6.columns[13].SetLine(3, "1");
    }
    for (int c = 5; c <= lastColumn && c < int(tab6.columns.size()); ++c)
        SpreadDown(tab6.columns[std::size_t(c)], chipRow);

    // Table 7: its messages add to those of Table 6.
    ResultTable& tab7 = calc.Tab(7);
    const ResultColumn& trackPitch = tab6.columns[10];
    ResultColumn& atr = tab7.columns[1];
    if (devKind == 1) {
        atr.SetLine(1, trackPitch.Line(4));
    } else if (devKind == 2) {
        atr.SetLine(1, trackPitch.Line(3));
        atr.SetLine(2, trackPitch.Line(4));
    } else if (devKind == 3) {
        atr.SetLine(1, trackPitch.Line(3));
        const int n = program.TraceCountBetweenHoles;
        const double p = program.MinHolePitch;
        const double x = n == 1 ? p / 2 : n > 1 ? p / (n + 3) : 0.0;
        std::string value;
        if (EvaluatePlain(program, calc, FormatGeneral(1000.0L * x, 15, program.decimalPoint()), value)) {
            atr.SetLine(2, std::move(value));
        } else {
            atr.SetLine(2, ErrorMark);
            calc.TableErrors.push_back(
                "Параметр 'aтрxкэ', таблица 7: Использование неопределенного выражения или ошибка в формуле");
        }
    }
    PassOptions options;
    options.message = MessageForm::Table7;
    for (int b = 1; b < Table7RowCount(devKind); ++b)
        ParameterPass(program, calc, SectionTable7, 7, 2, 3, b, 0, b, options);
    return Report(calc);
}

void PrepareTable8(Calculation& calc)
{
    for (ResultColumn& column : calc.Tab(8).columns)
        column.Resize(std::size_t(Table8RowCount(calc.DevKind)));
}

BoxText CompletionBox()
{
    return BoxText{BoxIcon::Information, "Расчет завершен",
                   "Расчет успешно завершен!\n\nНа данном этапе рассчитаны все параметры,\nпредусмотренные "
                   "этой программой.\n"};
}

StageReport CalculateTables89(const ProgramState& program, Calculation& calc)
{
    // Table 8: one row per construction element; the chip's row is evaluated at ChipRow, the
    // substrate's or board's at the top level.
    PrepareTable8(calc);
    calc.TableErrors.clear();
    calc.MarkComputed(8, 9);
    const int devKind = calc.DevKind;
    static constexpr std::array<const char*, 3> kDelayKeys{"TAUлэ(ТТЛ)", "TAUлэ(ЭСЛ)", "TAUлэ(КМОП)"};
    static constexpr std::array<const char*, 3> kOutputKeys{"Rвых(ТТЛ)", "Rвых(ЭСЛ)", "Rвых(КМОП)"};
    for (int i = 1; i < Table8RowCount(devKind); ++i) {
        const bool chipMetal = devKind == 1 || devKind == 2 || (devKind == 3 && i == 1);
        const bool boardMetal = devKind == 3 && i == 2;
        PassOptions options;
        options.message = MessageForm::Table8;
        options.adjust = [&calc, chipMetal, boardMetal](std::string& name) {
            if ((chipMetal && name == "r0Al(кристаллы,Si-подложкаМКМ)") || (boardMetal && name == "r0Al(МППФБ)"))
                name = "r0Al";
            else if ((chipMetal && name == "C0(кристаллы,Si-подложкаМКМ)") || (boardMetal && name == "C0(МППФБ)"))
                name = "C0";
            else if (calc.ChipSet >= 1 && calc.ChipSet <= 3) {
                if (name == kDelayKeys[std::size_t(calc.ChipSet - 1)])
                    name = "TAUлэ";
                else if (name == kOutputKeys[std::size_t(calc.ChipSet - 1)])
                    name = "Rвых";
            }
            return true;
        };
        options.transform = [](int j, std::string& formula) {
            if (j == 4)
                formula = "1000000*(" + formula + ")";
        };
        const int w = devKind == 1 ? 4 : i + 2;
        ParameterPass(program, calc, SectionTable8, 8, 1, 5, w, 0, i, options);
    }

    // Table 9: its messages add to those of Table 8.
    FillUsedValues(calc.tables, 9, calc.LayoutVariant);
    ResultTable& tab9 = calc.Tab(9);
    const std::string chipDelay = calc.Tab(8).columns[1].Line(1);
    for (int line = 1; line <= 4; ++line)
        tab9.columns[9].SetLine(std::size_t(line), chipDelay);
    PassOptions options;
    options.transform = [](int j, std::string& formula) {
        if (j == 7)
            formula = "(" + formula + ")/1000";
    };
    for (int v = 1; v <= 4; ++v)
        ParameterPass(program, calc, SectionTable9, 9, 1, 11, v, RowOffset(calc, v), v, options);

    StageReport report = Report(calc);
    report.nextEnabled = false;
    if (!report.errors)
        report.box = CompletionBox();
    return report;
}

}  // namespace prm

#include "core/batch/tasklist.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/report/textformats.h"
#include "core/stages/taskentry.h"

namespace prm {

namespace {

enum Column : int {
    ColName,
    ColNmax,
    ColM1,
    ColM2,
    ColM3,
    ColM4,
    ColPrinciple,
    ColDevice,
    ColChipSet,
    ColAdd1,
    ColAdd2,
    ColAdd3,
    ColAdd4,
    ColA4,
    ColTraces,
    ColHolePitch,
    ColumnCount
};

constexpr int RequiredColumns = ColChipSet + 1;

struct ColumnName {
    Column column;
    const char* name;
};

constexpr std::array<ColumnName, 21> kColumnNames{{
    {ColName, "name"},           {ColName, "имя"},
    {ColNmax, "nmax"},           {ColM1, "m1"},
    {ColM2, "m2"},               {ColM3, "m3"},
    {ColM4, "m4"},               {ColPrinciple, "principle"},
    {ColPrinciple, "принцип"},   {ColDevice, "device"},
    {ColDevice, "устройство"},   {ColChipSet, "chipset"},
    {ColChipSet, "technology"},  {ColChipSet, "схемотехника"},
    {ColAdd1, "add1"},           {ColAdd2, "add2"},
    {ColAdd3, "add3"},           {ColAdd4, "add4"},
    {ColA4, "a4"},               {ColTraces, "traces"},
    {ColHolePitch, "holepitch"},
}};

std::string Trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(start, end - start + 1));
}

// A header cell as it is looked up: lower case (Latin and Cyrillic), without "_", "-" and blanks.
std::string HeaderKey(std::string_view cell)
{
    std::string key;
    for (std::size_t i = 0; i < cell.size();) {
        char32_t cp = NextCodePoint(cell, i);
        if (cp == '_' || cp == '-' || cp == ' ' || cp == '\t')
            continue;
        if (cp >= 'A' && cp <= 'Z')
            cp += 'a' - 'A';
        else if (cp >= 0x410 && cp <= 0x42F)
            cp += 0x20;
        else if (cp == 0x401)
            cp = 0x451;
        AppendUtf8(key, cp);
    }
    return key;
}

std::optional<Column> ColumnOf(std::string_view cell)
{
    const std::string key = HeaderKey(cell);
    for (const ColumnName& entry : kColumnNames) {
        if (key == entry.name)
            return entry.column;
    }
    return std::nullopt;
}

char SeparatorOf(std::string_view text)
{
    const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    if (header.find(';') != std::string_view::npos)
        return ';';
    if (header.find('\t') != std::string_view::npos)
        return '\t';
    return ',';
}

std::vector<std::string> ListValues(const std::string& field)
{
    std::vector<std::string> values;
    std::string value;
    for (char c : field + ' ') {
        if (c == ' ' || c == ',' || c == ';' || c == '\t') {
            if (!value.empty())
                values.push_back(std::move(value));
            value.clear();
        } else {
            value += c;
        }
    }
    return values;
}

std::string FieldsProblem(const std::vector<std::string>& fields, std::size_t used)
{
    for (std::size_t i = used; i < fields.size(); ++i) {
        if (!Trimmed(fields[i]).empty())
            return "в строке больше полей, чем столбцов в заголовке";
    }
    return {};
}

}  // namespace

TaskList ReadTaskList(std::string_view text)
{
    TaskList list;
    if (text.substr(0, Utf8Bom.size()) == Utf8Bom)
        text.remove_prefix(Utf8Bom.size());
    const std::vector<CsvRecord> records = ReadCsv(text, SeparatorOf(text));
    if (records.empty()) {
        list.problem = "в списке задач нет строки заголовка";
        return list;
    }
    const std::vector<std::string>& header = records.front().fields;
    std::array<int, ColumnCount> position;
    position.fill(-1);
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::optional<Column> column = ColumnOf(header[i]);
        if (!column) {
            if (!Trimmed(header[i]).empty())
                list.ignoredColumns.push_back(ValidUtf8(Trimmed(header[i])));
            continue;
        }
        if (position[std::size_t(*column)] >= 0) {
            list.problem = "столбец «" + ValidUtf8(Trimmed(header[i])) + "» указан в заголовке дважды";
            return list;
        }
        position[std::size_t(*column)] = int(i);
    }
    std::string missing;
    for (int c = 0; c < RequiredColumns; ++c) {
        if (position[std::size_t(c)] < 0) {
            const auto entry = std::find_if(kColumnNames.begin(), kColumnNames.end(),
                                            [c](const ColumnName& n) { return n.column == c; });
            missing += (missing.empty() ? "" : ", ") + std::string(entry->name);
        }
    }
    if (!missing.empty()) {
        list.problem = "в заголовке списка задач нет столбцов: " + missing;
        return list;
    }

    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        if (std::all_of(record.fields.begin(), record.fields.end(),
                        [](const std::string& f) { return Trimmed(f).empty(); }))
            continue;
        auto field = [&](Column column) -> std::string {
            const int at = position[std::size_t(column)];
            return at >= 0 && std::size_t(at) < record.fields.size() ? Trimmed(record.fields[std::size_t(at)])
                                                                      : std::string();
        };
        auto optionalField = [&](Column column) -> std::optional<std::string> {
            std::string value = field(column);
            return value.empty() ? std::nullopt : std::optional<std::string>(std::move(value));
        };
        TaskListRow row;
        row.line = record.line;
        row.name = ValidUtf8(field(ColName));

        TaskEntry entry;
        entry.nmax = field(ColNmax);
        entry.m = {field(ColM1), field(ColM2), field(ColM3), field(ColM4)};
        entry.principle = field(ColPrinciple);
        entry.device = field(ColDevice);
        entry.chipSet = field(ColChipSet);
        for (int level = 1; level <= 4; ++level) {
            for (std::string& value : ListValues(field(Column(ColAdd1 + level - 1))))
                entry.additions.emplace_back(level, std::move(value));
        }
        entry.a4 = optionalField(ColA4);
        entry.traces = optionalField(ColTraces);
        entry.holePitch = optionalField(ColHolePitch);

        row.problem = FieldsProblem(record.fields, header.size());
        if (row.problem.empty())
            row.problem = ValidUtf8(BuildHeadlessTask(entry, row.task));
        list.rows.push_back(std::move(row));
    }
    return list;
}

std::string SafeFileStem(std::string_view name)
{
    constexpr std::size_t MaxBytes = 80;
    std::string stem;
    for (std::size_t i = 0; i < name.size();) {
        const char32_t cp = NextCodePoint(name, i);
        const bool asciiKept = (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')
                               || cp == '-' || cp == '_' || cp == '+' || cp == '.';
        // Beyond ASCII: letters of any script, but no C1 controls, invisible or direction-changing
        // characters (a name could otherwise look like another), and no broken UTF-8.
        const bool otherKept = cp >= 0xA0 && cp != 0xAD && !(cp >= 0x200B && cp <= 0x200F)
                               && !(cp >= 0x2028 && cp <= 0x202E) && !(cp >= 0x2060 && cp <= 0x206F)
                               && cp != 0xFEFF && cp != 0xFFFD && !(cp >= 0xFFF9 && cp <= 0xFFFC);
        std::string piece;
        AppendUtf8(piece, asciiKept || otherKept ? cp : U'_');
        if (piece == "." && (stem.empty() || stem.back() == '.'))
            continue;  // no dot first, no "..": nothing hidden, nothing that reads as a folder
        if (piece == "-" && stem.empty())
            continue;  // a name that starts with "-" reads as an option to other programs
        if (stem.size() + piece.size() > MaxBytes)
            break;
        stem += piece;
    }
    while (!stem.empty() && stem.back() == '.')
        stem.pop_back();
    return stem;
}

}  // namespace prm

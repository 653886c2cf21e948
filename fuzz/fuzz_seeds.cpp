// Writes the seed corpora and the dictionaries of the fuzz targets into the directory given as
// its argument, made from the default formula file and the schema, so that they follow both:
//   seeds/evaluator/  formula texts of the default file with numbers for the names, and cases
//                     of the sign and operator rules (one mode byte first, see fuzz_evaluator)
//   seeds/file/       the default file and small broken variants (fuzz_check, fuzz_calculation)
//   seeds/formulas/   the default file's values, one a line, and a few changed (fuzz_formulas)
//   evaluator.dict, file.dict, formulas.dict
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/formulafile/check.h"
#include "core/formulafile/schema.h"
#include "fuzzsupport.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

void WriteFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void WriteSeeds(const fs::path& dir, const std::vector<std::string>& seeds)
{
    fs::create_directories(dir);
    for (std::size_t n = 0; n < seeds.size(); ++n)
        WriteFile(dir / ("seed" + std::to_string(n)), seeds[n]);
}

// A libFuzzer dictionary: one quoted entry a line, bytes outside printable ASCII as \xNN.
void WriteDictionary(const fs::path& path, const std::set<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries) {
        text += '"';
        for (const char c : entry) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\') {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
                text += escaped;
            } else {
                text += c;
            }
        }
        text += "\"\n";
    }
    WriteFile(path, text);
}

struct KeyLine {
    std::size_t line;
    std::string key;
    std::string value;
};

// The key lines of the default file: key and value without blanks around them or comment.
std::vector<KeyLine> KeyLines(const Lines& lines)
{
    std::vector<KeyLine> keys;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::size_t first = line.find_first_not_of(" \t");
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || first == std::string::npos || line[first] == ';' || line[first] == '[')
            continue;
        const auto trim = [](std::string text) {
            text.erase(0, text.find_first_not_of(' '));
            text.erase(text.find_last_not_of(' ') + 1);
            return text;
        };
        std::string value = line.substr(equals + 1);
        value = value.substr(0, value.find(';'));
        keys.push_back({n, trim(line.substr(0, equals)), trim(value)});
    }
    return keys;
}

// The formula with a number for each name (a run that starts with neither a digit nor an operator,
// an index "[...]" included); function names before "(" stay.
std::string WithNumbersForNames(std::string_view formula)
{
    static constexpr std::string_view kNotName = "0123456789+-*/^() ";
    std::string out;
    for (std::size_t i = 0; i < formula.size();) {
        if (kNotName.find(formula[i]) != std::string_view::npos) {
            // A number literal, exponent included.
            const bool digit = formula[i] >= '0' && formula[i] <= '9';
            out += formula[i++];
            while (digit && i < formula.size() && (std::isdigit(static_cast<unsigned char>(formula[i])) || formula[i] == ','
                                                   || formula[i] == '.' || formula[i] == 'E'
                                                   || ((formula[i] == '-' || formula[i] == '+') && formula[i - 1] == 'E')))
                out += formula[i++];
            continue;
        }
        std::size_t end = i;
        while (end < formula.size() && kNotName.find(formula[end]) == std::string_view::npos) {
            if (formula[end] == '[') {
                const std::size_t close = formula.find(']', end);
                end = close == std::string_view::npos ? formula.size() : close + 1;
            } else {
                ++end;
            }
        }
        const std::string_view name = formula.substr(i, end - i);
        const bool function = end < formula.size() && formula[end] == '(' && (name == "LG" || name == "LN" || name == "ABS");
        out += function ? std::string(name) : std::to_string(2 + out.size() % 9);
        i = end;
    }
    return out;
}

Lines Replaced(Lines lines, std::string_view from, const Lines& to)
{
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].rfind(from, 0) == 0) {
            lines.erase(lines.begin() + std::ptrdiff_t(n));
            lines.insert(lines.begin() + std::ptrdiff_t(n), to.begin(), to.end());
            break;
        }
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: fuzz_seeds DIRECTORY\n", stderr);
        return 2;
    }
    const fs::path out = argv[1];
    const Lines lines = prm::fuzz::DefaultFileLines();
    const std::vector<KeyLine> keys = KeyLines(lines);

    // The evaluator: every mode for the cases of the rules, the formulas in two modes.
    std::vector<std::string> evaluatorSeeds;
    for (const char* text : {"2+3*4", "8/4*2", "2^3^2", "-2^2", "3*-2^2", "5--2", "1E-5-2", "2^-1", "+-5+1",
                             "+(0-3)*2+1", "-(-5)+1", "5.-3*2", "1+2*.5", "LG(100)", "ABS(2-5)", "LN(0)",
                             "(-8)^(1/3)", "0,1+0.2", "1.2.3+1", "((2))", "1E308*10", "2*()", "(2+3"}) {
        for (char mode = 0; mode < 4; ++mode)
            evaluatorSeeds.push_back(mode + std::string(text));
    }
    for (const KeyLine& key : keys) {
        const std::string formula = WithNumbersForNames(prm::StripBlanks(key.value));
        evaluatorSeeds.push_back('\0' + formula);
        evaluatorSeeds.push_back('\3' + formula);
    }
    WriteSeeds(out / "seeds" / "evaluator", evaluatorSeeds);

    // Whole files: the default one in its encoding and line ends, then one fault each.
    const auto withValue = [&](std::string_view key, const std::string& value) {
        for (const KeyLine& k : keys) {
            if (k.key == key) {
                Lines changed = lines;
                changed[k.line] = k.key + " = " + value;
                return changed;
            }
        }
        return lines;
    };
    std::string columnNamedOften = "Lкр";
    for (int n = 0; n < 1100; ++n)
        columnNamedOften += "+aтр";
    std::string utf8;
    for (const std::string& line : lines)
        utf8 += line + "\n";
    std::string nulKey = prm::fuzz::Windows1251File(Replaced(lines, "Ээ1", {"Ээ1 = 1", "Э\x01э = 1"}));
    nulKey.replace(nulKey.find('\x01'), 1, std::string(1, '\0'));
    const std::vector<std::string> fileSeeds = {
        prm::fuzz::Windows1251File(lines),
        utf8,
        prm::fuzz::Windows1251File(Replaced(lines, "[Таблица 7]", {})),
        prm::fuzz::Windows1251File(Replaced(lines, "[const]", {"[const]", "Ээ1 = 1", "[Таблица 10]"})),
        prm::fuzz::Windows1251File(Replaced(lines, "Wпр", {"Wпроп = aтр/2", "Wпрмп = aтр/3"})),
        prm::fuzz::Windows1251File(withValue("Ээ1", "2*3")),
        prm::fuzz::Windows1251File(withValue("N[i]", "N[i-2]*M[i]")),
        prm::fuzz::Windows1251File(withValue("Pкр", "Ээ1/0")),
        prm::fuzz::Windows1251File(withValue("Pкр", "+(0-3)*2+1+N[i]")),
        prm::fuzz::Windows1251File(withValue("Wпр", columnNamedOften)),
        prm::fuzz::Windows1251File({"; comments only", "' and another"}),
        nulKey,
    };
    WriteSeeds(out / "seeds" / "file", fileSeeds);

    // Values only: the default ones, and with one changed.
    const auto valuesWith = [&](std::size_t changed, const std::string& value) {
        std::string text;
        for (std::size_t n = 0; n < keys.size(); ++n)
            text += prm::EncodeWindows1251(n == changed ? value : keys[n].value) + "\n";
        return text;
    };
    std::vector<std::string> formulaSeeds = {valuesWith(keys.size(), "")};
    for (std::size_t n = 0; n < keys.size(); n += 7)
        formulaSeeds.push_back(valuesWith(n, keys[n].value + "+" + keys[(n + 11) % keys.size()].key));
    WriteSeeds(out / "seeds" / "formulas", formulaSeeds);

    // Dictionaries.
    const std::set<std::string> operators = {"^", "*", "/", "-", "+", "(", ")", "LG(", "LN(", "ABS(", "E", "e",
                                             "E-", ",", ".", "--", "+-", "*-", "()", "1E308", "0"};
    WriteDictionary(out / "evaluator.dict", operators);
    std::set<std::string> names = operators;
    for (const char* form : {"[0]", "[1]", "[2]", "[3]", "[4]", "[i]", "[i-1]", "[i+1]"})
        names.insert(form);
    for (const char* special : {"M[i]max", "Nmax", "Ээi", "SiSLсвкэ[i]", "<число_трасс_между_скв.отв>", "<min_шаг_скв.отв>"})
        names.insert(prm::EncodeWindows1251(special));
    for (std::string_view family : prm::FamilyNames)
        names.insert(prm::EncodeWindows1251(family));
    for (const prm::SectionSchema& section : prm::FormulaSchema()) {
        for (const std::string& key : section.keys) {
            names.insert(prm::EncodeWindows1251(key));
            names.insert(prm::EncodeWindows1251(key + prm::PrincipleSuffixOp));
            names.insert(prm::EncodeWindows1251(key + prm::PrincipleSuffixMp));
        }
    }
    WriteDictionary(out / "formulas.dict", names);
    for (const prm::SectionSchema& section : prm::FormulaSchema())
        names.insert(prm::EncodeWindows1251("[" + section.name + "]"));
    for (const char* piece : {"=", ";", "'", "\r\n", "\n", "\r", " = "})
        names.insert(piece);
    WriteDictionary(out / "file.dict", names);
    return 0;
}

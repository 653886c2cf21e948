#include "core/formulafile/check.h"

#include <bitset>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "core/evaluation/numbertext.h"
#include "core/formulafile/locations.h"
#include "core/formulafile/readers.h"

namespace prm {

namespace {

// The level indexes a formula may use, with their brackets, in the order in which the index
// test deletes them.
constexpr std::array<std::string_view, 8> BracketedIndexForms = {
    "[0]", "[1]", "[2]", "[3]", "[4]", "[i]", "[i-1]", "[i+1]"};

// Names that the calculation replaces by values of its own before any table lookup.
constexpr std::array<std::string_view, 6> CheckSpecialNames = {
    "M[i]max", "Nmax", "Ээi", "SiSLсвкэ[i]", "<число_трасс_между_скв.отв>", "<min_шаг_скв.отв>"};

constexpr std::string_view SuffixOp = PrincipleSuffixOp;
constexpr std::string_view SuffixMp = PrincipleSuffixMp;

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::size_t CharacterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char ch : utf8)
        count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return count;
}

bool IsDelimiter(char ch) { return SubstitutionDelimiters.find(ch) != std::string_view::npos; }

// The texts that stand for one name in a formula: the name with each index form at its index
// place, then the name itself. Built once per name, since the evaluation test tries every name
// of the schema on every formula, up to six times.
struct SubstitutionPatterns {
    std::size_t nameLength = 0;  // in characters
    std::string commonPrefix;    // every pattern begins with it
    std::vector<std::string> patterns;
};

// The pairs of adjacent bytes of a text. A name whose first two bytes are no pair of the text
// does not occur in it, which ReplacePatterns would find out with a search: the evaluation test
// asks that of some 400 names for every formula, and most of them are not there.
class BytePairs {
public:
    void Fill(std::string_view text)
    {
        seen_.reset();
        for (std::size_t i = 0; i + 1 < text.size(); ++i)
            seen_.set(Pair(text[i], text[i + 1]));
    }
    bool MayHold(std::string_view prefix) const { return prefix.size() < 2 || seen_.test(Pair(prefix[0], prefix[1])); }

private:
    static std::size_t Pair(char a, char b)
    {
        return std::size_t(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b);
    }
    std::bitset<65536> seen_;
};

SubstitutionPatterns PatternsFor(std::string_view name)
{
    SubstitutionPatterns result;
    result.nameLength = CharacterCount(name);
    std::string base(name);
    const std::size_t open = base.find('[');
    const std::size_t close = base.find(']');
    if (open != std::string::npos && close != std::string::npos && close > open)
        base.erase(open, close - open + 1);
    std::size_t insertAt = base.size();
    if (EndsWith(base, SuffixMp))
        insertAt = base.size() - SuffixMp.size();
    else if (EndsWith(base, SuffixOp))
        insertAt = base.size() - SuffixOp.size();
    for (auto form = BracketedIndexForms.rbegin(); form != BracketedIndexForms.rend(); ++form) {
        std::string pattern = base;
        pattern.insert(insertAt, *form);
        result.patterns.push_back(std::move(pattern));
    }
    result.patterns.emplace_back(name);
    result.commonPrefix = result.patterns.back();
    for (const std::string& pattern : result.patterns) {
        std::size_t same = 0;
        while (same < pattern.size() && same < result.commonPrefix.size() &&
               pattern[same] == result.commonPrefix[same])
            ++same;
        result.commonPrefix.resize(same);
    }
    return result;
}

// Each pattern in one pass from left to right. The rules search again from the start of the
// text after every replacement; that finds the same occurrence as resuming behind the value
// just written: the text before it is unchanged and held no occurrence, a value is digits and no
// pattern begins with a digit, and an occurrence that began before the value and ran into it
// would hold a delimiter followed by a digit, which only "[i-1]" and "[i+1]" do, and then "]",
// which no value is followed by.
int ReplacePatterns(std::string& text, const SubstitutionPatterns& name, int high, int low,
                    RandomSource& random)
{
    // Most names do not occur in a formula at all: look for their common prefix first.
    if (name.nameLength == 0 || text.find(name.commonPrefix) == std::string::npos)
        return 0;
    // A character takes at most four bytes: only a short text needs counting.
    if (text.size() < 4 * name.nameLength && CharacterCount(text) < name.nameLength)
        return 0;
    if (high < 0 || low < 0 || low > high)
        return 0;
    int count = 0;
    std::string out;
    for (const std::string& pattern : name.patterns) {
        std::size_t pos = text.find(pattern);
        if (pos == std::string::npos)
            continue;
        // Only the first occurrence after each replacement is looked at: when it is not
        // delimited, a later one that would be stays in the text (and the evaluation then
        // rejects its letters).
        out.clear();
        std::size_t from = 0;
        for (; pos != std::string::npos; pos = text.find(pattern, from)) {
            const std::size_t end = pos + pattern.size();
            const bool delimitedBefore = pos == 0 || IsDelimiter(pos > from ? text[pos - 1] : out.back());
            const bool delimitedAfter = end == text.size() || IsDelimiter(text[end]);
            if (!delimitedBefore || !delimitedAfter)
                break;
            out.append(text, from, pos - from);
            out += std::to_string(random.Uniform(low, high));
            ++count;
            from = end;
        }
        if (from == 0)
            continue;
        out.append(text, from, std::string::npos);
        text.swap(out);
    }
    return count;
}

// Deletes the occurrences of `what` in one pass; like deleting one and searching on from its
// place, an occurrence that only the deletion brings together is not deleted. `kept` is a
// buffer to reuse.
void DeleteOccurrences(std::string& text, std::string_view what, std::string& kept)
{
    std::size_t pos = text.find(what);
    if (pos == std::string::npos)
        return;
    kept.clear();
    std::size_t from = 0;
    for (; pos != std::string::npos; pos = text.find(what, from)) {
        kept.append(text, from, pos - from);
        from = pos + what.size();
    }
    kept.append(text, from, std::string::npos);
    text.swap(kept);
}

std::string SectionPrefix(std::string_view section)
{
    return "Раздел  [" + std::string(section) + "] : ";
}

// A value of "Таблица 1. i=0" must equal its rounding to a 64-bit whole number; a value beyond
// that range has no such rounding and is judged not whole.
bool IsWholeNonNegative(double value)
{
    constexpr double TwoTo63 = 9223372036854775808.0;
    return value >= 0 && value < TwoTo63 && std::nearbyint(value) == value;
}

// The value rules of phase 2 for one formula: "" when it passes, else the message.
std::string NumberProblem(int j, const std::string& key, const std::string& formula)
{
    double value = 0;
    bool valid = TextToNumber(formula, value);
    // The first row of Table 1 counts things, apart from the two exponents.
    if (valid && j == 1 && key != "p[0]" && key != "q[0]")
        valid = IsWholeNonNegative(value);
    return valid ? std::string() : "Значение ключа '" + key + "' не является целым положительным числом";
}

std::string IndexProblem(const std::string& key, const std::string& formula)
{
    std::string rest = formula;
    std::string kept;
    for (std::string_view form : BracketedIndexForms)
        DeleteOccurrences(rest, form, kept);
    if (rest.find_first_of("[]") == std::string::npos)
        return {};
    return "В значении ключа '" + key + "' ошибка индексации (символы [, i, ])";
}

std::string ValueProblem(int j, const std::string& key, const std::string& formula)
{
    return j <= 1 ? NumberProblem(j, key, formula) : IndexProblem(key, formula);
}

std::vector<SubstitutionPatterns> AllNamePatterns(const FormulaStore& store)
{
    std::vector<SubstitutionPatterns> all;
    for (std::string_view name : CheckSpecialNames)
        all.push_back(PatternsFor(name));
    for (std::string_view name : FamilyNames)
        all.push_back(PatternsFor(name));
    // From the last line up, so a triplet's "мп" and "оп" names go before the plain key,
    // which is their prefix.
    for (const auto& keys : store.SectionKeyList) {
        for (std::size_t n = keys.size() - 1; n >= 1; --n)
            all.push_back(PatternsFor(keys[n]));
    }
    return all;
}

// Phase 3 for one formula: "" when one of the attempts evaluates, else the message. `pairs` is
// a buffer to reuse.
std::string EvaluationProblem(const std::string& key, const std::string& formula,
                              const std::vector<SubstitutionPatterns>& names, BytePairs& pairs,
                              RandomSource& random, MathContext& ctx)
{
    std::string text;
    std::string result;
    for (int attempt = 0; attempt < EvaluationAttempts; ++attempt) {
        text = formula;
        pairs.Fill(text);
        for (const SubstitutionPatterns& name : names) {
            // A replacement makes new pairs (a value's digits beside their neighbours).
            if (pairs.MayHold(name.commonPrefix)
                && ReplacePatterns(text, name, RandomValueHigh, RandomValueLow, random) > 0)
                pairs.Fill(text);
        }
        ctx.errors.clear();
        if (EvaluateExpression(text, result, ctx))
            return {};
    }
    std::string message = "В значении ключа '" + key + "' невычисляемое выражение. (";
    for (const std::string& error : ctx.errors)
        message += " " + error + ";";
    message.back() = ')';
    return message;
}

class Check {
public:
    Check(const std::string& path, FormulaStore& store, CheckReport& report, RandomSource& random,
          MathContext& ctx)
        : path_(path), store_(store), report_(report), random_(random), ctx_(ctx)
    {
    }

    bool Run()
    {
        Setup();
        if (!FindSections())
            return false;
        CheckStructure();
        if (report_.CheckErrorCount != 0)
            return false;
        LoadValues();
        if (report_.CheckErrorCount != 0)
            return false;
        TestEvaluation();
        return report_.CheckErrorCount == 0;
    }

private:
    // Names and formulas in messages come from the file: its control characters are shown.
    void Add(const std::string& message)
    {
        report_.CheckErrors.push_back(VisibleText(message));
        ++report_.CheckErrorCount;
    }

    const std::string& SectionName(int j) const { return store_.SectionKeyList[j][0]; }

    void Setup()
    {
        raw_ = ReadDecodedLines(path_);
        lineNumbers_.clear();
        lines_ = StripCommentLines(raw_, &lineNumbers_);
        report_.CheckErrors.clear();
        report_.CheckErrorCount = 0;
        for (int j = 0; j < SectionCount; ++j) {
            OccurrenceCounts[j].assign(store_.SectionKeyList[j].size(), 0);
            auto& formulas = store_.SectionFormulaList[j];
            for (std::size_t n = 1; n < formulas.size(); ++n)
                formulas[n].clear();
            store_.SectionSources[j].assign(formulas.size(), FormulaSource{});
        }
    }

    bool FindSections()
    {
        // The lines Setup read: the file is read once per check.
        sectionNames_ = SectionNamesOf(lines_);
        if (!sectionNames_.empty())
            return true;
        Add("Не найдено ни одного раздела в файле");
        return false;
    }

    void CheckStructure()
    {
        for (int j = 0; j < SectionCount; ++j) {
            for (std::string& name : sectionNames_) {
                if (name == SectionName(j)) {
                    name = CountedMarker;
                    ++OccurrenceCounts[j][0];
                }
            }
        }
        for (const std::string& name : sectionNames_) {
            if (name != CountedMarker)
                Add("Неизвестный (необрабатываемый) раздел  [" + name + "]");
        }
        for (int j = 0; j < SectionCount; ++j) {
            const std::string& section = SectionName(j);
            const int found = OccurrenceCounts[j][0];
            if (found == 0)
                Add("Отсутствует раздел  [" + section + "] ");
            else if (found >= 2)
                Add("Раздел  [" + section + "]  встречается " + std::to_string(found) +
                    " раз(а). Допускается только 1 раз");
            else
                CheckKeys(j);
        }
    }

    // Marks every found key equal to `key` and returns how many there were.
    static int CountAndMark(std::vector<std::string>& foundKeys, const std::string& key)
    {
        int count = 0;
        for (std::size_t n = 1; n < foundKeys.size(); ++n) {
            if (foundKeys[n] == key) {
                foundKeys[n] = CountedMarker;
                ++count;
            }
        }
        return count;
    }

    void CheckKeys(int j)
    {
        const std::string& section = SectionName(j);
        const auto& keys = store_.SectionKeyList[j];
        auto& counts = OccurrenceCounts[j];
        std::vector<std::string> foundKeys{section};
        CollectSectionKeys(lines_, section, foundKeys);

        for (std::size_t s = 1; s + 2 < keys.size(); s += 3) {
            const std::string& plain = keys[s];
            counts[s] = CountAndMark(foundKeys, plain);
            if (counts[s] == 0) {
                counts[s + 1] = CountAndMark(foundKeys, plain + std::string(SuffixOp));
                counts[s + 2] = CountAndMark(foundKeys, plain + std::string(SuffixMp));
            }
        }
        const std::string prefix = SectionPrefix(section);
        for (std::size_t n = 1; n < foundKeys.size(); ++n) {
            if (foundKeys[n] != CountedMarker)
                Add(prefix + "неизвестный (необрабатываемый) ключ '" + foundKeys[n] + "' ");
        }
        for (std::size_t s = 1; s + 2 < keys.size(); s += 3) {
            const std::string& plain = keys[s];
            const std::string op = plain + std::string(SuffixOp);
            const std::string mp = plain + std::string(SuffixMp);
            const int plainCount = counts[s];
            const int opCount = counts[s + 1];
            const int mpCount = counts[s + 2];
            if (plainCount == 1)
                continue;
            if (plainCount >= 2)
                Add(prefix + "ключ '" + plain + "' встречается " + std::to_string(plainCount) +
                    " раз(а)");
            else if (opCount == 0)
                Add(prefix + "ключ '" + plain + "' не найден (как и '" + op + "')");
            else if (opCount >= 2)
                Add(prefix + "ключ '" + op + "' встречается " + std::to_string(opCount) + " раз(а)");
            else if (mpCount == 0)
                Add(prefix + "ключ '" + plain + "' не найден (как и '" + mp + "')");
            else if (mpCount >= 2)
                Add(prefix + "ключ '" + mp + "' встречается " + std::to_string(mpCount) + " раз(а)");
        }
    }

    void LoadValues()
    {
        for (int j = 0; j < SectionCount; ++j) {
            const std::string& section = SectionName(j);
            auto& keys = store_.SectionKeyList[j];
            auto& formulas = store_.SectionFormulaList[j];
            const auto& counts = OccurrenceCounts[j];
            for (std::size_t s = 1; s + 2 < keys.size(); s += 3) {
                keys[s + 1] = keys[s] + std::string(SuffixOp);
                keys[s + 2] = keys[s] + std::string(SuffixMp);
            }
            // The file was found non-empty before the check began; its lines are read already.
            for (std::size_t n = 1; n < keys.size(); ++n)
                formulas[n] = StripBlanks(ReadKeyValueFromLines(lines_, section, keys[n], ""));
            for (std::size_t s = 1; s + 2 < keys.size(); s += 3) {
                if (counts[s] != 0) {
                    formulas[s + 1] = formulas[s];
                    formulas[s + 2] = formulas[s];
                }
            }
            LoadSources(j);

            const std::string prefix = SectionPrefix(section);
            const auto undefined = [&](const std::string& name) {
                Add(prefix + "Значение ключа '" + name + "' не определено");
            };
            for (std::size_t s = 1; s + 2 < keys.size(); s += 3) {
                if (!formulas[s].empty())
                    continue;
                if (counts[s] == 1) {
                    undefined(keys[s]);
                } else if (counts[s] == 0) {
                    if (formulas[s + 1].empty())
                        undefined(keys[s + 1]);
                    if (formulas[s + 2].empty())
                        undefined(keys[s + 2]);
                }
            }

            for (std::size_t n = 1; n < keys.size(); ++n) {
                if (counts[n] == 0)
                    continue;
                if (std::string problem = ValueProblem(j, keys[n], formulas[n]); !problem.empty())
                    Add(prefix + problem);
            }
        }
    }

    // Where each formula stands in the file, for the explanation of a result.
    void LoadSources(int j)
    {
        const std::string& section = SectionName(j);
        const auto& keys = store_.SectionKeyList[j];
        auto& sources = store_.SectionSources[j];
        const auto& counts = OccurrenceCounts[j];
        for (std::size_t s = 1; s + 2 < keys.size(); s += 3) {
            if (counts[s] != 0) {
                sources[s] = KeySource(raw_, lines_, lineNumbers_, section, keys[s], {});
                sources[s + 1] = sources[s + 2] = sources[s];
            } else {
                sources[s + 1] = KeySource(raw_, lines_, lineNumbers_, section, keys[s + 1], keys[s + 2]);
                sources[s + 2] = KeySource(raw_, lines_, lineNumbers_, section, keys[s + 2], keys[s + 1]);
            }
        }
    }

    void TestEvaluation()
    {
        const std::vector<SubstitutionPatterns> names = AllNamePatterns(store_);
        const auto pairs = std::make_unique<BytePairs>();
        for (int j = 0; j < SectionCount; ++j) {
            const auto& keys = store_.SectionKeyList[j];
            const auto& formulas = store_.SectionFormulaList[j];
            for (std::size_t n = 1; n < keys.size(); ++n) {
                if (OccurrenceCounts[j][n] == 0)
                    continue;
                const std::string problem = EvaluationProblem(keys[n], formulas[n], names, *pairs, random_, ctx_);
                if (!problem.empty())
                    Add(SectionPrefix(SectionName(j)) + problem);
            }
        }
    }

    const std::string& path_;
    FormulaStore& store_;
    CheckReport& report_;
    RandomSource& random_;
    MathContext& ctx_;
    FormulaFileLines raw_;    // the file as written
    FormulaFileLines lines_;  // without comment lines (LoadFormulaFileLines)
    std::vector<std::size_t> lineNumbers_;  // of each of lines_ in raw_
    std::vector<std::string> sectionNames_;
    // How often each section (line 0), key and variant occurs in the file.
    std::array<std::vector<int>, SectionCount> OccurrenceCounts;
};

}  // namespace

RandomSource RandomSource::FromClock()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return RandomSource(static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(ticks) << 1));
}

bool RunFormulaCheck(const std::string& path, FormulaStore& store, CheckReport& report,
                     std::string_view decimalPoint, std::optional<std::uint64_t> seed)
{
    report = CheckReport{};
    RandomSource random = seed ? RandomSource(*seed) : RandomSource::FromClock();
    MathContext context;
    context.decimalPoint = std::string(decimalPoint);
    return CheckFormulaFile(path, store, report, random, context);
}

std::string FormulaFilePathIn(const std::string& directory)
{
    return PathInFolder(directory, FormulaFileName);
}

bool CheckFormulaFile(const std::string& path, FormulaStore& store, CheckReport& report,
                      RandomSource& random, MathContext& ctx)
{
    if (FileSizeOf(path) == 0) {
        report.CheckErrors.clear();
        report.CheckErrorCount = 0;
        return false;
    }
    return Check(path, store, report, random, ctx).Run();
}

MessageList CheckFormulaValue(const FormulaStore& store, int section, const std::string& key,
                              const std::string& formula, RandomSource& random, MathContext& ctx)
{
    const std::string prefix = SectionPrefix(store.SectionKeyList[std::size_t(section)][0]);
    if (formula.empty())
        return {prefix + "Значение ключа '" + key + "' не определено"};
    std::string problem = ValueProblem(section, key, formula);
    if (problem.empty()) {
        const auto pairs = std::make_unique<BytePairs>();
        problem = EvaluationProblem(key, formula, AllNamePatterns(store), *pairs, random, ctx);
    }
    if (problem.empty())
        return {};
    return {VisibleText(prefix + problem)};
}

int SubstituteRandomValues(std::string& text, std::string_view name, int high, int low,
                           RandomSource& random)
{
    if (name.empty())
        return 0;
    return ReplacePatterns(text, PatternsFor(name), high, low, random);
}

}  // namespace prm

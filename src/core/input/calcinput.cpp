#include "core/input/calcinput.h"

#include <climits>
#include <cmath>

#include "core/evaluation/numbertext.h"
#include "core/state/calculation.h"

namespace prm {

namespace {

constexpr int kSectionTable1Level0 = 1;

std::string NameOf(int choice, const char* const* names, int count)
{
    return choice >= 1 && choice <= count ? names[choice - 1] : "";
}

// Whole number nearest to v (a half to the even neighbour), or false when v is no number that
// a 32-bit field can hold.
bool RoundToInt(double v, int& out)
{
    if (!std::isfinite(v))
        return false;
    const double r = std::nearbyint(v);
    if (r < double(INT_MIN) || r > double(INT_MAX))
        return false;
    out = static_cast<int>(r);
    return true;
}

}  // namespace

std::string PrincipleName(Principle principle) { return NameOf(Number(principle), PrincipleNames.data(), 2); }
std::string DevKindName(Device device) { return NameOf(Number(device), DevKindNames.data(), 3); }
std::string ChipSetName(Technology technology) { return NameOf(Number(technology), ChipSetNames.data(), 3); }

long long RealNmaxProduct(const CalcNumbers& n)
{
    // Each factor is below 2^31, so two steps at a time cannot leave 64 bits before the check.
    long long product = 1;
    for (long long factor : {n.M0, n.M1, n.M2, n.M3, n.M4}) {
        product *= factor;
        if (product > LLONG_MAX / (1LL << 31) || product < -(LLONG_MAX / (1LL << 31)))
            return product > 0 ? LLONG_MAX : LLONG_MIN;
    }
    return product;
}

int RealNmax(const CalcNumbers& numbers)
{
    const long long product = RealNmaxProduct(numbers);
    return product > INT_MAX || product < INT_MIN ? 0 : static_cast<int>(product);
}

int LevelMax(const CalcNumbers& n, int level)
{
    const std::array<long long, 4> factors{n.M0, n.M1, n.M2, n.M3};
    long long divisor = 1;
    for (int i = 0; i < level && i < 4; ++i) {
        divisor *= factors[std::size_t(i)];
        if (divisor == 0)
            return 0;
        if (divisor > INT_MAX || divisor < INT_MIN)
            return 0;
    }
    int result = 0;
    return RoundToInt(double(n.Nmax) / double(divisor), result) ? result : 0;
}

InitialDataCheck ValidateInitialData(ProgramState& program, const InitialDataFields& fields,
                                     bool bothChosen, Principle compPrinciple)
{
    InitialDataCheck check;
    check.ok = bothChosen;

    double nmax = 0;
    const bool nmaxOk = TextToNumber(fields.nmax, nmax);
    double m0 = 1;
    bool m0Ok = true;
    if (compPrinciple != Principle::None) {
        const std::string* text = program.formulas().Formula(kSectionTable1Level0, "M[0]", compPrinciple);
        check.m0Text = text != nullptr ? *text : std::string();
        m0Ok = TextToNumber(check.m0Text, m0);
    } else {
        check.m0Text = "1";
    }
    std::array<double, 4> m{};
    bool numbersOk = nmaxOk;
    for (std::size_t i = 0; i < 4; ++i)
        numbersOk = TextToNumber(fields.m[i], m[i]) && numbersOk;

    auto refuse = [&](const char* text) {
        check.realNmaxText = text;
        check.realNmaxError = true;
        program.numbers = CalcNumbers{};
        check.ok = false;
        return check;
    };

    CalcNumbers rounded;
    if (!numbersOk || !RoundToInt(nmax, rounded.Nmax) || !RoundToInt(m[0], rounded.M1)
        || !RoundToInt(m[1], rounded.M2) || !RoundToInt(m[2], rounded.M3)
        || !RoundToInt(m[3], rounded.M4))
        return refuse("Ошибка в числах");
    if (nmax == 0 || m[0] == 0 || m[1] == 0 || m[2] == 0 || m[3] == 0)
        return refuse("Вводите числа >0");
    if (!m0Ok || !RoundToInt(m0, rounded.M0) || double(rounded.M0) != m0 || rounded.M0 < 1)
        return refuse(kM0NotWholeText);
    const long long product = RealNmaxProduct(rounded);
    if (product > INT_MAX || product < INT_MIN)
        return refuse(kRealNmaxTooLargeText);

    check.realNmaxText = FormatGeneral(static_cast<long double>(m0) * m[0] * m[1] * m[2] * m[3], 15,
                                       program.decimalPoint());
    check.realNmaxError = false;
    program.numbers = rounded;
    return check;
}

BoxText NmaxQuestion(const CalcNumbers& numbers, std::string_view decimalPoint)
{
    const long long given = numbers.Nmax;
    const long long real = RealNmax(numbers);
    const long long diff = real - given;
    const double percent = given != 0 ? double(diff) * 100.0 / double(given) : 0.0;
    const double absPercent = std::fabs(percent);
    const std::string p = FormatGeneral(absPercent, 4, decimalPoint);
    const bool large = diff != 0 && absPercent > 2;

    std::string d;
    if (diff == 0)
        d = "Эти два значения совпадают";
    else if (diff > 0)
        d = "Рассчитанное значение Nmax больше введенного на " + p + "%";
    else
        d = "Рассчитанное значение Nmax меньше введенного на " + p + "%" + "\n\n";
    if (large)
        d += "\nРазличие составляет " + p + "%, что больше\nрекомендуемой разницы менее 2%";

    BoxText box;
    box.caption = "Ввод интеграции и функционального объема";
    box.text = "Введенное Вами значение Nmax = " + std::to_string(given)
               + "\n\nБудет использовано рассчитанное\nпо введенным Mi значение  Nmax = "
                 "M0xM1xM2xM3xM4 = "
               + std::to_string(real) + "\n\n" + d + "\n\nПродолжить расчет для  Nmax = "
               + std::to_string(real) + " ?";
    box.yesNo = true;
    box.icon = large ? BoxIcon::Warning : BoxIcon::Information;
    box.defaultYes = !large;
    return box;
}

void FillFirstLevelValues(const CalcNumbers& numbers, Calculation& calc)
{
    for (auto& list : calc.LevelValues)
        list.clear();
    calc.LevelValues[0].push_back(std::to_string(numbers.M0));
    const std::array<int, 4> m{numbers.M1, numbers.M2, numbers.M3, numbers.M4};
    for (int i = 1; i <= 4; ++i) {
        const int value = m[std::size_t(i - 1)];
        calc.LevelValues[std::size_t(i)].push_back(std::to_string(value));
        const int max = LevelMax(numbers, i);
        if (max != value)
            calc.LevelValues[std::size_t(i)].push_back(std::to_string(max));
    }
}

TaskInfoTexts TaskInfo(const CalcNumbers& numbers, const Calculation& calc)
{
    TaskInfoTexts info;
    info.device = DevKindName(calc.DevKind);
    info.nmax = std::to_string(RealNmax(numbers)) + " (по заданию " + std::to_string(numbers.Nmax) + ")";
    info.principle = PrincipleName(calc.CompPrinciple);
    info.chipSet = calc.ChipSet != Technology::None ? ChipSetName(calc.ChipSet) : "Не определена";
    info.taskNmax = std::to_string(numbers.Nmax);
    info.m = {std::to_string(numbers.M1), std::to_string(numbers.M2), std::to_string(numbers.M3),
              std::to_string(numbers.M4)};
    return info;
}

}  // namespace prm

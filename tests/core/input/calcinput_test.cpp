#include <gtest/gtest.h>

#include "../stages/calcfixture.h"
#include "core/input/calcinput.h"
#include "core/state/calculation.h"

namespace prm::testing {
namespace {

struct InitialData : ::testing::Test {
    InitialData() { LoadSimpleFormulas(program.EditFormulas().formulas); }
    InitialDataCheck Validate(const char* nmax, std::array<std::string, 4> m, bool chosen = true,
                              int principle = 1)
    {
        return ValidateInitialData(program, {nmax, m}, chosen, PrincipleOf(principle));
    }
    ProgramState program;
};

TEST_F(InitialData, ValidatesTheFiveNumbers)
{
    InitialDataCheck check = Validate("125000", {"10", "50", "10", "25"}, false, -1);
    EXPECT_FALSE(check.ok);  // valid numbers, but no choice made yet
    EXPECT_EQ(check.m0Text, "1");
    EXPECT_EQ(check.realNmaxText, "125000");
    EXPECT_FALSE(check.realNmaxError);
    EXPECT_EQ(program.numbers.Nmax, 125000);

    check = Validate("125000", {"10", "50", "10", "25"});
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(program.numbers.M0, 1);
    EXPECT_EQ(program.numbers.M4, 25);

    SetFormula(program.EditFormulas().formulas, kT1Level0, "M[0]", "2", "3");
    check = Validate("125000", {"10", "50", "10", "25"}, true, 2);
    EXPECT_EQ(check.m0Text, "3");
    EXPECT_EQ(check.realNmaxText, "375000");

    struct Refusal {
        const char* nmax;
        std::array<std::string, 4> m;
        const char* m0;
        const char* text;
    } refusals[] = {
        {"125000", {"10", "50", "", "25"}, "1", "Ошибка в числах"},
        {"125000", {"10", "0", "10", "25"}, "1", "Вводите числа >0"},
        {"x", {"0", "50", "10", "25"}, "1", "Ошибка в числах"},
        {"125000", {"10", "50", "10", "25"}, "0", kM0NotWholeText},
        {"125000", {"10", "50", "10", "25"}, "2,5", kM0NotWholeText},
        {"125000", {"10", "50", "10", "25"}, "3000000000", kM0NotWholeText},
        {"9999999", {"999", "999", "999", "999"}, "1", kRealNmaxTooLargeText},
        {"9999999", {"999", "999", "999", "2"}, "1100", kRealNmaxTooLargeText},
    };
    for (const Refusal& r : refusals) {
        SetFormula(program.EditFormulas().formulas, kT1Level0, "M[0]", r.m0);
        check = Validate(r.nmax, r.m);
        EXPECT_FALSE(check.ok) << r.text;
        EXPECT_EQ(check.realNmaxText, r.text);
        EXPECT_TRUE(check.realNmaxError);
        EXPECT_EQ(program.numbers.Nmax, 0);
        EXPECT_EQ(program.numbers.M0, 0);
    }
}

TEST(CalcInput, LevelMaxRoundsHalfToEven)
{
    CalcNumbers n{125000, 1, 10, 50, 10, 25};
    EXPECT_EQ(LevelMax(n, 1), 125000);
    EXPECT_EQ(LevelMax(n, 2), 12500);
    EXPECT_EQ(LevelMax(n, 4), 25);
    EXPECT_EQ(LevelMax(CalcNumbers{25, 2, 1, 1, 1, 1}, 1), 12);
    EXPECT_EQ(LevelMax(CalcNumbers{27, 2, 1, 1, 1, 1}, 1), 14);
    EXPECT_EQ(LevelMax(CalcNumbers{}, 2), 0);
    EXPECT_EQ(RealNmax(n), 125000);
}

TEST(CalcInput, NmaxQuestionComparesRealAndEnteredValues)
{
    BoxText box = NmaxQuestion({125000, 1, 10, 50, 10, 25}, ",");
    EXPECT_EQ(box.caption, "Ввод интеграции и функционального объема");
    EXPECT_EQ(box.text, "Введенное Вами значение Nmax = 125000\n\nБудет использовано рассчитанное\nпо "
                        "введенным Mi значение  Nmax = M0xM1xM2xM3xM4 = 125000\n\nЭти два значения "
                        "совпадают\n\nПродолжить расчет для  Nmax = 125000 ?");
    EXPECT_EQ(box.icon, BoxIcon::Information);
    EXPECT_TRUE(box.yesNo);
    EXPECT_TRUE(box.defaultYes);

    box = NmaxQuestion({120000, 1, 10, 50, 10, 25}, ",");
    EXPECT_NE(box.text.find("\n\nРассчитанное значение Nmax больше введенного на 4,167%\nРазличие "
                            "составляет 4,167%, что больше\nрекомендуемой разницы менее 2%\n\nПродолжить"),
              std::string::npos)
        << box.text;
    EXPECT_EQ(box.icon, BoxIcon::Warning);
    EXPECT_FALSE(box.defaultYes);

    box = NmaxQuestion({100, 1, 2, 3, 17, 1}, ".");  // exactly 2 per cent
    EXPECT_NE(box.text.find("больше введенного на 2%\n\nПродолжить"), std::string::npos) << box.text;
    EXPECT_EQ(box.icon, BoxIcon::Information);

    box = NmaxQuestion({127000, 1, 10, 50, 10, 25}, ",");  // smaller: two more line breaks
    EXPECT_NE(box.text.find("меньше введенного на 1,575%\n\n\n\nПродолжить расчет для  Nmax = 125000 ?"),
              std::string::npos)
        << box.text;
}

TEST(CalcInput, YesFillsTheFirstLevelValues)
{
    Calculation calc;
    FillFirstLevelValues({125000, 1, 10, 50, 10, 25}, calc);
    EXPECT_EQ(calc.LevelValues[0], (std::vector<std::string>{"1"}));
    EXPECT_EQ(calc.LevelValues[1], (std::vector<std::string>{"10", "125000"}));
    EXPECT_EQ(calc.LevelValues[2], (std::vector<std::string>{"50", "12500"}));
    EXPECT_EQ(calc.LevelValues[3], (std::vector<std::string>{"10", "250"}));
    EXPECT_EQ(calc.LevelValues[4], (std::vector<std::string>{"25"}));

    const TaskInfoTexts info = TaskInfo({120000, 1, 10, 50, 10, 25}, calc);
    EXPECT_EQ(info.nmax, "125000 (по заданию 120000)");
    EXPECT_EQ(info.device, "");
    EXPECT_EQ(info.chipSet, "Не определена");
    calc.DevKind = DeviceOf(3);
    calc.CompPrinciple = PrincipleOf(2);
    calc.ChipSet = TechnologyOf(2);
    EXPECT_EQ(TaskInfo({}, calc).device, "ФБ МПП");
    EXPECT_EQ(TaskInfo({}, calc).principle, "микропроцессорный");
    EXPECT_EQ(TaskInfo({}, calc).chipSet, "ЭСЛ");
}

}  // namespace
}  // namespace prm::testing

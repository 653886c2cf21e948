#pragma once
// The task data of the initial data stage: validation of the five entered numbers, the real
// functional volume M0 x M1 x M2 x M3 x M4, the largest admissible Mi per level, the question
// that Next asks, and the first level values that its Yes gives.
//
// Decided here (the stage's own texts leave these open): M0, taken from the formula file, must
// be a positive whole number, and M0 x M1 x M2 x M3 x M4 must fit a 32-bit integer; otherwise
// the input is refused with a red text in the real-Nmax field, so no later rule ever divides by
// zero or computes with a wrapped product.

#include <array>
#include <string>
#include <string_view>

#include "core/state/boxes.h"
#include "core/formulafile/choices.h"
#include "core/state/programstate.h"

namespace prm {

class Calculation;

inline constexpr std::array<const char*, 2> PrincipleNames{"общепроцессорный", "микропроцессорный"};
inline constexpr std::array<const char*, 3> DevKindNames{"СБИС", "МКМ", "ФБ МПП"};
inline constexpr std::array<const char*, 3> ChipSetNames{"ТТЛ", "ЭСЛ", "КМОП"};

// The display name of a choice, or "" for None.
std::string PrincipleName(Principle principle);
std::string DevKindName(Device device);
std::string ChipSetName(Technology technology);

inline constexpr const char* kM0NotWholeText = "M0 в prm.ini должно быть целым >0";
inline constexpr const char* kRealNmaxTooLargeText = "M0xM1xM2xM3xM4 > 2147483647";

// M0 x M1 x M2 x M3 x M4 in 64 bits (the task numbers are 32-bit).
long long RealNmaxProduct(const CalcNumbers& numbers);
// RealNmax as the 32-bit integer the stages show; 0 when the product does not fit.
int RealNmax(const CalcNumbers& numbers);
// M[i]max of level i = 1 ... 4: Nmax / (M0 x ... x M(i-1)) rounded half to even; 0 when the
// divisor is 0.
int LevelMax(const CalcNumbers& numbers, int level);

// The five entry fields of the stage, as typed.
struct InitialDataFields {
    std::string nmax;
    std::array<std::string, 4> m;  // M1 ... M4
};

struct InitialDataCheck {
    bool ok = false;             // Next may be enabled
    std::string realNmaxText;    // the real Nmax field: the product, or the input error
    bool realNmaxError = false;  // the error look: red, font size 8 (else black, size 10)
    std::string m0Text;          // the M0 field: the M0 formula text, or "1" without a principle
};

// ValidateInitialData: reads the fields, writes program.numbers (all six 0 while the input is
// invalid). `bothChosen`: an item is selected in both radio groups; `compPrinciple` is the stored
// principle, which M0 follows even while its radio group shows no selection.
InitialDataCheck ValidateInitialData(ProgramState& program, const InitialDataFields& fields,
                                     bool bothChosen, Principle compPrinciple);

// The question of Next: real against entered Nmax.
BoxText NmaxQuestion(const CalcNumbers& numbers, std::string_view decimalPoint);

// What Yes does: LevelValues[0] = M0; LevelValues[i] = Mi and, when it differs, M[i]max.
void FillFirstLevelValues(const CalcNumbers& numbers, Calculation& calc);

// The values of the task block shown under every stage window after the initial data stage.
struct TaskInfoTexts {
    std::string device;     // DevKindNames text, "" for no choice
    std::string nmax;       // RealNmax + " (по заданию " + Nmax + ")"
    std::string principle;  // PrincipleNames text
    std::string chipSet;    // ChipSetNames text or "Не определена"
    std::string taskNmax;
    std::array<std::string, 4> m;
};
TaskInfoTexts TaskInfo(const CalcNumbers& numbers, const Calculation& calc);

}  // namespace prm

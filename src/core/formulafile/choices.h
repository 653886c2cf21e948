#pragma once
// The three choices of a task, each of which selects formulas of the file. Their numbers are
// those the windows' radio groups (item + 1), prm-cli's options and task lists use; a choice
// not made yet is None. The formula of a key for a principle stands at line
// s + PrincipleLine(principle) of its section's list.

namespace prm {

enum class Principle { None = -1, Common = 1, Micro = 2 };             // общепроцессорный, микропроцессорный
enum class Device { None = -1, Chip = 1, Module = 2, Board = 3 };      // СБИС, МКМ, ФБ МПП
enum class Technology { None = -1, Ttl = 1, Ecl = 2, Cmos = 3 };       // ТТЛ, ЭСЛ, КМОП

// The choice with number `n`, or None for any other number.
constexpr Principle PrincipleOf(int n) { return n == 1 || n == 2 ? Principle(n) : Principle::None; }
constexpr Device DeviceOf(int n) { return n >= 1 && n <= 3 ? Device(n) : Device::None; }
constexpr Technology TechnologyOf(int n) { return n >= 1 && n <= 3 ? Technology(n) : Technology::None; }

// The number of a choice (1 ...), -1 for None.
constexpr int Number(Principle p) { return static_cast<int>(p); }
constexpr int Number(Device d) { return static_cast<int>(d); }
constexpr int Number(Technology t) { return static_cast<int>(t); }

// 0-based position among the choices (the radio item, the name in a list), -1 for None.
constexpr int Index(Principle p) { return p == Principle::None ? -1 : Number(p) - 1; }
constexpr int Index(Device d) { return d == Device::None ? -1 : Number(d) - 1; }
constexpr int Index(Technology t) { return t == Technology::None ? -1 : Number(t) - 1; }

// A module and a board carry their chips in packages or bare on a switching element of their own.
constexpr bool HasSwitchingElement(Device d) { return d == Device::Module || d == Device::Board; }

// Offset of the principle's formula within a key triplet: 1, 2, or 0 (none) for None.
constexpr int PrincipleLine(Principle p) { return p == Principle::None ? 0 : Number(p); }

}  // namespace prm

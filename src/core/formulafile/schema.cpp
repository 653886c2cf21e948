#include "core/formulafile/schema.h"

#include <initializer_list>

namespace prm {

namespace {

// Latin and Cyrillic look-alikes are different letters to every reader: the parameter symbols,
// x, i, "Si", "Al", "max" and "min" are Latin, every subscript and word is Cyrillic.
std::vector<std::string> Indexed(std::initializer_list<const char*> stems, const char* index)
{
    std::vector<std::string> keys;
    for (const char* stem : stems)
        keys.push_back(std::string(stem) + index);
    return keys;
}

std::array<SectionSchema, SectionCount> BuildSchema()
{
    return {{
        {"const", {"Ээ1", "Ээ2", "Ээ3", "Ээ4", "Эiкр", "Эiподл"}},
        {"Таблица 1. i=0",
         Indexed({"N", "M", "H", "K", "r", "rl", "h", "l", "n", "m", "p", "q"}, "[0]")},
        {"Таблица 1. i>0",
         Indexed({"N", "K", "r", "rl", "p", "q", "h", "H", "l", "n", "m", "Ms", "Ns", "ms"}, "[i]")},
        {"Таблица 2", {"МЛР", "Lкр", "lкп", "Pблэ(ТТЛ)", "Pблэ(ЭСЛ)", "Pблэ(КМОП)", "Pкр"}},
        {"Таблица 3", Indexed({"SNц", "SNсв", "nсв"}, "[i]")},
        {"Таблица 4",
         {"k", "a[4](СБИС)", "a[4](МКМ,ФБМПП)", "a[3](МКМ,ФБМПП)", "a[i]", "lсв[i]", "Lц[i]",
          "Kопт[i]"}},
        {"Таблица 5",
         {"Nсв[i]", "SLсв(внутр.уровни)[i]", "SLсв(внешн.уровни)[i]", "SLсвкэ[i]", "(SL)свкэ",
          "Sкэ", "Птркэ"}},
        {"Таблица 6",
         {"SLтркэ", "Tкэ", "Txкэ", "Txкэ'", "STxкэ", "aтрxкэ", "Lкркэ[4]", "txкэ", "tx1кэ",
          "nслxкэ"}},
        {"Таблица 7", {"Wпр", "hпр"}},
        {"Таблица 8",
         {"r0Al(кристаллы,Si-подложкаМКМ)", "r0Al(МППФБ)", "C0(кристаллы,Si-подложкаМКМ)",
          "C0(МППФБ)", "TAUлэ(ТТЛ)", "TAUлэ(ЭСЛ)", "TAUлэ(КМОП)", "Rвых(ТТЛ)", "Rвых(ЭСЛ)",
          "Rвых(КМОП)", "R0"}},
        {"Таблица 9", Indexed({"tц", "TAUсв", "TAUс", "fс"}, "[i]")},
    }};
}

}  // namespace

const std::array<SectionSchema, SectionCount>& FormulaSchema()
{
    static const std::array<SectionSchema, SectionCount> schema = BuildSchema();
    return schema;
}

int KeyLine(int section, std::string_view key)
{
    if (section < 0 || section >= SectionCount)
        return 0;
    const std::vector<std::string>& keys = FormulaSchema()[std::size_t(section)].keys;
    for (std::size_t n = 0; n < keys.size(); ++n) {
        if (keys[n] == key)
            return int(3 * n + 1);
    }
    return 0;
}

}  // namespace prm

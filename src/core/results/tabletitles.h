#pragma once
// The titles of the nine tables as the stage windows' banners show them; reports print the
// same texts above the tables.

#include <string>

namespace prm {

// "Таблица n. ..." for n = 1 ... 9, "" otherwise.
std::string TableBannerTitle(int table);

}  // namespace prm

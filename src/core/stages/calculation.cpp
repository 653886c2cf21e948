#include "core/stages/calculation.h"

namespace prm {

Calculation::Calculation() { CreateResultTables(tables); }

}  // namespace prm

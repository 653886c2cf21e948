#include "core/state/calculation.h"

namespace prm {

Calculation::Calculation() { CreateResultTables(tables); }

}  // namespace prm

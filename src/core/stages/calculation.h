#pragma once
// The data of one calculation: created by the start command, destroyed by the stop command.
// (Grows with the calculation engine; the shell only creates and destroys it.)

namespace prm {

class Calculation {
public:
    Calculation() = default;
};

}  // namespace prm

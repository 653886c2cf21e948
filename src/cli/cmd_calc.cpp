#include <cstdio>

#include "cli/commands.h"

namespace prm::cli {

int RunCalc(const Args&, const std::string&)
{
    std::fputs("prm-cli calc: not available yet\n", stderr);
    return 2;
}

}  // namespace prm::cli

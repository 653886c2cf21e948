#include <cstdio>

#include "cli/commands.h"

namespace prm::cli {

int RunEval(const Args&, const std::string&)
{
    std::fputs("prm-cli eval: not available yet\n", stderr);
    return 2;
}

}  // namespace prm::cli

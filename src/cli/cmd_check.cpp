#include <cstdio>

#include "cli/commands.h"

namespace prm::cli {

int RunCheck(const Args&, const std::string&)
{
    std::fputs("prm-cli check: not available yet\n", stderr);
    return 2;
}

}  // namespace prm::cli

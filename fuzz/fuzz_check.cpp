// The whole check of a formula file made of any bytes (any encoding, line ends, sections, keys
// and formulas), with the report's consistency as the invariant.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = prm::fuzz::WriteScratchFile({reinterpret_cast<const char*>(data), size});
    prm::ProgramState program;
    prm::fuzz::CheckInto(path, program);
    return 0;
}

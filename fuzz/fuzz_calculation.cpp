// A whole formula file of any bytes: the check, and when it passes a whole calculation of the
// sample task for each of the three devices, as the program runs them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = prm::fuzz::WriteScratchFile({reinterpret_cast<const char*>(data), size});
    prm::ProgramState program;
    if (prm::fuzz::CheckInto(path, program))
        prm::fuzz::CalculateEveryDevice(program, unsigned(size));
    return 0;
}

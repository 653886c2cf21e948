// The default formula file with only its formulas changed: line n of the input becomes the value
// of the n-th key line of the file (an input with fewer lines leaves the rest as they are). The
// file's structure stays valid, so far more inputs pass the check and reach the resolution of
// references and the table stages than a fuzzed whole file does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzsupport.h"

namespace {

// The default file in Windows-1251 split around its values: text before value n, and the text
// after the last value.
struct SplitFile {
    std::vector<std::string> before;
    std::string rest;
};

const SplitFile& DefaultFileAroundItsValues()
{
    static const SplitFile split = [] {
        SplitFile s;
        std::string pending;
        for (const std::string& utf8 : prm::fuzz::DefaultFileLines()) {
            const std::string line = prm::EncodeWindows1251(utf8);
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t equals = line.find('=');
            const bool keyLine = equals != std::string::npos && first != std::string::npos && line[first] != ';'
                                 && line[first] != '\'' && line[first] != '[';
            if (!keyLine) {
                pending += line + "\r\n";
                continue;
            }
            s.before.push_back(pending + line.substr(0, equals + 1));
            pending = "\r\n";
        }
        s.rest = pending;
        return s;
    }();
    return split;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SplitFile& file = DefaultFileAroundItsValues();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string bytes;
    for (std::size_t n = 0; n < file.before.size(); ++n) {
        bytes += file.before[n];
        const std::size_t end = input.find('\n');
        bytes += input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    bytes += file.rest;
    prm::ProgramState program;
    if (prm::fuzz::CheckInto(prm::fuzz::WriteScratchFile(bytes), program))
        prm::fuzz::CalculateEveryDevice(program, unsigned(size));
    return 0;
}

# Writes OUTPUT, a C++ source that holds the bytes of INPUT (the default formula file) as
# prm::embedded::DefaultFormulaFileBytes. Run with cmake -DINPUT=... -DOUTPUT=... -P.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 row)
string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.new"
"// Generated from data/prm.ini by EmbedFile.cmake; edit that file instead.
#include <cstddef>

namespace prm::embedded {
extern const unsigned char DefaultFormulaFileBytes[];
extern const std::size_t DefaultFormulaFileSize;

const unsigned char DefaultFormulaFileBytes[] = {
    ${bytes}0x00};
const std::size_t DefaultFormulaFileSize = ${size};
}  // namespace prm::embedded
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

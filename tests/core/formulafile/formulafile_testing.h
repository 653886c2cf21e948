#pragma once
// Small formula files for the tests: a scratch directory per test and a complete valid file
// generated from the schema, so that each test can break it in exactly one place.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/formulafile/readers.h"
#include "core/formulafile/schema.h"

namespace prm::testing {

using Lines = std::vector<std::string>;

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "prm-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            ADD_FAILURE() << "cannot create a scratch directory";
        path_ = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes UTF-8 lines the way the program's users keep the file: Windows-1251, CR LF.
inline void WriteFormulaFile(const std::string& path, const Lines& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += EncodeWindows1251(line) + "\r\n";
    WriteBytes(path, bytes);
}

// Every section of the schema with every key and the trivial formula "1".
inline Lines ValidFormulaFileLines()
{
    Lines lines{"; generated for the tests"};
    for (const SectionSchema& section : FormulaSchema()) {
        lines.push_back("[" + section.name + "]");
        for (const std::string& key : section.keys)
            lines.push_back(key + "=1");
    }
    return lines;
}

// Replaces the first line equal to `line` by `with` (nothing removes it).
inline void Edit(Lines& lines, std::string_view line, const Lines& with)
{
    const auto at = std::find(lines.begin(), lines.end(), line);
    ASSERT_NE(at, lines.end()) << "no line " << line;
    const auto pos = lines.erase(at);
    lines.insert(pos, with.begin(), with.end());
}

}  // namespace prm::testing

#pragma once
// Writing a whole file so that readers only ever see the old file or the new one: the bytes go
// into a new temporary file beside it, are flushed to the disk and then renamed over it. A
// failure (no room, no permission, no such folder) removes the temporary file and leaves any
// earlier file as it was.

#include <string>
#include <string_view>

namespace prm {

// When the bytes reach the disk: before the call returns, or later, for many files written in
// one go and then flushed together with FlushFileSystem (each flush costs milliseconds).
enum class Flush { Now, Later };

// On failure: false and `error` = "Не удалось записать файл «PATH»: REASON." in Russian.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         Flush flush = Flush::Now);

// Flushes to the disk everything written to the file system that holds `path`. On failure:
// false and a Russian message naming the path and the reason.
bool FlushFileSystem(const std::string& path, std::string& error);

// The Russian reason for an errno value of a failed file operation.
std::string FileErrorReason(int error);

}  // namespace prm

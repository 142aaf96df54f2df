/*
 * Screen read-back, exception capture and scratch-directory helpers shared by the tests. Cells are
 * addressed 1-based and mapped onto the two-byte-per-cell video image. ScratchDir changes the
 * process's current directory for its lifetime, so files the program opens by bare name land in
 * it.
 */
#include "testing.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace pelmar::testing {

namespace {
// With 80 columns, row 2 column 3 gives (1*80+2)*2 = 164; the attribute byte is the next one.
size_t CellOffset(int r, int c) {
    return (static_cast<size_t>(r - 1) * kScreenColumns + (c - 1)) * 2;
}
}  // namespace

uint8_t CharAt(const VideoImage& video, int r, int c) {
    return video[CellOffset(r, c)];
}
uint8_t AttrAt(const VideoImage& video, int r, int c) {
    return video[CellOffset(r, c) + 1];
}

std::string TextAt(const VideoImage& video, int r, int c, int n) {
    std::string s;
    // Stops at the right edge, so a start past the last column or n <= 0 gives an empty string.
    for (int i = 0; i < n && c + i <= kScreenColumns; ++i) {
        s += static_cast<char>(CharAt(video, r, c + i));
    }
    return s;
}

std::string ScreenText(const VideoImage& video) {
    std::string s;
    for (int r = 1; r <= kScreenRows; ++r) s += TextAt(video, r, 1, kScreenColumns) + "\n";
    return s;
}

std::optional<ProgramEnd> RunToEnd(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ProgramEnd& end) {
        return end;
    }
    return std::nullopt;
}

ScratchDir::ScratchDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmar-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why pattern is re-read as the path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The current directory is restored first so the removal does not delete the directory the
    // process sits in; errors are swallowed through ec because a destructor must not throw.
    std::filesystem::current_path(previous_, ec);
    // Owner permissions are added back so remove_all is not stopped by a directory that had lost
    // them.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
}

void ScratchDir::CopyFromRunDir(const std::string& name) const {
    std::filesystem::copy_file(RunDir() / name, path_ / name,
                               std::filesystem::copy_options::overwrite_existing);
}

std::filesystem::path RunDir() {
    // A non-empty PELMAR_RUN_DIR overrides the build-time directory.
    if (const char* env = std::getenv("PELMAR_RUN_DIR"); env != nullptr && *env != '\0') return env;
    return PELMAR_RUN_DIR;
}

std::filesystem::path SourceDir() {
    return PELMAR_SOURCE_DIR;
}

}  // namespace pelmar::testing

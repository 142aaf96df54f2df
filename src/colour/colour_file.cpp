#include "colour/colour_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "windows/console.h"

namespace pelmar {

namespace {

// Both presets, in the field order of the scheme.
constexpr ColourScheme kColourPreset{63, 94, 62, 185, 1, 1};
constexpr ColourScheme kMonoPreset{112, 7, 126, 255, 15, 0};

// The file holds eight numbers; the fifth is reserved and the sixth repeats the pointer.
constexpr int kFileValues = 8;

void UsePreset(State& s, const ColourScheme& preset) {
    s.colours = preset;
    SetScreenColours(s, s.colours.ScreenFore, s.colours.ScreenBack);
    ClearScreen(s);
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The next whole number after any blanks and line ends, if it fits in 16 bits.
std::optional<int16_t> NextNumber(const std::string& text, size_t& pos) {
    while (pos < text.size() && IsSeparator(text[pos])) ++pos;
    const size_t start = pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
    const size_t digits = pos;
    long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (value > 32768) return std::nullopt;  // past what any 16-bit value needs
        ++pos;
    }
    if (pos == digits) return std::nullopt;
    if (pos < text.size() && !IsSeparator(text[pos]) && text[pos] != '\x1A') return std::nullopt;
    if (text[start] == '-') value = -value;
    if (value < INT16_MIN || value > INT16_MAX) return std::nullopt;
    return static_cast<int16_t>(value);
}

int16_t Clamp(int16_t value, int16_t low, int16_t high) {
    return std::clamp(value, low, high);
}

std::string FileText(const ColourScheme& c) {
    const std::array<int, kFileValues> values{
        c.WindowAttr,  c.SelectedAttr, c.HotKeyAttr, c.PointerAttr, 0,
        c.PointerAttr, c.ScreenFore,   c.ScreenBack};
    std::string text;
    for (int v : values) {
        text += v < 0 ? "-" : " ";
        text += std::to_string(v < 0 ? -v : v);
        text += " \r\n";
    }
    return text;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void ColourPresetColour(State& s) {
    UsePreset(s, kColourPreset);
}

void ColourPresetMono(State& s) {
    UsePreset(s, kMonoPreset);
}

bool LoadColourFile(State& s) {
    std::ifstream in(kColourFileName, std::ios::binary);
    if (!in) return false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A DOS end-of-file mark ends the text.
    if (const size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);

    std::array<int16_t, kFileValues> v{};
    size_t pos = 0;
    for (int16_t& value : v) {
        const auto number = NextNumber(text, pos);
        if (!number) return false;
        value = *number;
    }
    // Line 5 is reserved and line 6 is the pointer attribute that counts. Values the screen
    // cannot show are brought into range rather than used raw.
    s.colours.WindowAttr = Clamp(v[0], 0, 255);
    s.colours.SelectedAttr = Clamp(v[1], 0, 255);
    s.colours.HotKeyAttr = Clamp(v[2], 0, 255);
    s.colours.PointerAttr = Clamp(v[5], 0, 255);
    s.colours.ScreenFore = Clamp(v[6], 0, 31);
    s.colours.ScreenBack = Clamp(v[7], 0, 7);
    return true;
}

bool SaveColourFile(State& s, std::string* reason) {
    // Write a complete new file beside the old one, then rename it into place, so that a
    // failed or interrupted write never leaves a cut-off colour file behind.
    const std::string temp = std::string(kColourFileName) + ".new";
    const std::string bytes = FileText(s.colours);
    auto fail = [&](int error) {
        if (reason != nullptr) *reason = std::strerror(error);
        return false;
    };

    struct stat old {};
    const bool hadOld = stat(kColourFileName, &old) == 0;
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(errno);
    bool ok = WriteAll(fd, bytes);
    if (ok && hadOld) ok = fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), kColourFileName) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        return fail(error);
    }
    return true;
}

void ApplyColourScheme(State& s) {
    s.menuColours.WindowAttr = s.colours.WindowAttr;
    s.menuColours.SelectedAttr = s.colours.SelectedAttr;
    s.menuColours.HotKeyAttr = s.colours.HotKeyAttr;
    s.menuColours.PointerAttr = s.colours.PointerAttr;
}

}  // namespace pelmar

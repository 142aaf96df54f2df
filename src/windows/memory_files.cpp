/*
 * Maps the program's DOS-style file calls onto POSIX descriptors. A name is resolved by ToHostName
 * and opened by OpenHost, and the descriptor is kept in hostFiles under a handle from 5 to 255
 * that OpenFileTable marks as in use. Each handle call clears FileErrorCode first and leaves a DOS
 * code there on failure; FileError returns that code once and resets it. The first FileOpen
 * registers CloseAllFiles as an exit procedure, so handles still open at EndProgram get closed.
 */
#include "windows/memory_files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <limits>

namespace pelmar {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxNameLength = 80;
constexpr int kFirstFileHandle = 5;  // 0 to 4 are the standard devices
constexpr int kLastHandle = 255;
constexpr int16_t kDosInvalidAccess = 12;

struct ErrnoCode {
    int error;
    int16_t dos;
};
constexpr std::array<ErrnoCode, 11> kErrnoCodes{{
    {ENOENT, kDosFileNotFound},
    {ENOTDIR, kDosPathNotFound},
    {ENAMETOOLONG, kDosPathNotFound},
    {ELOOP, kDosPathNotFound},
    {EMFILE, kDosTooManyOpenFiles},
    {ENFILE, kDosTooManyOpenFiles},
    {EACCES, kDosAccessDenied},
    {EPERM, kDosAccessDenied},
    {EISDIR, kDosAccessDenied},
    {EROFS, kDosAccessDenied},
    {EBADF, kDosInvalidHandle},
}};

// Any errno not in the table is reported as access denied.
int16_t DosCode(int error) {
    for (const ErrnoCode& e : kErrnoCodes) {
        if (e.error == error) return e.dos;
    }
    return kDosAccessDenied;
}

struct HostName {
    std::string path;
    int16_t error = 0;  // DOS code when the name cannot name a file at all
};

// A DOS-style name as a host path: cut at the NUL, trailing blanks dropped, backslashes
// as separators; a name that does not exist as written falls back to a case-insensitive
// match in the same directory.
HostName ToHostName(const std::string& name) {
    std::string s = name.substr(0, name.find('\0'));
    // The length limit is checked before trailing blanks are removed, so blanks count towards it.
    if (s.size() > kMaxNameLength) return {{}, kDosPathNotFound};
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (s.empty()) return {{}, kDosFileNotFound};
    for (char& c : s) {
        if (c == '\\') c = '/';
    }
    std::error_code ec;
    if (fs::exists(s, ec)) return {s, 0};
    const fs::path path(s);
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string base = path.filename().string();
    if (base.empty()) return {s, 0};
    // Only the last component is matched without regard to case, and the directory must exist as
    // written. A failed scan, or one that finds nothing, falls back to the name as written.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (strcasecmp(entry.c_str(), base.c_str()) == 0) {
            // The directory part is kept as written; only the file name takes the spelling found
            // on disk.
            return {path.has_parent_path() ? (path.parent_path() / entry).string() : entry, 0};
        }
    }
    return {s, 0};
}

// Opens a host file for a DOS access mode; the descriptor, or minus the DOS error code.
int OpenHost(const std::string& name, int accessMode) {
    const HostName host = ToHostName(name);
    if (host.error != 0) return -host.error;
    int flags = 0;
    switch (accessMode) {
        case 0:
            flags = O_RDONLY;
            break;
        case 1:
            flags = O_WRONLY;
            break;
        case 2:
            flags = O_RDWR;
            break;
        default:
            return -kDosInvalidAccess;
    }
    const int fd = ::open(host.path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // open reports ENOENT both for a missing file and for a missing directory, so the parent
        // is checked to tell them apart.
        if (error == ENOENT) {
            // A missing directory on the way is a missing path, not a missing file.
            const fs::path parent = fs::path(host.path).parent_path();
            std::error_code ec;
            if (!parent.empty() && !fs::is_directory(parent, ec)) return -kDosPathNotFound;
        }
        return -DosCode(error);
    }
    struct stat st {};
    // Opening a directory read-only can succeed on POSIX, so it is refused after the fact.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {  // DOS does not open directories
        ::close(fd);
        return -kDosAccessDenied;
    }
    return fd;
}

int HostFile(const TextLayer& t, int handle) {
    // Gives -1 for a handle that is out of range or not marked open; callers treat that as an
    // invalid handle.
    if (handle < 1 || handle > kLastHandle || t.files.OpenFileTable[handle] == 0) return -1;
    return t.files.hostFiles[handle];
}

}  // namespace

FileState::~FileState() {
    for (int fd : hostFiles) {
        if (fd >= 0) ::close(fd);
    }
}

uint8_t PeekByte(const TextLayer& t, int segment, int offset) {
    return t.pc.PeekByte(static_cast<uint16_t>(segment), static_cast<uint16_t>(offset));
}

void PokeByte(TextLayer& t, int segment, int offset, int value) {
    t.pc.PokeByte(static_cast<uint16_t>(segment), static_cast<uint16_t>(offset),
                  static_cast<uint8_t>(value));
}

void MoveBytes(std::span<uint8_t> buffer, int sourceOffset, int destOffset, int count,
               int direction) {
    if (count <= 0) return;
    const long size = static_cast<long>(buffer.size());
    auto move = [&](long from, long to) {
        if (from >= 0 && from < size && to >= 0 && to < size) buffer[to] = buffer[from];
    };
    // Byte by byte, so overlapping blocks behave as the two directions promise.
    if (direction == 0) {
        for (long i = 0; i < count; ++i) move(sourceOffset + i, destOffset + i);
    } else {
        // Here the offsets mark one past each block's end. For example, source 10, dest 12 and
        // count 3 copy bytes 11, 10 and 9 to 13, 12 and 11, in that order.
        for (long i = count - 1; i >= 0; --i) move(sourceOffset - 1L + i, destOffset - 1L + i);
    }
}

void ReadShiftKeys(const TextLayer& t, int& scroll, int& num, int& caps, int& insert) {
    const uint8_t flags = PeekByte(t, 0, kBiosKeyboardFlags);
    // Each result is the masked bit itself, not 1, so callers test for non-zero.
    scroll = flags & 0x10;
    num = flags & 0x20;
    caps = flags & 0x40;
    insert = flags & 0x80;
}

int FileExists(TextLayer&, const std::string& name) {
    const int fd = OpenHost(name, 0);
    // Returns 0 when the file opens for reading, otherwise minus the DOS code; FileErrorCode is
    // left untouched.
    if (fd < 0) return fd;
    ::close(fd);
    return 0;
}

int FileOpen(TextLayer& t, const std::string& name, int accessMode) {
    FileState& f = t.files;
    f.FileErrorCode = 0;
    if (!f.closeAllRegistered) {
        f.closeAllRegistered = true;
        t.exitProcedures.push_back([&t] { CloseAllFiles(t); });
    }
    const int fd = OpenHost(name, accessMode);
    if (fd < 0) {
        f.FileErrorCode = static_cast<int16_t>(-fd);
        return 0;
    }
    // The lowest free handle is taken. The table entry holds the handle's own number, so non-zero
    // means open.
    for (int handle = kFirstFileHandle; handle <= kLastHandle; ++handle) {
        if (f.OpenFileTable[handle] == 0) {
            f.OpenFileTable[handle] = static_cast<int16_t>(handle);
            f.hostFiles[handle] = fd;
            return handle;
        }
    }
    ::close(fd);
    f.FileErrorCode = kDosTooManyOpenFiles;
    return 0;
}

int32_t FileSeek(TextLayer& t, int handle, int32_t offset, int method) {
    t.files.FileErrorCode = 0;
    const int fd = HostFile(t, handle);
    const std::array<int, 3> whence{SEEK_SET, SEEK_CUR, SEEK_END};
    off_t position = -1;
    // Methods 0, 1 and 2 select SEEK_SET, SEEK_CUR and SEEK_END. A bad handle or method leaves
    // position at -1 and fails like a failed lseek.
    if (fd >= 0 && method >= 0 && method <= 2) position = ::lseek(fd, offset, whence[method]);
    if (position < 0 || position > std::numeric_limits<int32_t>::max()) {
        t.files.FileErrorCode = kSeekFailed;
        return -1;
    }
    return static_cast<int32_t>(position);
}

int FileRead(TextLayer& t, int handle, int count, std::span<uint8_t> dest) {
    t.files.FileErrorCode = 0;
    const int fd = HostFile(t, handle);
    if (fd < 0) {
        t.files.FileErrorCode = kDosInvalidHandle;
        return -kDosInvalidHandle;
    }
    // Never past the destination, whatever count says.
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    const size_t limit = std::min(wanted, dest.size());
    size_t got = 0;
    // read may return fewer bytes than asked, so this loops until the limit, end of file or an
    // error; EINTR is retried.
    while (got < limit) {
        const ssize_t n = ::read(fd, dest.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int16_t code = DosCode(errno);
            t.files.FileErrorCode = code;
            return -code;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // The shortfall is measured against count, not dest, so a count larger than dest is flagged as
    // a short read even when dest was filled. The byte count is still returned.
    if (got < wanted) t.files.FileErrorCode = kShortRead;
    return static_cast<int>(got);
}

int FileReadString(TextLayer& t, int handle, std::string& buffer) {
    // Reads at most buffer.size() bytes, so the caller sizes the string beforehand.
    return FileRead(t, handle, static_cast<int>(buffer.size()),
                    std::span<uint8_t>(reinterpret_cast<uint8_t*>(buffer.data()), buffer.size()));
}

int FileClose(TextLayer& t, int& handle) {
    FileState& f = t.files;
    f.FileErrorCode = 0;
    const int h = handle;
    // The caller's handle is zeroed before it is checked, so it is 0 afterwards even when it was
    // invalid; the return is always 0.
    handle = 0;
    const int fd = HostFile(t, h);
    if (fd < 0) {
        f.FileErrorCode = kDosInvalidHandle;
        return 0;
    }
    f.OpenFileTable[h] = 0;
    f.hostFiles[h] = -1;
    if (::close(fd) != 0) f.FileErrorCode = DosCode(errno);
    return 0;
}

int FileError(TextLayer& t, int& code) {
    // Reading the code clears it, so a second call returns 0 until another file call fails.
    code = t.files.FileErrorCode;
    t.files.FileErrorCode = 0;
    return code;
}

int FileError(TextLayer& t) {
    int code = 0;
    return FileError(t, code);
}

void CloseAllFiles(TextLayer& t) {
    // Highest handle first. A copy of each entry is passed, so FileClose zeroes the copy and frees
    // the table slot itself.
    for (int handle = kLastHandle; handle >= 1; --handle) {
        int h = t.files.OpenFileTable[handle];
        if (h != 0) FileClose(t, h);
    }
}

}  // namespace pelmar

// Memory, keyboard and file primitives. Files map DOS handle calls onto the host's
// open/read/lseek/close, with host errors given as DOS error codes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "windows/text_layer.h"

namespace pelmar {

// DOS error codes we report.
inline constexpr int16_t kDosFileNotFound = 2;
inline constexpr int16_t kDosPathNotFound = 3;
inline constexpr int16_t kDosTooManyOpenFiles = 4;
inline constexpr int16_t kDosAccessDenied = 5;
inline constexpr int16_t kDosInvalidHandle = 6;
inline constexpr int16_t kSeekFailed = -1;
inline constexpr int16_t kShortRead = 99;

uint8_t PeekByte(const TextLayer& t, int segment, int offset);
void PokeByte(TextLayer& t, int segment, int offset, int value);
// Copies count bytes within one buffer: direction 0 upwards from the given offsets,
// otherwise downwards, the blocks ending one byte below offset + count. Bytes outside the
// buffer are neither read nor written.
void MoveBytes(std::span<uint8_t> buffer, int sourceOffset, int destOffset, int count,
               int direction);
void ReadShiftKeys(const TextLayer& t, int& scroll, int& num, int& caps, int& insert);

// Names are DOS-style: a trailing NUL (and anything after it) and trailing blanks are
// dropped, a backslash separates directories, and when the exact name does not exist a
// case-insensitive match in the same directory is used. An empty name fails with 2, one
// longer than 80 characters with 3.
int FileExists(TextLayer& t, const std::string& name);
int FileOpen(TextLayer& t, const std::string& name, int accessMode);
int32_t FileSeek(TextLayer& t, int handle, int32_t offset, int method);
int FileRead(TextLayer& t, int handle, int count, std::span<uint8_t> dest);
int FileReadString(TextLayer& t, int handle, std::string& buffer);
int FileClose(TextLayer& t, int& handle);
int FileError(TextLayer& t, int& code);
int FileError(TextLayer& t);
void CloseAllFiles(TextLayer& t);

// Reads a plain little-endian value, `FileReadInto` for one variable.
template <typename T>
int FileReadInto(TextLayer& t, int handle, T& variable) {
    return FileRead(t, handle, sizeof(T),
                    std::span<uint8_t>(reinterpret_cast<uint8_t*>(&variable), sizeof(T)));
}

}  // namespace pelmar

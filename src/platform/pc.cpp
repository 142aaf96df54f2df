/*
 * Implements Pc: 4000 bytes of text video memory, 256 bytes of BIOS data area, a key queue and
 * console state, with both memory areas addressed by segment and offset. PeekByte and PokeByte use
 * Locate to turn an address into an index in one of the two arrays, or into nothing. Keys come
 * from the Backend, whose Wait pushes them in through QueueKey. ReadKey, WaitForKey and
 * WaitSecondsOrKey take keys from the queue or wait for them, and present the screen before any
 * wait that can last.
 */
#include "platform/pc.h"

namespace pelmar {

namespace {

constexpr uint32_t kBiosStart = 0x400;
constexpr uint32_t kBiosEnd = 0x500;

// Segment times 16 plus offset: B800:00A0 gives 0xB80A0.
uint32_t Linear(uint16_t segment, uint16_t offset) {
    return (static_cast<uint32_t>(segment) << 4) + offset;
}

// Where an address lands: the BIOS data area, video memory at the segment the mode uses,
// or nowhere.
struct Place {
    enum Area { None, Bios, Video } area = None;
    uint32_t index = 0;
};

Place Locate(uint16_t segment, uint16_t offset, uint8_t videoMode) {
    const uint32_t address = Linear(segment, offset);
    // The BIOS area covers 0x400 to 0x4FF, so 0040:0049 and 0000:0449 both reach index 0x49.
    if (address >= kBiosStart && address < kBiosEnd) return {Place::Bios, address - kBiosStart};
    // The video base follows the mode byte currently stored: mode 7 uses B000h and every other
    // mode B800h. Poking the mode byte therefore moves where video reads and writes land.
    const uint32_t videoBase = Linear(videoMode == 7 ? kMonoVideoSegment : kColourVideoSegment, 0);
    if (address >= videoBase && address < videoBase + kVideoBytes) {
        return {Place::Video, address - videoBase};
    }
    return {};
}

}  // namespace

Pc::Pc(Backend& backend, uint8_t videoMode) : backend_(backend) {
    // The mode and the 80-column count are stored where callers reading the BIOS area look for
    // them.
    bios_[kBiosVideoMode - kBiosStart] = videoMode;
    bios_[kBiosColumns - kBiosStart] = kScreenColumns;
    // A fresh screen is blank in light grey on black.
    for (int i = 0; i < kVideoBytes; i += 2) {
        video_[i] = ' ';
        video_[i + 1] = 0x07;
    }
}

uint8_t Pc::PeekByte(uint16_t segment, uint16_t offset) const {
    const Place p = Locate(segment, offset, VideoMode());
    if (p.area == Place::Bios) return bios_[p.index];
    if (p.area == Place::Video) return video_[p.index];
    return 0;
}

void Pc::PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    const Place p = Locate(segment, offset, VideoMode());
    if (p.area == Place::Bios) bios_[p.index] = value;
    if (p.area == Place::Video) video_[p.index] = value;
}

void Pc::QueueKey(const Key& key) {
    if (key.empty()) return;
    // Only Ins touches the keyboard flags, flipping bit 0x80 when the key is queued.
    if (key.size() == 2 && key[0] == '\0' && static_cast<uint8_t>(key[1]) == scan::Ins) {
        bios_[kBiosKeyboardFlags - kBiosStart] ^= kInsertToggle;
    }
    keys_.push_back(key);
}

Key Pc::ReadKey() {
    // A zero timeout only collects keys that have already arrived, so ReadKey never blocks.
    if (keys_.empty()) backend_.Wait(*this, 0);
    if (keys_.empty()) return {};
    Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void Pc::WaitForKey() {
    while (keys_.empty()) {
        backend_.Present(*this);
        // A Timeout or Input result just repeats the loop. EndOfInput ends the program only if it
        // brought no key with it.
        if (backend_.Wait(*this, -1) == Backend::WaitResult::EndOfInput && keys_.empty()) {
            throw ProgramEnd{ProgramEnd::Reason::EndOfInput, 0};
        }
    }
}

void Pc::WaitSecondsOrKey(int seconds) {
    if (!keys_.empty()) return;
    backend_.Present(*this);
    // A count of zero or less becomes a zero timeout, which only looks for keys that have already
    // arrived.
    backend_.Wait(*this, seconds > 0 ? seconds * 1000 : 0);
}

}  // namespace pelmar

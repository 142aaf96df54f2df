// Turns the bytes a terminal sends into PC key codes. Pure: bytes in, keys out; the caller
// says when an unfinished escape sequence has waited long enough (Flush).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/pc.h"

namespace pelmar {

class KeyDecoder {
  public:
    // utf8: typed non-ASCII characters arrive as UTF-8, else as Latin-1 bytes.
    explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

    // A sequence the terminal's description gives for a key; it wins over the built-in
    // forms. Only sequences that start with ESC are taken.
    void AddSequence(const std::string& sequence, const Key& key);

    // Decodes what arrived. An unfinished sequence at the end is kept for the next call.
    std::vector<Key> Feed(std::string_view bytes);
    // Nothing more arrived in time: a kept lone ESC is the Esc key, and what followed it
    // is taken as typed.
    std::vector<Key> Flush();
    bool Pending() const { return !pending_.empty(); }

  private:
    enum class Outcome { Key, Skip, NeedMore };
    struct Match {
        Outcome outcome;
        size_t length = 0;
        Key key{};
    };
    Match MatchEscape(std::string_view s) const;
    void Decode(std::vector<Key>& out, bool flushing);

    bool utf8_;
    std::string pending_;
    std::vector<std::pair<std::string, Key>> sequences_;
};

}  // namespace pelmar

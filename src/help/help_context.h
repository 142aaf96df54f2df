// Which help file the viewer opens and how it shows the screens.
#pragma once

#include <cstdint>
#include <string>

namespace pelmar {

struct HelpContext {
    int16_t UseWindow = 0;
    int16_t NumberedFiles = 0;
    std::string FileName = std::string(12, '\0');  // exactly 12 characters
    std::string HelpPath = std::string(52, '\0');  // exactly 52 characters
    std::string FileExt = std::string(4, '\0');    // exactly 4 characters
};

// Assigns to a fixed-length field: a shorter text is filled out with blanks, a longer
// one is cut.
inline void AssignFixed(std::string& field, const std::string& text) {
    const size_t n = field.size();
    field = text.substr(0, n);
    field.resize(n, ' ');
}

}  // namespace pelmar

// The help compiler: a readable text source with a simple colour markup -> one help file
// (a screen index followed by the screens, each a header and a packed image).
//
// Source format (UTF-8; every character must exist in code page 437):
//
//   # a comment line                      blank lines and comments are ignored
//   colour NAME = COLOUR                  a named colour, for attr and for markup
//   SETTING ...                           before the first screen: a default for all
//   screen N                              starts screen N (0 to 32766)
//     SETTING ...                         this screen only
//     text                                the image lines follow, taken as written,
//     ...                                 up to a line holding only "end"
//   end
//   alias N M                             index entry N shows screen M
//
// Settings (each at most once per scope):
//   mode still|scroll|image|image-wide    image: the text draws its own frame; image-wide:
//                                         the same, footer line two columns wider
//   at ROW COLUMN | at centre             top-left cell of the image area; centre places
//                                         the window, frame and shadow on rows 1-24
//   size ROWS COLUMNS                     visible image rows and columns; either may be
//                                         "auto": the number of lines, the longest line
//   frame 0-15   shadow 0-3   effect 0-15   footer on|off   attr COLOUR
//
// COLOUR is a colour name defined with colour, a number 0-255 (decimal or 0x..), or
// "FOREGROUND on BACKGROUND [blink]" with the sixteen PC colour names (black, blue, green,
// cyan, red, magenta, brown, lightgrey, darkgrey, lightblue, lightgreen, lightcyan,
// lightred, lightmagenta, yellow, white; the background one of the first eight).
//
// Markup in text lines: {COLOUR} switches the colour, {} goes back to the screen's attr,
// {#N} is the code page 437 character N, {{ is a literal "{". Every line starts in attr.
//
// Every screen number from 0 to the highest must be a screen or an alias. A screen the
// viewer would refuse (off the screen, too large) is an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar::helpc {

struct CompileResult {
    std::vector<uint8_t> file;        // the help file; empty when there are errors
    std::vector<std::string> errors;  // "file:line: reason"
    bool Ok() const { return errors.empty(); }
};

CompileResult CompileHelp(std::string_view source, const std::string& fileName);

}  // namespace pelmar::helpc

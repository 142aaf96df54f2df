#include "results/numeric_entry.h"

#include <algorithm>

#include "input/field_editor.h"
#include "windows/console.h"
#include "windows/screen.h"

namespace pelmar {

void EnterNumber(State& s) {
    EntryVars& e = s.entry;
    const size_t length = static_cast<size_t>(std::max<int16_t>(e.EntryLength, 0));
    e.EntryText.resize(length, ' ');
    e.FieldHelp = e.EntryHelp;

    int16_t edited = 0;
    EditField(s, e.EntryRow, e.EntryColumn + 1, " ", e.EntryText, edited,
              s.fieldColours.FieldAttr(), 0, 0, 0);
    // The field's window has given back the prompt underneath; the text stays visible.
    WriteText(s, e.EntryRow, e.EntryColumn + 1, s.colours.WindowAttr, e.EntryText);

    const size_t first = e.EntryText.find_first_not_of(' ');
    if (first == std::string::npos) {
        e.EntryText.clear();
    } else {
        e.EntryText = e.EntryText.substr(first, e.EntryText.find_last_not_of(' ') - first + 1);
    }

    // Keys typed while the field was being finished must not leak into the next step.
    DiscardKeys(s);
    PlaceCursor(s, 1, 1, 1, 0, 0);
}

}  // namespace pelmar

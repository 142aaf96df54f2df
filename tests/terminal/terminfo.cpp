/*
 * Loads the terminal type with setupterm, keeps each named string capability it defines, then
 * makes the previously current terminal current again and frees the loaded one.
 */
#include "terminfo.h"

#include <unistd.h>

#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

namespace pelmar::testing {

std::map<std::string, std::string> TerminfoStrings(const std::string& term,
                                                   const std::vector<std::string>& names) {
    std::map<std::string, std::string> found;
    int error = 0;
    TERMINAL* before = cur_term;
    if (setupterm(term.c_str(), STDERR_FILENO, &error) != OK) return found;
    for (const std::string& name : names) {
        const char* value = tigetstr(name.c_str());
        // tigetstr gives (char*)-1 for a name that is no string capability.
        if (value != nullptr && value != reinterpret_cast<char*>(-1)) found[name] = value;
    }
    del_curterm(set_curterm(before));
    return found;
}

}  // namespace pelmar::testing

#include "shell/program.h"

#include "shell/startup.h"
#include "windows/console.h"

namespace pelmar {

void RunProgram(State& s) {
    StartUp(s);
    // The main menu loop goes here; it ends the run itself.
    EndProgram(s);
}

}  // namespace pelmar

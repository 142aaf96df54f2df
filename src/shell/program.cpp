#include "shell/program.h"

#include "shell/navigation.h"
#include "shell/startup.h"

namespace pelmar {

void RunProgram(State& s) {
    StartUp(s);
    MainLoop(s);  // never returns: the run ends inside it
}

}  // namespace pelmar

// pelmar-menuc SOURCE OUTPUT: compiles the readable menu source into the menu file.
#include <iostream>

#include "menuc/menu_compiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pelmar-menuc SOURCE OUTPUT\n";
        return 2;
    }
    std::vector<std::string> errors;
    if (!pelmar::menuc::CompileMenuFile(argv[1], argv[2], errors)) {
        for (const std::string& e : errors) std::cerr << e << '\n';
        return 1;
    }
    return 0;
}

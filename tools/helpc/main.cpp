// pelmar-helpc SOURCE OUTPUT: compiles the help screens' text source into a help file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "helpc/help_compiler.h"

// Exit codes: 2 for a wrong argument count; 1 for an unreadable source, any compile error or a
// failed write; 0 only when the output file is in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pelmar-helpc SOURCE OUTPUT\n";
        return 2;
    }
    const std::string sourceName = argv[1];
    const std::filesystem::path output = argv[2];
    std::ifstream in(sourceName, std::ios::binary);
    if (!in) {
        std::cerr << sourceName << ": cannot be read\n";
        return 1;
    }
    // The whole source is read as raw bytes; binary mode keeps carriage returns, so CompileHelp
    // sees exactly what is in the file.
    const std::string source((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    const pelmar::helpc::CompileResult result = pelmar::helpc::CompileHelp(source, sourceName);
    for (const std::string& error : result.errors) std::cerr << error << '\n';
    // Every error is printed first, and nothing is written when there is one, so an existing
    // OUTPUT stays as it was.
    if (!result.Ok()) return 1;

    // Written beside the target and renamed, so a failed run never leaves half a file.
    const std::filesystem::path partial = output.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.file.data()),
                  static_cast<std::streamsize>(result.file.size()));
        // The flush shows whether the buffered write reached the file; the stream then closes at
        // the end of the block, before the rename.
        if (!out.flush()) {
            std::cerr << output.string() << ": cannot be written\n";
            std::filesystem::remove(partial);
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, output, ec);
    if (ec) {
        std::cerr << output.string() << ": cannot be written: " << ec.message() << '\n';
        // The error_code overload keeps a failed removal from throwing; ec is reused, but its
        // message was already printed.
        std::filesystem::remove(partial, ec);
        return 1;
    }
    return 0;
}

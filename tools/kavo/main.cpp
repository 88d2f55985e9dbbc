/*
 * Runs the kavo tool on the process's arguments, with the standard streams for output and errors.
 */
#include <iostream>
#include <string>
#include <vector>

#include "tools/kavo/KavoTool.h"

int main(int argc, char** argv) {
    // The program's own name is skipped.
    std::vector<std::string> args(argv + 1, argv + argc);
    // The last member, the environment lookup, is left empty, which makes the commands fall back
    // to std::getenv.
    kavo::KavoTool::Context context{std::cout, std::cerr, NUMBRAWL_ASSET_DIR, {}};
    return kavo::KavoTool::WithAllCommands().Run(std::move(args), context);
}

// Draws the resources the bundle needs and that have no source of their own:
//   assetgen <bundle folder> [<manifest file to write>]
#include <cstdio>
#include <string>
#include <vector>

#include "platform/foundation/Files.h"
#include "tools/assetgen/Bundle.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <bundle folder> [<manifest file>]\n", argv[0]);
        return 2;
    }
    std::vector<std::string> manifest;
    if (!assetgen::writeBundle(argv[1], &manifest)) return 1;
    if (argc == 3) {
        std::string text = "# Every resource the generator writes: <kind> <name> [<frame list>]\n";
        for (const std::string& line : manifest)
            text += line + "\n";
        if (!platform::writeFileAtomically(argv[2], text)) return 1;
    }
    return 0;
}

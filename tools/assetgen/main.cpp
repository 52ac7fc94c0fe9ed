// Draws the resources the bundle needs and that have no source of their own: assetgen <bundle folder>.
#include <cstdio>

#include "tools/assetgen/FPSImages.h"
#include "tools/assetgen/ParticleImages.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <bundle folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = assetgen::writeFPSImages(folder);
    ok = assetgen::writeFireImage(folder) && ok;
    return ok ? 0 : 1;
}

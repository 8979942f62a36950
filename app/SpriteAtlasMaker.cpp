// The sprite atlas, drawn at build time by the same picture code the game runs (built the same way:
// for WebAssembly under node for the page, natively for the window), so the game loads it instead
// of drawing it at each start. Run by the build:
//   node web_atlas.js OUT_FILE       (the page's, packed into its data)
//   twofold-atlas OUT_FILE           (the window's, beside the program)
#include <cstdio>
#include <string>

#include "render/SpriteAtlas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT_FILE\n", argv[0]);
        return 2;
    }
    tf::SpriteAtlas atlas;
    atlas.Build();
    std::string error;
    if (!atlas.Save(argv[1], &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    // Read back as the game reads it: a file the game would refuse fails the build instead.
    tf::SpriteAtlas check;
    if (!check.LoadFile(argv[1], &error) || check.Pixels() != atlas.Pixels()) {
        std::fprintf(stderr, "%s: %s does not read back (%s)\n", argv[0], argv[1], error.c_str());
        return 1;
    }
    return 0;
}

// The page's sprite atlas, drawn at build time by the same picture code the page runs (built the
// same way, for WebAssembly), so the page loads it instead of drawing it at each start. Run under
// node by the browser build:
//   node web_atlas.js OUT_FILE
#include <cstdio>
#include <string>

#include "render/SpriteAtlas.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_atlas OUT_FILE\n");
        return 2;
    }
    tf::SpriteAtlas atlas;
    atlas.Build();
    std::string error;
    if (!atlas.Save(argv[1], &error)) {
        std::fprintf(stderr, "web_atlas: %s\n", error.c_str());
        return 1;
    }
    // Read back as the page reads it: a file the page would refuse fails the build instead.
    tf::SpriteAtlas check;
    if (!check.LoadFile(argv[1], &error) || check.Pixels() != atlas.Pixels()) {
        std::fprintf(stderr, "web_atlas: %s does not read back (%s)\n", argv[1], error.c_str());
        return 1;
    }
    return 0;
}

// The page's icons, drawn at build time by the game's own picture code: a crown on the game's
// night blue, full bleed so a phone may cut any shape out of it (the picture keeps to the middle
// 60%, the part every mask leaves). Run under node by the browser build:
//   node web_icons.js OUT_DIR   ->  OUT_DIR/icon-192.png, OUT_DIR/icon-512.png
#include <cstdio>
#include <string>
#include <vector>

#include "render/Screenshot.h"
#include "render/SpriteArt.h"
#include "render/SpriteCanvas.h"

namespace {

bool DrawIcon(int size, const std::string& path) {
    tf::SpriteCanvas back(size);
    back.Fill(tf::Sdf::RoundRect({0.5f, 0.5f}, {0.6f, 0.6f}, 0),
              tf::Paint::Radial({0.25f, 0.22f, 0.45f, 1}, {0.063f, 0.063f, 0.094f, 1}, {0.5f, 0.42f}, 0.75f));
    const int inner = size * 6 / 10;
    tf::SpriteCanvas art(inner);
    if (!tf::SpriteArt::Draw("crown", art)) return false;
    std::vector<uint8_t> pixels(size_t(size) * size * 4), top(size_t(inner) * inner * 4);
    back.ToRgba8(pixels.data(), size * 4);
    art.ToRgba8(top.data(), inner * 4);
    // Premultiplied "over", the picture in the middle.
    const int at = (size - inner) / 2;
    for (int y = 0; y < inner; ++y)
        for (int x = 0; x < inner; ++x) {
            const uint8_t* s = &top[(size_t(y) * inner + x) * 4];
            uint8_t* d = &pixels[(size_t(y + at) * size + x + at) * 4];
            for (int c = 0; c < 4; ++c) d[c] = uint8_t(s[c] + d[c] * (255 - s[3]) / 255);
        }
    std::string error;
    if (!tf::Screenshot::WritePng(path, size, size, pixels, &error)) {
        std::fprintf(stderr, "web_icons: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_icons OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (const int size : {192, 512})
        if (!DrawIcon(size, dir + "/icon-" + std::to_string(size) + ".png")) return 1;
    return 0;
}

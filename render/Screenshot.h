#pragma once
// Screenshot: writes RGBA pictures as PNG files.
#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class Screenshot {
public:
    // Writes width x height RGBA8 pixels (top row first); false with the reason in error.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string* error);
};

}  // namespace tf

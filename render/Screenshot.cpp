/*
 * Checks an RGBA8 picture's size against its buffer and hands it to stb_image_write, whose
 * function bodies are compiled into this translation unit by the define below.
 */
#include "render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace tf {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string* error) {
    // Catches a short buffer before stb reads height rows of width * 4 bytes from it; a larger
    // buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        if (error)
            *error = "render: " + path + ": picture of " + std::to_string(width) + "x" + std::to_string(height) +
                     " needs " + std::to_string(size_t(width) * height * 4) + " bytes, got " +
                     std::to_string(rgba.size());
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "render: " + path + ": the PNG cannot be written (folder missing or not writable?)";
        return false;
    }
    return true;
}

}  // namespace tf

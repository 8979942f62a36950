#include "render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tf {

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        if (error)
            *error = "render: " + path + ": picture of " + std::to_string(width) + "x" + std::to_string(height) +
                     " needs " + std::to_string(size_t(width) * height * 4) + " bytes, got " +
                     std::to_string(rgba.size());
        return false;
    }
    // Made in memory and written with every step checked: a full disk must not leave a cut PNG
    // behind a message that says it was saved.
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &length);
    if (!png) {
        if (error) *error = "render: " + path + ": the PNG cannot be made";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const int openError = errno;
    bool ok = file && std::fwrite(png, 1, size_t(length), file) == size_t(length);
    int why = ok ? 0 : errno;
    if (file && std::fclose(file) != 0 && ok) {
        ok = false;
        why = errno;
    }
    STBIW_FREE(png);
    if (!file) {
        if (error) *error = "render: " + path + ": the PNG cannot be written (" + std::strerror(openError) + ")";
        return false;
    }
    if (!ok) {
        std::remove(path.c_str());
        if (error) *error = "render: " + path + ": writing the PNG failed (" + std::strerror(why) + ")";
        return false;
    }
    return true;
}

}  // namespace tf

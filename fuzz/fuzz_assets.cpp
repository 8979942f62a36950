// A libFuzzer target for the asset loader: each input is one asset file (a layout, a configuration
// record or a controller) checked the way `twofold --check` checks a file, with the game's checks
// across its configuration. Any crash, hang or sanitizer report is a fault in the loader.
//
// Built by scripts/fuzz (clang, AddressSanitizer); seeded from assets/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/motion/AnimatorControllerLoader.h"
#include "game/GameModule.h"

namespace fs = std::filesystem;

namespace {

// The input takes the place of the game's configuration inside a copy of the assets, so the
// layouts and levels it names exist and the configuration checks see it.
const char* kInput = "resources/GameConfig.json";

fs::path Setup() {
    const char* src = std::getenv("TWOFOLD_ASSETS");
    fs::path assets = src ? fs::path(src) : fs::path(TWOFOLD_SOURCE_DIR) / "assets";
    fs::path root = fs::temp_directory_path() / ("twofold_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(assets, root, fs::copy_options::recursive);
    tf::RegisterEngineTypes();
    twofold::RegisterGameTypes();
    twofold::RegisterGameValidators();
    tf::Assets::SetRoot(root);
    tf::Log::SetStderr(false);
    std::atexit([] { fs::remove_all(tf::Assets::Root()); });
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fs::path root = Setup();
    {
        std::ofstream out(root / kInput, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    tf::AnimatorControllerLoader::ClearCache();
    // The checks across the configuration read every asset: only worth it for a configuration.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tf::Assets::CheckFiles({kInput}, text.find("GameConfig") != std::string_view::npos);
    return 0;
}

#pragma once
// AnimatorControllerLoader: reads animator controller assets and keeps them for reuse.
//
//   auto load = AnimatorControllerLoader::Load("controllers/runner.json");
//   if (!load) Log::Error(load.error);  // "controllers/runner.json: states[2].clip: unknown clip 'jog'; ..."
//
// Paths are relative to the asset root (Assets::Root() unless SetAssetRoot says otherwise). A file is read
// once: later loads of the same path, good or bad, return the first result. A bad file gives no
// controller and a message naming the file, the JSON path and what was expected.
#include <memory>
#include <string>
#include <string_view>

#include "engine/motion/AnimatorController.h"

namespace tf {

// The outcome of a load: a controller, or an error message.
struct AnimatorControllerLoad {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;  // "" when loaded
    explicit operator bool() const { return controller != nullptr; }
};

class AnimatorControllerLoader {
public:
    // ---- Loading ----
    static AnimatorControllerLoad Load(std::string_view assetPath);  // cached by path
    // Parses a controller from JSON text; source names it in messages (and in controller->source).
    static AnimatorControllerLoad Parse(std::string_view text, std::string_view source);

    // ---- Where assets live ----
    static void SetAssetRoot(std::string root);  // also empties the cache
    static std::string AssetRoot();
    static void ClearCache();  // forget every loaded file (tests, reloads)
};

}  // namespace tf

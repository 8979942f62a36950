#pragma once
// Assets: the game's data under assets/: layouts (scenes and prefabs), configuration records and
// whatever other file types modules register a checker for.
//
//   Assets::SetRoot("assets");
//   GameObject* enemy = Assets::LoadPrefab("prefabs/enemy.json");   // a template, never in the scene
//   Assets::LoadScene("scenes/main.json");                          // built, then Awake/OnEnable run
//   for (auto& line : Assets::CheckAll()) puts(line.c_str());       // twofold --check
//
// Every file is JSON and names its "type". Files are regular files of at most 16 MB whose lists and
// objects nest at most 64 deep (a layout node inside another takes two of them). A bad file stops loading with
// AssetError, whose message names the file, the JSON path and what was expected ("prefabs/enemy.json:
// root.components[0]. enemyValue: expected an integer, got \"eight\""); nothing is half-built.
//
// Layout nodes:
//   { "name": "Enemy", "tag": "Enemy", "active": true, "position": [0, 0, 30], "rotation": [0, 90, 0],
//     "scale": [1, 1, 1] or 2, "rect": { "anchorMin": [0, 0], ... } (makes a RectTransform),
//     "components": [ { "type": "EnemyControl", "enemyValue": 8, "back": { "ref": "Plate/Text" } } ],
//     "children": [ ... ] }
// A prefab instance: { "prefab": "prefabs/enemy.json", "name"?, "position"?, ..., "set":
//     { "EnemyControl": { "enemyValue": 16 }, "Plate/Text:Text": { "text": "16" } }, "children": [...] }
// References: { "ref": "path/from/the/document/root" } ("" is the root; in a scene the first name is
// a root object), { "asset": "prefabs/attacker.json" } (a prefab template), null (empty).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace tf {

// Bad data: every problem found, one line each.
class AssetError : public std::runtime_error {
public:
    explicit AssetError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

class Assets {
public:
    static void SetRoot(const std::filesystem::path& root);  // the assets/ folder
    static const std::filesystem::path& Root();

    // A prefab's template tree, loaded once per path and world. Throws AssetError.
    static GameObject* LoadPrefab(std::string_view path);
    // Reads and parses a prefab file now for a LoadPrefab of it later (one file at a time), so a
    // frame that builds a template does not also parse it. Problems wait for that LoadPrefab.
    static void ReadPrefabAhead(std::string_view path);
    // Builds a scene's objects into the current world and runs their lifecycle. Throws AssetError.
    static std::vector<GameObject*> LoadScene(std::string_view path);
    // Reads a configuration record file ({"type": "<record name>", fields...}) into value.
    static void LoadRecord(std::string_view path, const ValueType& type, void* value);

    // A stable identifier for an asset path (the same at every launch).
    static int32_t StableId(std::string_view path);

    // Every problem under Root(), one line each ("<file>: <place>: <what>"); empty when all is well.
    static std::vector<std::string> CheckAll();
    // The same for the given files (paths under Root()), then (crossChecks) the checks across assets.
    static std::vector<std::string> CheckFiles(const std::vector<std::string>& files, bool crossChecks = true);

    // The cheap check of layouts built later (a level played an hour from now): each file, and
    // every layout it places or names ("prefab" and "asset" paths ending in .json, followed
    // through), reads and parses. Problems as the loader words them; seen holds the files checked
    // already (shared across calls, so a prefab placed by every level is read once).
    //
    // known (optional) vouches for files a tool has checked already: given a file's path and its
    // bytes, it returns the layouts that file names when those are exactly the bytes the tool
    // checked, and nullptr otherwise (the file is then parsed). Reading and hashing a file is many
    // times cheaper than parsing it.
    using KnownLayouts =
        std::function<const std::vector<std::string>*(const std::string& path, std::string_view bytes)>;
    static std::vector<std::string> CheckLayoutFiles(std::string_view path, std::set<std::string>& seen,
                                                     const KnownLayouts& known = nullptr);

    // A fast hash of a file's bytes, to tell whether a file is still the one a tool wrote (scripts/
    // levels computes the same in Python): the bytes, cut into 7-byte little-endian numbers (the
    // last one padded with zero bytes), are the coefficients of a polynomial evaluated at
    // kHashBase modulo 2^61 - 1, first chunk highest, then the byte count as one more coefficient.
    // Any two different files of the same size collide with a chance below 10^-12.
    static uint64_t ContentHash(std::string_view bytes);
    static std::string ContentHashText(std::string_view bytes);  // the same as 16 hex digits
    static constexpr uint64_t kHashBase = 0x0C3A5F1E9D7B2A47;

    // ---- Extension points ----
    // A checker for a file "type" of another module (e.g. "AnimatorController"): returns problems.
    using Checker = std::function<std::vector<std::string>(const std::string& path)>;
    static void RegisterChecker(const std::string& type, Checker checker);
    // A record type that may stand in assets/ (configuration, variants).
    static void RegisterRecordType(const ValueType* type);
    // A check across assets run after every file loaded (the game's rules about its configuration).
    using Validator = std::function<std::vector<std::string>()>;
    static void RegisterValidator(Validator validator);

    static void ClearCache();                            // forget loaded prefabs (their templates die with the world)
    static std::string ReadText(std::string_view path);  // a file under Root(); throws AssetError
    // A regular file under root, the path relative and without "..", at most kMaxFileBytes.
    static std::string ReadFileUnder(const std::filesystem::path& root, std::string_view path);

    // Limits on what a file may hold; beyond them the file is refused with an AssetError.
    static constexpr size_t kMaxFileBytes = size_t(16) << 20;  // 16 MB
    static constexpr int kMaxDepth = 64;                       // lists and objects inside each other
};

// Resources: configuration assets by type from assets/resources/.
class Resources {
public:
    // Every record of type T under assets/resources/<folder> ("" = all), in path order, loaded once.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder = "") {
        std::vector<std::shared_ptr<T>> out;
        for (auto& p :
             LoadAllOfType(folder, *ValueTypeOf<T>(), [] { return std::shared_ptr<void>(std::make_shared<T>()); }))
            out.push_back(std::static_pointer_cast<T>(p));
        return out;
    }
    static std::vector<std::shared_ptr<void>> LoadAllOfType(std::string_view folder, const ValueType& type,
                                                            const std::function<std::shared_ptr<void>()>& make);
    // Loads every record of a registered record type under assets/resources/ now, so that a broken
    // configuration stops the program at start-up instead of failing at each use. Returns the problems.
    static std::vector<std::string> Preload();
    static void Clear();  // drop every loaded record (tests, a new world)

private:
    // problems: where the problems go (nullptr: the error log).
    static std::vector<std::shared_ptr<void>> LoadAllOfType(std::string_view folder, const ValueType& type,
                                                            const std::function<std::shared_ptr<void>()>& make,
                                                            std::vector<std::string>* problems);
};

}  // namespace tf

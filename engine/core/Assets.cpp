#include "engine/core/Assets.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/detail/LayoutReader.h"

namespace tf {

using detail::CheckType;
using detail::json;
using detail::ParseFile;
namespace fs = std::filesystem;

// The base is initialised before problems_, so front() is read before the vector is moved away.
AssetError::AssetError(std::vector<std::string> problems)
    : std::runtime_error(problems.empty() ? "asset error" : problems.front()), problems_(std::move(problems)) {}

namespace {

struct AssetState {
    fs::path root = "assets";
    std::map<std::string, Ref<GameObject>, std::less<>> prefabs;
    World* prefabWorld = nullptr;
    std::map<std::string, Assets::Checker, std::less<>> checkers;
    std::map<std::string, const ValueType*, std::less<>> records;
    std::vector<Assets::Validator> validators;
    std::vector<std::string> loading;  // prefab paths being loaded (cycle detection)
    // A prefab file read and parsed ahead of its build (ReadPrefabAhead), for the next LoadPrefab.
    std::string aheadPath;
    json ahead;
    // Loaded records by file, with their type: a folder may hold records of several types.
    std::map<std::string, std::pair<const ValueType*, std::shared_ptr<void>>, std::less<>> resources;
};
// Built on first use, so types registered by static initialisers of other files find it ready.
AssetState& St() {
    static AssetState s;
    return s;
}

}  // namespace

// ---- Files ----

void Assets::SetRoot(const fs::path& root) {
    St().root = root;
    // Prefabs are cached by path relative to the root, so the same path may now mean another file.
    ClearCache();
}
const fs::path& Assets::Root() { return St().root; }

std::string Assets::ReadText(std::string_view path) { return ReadFileUnder(St().root, path); }

std::string Assets::ReadFileUnder(const fs::path& root, std::string_view path) {
    std::string p(path);
    // Refuses ".." anywhere, even inside a name such as a..b.json.
    if (p.empty() || p.find("..") != std::string::npos || fs::path(p).is_absolute())
        throw AssetError({p + ": expected a path inside the assets folder"});
    fs::path full = root / p;
    // Only regular files: a FIFO would block the read for ever and a device never ends.
    std::error_code ec;
    auto status = fs::status(full, ec);
    if (ec || !fs::exists(status)) throw AssetError({p + ": file not found under " + root.string()});
    if (!fs::is_regular_file(status)) throw AssetError({p + ": not a regular file"});
    auto size = fs::file_size(full, ec);
    if (!ec && size > kMaxFileBytes)
        throw AssetError({p + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"});
    std::ifstream in(full, std::ios::binary);
    if (!in) throw AssetError({p + ": cannot read the file under " + root.string()});
    // The size is checked again while reading: the file may grow after the check above.
    std::string text;
    char buf[65536];
    // The last read usually comes up short and fails, but gcount still tells how much it
    // delivered.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, size_t(in.gcount()));
        if (text.size() > kMaxFileBytes)
            throw AssetError({p + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"});
    }
    if (in.bad()) throw AssetError({p + ": cannot read the file under " + root.string()});
    return text;
}

int32_t Assets::StableId(std::string_view path) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : path) {
        // A backslash hashes as a slash, so ui\a.json and ui/a.json share an id.
        h ^= uint8_t(c == '\\' ? '/' : c);
        h *= 16777619u;
    }
    return int32_t(h & 0x7fffffff) | 1;  // positive and never 0
}

void Assets::ClearCache() {
    St().prefabs.clear();
    St().prefabWorld = nullptr;
    St().aheadPath.clear();
    St().ahead = json();
}

void Assets::ReadPrefabAhead(std::string_view pathView) {
    auto& s = St();
    if (s.prefabWorld == &World::Current())
        if (auto it = s.prefabs.find(pathView); it != s.prefabs.end() && it->second) return;  // built already
    s.aheadPath.clear();
    try {
        s.ahead = ParseFile(std::string(pathView));
        s.aheadPath = pathView;
    } catch (const std::exception&) {
        s.ahead = json();  // LoadPrefab reads it again and reports the problem where it is asked for
    }
}

// ---- Prefabs and scenes ----

GameObject* Assets::LoadPrefab(std::string_view pathView) {
    auto& s = St();
    World& world = World::Current();
    if (s.prefabWorld != &world) {
        s.prefabs.clear();
        s.prefabWorld = &world;
    }
    std::string path(pathView);
    if (auto it = s.prefabs.find(path); it != s.prefabs.end() && it->second) return it->second.Get();
    if (std::find(s.loading.begin(), s.loading.end(), path) != s.loading.end()) {
        std::string chain;
        for (auto& p : s.loading) chain += p + " -> ";
        throw AssetError({path + ": the prefab contains itself (" + chain + path + ")"});
    }
    json doc;
    if (s.aheadPath == path) {
        doc = std::move(s.ahead);
        s.ahead = json();
        s.aheadPath.clear();
    } else {
        doc = ParseFile(path);
    }
    CheckType(doc, path, "Prefab");
    if (!doc.contains("root")) throw AssetError({path + ": expected a \"root\" object"});

    s.loading.push_back(path);
    GameObject* root = nullptr;
    try {
        root = detail::ReadPrefab(doc, path);
    } catch (...) {
        s.loading.pop_back();
        throw;
    }
    s.loading.pop_back();
    world.MakeTemplate(root, path);
    root->SetInstanceID(StableId(path));
    s.prefabs[path] = root;
    return root;
}

std::vector<GameObject*> Assets::LoadScene(std::string_view pathView) {
    std::string path(pathView);
    json doc = ParseFile(path);
    CheckType(doc, path, "Scene");
    std::vector<GameObject*> roots = detail::ReadScene(doc, path);
    // Reached only when the whole scene has been read, so a scene that throws is not committed.
    World::Current().Commit(roots);
    return roots;
}

// value must point at an object of the C++ type that type describes; with a void pointer the
// compiler cannot check this.
void Assets::LoadRecord(std::string_view pathView, const ValueType& type, void* value) {
    std::string path(pathView);
    json doc = ParseFile(path);
    CheckType(doc, path, type.name.c_str());
    detail::ReadRecord(doc, path, type, value);
}

// ---- Checking ----

void Assets::RegisterChecker(const std::string& type, Checker checker) { St().checkers[type] = std::move(checker); }
// Keeps the pointer, not a copy: the ValueType must live as long as the registration.
void Assets::RegisterRecordType(const ValueType* type) { St().records[type->name] = type; }
void Assets::RegisterValidator(Validator v) { St().validators.push_back(std::move(v)); }

std::vector<std::string> Assets::CheckAll() {
    auto& s = St();
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(s.root, ec)) return {s.root.string() + ": the assets folder does not exist"};
    for (auto& e : fs::recursive_directory_iterator(s.root, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(fs::relative(e.path(), s.root).generic_string());
    // Directory order varies between machines; sorting keeps the report in the same order.
    std::sort(files.begin(), files.end());
    return CheckFiles(files);
}

std::vector<std::string> Assets::CheckLayoutFiles(std::string_view path, std::set<std::string>& seen,
                                                  const KnownLayouts& known) {
    std::vector<std::string> problems;
    std::vector<std::string> todo{std::string(path)};
    while (!todo.empty()) {
        std::string file = std::move(todo.back());
        todo.pop_back();
        if (!seen.insert(file).second) continue;
        try {
            const std::string text = ReadText(file);
            const std::vector<std::string>* vouched = known ? known(file, text) : nullptr;
            std::vector<std::string> named;
            if (vouched) named = *vouched;
            else detail::ScanNamedLayouts(file, text, named);
            for (auto it = named.rbegin(); it != named.rend(); ++it) todo.push_back(std::move(*it));
        } catch (const AssetError& e) {
            problems.insert(problems.end(), e.problems().begin(), e.problems().end());
        }
    }
    return problems;
}

namespace {

constexpr uint64_t kHashPrime = (uint64_t(1) << 61) - 1;

// x mod 2^61 - 1 for x below 2^123.
uint64_t Mod61(unsigned __int128 x) {
    uint64_t r = uint64_t(x & kHashPrime) + uint64_t(x >> 61);  // below 2^63
    r = (r & kHashPrime) + (r >> 61);
    return r >= kHashPrime ? r - kHashPrime : r;
}

// The 7 bytes at p as a little-endian number; p + 8 must still be readable.
uint64_t Chunk7(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w & ((uint64_t(1) << 56) - 1);
}

}  // namespace

uint64_t Assets::ContentHash(std::string_view bytes) {
    static_assert(std::endian::native == std::endian::little);
    using u128 = unsigned __int128;
    const uint64_t b1 = kHashBase, b2 = Mod61(u128(b1) * b1), b3 = Mod61(u128(b2) * b1), b4 = Mod61(u128(b3) * b1);
    const char* p = bytes.data();
    const size_t n = bytes.size();
    uint64_t h = 0;
    size_t i = 0;
    // Four chunks a step (the same polynomial, in fewer dependent multiplications).
    for (; i + 28 + 1 <= n; i += 28)
        h = Mod61(u128(h) * b4 + u128(Chunk7(p + i)) * b3 + u128(Chunk7(p + i + 7)) * b2 +
                  u128(Chunk7(p + i + 14)) * b1 + Chunk7(p + i + 21));
    for (; i < n; i += 7) {
        char last[8] = {};
        std::memcpy(last, p + i, std::min<size_t>(7, n - i));
        h = Mod61(u128(h) * b1 + Chunk7(last));
    }
    return Mod61(u128(h) * b1 + n);
}

std::string Assets::ContentHashText(std::string_view bytes) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(ContentHash(bytes)));
    return text;
}

std::vector<std::string> Assets::CheckFiles(const std::vector<std::string>& files, bool crossChecks) {
    std::vector<std::string> problems;
    auto& s = St();
    World scratch;  // everything checked is built here and thrown away
    Log::SetStderr(false);
    auto add = [&](const std::vector<std::string>& p) { problems.insert(problems.end(), p.begin(), p.end()); };
    for (auto& f : files) {
        try {
            json doc = ParseFile(f);
            if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
                problems.push_back(f + ": expected an object with a \"type\"");
                continue;
            }
            std::string type = doc["type"].get<std::string>();
            // Prefab and Scene win over registered names, and a record type wins over a checker of
            // the same name.
            if (type == "Prefab") {
                LoadPrefab(f);
            } else if (type == "Scene") {
                auto roots = LoadScene(f);
                scratch.DestroyAll();
                // The prefabs cached for this scene were built in the World just emptied, so they
                // are dropped with it.
                ClearCache();
            } else if (auto it = s.records.find(type); it != s.records.end()) {
                auto value = it->second->make();  // a throwaway value of the record's type
                LoadRecord(f, *it->second, value.get());
            } else if (auto ct = s.checkers.find(type); ct != s.checkers.end()) {
                add(ct->second(f));
            } else {
                problems.push_back(f + ": type: unknown asset type \"" + type + "\"");
            }
        } catch (const AssetError& e) {
            add(e.problems());
        }
    }
    // Validators run after all files, while the scratch World still exists; without crossChecks
    // the loop gets an empty list.
    for (auto& v : crossChecks ? s.validators : std::vector<Validator>{}) {
        try {
            add(v());
        } catch (const AssetError& e) {
            add(e.problems());
        }
    }
    Log::SetStderr(true);
    scratch.DestroyAll();
    ClearCache();
    Resources::Clear();
    return problems;
}

// ---- Resources ----

std::vector<std::shared_ptr<void>> Resources::LoadAllOfType(std::string_view folder, const ValueType& type,
                                                            const std::function<std::shared_ptr<void>()>& make) {
    return LoadAllOfType(folder, type, make, nullptr);
}

std::vector<std::string> Resources::Preload() {
    std::vector<std::string> problems;
    for (auto& [name, type] : St().records) {
        const ValueType* t = type;
        LoadAllOfType(
            "", *t, [t] { return t->make(); }, &problems);
    }
    // A file that does not parse is reported once for each record type, so equal lines are merged.
    std::sort(problems.begin(), problems.end());
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

std::vector<std::shared_ptr<void>> Resources::LoadAllOfType(std::string_view folder, const ValueType& type,
                                                            const std::function<std::shared_ptr<void>()>& make,
                                                            std::vector<std::string>* problems) {
    // Preload passes a list to collect problems in; the overload without one passes null and has
    // them logged.
    auto report = [problems](const AssetError& e) {
        for (auto& p : e.problems()) {
            if (problems) problems->push_back(p);
            else Log::Error(p);
        }
    };
    auto& s = St();
    std::vector<std::string> files;
    std::error_code ec;
    fs::path dir = s.root / "resources" / std::string(folder);
    if (fs::is_directory(dir, ec))
        for (auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json")
                files.push_back(fs::relative(e.path(), s.root).generic_string());
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<void>> out;
    for (auto& f : files) {
        // The key is the path from the root, so loading the whole folder and loading a subfolder
        // share one object. Types are told apart by address, and a file cached for another type is
        // skipped without being parsed again.
        if (auto it = s.resources.find(f); it != s.resources.end()) {
            if (it->second.first == &type) out.push_back(it->second.second);
            continue;
        }
        json doc;
        try {
            doc = ParseFile(f);
        } catch (const AssetError& e) {
            report(e);
            continue;
        }
        if (!doc.is_object() || !doc.contains("type") || doc["type"] != type.name) continue;
        auto value = make();
        try {
            Assets::LoadRecord(f, type, value.get());
        } catch (const AssetError& e) {
            report(e);
            continue;  // a broken record is not handed out half-read
        }
        // Stored only after a full read, so a broken file is read and reported again on the next
        // call. Callers get the same shared object, so a change made through one is seen by all.
        s.resources[f] = {&type, value};
        out.push_back(value);
    }
    return out;
}

void Resources::Clear() { St().resources.clear(); }

}  // namespace tf

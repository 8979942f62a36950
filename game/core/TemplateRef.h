#pragma once
// TemplateRef<T>: a layout field naming a prefab file whose root carries a T (a level template),
// written as
//   { "asset": "levels/level02.json" }
// The template is built on first use and kept, so a configuration naming many levels costs only the
// ones played. A file that cannot be built, or whose root has no T, is logged once (its problems,
// each with file and place), noted for TemplateProblems() and gives nullptr.
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "game/core/Common.h"

namespace twofold {

// Problems of the templates that could not be built since the last call (for the host's start-up,
// which turns them into a start-up error); the list is emptied.
std::vector<std::string> TakeTemplateProblems();
void NoteTemplateProblem(const std::string& problem);

template <class T>
class TemplateRef {
public:
    static constexpr const char* kTypeName = "template file reference";

    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    TemplateRef(T* existing) : loaded_(existing) {}  // a template made by code
    explicit TemplateRef(std::string path) : asset(std::move(path)) {}

    std::string asset;  // the file's path under assets/; empty: none (or one made by code)

    explicit operator bool() const { return !asset.empty() || loaded_.Get(); }
    // The same template: the same file, or the same one made by code.
    bool operator==(const TemplateRef& o) const {
        return asset == o.asset && (!asset.empty() || loaded_.Get() == o.loaded_.Get());
    }

    // The template's T, built on first use; nullptr for an empty entry or a file that cannot be built.
    T* Get() const {
        if (loadedPath_ != asset) {
            loadedPath_ = asset;
            loaded_ = nullptr;
            failed_ = false;
        }
        if (T* t = loaded_.Get()) return t;
        if (asset.empty() || failed_) return nullptr;
        try {
            GameObject* root = Assets::LoadPrefab(asset);
            loaded_ = root ? root->GetComponent<T>() : nullptr;
            if (!loaded_) Fail(asset + ": the root has no " + TypeOf<T>().name);
        } catch (const AssetError& e) {
            for (auto& p : e.problems()) Fail(p);
        }
        return loaded_.Get();
    }
    T* operator->() const { return Get(); }
    // The template's T if it is built already; never builds.
    T* IfBuilt() const { return loadedPath_ == asset ? loaded_.Get() : nullptr; }
    // A build of this file was tried and failed (its problems are logged); never builds.
    bool HasFailed() const { return loadedPath_ == asset && failed_; }

    static void Reflect(RecordBuilder<TemplateRef>& r) { r.Field("asset", &TemplateRef::asset); }

private:
    void Fail(const std::string& problem) const {
        failed_ = true;
        Log::Error(problem);
        NoteTemplateProblem(problem);
    }
    mutable std::string loadedPath_;
    mutable Ref<T> loaded_;
    mutable bool failed_ = false;
};

// The start-up's cheap check of templates built later: each named file is there (a regular file
// under assets/). Problems read "<where>[i]: ...".
template <class T>
void CheckTemplateFiles(const std::vector<TemplateRef<T>>& list, const std::string& where,
                        std::vector<std::string>& problems) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].asset.empty()) continue;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(Assets::Root() / list[i].asset, ec))
            problems.push_back(where + "[" + std::to_string(i) + "]: \"" + list[i].asset + "\" is not a file");
    }
}

}  // namespace twofold

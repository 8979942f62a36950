#pragma once
// RecordRef<T>: a layout field naming a record file (a configuration variant), written as
//   { "asset": "resources/variants/VariantA.json" }
// The record is read on first use and kept; a missing or broken file is logged once (its problems,
// each with file and place) and gives nullptr.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Assets.h"
#include "game/core/Common.h"

namespace twofold {

template <class T>
class RecordRef {
public:
    static constexpr const char* kTypeName = "record file reference";

    RecordRef() = default;
    explicit RecordRef(std::string path) : asset(std::move(path)) {}

    std::string asset;  // the file's path under assets/

    // The record, read on first use; nullptr when the file cannot be read.
    const T* Get() const {
        if (loadedPath_ != asset) {
            loadedPath_ = asset;
            loaded_.reset();
            failed_ = false;
        }
        if (loaded_ || failed_) return loaded_.get();
        auto value = std::make_shared<T>();
        try {
            Assets::LoadRecord(asset, *ValueTypeOf<T>(), value.get());
            loaded_ = std::move(value);
        } catch (const AssetError& e) {
            failed_ = true;
            for (auto& p : e.problems()) Log::Error(p);
        }
        return loaded_.get();
    }

    static void Reflect(RecordBuilder<RecordRef>& r) { r.Field("asset", &RecordRef::asset); }

private:
    mutable std::string loadedPath_;
    mutable std::shared_ptr<T> loaded_;
    mutable bool failed_ = false;
};

}  // namespace twofold

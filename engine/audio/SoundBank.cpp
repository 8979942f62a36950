#include "engine/audio/SoundBank.h"

namespace tf {

void SoundBank::Add(std::string name, SoundClip clip) {
    auto& slot = clips_[std::move(name)];
    if (slot) *slot = std::move(clip);  // in place: a voice playing the old clip must not dangle
    else slot = std::make_unique<SoundClip>(std::move(clip));
}

const SoundClip* SoundBank::Find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

std::vector<std::string> SoundBank::Names() const {
    std::vector<std::string> names;
    for (auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

}  // namespace tf

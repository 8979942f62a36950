#pragma once
// SoundBank: the game's sounds by name. Components ask for "coin" or "boss_hit"; which clip that
// is, and how it was made, is the bank's business.
//
//   SoundBank bank;
//   bank.Add("coin", MakeCoinClip());
//   const SoundClip* clip = bank.Find("coin");   // nullptr for a name it does not hold
//
// A clip added under a name it already holds replaces the old one; the bank owns its clips, and
// their addresses stay put while the bank lives (the mixer plays them in place).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace tf {

class SoundBank {
public:
    void Add(std::string name, SoundClip clip);
    const SoundClip* Find(std::string_view name) const;
    std::vector<std::string> Names() const;  // sorted
    size_t size() const { return clips_.size(); }

private:
    std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> clips_;
};

}  // namespace tf

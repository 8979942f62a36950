#pragma once
// The audio module's layout types (SoundEvent). The mixer itself belongs to the host: see Audio.h.
namespace tf {

void RegisterAudioTypes();

}  // namespace tf

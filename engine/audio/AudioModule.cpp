/*
 * Calls TypeOf for SoundEvent and discards the result.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/SoundEvent.h"

namespace tf {

void RegisterAudioTypes() { TypeOf<SoundEvent>(); }

}  // namespace tf

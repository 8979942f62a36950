// The window's sound device: what the host mixes reaches SDL's own output (its disk driver writes
// the device's samples to a file), with no gap while frames keep coming and no click at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/AudioHost.h"
#include "engine/audio/Audio.h"
#include "game/audio/GameSounds.h"

#ifdef TWOFOLD_WITH_RENDER
#include "app/SdlAudioOutput.h"
#endif

namespace app {
namespace {

namespace fs = std::filesystem;

#ifdef TWOFOLD_WITH_RENDER

std::vector<int16_t> ReadSamples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> samples(size_t(fs::file_size(file)) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
    return samples;
}

TEST(SdlAudioOutput, TheMixReachesTheDeviceWithoutGapsAndFadesOutOnStop) {
    const fs::path file = fs::temp_directory_path() / ("twofold-sdl-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    AudioHost::SetDeviceOpener(&SdlAudioOutput::OpenDevice);
    std::string error;
    {
        AudioHost host;
        ASSERT_TRUE(host.Start("", true, error)) << error;
        // Music and a tap, fed like the window feeds it: a frame's pump every 16 ms for 1.2 s.
        tf::Audio::PlayMusic(twofold::kMenuMusic, {.volume = 1.0f, .fadeSeconds = 0.05f});
        tf::Audio::Play(twofold::kButtonTapSound);
        for (int frame = 0; frame < 72; ++frame) {
            host.Pump(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        host.Stop();
    }
    AudioHost::SetDeviceOpener(nullptr);
    ::unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(fs::exists(file)) << "the disk driver wrote nothing: no device opened";
    const std::vector<int16_t> samples = ReadSamples(file);
    fs::remove(file);
    const size_t frames = samples.size() / 2;
    ASSERT_GT(frames, 44100u) << "less than a second of sound reached the device";

    // Past the first sound, the device never plays a stretch of digital silence (the queue
    // running dry) until the fade at the end.
    size_t first = 0;
    while (first < frames && samples[first * 2] == 0) ++first;
    ASSERT_LT(first, frames) << "the device played only silence";
    size_t last = frames;
    while (last > first && samples[(last - 1) * 2] == 0) --last;
    size_t zeros = 0, longest = 0;
    for (size_t i = first; i < last; ++i) {
        zeros = samples[i * 2] == 0 && samples[i * 2 + 1] == 0 ? zeros + 1 : 0;
        longest = std::max(longest, zeros);
    }
    EXPECT_LT(longest, 64u) << "a gap of " << longest << " silent frames: the queue ran dry";

    // The last sound before the device closed is the fade's end, near nothing.
    int tail = 0;
    for (size_t i = last > 20 ? last - 20 : 0; i < last; ++i) tail = std::max(tail, std::abs(int(samples[i * 2])));
    EXPECT_LT(tail, 300) << "the sound stops on a step (a click)";
}

#else

TEST(SdlAudioOutput, TheMixReachesTheDeviceWithoutGapsAndFadesOutOnStop) {
    GTEST_SKIP() << "this build has no SDL sound device (TWOFOLD_WITH_RENDER is off)";
}

#endif

}  // namespace
}  // namespace app

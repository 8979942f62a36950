#pragma once
// WAV files of mixed output: 16-bit PCM, interleaved stereo (or mono), at the mixer's rate.
//
//   WavWriter wav;
//   if (!wav.Open("a.wav", 44100, 2, &error)) ...
//   wav.Write(samples, frames);   // as mixed; the header is kept right on Close
//   wav.Close();                  // also on destruction
//
// The file is written as it goes, so a long run costs no memory; the header's sizes are filled
// in on Close. ReadWav reads such a file back (tests listen through it).
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool Open(const std::string& path, int rate, int channels, std::string* error);
    void Write(const int16_t* samples, int frames);  // frames * channels samples
    bool Close();                                    // false when a write failed (the file is incomplete)
    bool isOpen() const { return file_ != nullptr; }
    uint64_t frames() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    int rate_ = 44100;
    int channels_ = 2;
    uint64_t frames_ = 0;
    bool failed_ = false;
};

struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

// A 16-bit PCM WAV; nullopt with a reason in error for anything else.
std::optional<WavData> ReadWav(const std::string& path, std::string* error);

}  // namespace tf

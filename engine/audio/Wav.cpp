/*
 * Streams 16-bit samples to a WAV file and reads such files back. Open puts down a 44-byte header
 * with a data size of zero, Write appends samples and counts frames, and Close returns to the
 * start to write the real sizes. A failed write on the way is held in failed_ until Close reports
 * it.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tf {

namespace {

// Lowest byte first, whatever the machine: 0x12345678 becomes 78 56 34 12.
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = (unsigned char)(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
}
uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

void Header(unsigned char* h, int rate, int channels, uint64_t frames) {
    // The RIFF size is 36 + data in 32 bits, so data is capped where that sum would wrap.
    const uint32_t data = uint32_t(std::min<uint64_t>(frames * uint64_t(channels) * 2, 0xFFFFFFFFull - 36));
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, uint16_t(channels));
    Put32(h + 24, uint32_t(rate));
    // Bytes per second: 44100 in stereo gives 176400.
    Put32(h + 28, uint32_t(rate * channels * 2));
    Put16(h + 32, uint16_t(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, data);
}

}  // namespace

bool WavWriter::Open(const std::string& path, int rate, int channels, std::string* error) {
    // A file still open is finished first, so one writer can make several in turn.
    Close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        if (error) *error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    rate_ = rate;
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    unsigned char h[44];
    Header(h, rate, channels, 0);
    // Close rewrites this header with the sizes.
    failed_ = std::fwrite(h, 1, sizeof h, file_) != sizeof h;
    return true;
}

void WavWriter::Write(const int16_t* samples, int frames) {
    if (!file_ || frames <= 0) return;
    const size_t n = size_t(frames) * size_t(channels_);
    // Little-endian on every machine the game runs on; the file format is little-endian too.
    if (std::fwrite(samples, sizeof(int16_t), n, file_) != n) failed_ = true;
    frames_ += uint64_t(frames);
}

bool WavWriter::Close() {
    // A repeated Close, such as the destructor's, gives the earlier result again.
    if (!file_) return !failed_;
    std::FILE* f = file_;
    file_ = nullptr;
    unsigned char h[44];
    Header(h, rate_, channels_, frames_);
    bool ok = !failed_ && std::fseek(f, 0, SEEK_SET) == 0 && std::fwrite(h, 1, sizeof h, f) == sizeof h;
    // fclose stands first so that it runs even after a failure; it flushes buffered samples, so it
    // can fail too.
    ok = std::fclose(f) == 0 && ok;
    failed_ = !ok;
    return ok;
}

std::optional<WavData> ReadWav(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<WavData> {
        if (error) *error = path + ": " + why;
        return std::nullopt;
    };
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail("cannot open");
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return fail("not a WAV file");
    WavData wav;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const uint32_t size = Get32(chunk + 4);
        const size_t body = at + 8;
        // With this and the size test on the format chunk, no read goes past the end of bytes.
        if (body + size > bytes.size()) return fail("a chunk runs past the end of the file");
        if (!std::memcmp(chunk, "fmt ", 4)) {
            if (size < 16 || Get16(chunk + 8) != 1 || Get16(chunk + 22) != 16) return fail("not 16-bit PCM");
            wav.channels = Get16(chunk + 10);
            wav.rate = int(Get32(chunk + 12));
            haveFormat = true;
        } else if (!std::memcmp(chunk, "data", 4)) {
            if (!haveFormat) return fail("data before its format");
            // Two bytes make a sample, so an odd last byte is dropped.
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i) wav.samples[i] = int16_t(Get16(chunk + 8 + 2 * i));
            return wav;
        }
        // Chunks start on even offsets: a body of 5 bytes is followed by one of padding.
        at = body + size + (size & 1);
    }
    return fail("no data chunk");
}

}  // namespace tf

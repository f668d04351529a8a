#include "tools/capture/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kMaxFileBytes = size_t{256} << 20;  // about 23 minutes of CD-quality stereo

uint32_t Le(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

float SampleAt(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == kFormatFloat) {
        float f;
        std::memcpy(&f, p, sizeof f);
        return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
    }
    if (bits == 8) {
        return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit PCM is unsigned
    }
    const int bytes = bits / 8;
    const uint32_t raw = Le(p, bytes) << (32 - bits);  // sign bit to the top
    return static_cast<float>(static_cast<int32_t>(raw) / 2147483648.0);
}
}  // namespace

bool ParseWav(const std::vector<uint8_t>& bytes, WavSound& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = Le(chunk + 4, 4);
        const size_t body = pos + 8;
        if (size > bytes.size() - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                error = "the format chunk is too short";
                return false;
            }
            format = static_cast<uint16_t>(Le(chunk + 8, 2));
            channels = static_cast<uint16_t>(Le(chunk + 10, 2));
            rate = Le(chunk + 12, 4);
            bits = static_cast<uint16_t>(Le(chunk + 22, 2));
            if (format == kFormatExtensible && size >= 26) {
                format = static_cast<uint16_t>(Le(chunk + 32, 2));  // the sub-format's first two bytes
            }
            const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool real = format == kFormatFloat && bits == 32;
            if (!(pcm || real) || channels == 0 || rate < 8000 || rate > 384000) {
                error = "unsupported sample format (PCM 8-32 bits or 32-bit float, 8-384 kHz)";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data chunk comes before the format chunk";
                return false;
            }
            const size_t frameBytes = size_t{channels} * (bits / 8);
            const size_t frames = size / frameBytes;
            out.sampleRate = static_cast<int>(rate);
            out.samples.assign(frames, 0.0f);
            for (size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (size_t c = 0; c < channels; ++c) {
                    sum += SampleAt(bytes.data() + body + f * frameBytes + c * (bits / 8), format, bits);
                }
                out.samples[f] = sum / channels;
            }
            return true;
        }
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    error = "no data chunk";
    return false;
}

bool ReadWavFile(const std::string& path, WavSound& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > kMaxFileBytes) {
        error = path + " is too large";
        return false;
    }
    in.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    if (!ParseWav(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<uint8_t> MakeWav16(int sampleRate, const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, kFormatPcm, 2);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(sampleRate), 4);
    PutLe(out, static_cast<uint32_t>(sampleRate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (float s : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLe(out, static_cast<uint16_t>(v), 2);
    }
    return out;
}

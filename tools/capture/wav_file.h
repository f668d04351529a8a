#pragma once
// Reading a WAV file for px300-capture --input: PCM of 8, 16, 24 or 32 bits or 32-bit float, any
// number of channels (mixed down to mono), at most 256 MB. The file is untrusted: anything else gives
// an error text.
#include <string>
#include <vector>

struct WavSound {
    int sampleRate = 0;
    std::vector<float> samples;  // mono, -1.0 to 1.0
};

// False with a readable reason in error when the file cannot be read or is no WAV this understands.
bool ReadWavFile(const std::string& path, WavSound& out, std::string& error);
// The same from the file's bytes.
bool ParseWav(const std::vector<uint8_t>& bytes, WavSound& out, std::string& error);
// A mono 16-bit PCM file of samples, for tests and benches.
std::vector<uint8_t> MakeWav16(int sampleRate, const std::vector<float>& samples);

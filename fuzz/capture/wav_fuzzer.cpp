// px300-capture --input reads any file it is given: the WAV parser, then the spectrum of what it read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/capture/spectrum.h"
#include "tools/capture/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    WavSound sound;
    std::string error;
    if (ParseWav(bytes, sound, error)) {
        CSpectrumMaker maker(sound.sampleRate);
        maker.Make(sound.samples);
    }
    return 0;
}

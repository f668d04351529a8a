// One step of each keyboard light mode over the keyboard's 170 lights, as the keyboard's light thread runs
// it when the mode's interval is due (every 1 to 10 ms). Reactive modes get a key press or release every
// 32 steps; the sound display gets new spectrum values at every step; mode 0 runs the custom-group
// animation with an entry on every light.
#include <benchmark/benchmark.h>

#include <vector>

#include "devices/keyboard/keyboard_audio.h"
#include "devices/keyboard/keyboard_effects.h"

namespace {

constexpr int kPressEvery = 32;

LightInfoRecord BenchLight(uint8_t mode) {
    LightInfoRecord light;
    light.mode = mode;
    light.brightness = 3;
    light.speed = 4;
    light.direction = 1;
    light.multiColor = 1;
    light.red = 200;
    light.green = 40;
    return light;
}

std::vector<LightZoneEntry> CustomEntries() {
    std::vector<LightZoneEntry> entries(kKeyboardLights);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i] =
            LightZoneEntry{static_cast<uint8_t>(i % 5), 3, 4, 1, static_cast<uint8_t>(i % 2), 200, 10, 50, 1};
    }
    return entries;
}

void BM_KeyboardMode(benchmark::State& state) {
    const LightInfoRecord light = BenchLight(static_cast<uint8_t>(state.range(0)));
    const std::vector<LightZoneEntry> entries = CustomEntries();
    KeyboardEffectState effects;
    std::vector<LightEntry> lights(kKeyboardLights);
    uint64_t step = 0;
    for (auto _ : state) {
        ++step;
        if (step % kPressEvery == 0) {
            effects.keyPresses.Post(
                {static_cast<uint8_t>(step / kPressEvery % 132), step / kPressEvery % 2 == 0});
        }
        StepKeyboardMode(light, effects, lights, {entries, step});
        benchmark::DoNotOptimize(lights.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kKeyboardLights);
}

// Mode 29 in each display pattern, fed new spectrum values before every step.
void BM_KeyboardSoundDisplay(benchmark::State& state) {
    const LightInfoRecord light = BenchLight(29);
    KeyboardEffectState effects;
    effects.audio.display.audioMode = static_cast<uint8_t>(state.range(0));
    effects.audio.display.sevenColor = 1;
    std::vector<LightEntry> lights(kKeyboardLights);
    std::vector<uint32_t> spectrum(kSpectrumValues);
    uint32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < spectrum.size(); ++i) {
            spectrum[i] = (frame * 37 + i * 211) % 2600;
        }
        FeedAudioSpectrum(light, effects, spectrum);
        StepKeyboardMode(light, effects, lights);
        benchmark::DoNotOptimize(lights.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kKeyboardLights);
}

}  // namespace

// Every mode the keyboard steps itself (the shared effects are measured in light_effects_bench).
void KeyboardModes(benchmark::internal::Benchmark* bench) {
    for (int mode :
         {0, 1, 2, 3, 4, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 30, 41, 42, 43, 44, 45}) {
        bench->Arg(mode);
    }
}

BENCHMARK(BM_KeyboardMode)->ArgName("mode")->Apply(KeyboardModes);
BENCHMARK(BM_KeyboardSoundDisplay)->ArgName("pattern")->DenseRange(0, 6);

BENCHMARK_MAIN();

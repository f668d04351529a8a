// One render of each shared effect, one frame of per-LED entries and one pass of the user effect player
// into a full keyboard's 170 lights, as the light thread does on every due tick, and the encoding of a
// 170-light frame; the frame timer allows 5 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "devices/led_entries.h"
#include "devices/light_effects.h"
#include "devices/user_effect_player.h"

namespace {
constexpr size_t kLights = 170;

void BM_RenderSharedEffect(benchmark::State& state) {
    const auto renderer = static_cast<LightRenderer>(state.range(0));
    LightInfoRecord light;
    light.brightness = 3;
    light.speed = 4;
    light.direction = 1;
    light.multiColor = 1;
    EffectState effect;
    std::vector<LightEntry> lights(kLights);
    uint64_t nowMs = 0;
    for (auto _ : state) {
        nowMs += 1;
        RenderSharedEffect(renderer, light, effect, nowMs, lights);
        benchmark::DoNotOptimize(lights.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLights));
}

void BM_SyncEffect(benchmark::State& state) {
    LightInfoRecord light;
    light.brightness = 4;
    light.multiColor = 1;
    EffectState effect;
    uint64_t nowMs = 0;
    for (auto _ : state) {
        nowMs += 1;
        benchmark::DoNotOptimize(StepSyncEffect(static_cast<int>(state.range(0)), light, effect, nowMs));
    }
}

// Every LED with an entry, the five kinds in turn.
void BM_LedEntries(benchmark::State& state) {
    std::vector<LightZoneEntry> entries(kLights);
    for (size_t i = 0; i < kLights; ++i) {
        entries[i] = LightZoneEntry{static_cast<uint8_t>(i % 5), 3, 4, 1, static_cast<uint8_t>(i % 2), 200, 10, 50, 1};
    }
    std::vector<LedEntryState> states(kLights);
    std::vector<LightEntry> lights(kLights);
    uint64_t nowMs = 0;
    for (auto _ : state) {
        nowMs += 2;
        RenderLedEntries(entries, states, nowMs, lights);
        benchmark::DoNotOptimize(lights.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLights));
}

// One pass of a one-step user effect of the given step kind.
void BM_UserEffectPass(benchmark::State& state) {
    EffectStep step;
    step.mode = static_cast<uint8_t>(state.range(0));
    step.brightness = 4;
    step.speed = 4;
    step.multiColor = 1;
    step.time = 1000;
    const std::vector<EffectStep> steps = {step};
    LightInfoRecord light;
    light.speed = 4;
    UserEffectState effect;
    std::vector<LightEntry> lights(kLights);
    uint64_t nowMs = 0;
    for (auto _ : state) {
        nowMs += 2;
        PlayUserEffect(steps, light, effect, nowMs, lights);
        benchmark::DoNotOptimize(lights.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLights));
}

void BM_EncodeLightFrame(benchmark::State& state) {
    std::vector<LightEntry> lights(kLights);
    for (size_t i = 0; i < kLights; ++i) {
        lights[i] = LightEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 77, static_cast<uint8_t>(i * 3)};
    }
    for (auto _ : state) {
        std::vector<uint8_t> frame = EncodeLightFrame(lights);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kLights));
}
}  // namespace

BENCHMARK(BM_RenderSharedEffect)
    ->DenseRange(static_cast<int>(LightRenderer::Spectrum), static_cast<int>(LightRenderer::Off));
BENCHMARK(BM_SyncEffect)->DenseRange(0, 4);
BENCHMARK(BM_LedEntries);
BENCHMARK(BM_UserEffectPass)->Arg(STEP_BREATHING)->Arg(STEP_STATIC)->Arg(STEP_FLASH)->Arg(STEP_WAVE)->Arg(STEP_SPECTRUM);
BENCHMARK(BM_EncodeLightFrame);
BENCHMARK_MAIN();

// One render of each shared effect into a full keyboard's 170 lights, as the light thread does on every
// due tick; the frame timer allows 5 ms per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "devices/light_effects.h"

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
}  // namespace

BENCHMARK(BM_RenderSharedEffect)
    ->DenseRange(static_cast<int>(LightRenderer::Spectrum), static_cast<int>(LightRenderer::Off));
BENCHMARK(BM_SyncEffect)->DenseRange(0, 4);
BENCHMARK_MAIN();

// Asset libraries: loading and parsing the shipped libraries, and making objects from them.
// Memory per object is the heap growth per made object (mallinfo2), reported as a counter.
#include "platform/display/Clip.h"
#include "platform/library/AssetLibrary.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform;

namespace {

std::string assetPath(const char* key) {
    return std::string(PIRULANDA_SOURCE_DIR) + "/" + key + ".json";
}

void BM_LoadLibrary(benchmark::State& state, const char* key) {
    std::string path = assetPath(key);
    if (!std::filesystem::exists(path)) {
        state.SkipWithError("library not found");
        return;
    }
    for (auto _ : state) {
        auto lib = AssetLibrary::loadFile(path);
        benchmark::DoNotOptimize(lib);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK_CAPTURE(BM_LoadLibrary, loadingLibrary, "assets/loadingLibrary")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLibrary, audio, "assets/audio")->Unit(benchmark::kMillisecond);

void BM_CreatePreLoading(benchmark::State& state) {
    auto lib = AssetLibrary::loadFile(assetPath("assets/loadingLibrary"));
    std::vector<DisplayObjectPtr> kept;
    kept.reserve(1000);
    size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 100; ++i)
        kept.push_back(lib->create("PreLoading"));
    size_t after = mallinfo2().uordblks;
    kept.clear();
    for (auto _ : state) {
        auto o = lib->create("PreLoading");
        benchmark::DoNotOptimize(o);
    }
    state.counters["bytes_per_object"] = static_cast<double>(after - before) / 100.0;
}
BENCHMARK(BM_CreatePreLoading)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

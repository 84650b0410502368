// Asset libraries: loading and parsing the shipped libraries, and making objects from them.
// Memory per object is the heap growth per made object (mallinfo2), reported as a counter.
#include "platform/display/Clip.h"
#include "platform/library/AssetLibrary.h"
#include "platform/library/LibraryParser.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace platform;

namespace {

// Keys carry their folder but no extension: "assets/audio" becomes assets/audio.json under the
// source folder.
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

// The parse alone, as the loader runs it on the frame loop: the cut into classes, then
// every class read. Bytes per second is the figure a slice of the loader is sized by.
void BM_ParseLibrary(benchmark::State& state, const char* key) {
    std::string path = assetPath(key);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        state.SkipWithError("library not found");
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    for (auto _ : state) {
        LibraryParse parse(path, json);
        while (!parse.step(SIZE_MAX)) {
        }
        benchmark::DoNotOptimize(parse.take());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(json.size()));
}
BENCHMARK_CAPTURE(BM_ParseLibrary, cakefactoryLibrary, "assets/cakefactoryLibrary")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseLibrary, windowLibrary, "assets/windowLibrary")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseLibrary, makeupLibrary, "assets/makeupLibrary")
    ->Unit(benchmark::kMillisecond);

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

// Start-up of the whole program, headless: from launch to the interactive title screen
// (the login state active), on a first start (the shipped database copied into an empty
// storage folder) and on a later start. Wall time of the process, virtual clock inside.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

fs::path scratch() {
    fs::path dir =
        fs::temp_directory_path() / ("pirulanda_startup_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "title.txt") << "until state LoginGameState within 20000\nquit\n";
    return dir;
}

int run(const fs::path& dir, const fs::path& storage) {
    std::string cmd = "SDL_AUDIODRIVER=dummy '" + std::string(PIRULANDA_BINARY) +
                      "' --headless --script '" + (dir / "title.txt").string() + "' --storage '" +
                      storage.string() + "' >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

void BM_StartToTitleFirstStart(benchmark::State& state) {
    fs::path dir = scratch();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir / "storage");
        state.ResumeTiming();
        if (run(dir, dir / "storage") != 0) state.SkipWithError("the program failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToTitleFirstStart)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToTitleLaterStart(benchmark::State& state) {
    fs::path dir = scratch();
    run(dir, dir / "storage");
    for (auto _ : state) {
        if (run(dir, dir / "storage") != 0) state.SkipWithError("the program failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StartToTitleLaterStart)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();

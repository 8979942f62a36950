// Preferences throughput: memory store, and the SQLite store's reads and durable writes; the
// main thread's time in a frame that saves (p50/p99/max, ms), against waiting for the disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/Preferences.h"

namespace {

namespace fs = std::filesystem;

// A SQLite store in a fresh temp folder, removed afterwards.
struct TempSqlite {
    fs::path folder = fs::temp_directory_path() / ("twofold-bench-storage-" + std::to_string(getpid()));
    std::unique_ptr<tf::SqlitePreferences> store;
    TempSqlite() {
        fs::remove_all(folder);
        store = tf::SqlitePreferences::Open((folder / "prefs.sqlite").string(), nullptr);
    }
    ~TempSqlite() {
        store.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void BM_MemorySetGetInt(benchmark::State& state) {
    tf::MemoryPreferences store;
    int i = 0;
    for (auto _ : state) {
        store.SetInt("ScoreMoneyKey", ++i);
        benchmark::DoNotOptimize(store.GetInt("ScoreMoneyKey"));
    }
}
BENCHMARK(BM_MemorySetGetInt);

void BM_SqliteGetInt(benchmark::State& state) {
    TempSqlite db;
    for (int k = 0; k < 64; ++k) db.store->SetInt("Slot " + std::to_string(k), k);
    for (auto _ : state) benchmark::DoNotOptimize(db.store->GetInt("Slot 17"));
}
BENCHMARK(BM_SqliteGetInt);

// A set in memory; the disk is left to the save thread at the frame's end.
void BM_SqliteSetInt(benchmark::State& state) {
    TempSqlite db;
    int i = 0;
    for (auto _ : state) db.store->SetInt("ScoreMoneyKey", ++i);
}
BENCHMARK(BM_SqliteSetInt);

// One frame's saving on the main thread, frames 10 ms apart: a completed level's batch (level,
// order, coins) and the end-of-frame Flush. Arg 1 waits for the disk as well (Sync), as every
// save did when each write was synced on the main thread.
void BM_SqliteFrameThatSaves(benchmark::State& state) {
    TempSqlite db;
    const bool wait = state.range(0) != 0;
    std::vector<double> ms;
    int level = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        db.store->BeginBatch();
        db.store->SetInt("HighScoreLevelIndex", ++level);
        db.store->SetInt("LevelIndexSortKey", level);
        db.store->SetInt("ScoreMoneyKey", level * 7);
        db.store->EndBatch(true);
        if (wait) db.store->Sync();
        else db.store->Flush();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1e3);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the rest of the frame
    }
    db.store->Sync();
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_SqliteFrameThatSaves)->Arg(0)->Arg(1)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Preferences throughput: memory store, and the SQLite store's reads and durable writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

// Each set is a synced transaction: this measures the disk as much as the code.
void BM_SqliteSetInt(benchmark::State& state) {
    TempSqlite db;
    int i = 0;
    for (auto _ : state) db.store->SetInt("ScoreMoneyKey", ++i);
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

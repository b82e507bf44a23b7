// Speed of the registry stand-in, against a floor measured in the same run: enumerating every
// value of a key of 400 values, against as many queries of the one value of a registry that
// holds nothing else. A registry that read and parsed its whole file at every call would make
// the enumeration grow with the square of the values, and its ratio with the key's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support/ratio_reporter.h"
#include "com/winreg.h"

namespace {

namespace fs = std::filesystem;

constexpr DWORD kValues = 400;

fs::path &Folder()
{
    static fs::path folder;
    return folder;
}

void UseRegistry(const char *name) { setenv("COM_REGISTRY", (Folder() / name).c_str(), 1); }

HKEY OpenKey()
{
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, u"Bench", 0, KEY_READ, &key);
    return key;
}

// The key Bench with `count` values Value0, Value1, ...
void FillKey(DWORD count)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    for (DWORD i = 0; i < count; ++i) {
        const std::string name = "Value" + std::to_string(i);
        const std::u16string wide(name.begin(), name.end());
        RegSetValueExW(key, wide.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE *>(&i),
                       sizeof i);
    }
    RegCloseKey(key);
}

void BM_FloorQueryOneValue(benchmark::State &state)
{
    UseRegistry("small");
    HKEY key = OpenKey();
    for (auto _ : state) {
        for (DWORD i = 0; i < kValues; ++i) {
            DWORD value = 0, size = sizeof value;
            RegQueryValueExW(key, u"Value0", nullptr, nullptr, reinterpret_cast<BYTE *>(&value),
                             &size);
            benchmark::DoNotOptimize(value);
        }
    }
    RegCloseKey(key);
}

void BM_EnumerateEveryValue(benchmark::State &state)
{
    UseRegistry("large");
    HKEY key = OpenKey();
    for (auto _ : state) {
        DWORD index = 0;
        WCHAR name[32];
        DWORD length = 32;
        while ((length = 32, RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr,
                                           nullptr)) == ERROR_SUCCESS)
            ++index;
        if (index != kValues) state.SkipWithError("the key lost values");
    }
    RegCloseKey(key);
}

BENCHMARK(BM_FloorQueryOneValue)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EnumerateEveryValue)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/registry-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    Folder() = pattern;
    std::printf("Filling a key with %u values...\n", static_cast<unsigned>(kValues));
    UseRegistry("small");
    FillKey(1);
    UseRegistry("large");
    FillKey(kValues);
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const auto ratio = reporter.Ratio("BM_EnumerateEveryValue/iterations:5",
                                          "BM_FloorQueryOneValue/iterations:5"))
        std::printf(
            "\nEnumerating %u values / as many queries of a lone value: %.2fx (goal <= 2x)\n",
            static_cast<unsigned>(kValues), *ratio);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    benchmark::Shutdown();
    return 0;
}

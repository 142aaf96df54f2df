// Cost of the two number conversions every calculation goes through.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "results/number_format.h"
#include "results/number_value.h"

namespace {

// Values as the result windows see them: ordinary results, exact halves, tiny and huge.
constexpr std::array<double, 8> kValues = {
    1234.5678,        98.60000000000001,  0.0005, 2.0005, 999999.9995, 1e-20,
    4168181825.44058, 1234567890123456.5,
};

// Each iteration formats the next entry of kValues and wraps round after the eighth, so the time
// is an average over all eight kinds of value; DoNotOptimize keeps the unused result from being
// optimised away.
void BM_FormatResult(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pelmar::FormatResult(pelmar::kResultFormat, kValues[i]));
        i = (i + 1) % kValues.size();
    }
}
BENCHMARK(BM_FormatResult);

// Same cycling through kValues as BM_FormatResult, so the two timings cover the same values.
void BM_SingleResultText(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pelmar::SingleResultText(kValues[i]));
        i = (i + 1) % kValues.size();
    }
}
BENCHMARK(BM_SingleResultText);

// The six texts are parsed in turn in the same round-robin way as the formatting benchmarks above.
void BM_NumberValue(benchmark::State& state) {
    const std::array<std::string, 6> texts = {"12.5",    "98765.4321", "1 000",
                                              "-2.5D-3", "&HFFFF",     "123456789012345678901234"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(pelmar::NumberValue(texts[i]));
        i = (i + 1) % texts.size();
    }
}
BENCHMARK(BM_NumberValue);

}  // namespace

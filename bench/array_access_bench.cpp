// corvid-array-bench: what the runtime's arrays cost where programs lean on them: element
// access in inner loops, and growing an array one element at a time (ArrayRedim for
// numbers, ArrayPushText for texts). Each figure is measured beside std::vector doing the
// same work in the same run; the best of several rounds is reported, in nanoseconds per
// element.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "corvid/core.h"

using namespace corvid;

namespace {

// Each measurement runs this many times, and only the fastest round counts.
constexpr int kRounds = 5;
// The grid holds 1024 × 1024 = 1,048,576 doubles, which is 8 MiB in each container.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 1024;

// Keeps results alive so the compiler cannot drop the loops that make them.
volatile double g_sink = 0;

// Best time of the rounds, in nanoseconds per element.
double BestNsPerElement(int64_t elements, const std::function<void()>& work) {
    // This starts above any real time, so the first round always becomes the best.
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count());
    }
    // The best whole-round time is divided by the element count. For example, 2 ms over 1,048,576
    // elements is about 1.907 ns.
    return best / static_cast<double>(elements);
}

void Print(const char* what, double arrayNs, double vectorNs) {
    // A ratio above 1 means the VarArray side took longer per element than std::vector.
    std::printf("%-44s VarArray %8.3f ns   std::vector %8.3f ns   ratio %6.2f\n", what, arrayNs, vectorNs,
                arrayNs / vectorNs);
}

void MeasureAccess() {
    VarArray<double> grid;
    ArrayDim(grid, kWidth, kHeight);
    std::vector<double> plain(static_cast<size_t>(kWidth) * kHeight);
    const int64_t count = int64_t{kWidth} * kHeight;

    Print("write 1024 x 1024 doubles, (x, y)",
          BestNsPerElement(count,
                           [&] {
                               for (int32_t y = 0; y < kHeight; ++y)
                                   for (int32_t x = 0; x < kWidth; ++x) ArrayAt(grid, x, y) = x + y;
                           }),
          BestNsPerElement(count, [&] {
              for (int32_t y = 0; y < kHeight; ++y)
                  for (int32_t x = 0; x < kWidth; ++x) plain[static_cast<size_t>(x + y * kWidth)] = x + y;
          }));

    Print("sum 1024 x 1024 doubles, (x, y)",
          BestNsPerElement(count,
                           [&] {
                               double sum = 0;
                               for (int32_t y = 0; y < kHeight; ++y)
                                   for (int32_t x = 0; x < kWidth; ++x) sum += ArrayAt(grid, x, y);
                               // Storing into the volatile sink keeps the sum used, so the loop is
                               // not dropped.
                               g_sink = sum;
                           }),
          BestNsPerElement(count, [&] {
              double sum = 0;
              for (int32_t y = 0; y < kHeight; ++y)
                  for (int32_t x = 0; x < kWidth; ++x) sum += plain[static_cast<size_t>(x + y * kWidth)];
              g_sink = sum;
          }));

    // The VarArray side repeats the loop of the row before, so this row compares it against the
    // vector's bounds-checked .at().
    Print("sum 1024 x 1024 doubles, checked .at()",
          BestNsPerElement(count,
                           [&] {
                               double sum = 0;
                               for (int32_t y = 0; y < kHeight; ++y)
                                   for (int32_t x = 0; x < kWidth; ++x) sum += ArrayAt(grid, x, y);
                               g_sink = sum;
                           }),
          BestNsPerElement(count, [&] {
              double sum = 0;
              for (int32_t y = 0; y < kHeight; ++y)
                  for (int32_t x = 0; x < kWidth; ++x) sum += plain.at(static_cast<size_t>(x + y * kWidth));
              g_sink = sum;
          }));

    // Scattered reads: a table lookup driven by the data, as a palette or tile map does.
    VarArray<int32_t> table;
    ArrayDim(table, 4096);
    std::vector<int32_t> plainTable(4096);
    // The unsigned product wraps modulo 2^32, and the remainder keeps every entry in 0..4095. Each
    // entry is therefore a valid index into the same table, and both tables get identical values.
    for (int32_t i = 0; i < 4096; ++i) ArrayAt(table, i) = plainTable[static_cast<size_t>(i)] = (i * 2654435761u) % 4096;
    // This is 4 << 20 = 4,194,304 lookups per round.
    constexpr int64_t kLookups = 4 << 20;
    Print("chained lookups in 4096 int32",
          BestNsPerElement(kLookups,
                           [&] {
                               int32_t at = 0;
                               // Each index is the result of the previous lookup, so the reads
                               // form one dependent chain and cannot overlap.
                               for (int64_t i = 0; i < kLookups; ++i) at = ArrayAt(table, at);
                               g_sink = at;
                           }),
          BestNsPerElement(kLookups, [&] {
              int32_t at = 0;
              for (int64_t i = 0; i < kLookups; ++i) at = plainTable[static_cast<size_t>(at)];
              g_sink = at;
          }));
}

void MeasureGrowth(int32_t count) {
    const std::string numbers = "grow by one to " + std::to_string(count) + " int32 (ArrayRedim)";
    Print(numbers.c_str(),
          BestNsPerElement(count,
                           [&] {
                               VarArray<int32_t> array;
                               for (int32_t i = 0; i < count; ++i) {
                                   // The array is resized to one element more on every step, which
                                   // is the cost being measured.
                                   ArrayRedim(array, i + 1);
                                   ArrayAt(array, i) = i;
                               }
                               g_sink = ArrayAt(array, -1);
                           }),
          BestNsPerElement(count, [&] {
              std::vector<int32_t> plain;
              for (int32_t i = 0; i < count; ++i) {
                  // The vector is grown by exactly one element per step as well, matching the
                  // ArrayRedim side rather than using push_back.
                  plain.resize(static_cast<size_t>(i) + 1);
                  plain[static_cast<size_t>(i)] = i;
              }
              g_sink = plain.back();
          }));

    const std::string texts = "append " + std::to_string(count) + " texts (ArrayPushText)";
    const VarString line("a line of text");
    Print(texts.c_str(),
          BestNsPerElement(count,
                           [&] {
                               VarArray<VarString> array;
                               for (int32_t i = 0; i < count; ++i) ArrayPushText(array, line);
                               g_sink = ArrayBounds(array, 0);
                           }),
          BestNsPerElement(count, [&] {
              std::vector<VarString> plain;
              for (int32_t i = 0; i < count; ++i) plain.push_back(line);
              g_sink = static_cast<double>(plain.size());
          }));
}

}  // namespace

int main() {
    MeasureAccess();
    // The same growth is timed at three sizes; if the per-element figure climbs with the count,
    // each one-element grow costs more as the container gets larger.
    for (int32_t count : {1000, 10000, 40000}) MeasureGrowth(count);
    return 0;
}

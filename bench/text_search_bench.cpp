// corvid-text-bench: what TextFind costs on a long text beside std::string::find and glibc's
// memmem in the same run, for short and long patterns, and how many RandomInt calls (one
// whole ISAAC round each) a second holds. The best of several rounds is reported.
//
// The text is 1 MB of pseudo-random lower-case words; each pattern is more such words, put
// at the very end, so a search reads the whole text unless a short pattern happens to occur
// earlier (all three searches then stop at the same place).
#include <string.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "corvid/core.h"

using namespace corvid;

namespace {

constexpr int kRounds = 5;
constexpr int kSearchesPerRound = 20;
constexpr size_t kTextSize = 1 << 20;

volatile int64_t g_sink = 0;

// Best time of the rounds, in microseconds per call.
double BestMicroseconds(int calls, const std::function<void()>& work) {
    double best = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
    }
    return best / calls;
}

std::string MakeText(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    text.reserve(size);
    while (text.size() < size) {
        const int wordLength = 2 + static_cast<int>(random() % 8);
        for (int i = 0; i < wordLength; ++i) text += static_cast<char>('a' + random() % 26);
        text += ' ';
    }
    text.resize(size);
    return text;
}

void MeasureSearch(const std::string& text, const std::string& pattern) {
    const VarString haystack{std::string_view(text)};
    const VarString needle{std::string_view(pattern)};
    const size_t expected = text.find(pattern);

    const double textFind = BestMicroseconds(kSearchesPerRound, [&] {
        for (int i = 0; i < kSearchesPerRound; ++i) g_sink = g_sink + TextFind(haystack, needle, 0);
    });
    const double stringFind = BestMicroseconds(kSearchesPerRound, [&] {
        for (int i = 0; i < kSearchesPerRound; ++i) g_sink = g_sink + static_cast<int64_t>(text.find(pattern));
    });
    const double memmemFind = BestMicroseconds(kSearchesPerRound, [&] {
        for (int i = 0; i < kSearchesPerRound; ++i) {
            const void* found = memmem(text.data(), text.size(), pattern.data(), pattern.size());
            g_sink = g_sink + (static_cast<const char*>(found) - text.data());
        }
    });
    if (TextFind(haystack, needle, 0) != static_cast<int32_t>(expected)) std::printf("MISMATCH\n");

    const double megabytes = static_cast<double>(text.size()) / (1 << 20);
    std::printf("%3zu-byte pattern  TextFind %8.1f us (%6.2f GB/s)   std::string::find %8.1f us   memmem %8.1f us\n",
                pattern.size(), textFind, megabytes / 1024 / (textFind * 1e-6), stringFind, memmemFind);
}

void MeasureRandom() {
    constexpr int kCalls = 1000000;
    SeedRandom(1);
    const double microseconds = BestMicroseconds(kCalls, [&] {
        for (int i = 0; i < kCalls; ++i) g_sink = g_sink + RandomInt(1000);
    });
    std::printf("RandomInt            %8.3f us per call, %.2f million calls per second\n", microseconds,
                1.0 / microseconds);
}

}  // namespace

int main() {
    const std::string text = MakeText(kTextSize, 2024);
    std::printf("Searching a 1 MB text for a pattern at its end (best of %d rounds):\n", kRounds);
    for (size_t patternLength : {size_t{4}, size_t{8}, size_t{32}, size_t{128}}) {
        const std::string pattern = MakeText(patternLength, static_cast<unsigned>(patternLength));
        std::string withPattern = text;
        withPattern.replace(withPattern.size() - patternLength, patternLength, pattern);
        MeasureSearch(withPattern, pattern);
    }
    MeasureRandom();
    return 0;
}

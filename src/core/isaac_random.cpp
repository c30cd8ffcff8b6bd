// The ISAAC generator: mixing, initialisation and the generation round exactly as
// published, so its output can be compared word for word with the reference output.
#include "core/isaac_random.h"

namespace corvid {
namespace {

// The golden ratio as a 32-bit fraction: the arbitrary but fixed start of every mix.
constexpr uint32_t kGoldenRatio = 0x9E3779B9u;
constexpr int kWarmUpMixes = 4;
constexpr int kSeedMixes = 32;

}  // namespace

IsaacGenerator::MixingVariables IsaacGenerator::GoldenRatioVariables() {
    return {kGoldenRatio, kGoldenRatio, kGoldenRatio, kGoldenRatio,
            kGoldenRatio, kGoldenRatio, kGoldenRatio, kGoldenRatio};
}

void IsaacGenerator::Mix(MixingVariables& v) {
    v.a ^= v.b << 11; v.d += v.a; v.b += v.c;
    v.b ^= v.c >> 2;  v.e += v.b; v.c += v.d;
    v.c ^= v.d << 8;  v.f += v.c; v.d += v.e;
    v.d ^= v.e >> 16; v.g += v.d; v.e += v.f;
    v.e ^= v.f << 10; v.h += v.e; v.f += v.g;
    v.f ^= v.g >> 4;  v.a += v.f; v.g += v.h;
    v.g ^= v.h << 8;  v.b += v.g; v.h += v.a;
    v.h ^= v.a >> 9;  v.c += v.h; v.a += v.b;
}

void IsaacGenerator::InitialiseStandard() {
    memory_.fill(0);
    accumulator_ = lastResult_ = counter_ = 0;
    InitialiseFrom(GoldenRatioVariables());
}

void IsaacGenerator::Seed(int32_t seed) {
    results_.fill(0);
    memory_.fill(0);
    accumulator_ = lastResult_ = counter_ = 0;
    MixingVariables v = GoldenRatioVariables();
    for (int i = 0; i < kSeedMixes; ++i) {
        v.a += static_cast<uint32_t>(seed);
        Mix(v);
    }
    InitialiseFrom(v);
}

void IsaacGenerator::InitialiseFrom(MixingVariables v) {
    for (int i = 0; i < kWarmUpMixes; ++i) Mix(v);

    // Two passes, so that every result word (the seed material) affects every state word.
    const auto storeGroup = [this](MixingVariables& m, int i) {
        memory_[i] = m.a; memory_[i + 1] = m.b; memory_[i + 2] = m.c; memory_[i + 3] = m.d;
        memory_[i + 4] = m.e; memory_[i + 5] = m.f; memory_[i + 6] = m.g; memory_[i + 7] = m.h;
    };
    for (int i = 0; i < kWords; i += 8) {
        v.a += results_[i]; v.b += results_[i + 1]; v.c += results_[i + 2]; v.d += results_[i + 3];
        v.e += results_[i + 4]; v.f += results_[i + 5]; v.g += results_[i + 6]; v.h += results_[i + 7];
        Mix(v);
        storeGroup(v, i);
    }
    for (int i = 0; i < kWords; i += 8) {
        v.a += memory_[i]; v.b += memory_[i + 1]; v.c += memory_[i + 2]; v.d += memory_[i + 3];
        v.e += memory_[i + 4]; v.f += memory_[i + 5]; v.g += memory_[i + 6]; v.h += memory_[i + 7];
        Mix(v);
        storeGroup(v, i);
    }

    GenerateRound();
}

// The published round, unrolled by four (the accumulator's shift cycles through four forms)
// and split in halves (each word's partner lies 128 words away), so no step needs a modulo.
void IsaacGenerator::GenerateRound() {
    constexpr int kHalf = kWords / 2;
    uint32_t accumulator = accumulator_;
    uint32_t last = lastResult_ + ++counter_;
    const auto step = [&](int i, uint32_t shifted, int partner) {
        const uint32_t x = memory_[i];
        accumulator = shifted + memory_[partner];
        const uint32_t y = memory_[(x >> 2) & (kWords - 1)] + accumulator + last;
        memory_[i] = y;
        last = memory_[(y >> 10) & (kWords - 1)] + x;
        results_[i] = last;
    };
    for (int half = 0; half < 2; ++half) {
        const int first = half * kHalf;
        const int partnerOffset = half == 0 ? kHalf : -kHalf;
        for (int i = first; i < first + kHalf; i += 4) {
            step(i, accumulator ^ (accumulator << 13), i + partnerOffset);
            step(i + 1, accumulator ^ (accumulator >> 6), i + 1 + partnerOffset);
            step(i + 2, accumulator ^ (accumulator << 2), i + 2 + partnerOffset);
            step(i + 3, accumulator ^ (accumulator >> 16), i + 3 + partnerOffset);
        }
    }
    accumulator_ = accumulator;
    lastResult_ = last;
    resultCount_ = kWords;
}

}  // namespace corvid

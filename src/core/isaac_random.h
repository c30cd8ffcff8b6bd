// ISAAC, the published 32-bit random generator: a state of 256 words and three
// accumulators, refilled 256 result words at a time. The runtime's one generator is built
// on it (random_numbers.cpp); the class is separate so the algorithm can be checked against
// the published output of its reference initialisation.
#pragma once

#include <array>
#include <cstdint>

namespace corvid {

class IsaacGenerator {
public:
    static constexpr int kWords = 256;

    // An all-zero generator: results, state and accumulators cleared.
    IsaacGenerator() = default;

    // The published initialisation (with its flag set) over the current result words, from
    // the golden-ratio mixing variables; ends with one round, as the reference does.
    void InitialiseStandard();
    // The runtime's seeding: everything cleared, then the seed added into the first mixing
    // variable before each of 32 mixes, then the published initialisation from there.
    void Seed(int32_t seed);
    // One generation round: 256 new result words.
    void GenerateRound();

    const std::array<uint32_t, kWords>& Results() const { return results_; }
    // Result words not yet handed out; a full round leaves 256.
    int32_t ResultCount() const { return resultCount_; }

private:
    struct MixingVariables {
        uint32_t a, b, c, d, e, f, g, h;
    };

    static MixingVariables GoldenRatioVariables();
    static void Mix(MixingVariables& v);
    void InitialiseFrom(MixingVariables v);

    std::array<uint32_t, kWords> results_{};
    std::array<uint32_t, kWords> memory_{};
    uint32_t accumulator_ = 0;
    uint32_t lastResult_ = 0;
    uint32_t counter_ = 0;
    int32_t resultCount_ = 0;
};

}  // namespace corvid

// The random generator: the ISAAC core against the published output of its reference
// initialisation, the runtime's seeding from one number, and RandomInt's range and rounds.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/isaac_random.h"
#include "corvid/core.h"

namespace corvid::testing {
namespace {

std::vector<int32_t> Draw(int32_t seed, int count, int32_t n = 1000000) {
    SeedRandom(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(RandomInt(n));
    return values;
}

// The reference program clears everything, initialises with its flag set (which ends in one
// round), runs one more round and prints the result words in order.
TEST(IsaacGenerator, ReferenceInitialisationGivesThePublishedOutput) {
    IsaacGenerator generator;
    generator.InitialiseStandard();
    EXPECT_EQ(generator.ResultCount(), 256);
    generator.GenerateRound();
    const std::vector<uint32_t> published = {
        0xf650e4c8, 0xe448e96d, 0x98db2fb4, 0xf5fad54f, 0x433f1afb, 0xedec154a, 0xd8370487, 0x46ca4f9a,
        0x5de3743e, 0x88381097, 0xf1d444eb, 0x823cedb6, 0x6a83e1e0, 0x4a5f6355, 0xc7442433, 0x25890e2e,
        0x7452e319, 0x57161df6, 0x38a824f3, 0x002ed713, 0x29f55449, 0x51c08d83, 0xd78cb99e, 0xa0cc74f3,
    };
    const auto& results = generator.Results();
    EXPECT_EQ(std::vector<uint32_t>(results.begin(), results.begin() + static_cast<ptrdiff_t>(published.size())), published);
}

TEST(SeedRandom, TheSameSeedGivesTheSameSequenceEveryTime) {
    // Pinned, so that a program's seeded sequence stays the same from one build to the next.
    EXPECT_EQ(Draw(0, 6, 0x7FFFFFFF), (std::vector<int32_t>{1391571674, 735912094, 1754028017, 13802134, 1174172069, 827676462}));
    EXPECT_EQ(Draw(12345, 4, 99), (std::vector<int32_t>{10, 49, 59, 19}));
    EXPECT_EQ(Draw(-1, 50), Draw(-1, 50));
    EXPECT_NE(Draw(1, 50), Draw(2, 50));
}

TEST(SeedRandom, TheSeedEntersOnlyThroughTheFirstMixes) {
    // Seeding with 0 adds nothing, but its 32 extra mixes still set it apart from the
    // reference initialisation.
    IsaacGenerator reference;
    reference.InitialiseStandard();
    IsaacGenerator seeded;
    seeded.Seed(0);
    EXPECT_EQ(seeded.ResultCount(), 256);
    EXPECT_NE(seeded.Results(), reference.Results());

    // RandomInt uses the first word of each new round.
    SeedRandom(77);
    IsaacGenerator copy;
    copy.Seed(77);
    for (int i = 0; i < 5; ++i) {
        copy.GenerateRound();
        EXPECT_EQ(RandomInt(0x7FFFFFFF), static_cast<int32_t>(copy.Results()[0] % 0x80000000u));
    }
}

TEST(RandomInt, ZeroAndBelowGiveZeroWithoutARound) {
    const std::vector<int32_t> plain = Draw(5, 3);
    SeedRandom(5);
    std::vector<int32_t> interrupted;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RandomInt(0), 0);
        EXPECT_EQ(RandomInt(-20), 0);
        interrupted.push_back(RandomInt(1000000));
    }
    EXPECT_EQ(interrupted, plain);
}

TEST(RandomInt, ResultsCoverZeroToNInclusive) {
    SeedRandom(3);
    std::set<int32_t> ones;
    for (int i = 0; i < 200; ++i) ones.insert(RandomInt(1));
    EXPECT_EQ(ones, (std::set<int32_t>{0, 1}));

    std::set<int32_t> dice;
    for (int i = 0; i < 600; ++i) dice.insert(RandomInt(5));
    EXPECT_EQ(dice, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));

    for (int i = 0; i < 200; ++i) {
        const int32_t value = RandomInt(0x7FFFFFFF);
        EXPECT_GE(value, 0);
    }
}

}  // namespace
}  // namespace corvid::testing

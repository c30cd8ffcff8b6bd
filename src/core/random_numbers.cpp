// The runtime's one random generator, process-wide: ISAAC, seeded from a single number.
// Every RandomInt runs a whole generation round and uses its first word, so a program's
// sequence depends only on its seed and the number of draws.
#include "core/isaac_random.h"
#include "corvid/core.h"

namespace corvid {
namespace {

IsaacGenerator& ProcessGenerator() {
    static IsaacGenerator generator;
    return generator;
}

}  // namespace

void SeedRandom(int32_t seed) { ProcessGenerator().Seed(seed); }

int32_t RandomInt(int32_t n) {
    if (n <= 0) return 0;
    IsaacGenerator& generator = ProcessGenerator();
    generator.GenerateRound();
    // n + 1 is at most 2^31, which an unsigned 32-bit word holds.
    return static_cast<int32_t>(generator.Results()[0] % (static_cast<uint32_t>(n) + 1));
}

}  // namespace corvid

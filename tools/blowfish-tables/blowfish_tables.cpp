// corvid-blowfish-tables: computes the fraction of π in hexadecimal and writes the first
// 18 + 4 × 256 words of it as Blowfish's initial subkeys and substitution boxes, the way the
// cipher's design defines them. Computing them at build time keeps 1042 hand-copied
// constants out of the source, where a single wrong digit would go unnoticed until a
// stored text no longer decrypts.
//
//   corvid-blowfish-tables <output file>
//
// π = 16 arctan(1/5) − 4 arctan(1/239) (Machin's formula), summed in fixed point with
// 32-bit words: word 0 holds the integer part, the words after it the fraction.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr size_t kSubkeyWords = 18;
constexpr size_t kBoxCount = 4;
constexpr size_t kBoxWords = 256;
constexpr size_t kTableWords = kSubkeyWords + kBoxCount * kBoxWords;
// Extra words below the last one written absorb the rounding of several thousand terms.
constexpr size_t kGuardWords = 4;

using FixedPoint = std::vector<uint32_t>;

void DivideBy(FixedPoint& number, uint32_t divisor) {
    uint64_t remainder = 0;
    for (uint32_t& word : number) {
        const uint64_t current = (remainder << 32) | word;
        word = static_cast<uint32_t>(current / divisor);
        remainder = current % divisor;
    }
}

void Add(FixedPoint& sum, const FixedPoint& term) {
    uint64_t carry = 0;
    for (size_t i = sum.size(); i-- > 0;) {
        const uint64_t total = uint64_t{sum[i]} + term[i] + carry;
        sum[i] = static_cast<uint32_t>(total);
        carry = total >> 32;
    }
}

void Subtract(FixedPoint& difference, const FixedPoint& term) {
    uint64_t borrow = 0;
    for (size_t i = difference.size(); i-- > 0;) {
        const uint64_t subtrahend = uint64_t{term[i]} + borrow;
        borrow = difference[i] < subtrahend ? 1 : 0;
        difference[i] = static_cast<uint32_t>((uint64_t{difference[i]} + (borrow << 32)) - subtrahend);
    }
}

bool IsZero(const FixedPoint& number) {
    for (uint32_t word : number)
        if (word != 0) return false;
    return true;
}

// factor × arctan(1/x) = factor × (1/x − 1/(3x³) + 1/(5x⁵) − …), summed until the powers
// vanish below the last word.
FixedPoint ScaledArcTangentOfReciprocal(uint32_t x, uint32_t factor, size_t words) {
    FixedPoint power(words, 0);
    power[0] = factor;
    DivideBy(power, x);
    FixedPoint sum = power;
    FixedPoint term;
    for (uint32_t k = 1;; ++k) {
        DivideBy(power, x * x);
        if (IsZero(power)) break;
        term = power;
        DivideBy(term, 2 * k + 1);
        if (k % 2 == 1) {
            Subtract(sum, term);
        } else {
            Add(sum, term);
        }
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvid-blowfish-tables <output file>\n");
        return 2;
    }
    const size_t words = 1 + kTableWords + kGuardWords;
    FixedPoint pi = ScaledArcTangentOfReciprocal(5, 16, words);
    Subtract(pi, ScaledArcTangentOfReciprocal(239, 4, words));
    // 3.243F6A88…: anything else means the arithmetic above is broken.
    if (pi[0] != 3 || pi[1] != 0x243F6A88u) {
        std::fprintf(stderr, "corvid-blowfish-tables: pi came out as %u.%08X\n", pi[0], pi[1]);
        return 1;
    }

    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    const uint32_t* fraction = pi.data() + 1;
    std::fprintf(out, "// Written by corvid-blowfish-tables: the hexadecimal fraction of pi. Do not edit.\n");
    std::fprintf(out, "inline constexpr uint32_t kInitialSubkeys[%zu] = {", kSubkeyWords);
    for (size_t i = 0; i < kSubkeyWords; ++i) std::fprintf(out, "%s0x%08X,", i % 6 == 0 ? "\n    " : " ", fraction[i]);
    std::fprintf(out, "\n};\n");
    std::fprintf(out, "inline constexpr uint32_t kInitialBoxes[%zu][%zu] = {\n", kBoxCount, kBoxWords);
    for (size_t box = 0; box < kBoxCount; ++box) {
        std::fprintf(out, "    {");
        for (size_t i = 0; i < kBoxWords; ++i) {
            std::fprintf(out, "%s0x%08X,", i % 6 == 0 ? "\n        " : " ", fraction[kSubkeyWords + box * kBoxWords + i]);
        }
        std::fprintf(out, "\n    },\n");
    }
    std::fprintf(out, "};\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}

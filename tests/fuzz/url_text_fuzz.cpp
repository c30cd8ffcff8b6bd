// Fuzzes URL text decoding with arbitrary bytes (texts that arrive from the network or from
// files), and checks that encoding then decoding gives any text back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "corvid/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const corvid::VarString input{std::string_view(reinterpret_cast<const char*>(data), size)};
    const corvid::VarString decoded = corvid::DecodeUrlText(input);
    if (decoded.length > input.length) std::abort();

    const corvid::VarString roundTrip = corvid::DecodeUrlText(corvid::EncodeUrlText(input));
    if (roundTrip.view() != input.view()) std::abort();
    return 0;
}

// Bytes as hexadecimal text, for any number of bytes (the public HexEncode takes an int32
// count, as programs pass it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "corvid/core.h"

namespace corvid {

// Two digits a byte, high nibble first, upper or lower case.
VarString HexText(const uint8_t* bytes, size_t count, bool upperCase);

}  // namespace corvid

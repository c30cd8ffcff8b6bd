// Fuzzes text decryption with arbitrary keys and "hexadecimal" texts (stored ciphertexts
// come from files a user can edit), and checks that any text without NUL bytes encrypts and
// decrypts back to itself. The first input byte splits the rest into key and text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "corvid/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t keyLength = data[0] % (rest.size() + 1);
    const corvid::VarString key{rest.substr(0, keyLength)};
    const corvid::VarString text{rest.substr(keyLength)};

    const corvid::VarString decrypted = corvid::DecryptText(key, text);
    if (decrypted.length > text.length / 2) std::abort();

    const std::string_view plain = text.view().substr(0, text.view().find('\0'));
    const corvid::VarString sealed = corvid::EncryptText(key, corvid::VarString(plain));
    if (sealed.length != (plain.size() + 7) / 8 * 16) std::abort();
    if (corvid::DecryptText(key, sealed).view() != plain) std::abort();
    return 0;
}

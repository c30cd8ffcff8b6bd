// The machine identifier a program reads to tell machines apart: the identity of the root
// file system (the volume the system runs from), or the machine id when the file system
// has none, mixed with a fixed constant. It stays the same from run to run on one machine.
#include <sys/statvfs.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "system/platform_facts.h"

namespace corvid {
namespace {

// Used when neither the file system nor the machine id can be read.
constexpr uint32_t kDefaultSerialNumber = 0x4C0FFEE5;
// Mixed into the serial number so the identifier is not the raw file-system id.
constexpr uint32_t kIdentifierMask = 0x5EC7A1D3;

uint32_t RootFileSystemSerial() {
    struct statvfs facts {};
    if (statvfs("/", &facts) != 0) return 0;
    const unsigned long id = facts.f_fsid;
    return static_cast<uint32_t>(id) ^ static_cast<uint32_t>(static_cast<uint64_t>(id) >> 32);
}

// /etc/machine-id holds 32 hex digits; they are folded into 32 bits, eight at a time.
uint32_t MachineIdSerial() {
    std::ifstream file("/etc/machine-id");
    std::string digits;
    if (!(file >> digits)) return 0;
    uint32_t serial = 0;
    uint32_t group = 0;
    int count = 0;
    for (char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return 0;
        group = group << 4 | static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
        if (++count % 8 == 0) {
            serial ^= group;
            group = 0;
        }
    }
    return serial ^ group;
}

}  // namespace

std::string LittleEndianHexText(uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF,
                  value >> 24 & 0xFF);
    return text;
}

std::string MachineIdentifierText() {
    uint32_t serial = RootFileSystemSerial();
    if (serial == 0) serial = MachineIdSerial();
    if (serial == 0) serial = kDefaultSerialNumber;
    return LittleEndianHexText(serial ^ kIdentifierMask);
}

}  // namespace corvid

// Typed transfers over the file channels: integers of 1, 2 and 4 bytes, doubles, singles,
// raw text and text lines, all little-endian. A transfer that fails ends the program with
// error 3: a program tests EndOfChannel before reading rather than checking every value.
#include <cstring>
#include <string>

#include "corvid/app.h"
#include "corvid/files.h"
#include "files/file_channels.h"
#include "files/line_reader.h"

namespace corvid {
namespace {

// Reads `width` bytes (at most 8) as a little-endian value. On a memory file a read that
// reaches the end leaves the missing high bytes zero.
uint64_t ReadLittleEndian(uint32_t index, size_t width) {
    // Any index above 7 ends the program with error 7 here, before a byte is read.
    EngineFile& channel = ChannelForCommand(index);
    unsigned char bytes[8] = {};
    if (!channel.Read(bytes, width)) RaiseFatalError(3);
    uint64_t value = 0;
    // Assembles the value from the highest byte down, so bytes 0x34, 0x12 at width 2 give 0x1234;
    // bytes a short memory read left untouched stay zero and add nothing.
    for (size_t i = width; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

void WriteLittleEndian(uint32_t index, uint64_t value, size_t width) {
    EngineFile& channel = ChannelForCommand(index);
    unsigned char bytes[8];
    // Lowest byte first: 0x1234 at width 2 becomes 0x34, 0x12, and anything above the width is
    // dropped.
    for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    if (!channel.Write(bytes, width)) RaiseFatalError(3);
}

void WriteBytes(uint32_t index, const void* bytes, size_t n) {
    EngineFile& channel = ChannelForCommand(index);
    if (!channel.Write(bytes, n)) RaiseFatalError(3);
}

std::string ReadLine(uint32_t index) {
    EngineFile& channel = ChannelForCommand(index);
    std::string line;
    if (!ReadTextLine(channel, line)) RaiseFatalError(3);
    return line;
}

}  // namespace

// The signed narrowing extends the sign, so byte 0xFF reads as -1 here but as 255 through
// ReadChannelUByte.
int32_t ReadChannelByte(uint32_t index) { return static_cast<int8_t>(ReadLittleEndian(index, 1)); }
int32_t ReadChannelUByte(uint32_t index) { return static_cast<uint8_t>(ReadLittleEndian(index, 1)); }
int32_t ReadChannelWord(uint32_t index) { return static_cast<int16_t>(ReadLittleEndian(index, 2)); }
int32_t ReadChannelUWord(uint32_t index) { return static_cast<uint16_t>(ReadLittleEndian(index, 2)); }
int32_t ReadChannelLong(uint32_t index) { return static_cast<int32_t>(ReadLittleEndian(index, 4)); }
int32_t ReadChannelULong(uint32_t index) { return static_cast<int32_t>(ReadLittleEndian(index, 4)); }

double ReadChannelDouble(uint32_t index) {
    const uint64_t bits = ReadLittleEndian(index, 8);
    double value;
    // Copying the bits keeps the value exact and avoids reading a uint64_t through a double
    // pointer.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double ReadChannelSingle(uint32_t index) {
    // The four bytes are an IEEE single; the float is widened to double on return without loss.
    const auto bits = static_cast<uint32_t>(ReadLittleEndian(index, 4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

VarString ReadChannelString(uint32_t index, int32_t n) {
    EngineFile& channel = ChannelForCommand(index);
    VarString text;
    // A count of zero or below gives empty text and reads nothing, so the channel's position stays
    // put.
    if (n <= 0) return text;
    const auto length = static_cast<size_t>(n);
    // Room to spare and zeroed, so a short read from a memory file leaves zero bytes behind.
    StringReserve(text, length + 32, false);
    std::memset(text.buffer, 0, text.capacity);
    // On a disk file anything short of `length` bytes ends the program; a memory file instead
    // returns fewer bytes, padded by the zeroes above, while the length still says `length`.
    if (!channel.Read(text.buffer, length)) RaiseFatalError(3);
    text.length = static_cast<uint32_t>(length);
    return text;
}

VarString ReadChannelLine(uint32_t index) { return VarString(std::string_view(ReadLine(index))); }

double ReadChannelLineNumber(uint32_t index) { return StringToDouble(ReadChannelLine(index)); }

int32_t ReadChannelLineInteger(uint32_t index) { return StringToInt(ReadChannelLine(index)); }

// Only the low byte is written, so 300 writes 0x2C, and the signed and unsigned forms write the
// same byte.
void WriteChannelByte(uint32_t index, int32_t value) { WriteLittleEndian(index, static_cast<uint32_t>(value), 1); }
void WriteChannelUByte(uint32_t index, int32_t value) { WriteLittleEndian(index, static_cast<uint32_t>(value), 1); }
void WriteChannelWord(uint32_t index, int32_t value) { WriteLittleEndian(index, static_cast<uint32_t>(value), 2); }
void WriteChannelUWord(uint32_t index, int32_t value) { WriteLittleEndian(index, static_cast<uint32_t>(value), 2); }
void WriteChannelLong(uint32_t index, int32_t value) { WriteLittleEndian(index, static_cast<uint32_t>(value), 4); }
void WriteChannelULong(uint32_t index, int32_t value) { WriteLittleEndian(index, static_cast<uint32_t>(value), 4); }

void WriteChannelDouble(uint32_t index, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteLittleEndian(index, bits, 8);
}

void WriteChannelSingle(uint32_t index, double value) {
    // Narrowing to float rounds to single precision, so 0.1 reads back as 0.100000001490116.
    const auto single = static_cast<float>(value);
    uint32_t bits;
    std::memcpy(&bits, &single, sizeof bits);
    WriteLittleEndian(index, bits, 4);
}

// Only the text's bytes go out, with no length or terminator, so a reader must know the count to
// pass to ReadChannelString.
void WriteChannelString(uint32_t index, const VarString& text) { WriteBytes(index, text.buffer, text.length); }

void WriteChannelLine(uint32_t index, const VarString& text) {
    std::string line(text.view());
    // Every line ends in CR LF, whatever the platform.
    line += "\r\n";
    WriteBytes(index, line.data(), line.size());
}

}  // namespace corvid

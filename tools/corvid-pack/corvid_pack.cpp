// corvid-pack: makes a program and its data files into one file.
//
//   corvid-pack -o OUT PROGRAM FILE...
//
// OUT becomes the bytes of PROGRAM followed by a pack of the FILEs, each named by its last
// path component and compressed with LZO1X-1. Offsets in the pack count from the end of the
// file, so the pack keeps working whatever comes before it. OUT is executable when PROGRAM
// is. The runtime finds a data file in the pack when no loose file of that name exists.
#include <fcntl.h>
#include <lzo/lzo1x.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/pack_format.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct PackedFile {
    std::string name;
    Bytes data;  // decompressed length, then the LZO1X data
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "corvid-pack: %s\n", message.c_str());
    std::exit(1);
}

std::string SystemError() { return std::strerror(errno); }

Bytes ReadWholeFile(const std::string& path) {
    const int handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) Fail("cannot open " + path + ": " + SystemError());
    Bytes bytes;
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t got = read(handle, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) Fail("cannot read " + path + ": " + SystemError());
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    close(handle);
    return bytes;
}

// The entry name: what follows the last "/" or "\", the part of a name the runtime looks up.
std::string LastComponent(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Pack entries are found without regard to ASCII case, so two such names would shadow each other.
bool SameNameIgnoringCase(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(left[i]) != fold(right[i])) return false;
    }
    return true;
}

PackedFile Compress(const std::string& path) {
    PackedFile file;
    file.name = LastComponent(path);
    if (file.name.empty() || file.name.size() > corvid::pack::kMaxNameLength) {
        Fail("the name of " + path + " must be 1 to 255 bytes long");
    }
    const Bytes plain = ReadWholeFile(path);
    if (plain.size() > INT32_MAX) Fail(path + " is too large for a pack (2 GiB at most)");

    // LZO's documented worst case for incompressible input.
    file.data.resize(corvid::pack::kLengthPrefixSize + plain.size() + plain.size() / 16 + 64 + 3);
    corvid::pack::WriteInt32(file.data.data(), static_cast<int32_t>(plain.size()));
    std::vector<unsigned char> workMemory(LZO1X_1_MEM_COMPRESS);
    lzo_uint compressedLength = 0;
    if (lzo1x_1_compress(plain.data(), plain.size(), file.data.data() + corvid::pack::kLengthPrefixSize,
                         &compressedLength, workMemory.data()) != LZO_E_OK) {
        Fail("cannot compress " + path);
    }
    file.data.resize(corvid::pack::kLengthPrefixSize + compressedLength);
    return file;
}

void AppendInt32(Bytes& bytes, int64_t value) {
    if (value < INT32_MIN || value > INT32_MAX) Fail("the pack is too large (2 GiB at most)");
    unsigned char field[4];
    corvid::pack::WriteInt32(field, static_cast<int32_t>(value));
    bytes.insert(bytes.end(), field, field + 4);
}

// The pack behind a program of `programSize` bytes: entry data, directory, trailer.
Bytes BuildPack(const std::vector<PackedFile>& files, int64_t programSize) {
    int64_t dataSize = 0;
    int64_t directorySize = 1;  // the closing zero
    for (const PackedFile& file : files) {
        dataSize += static_cast<int64_t>(file.data.size());
        directorySize += 1 + static_cast<int64_t>(file.name.size()) + static_cast<int64_t>(corvid::pack::kEntryFixedSize);
    }
    const int64_t total = programSize + dataSize + directorySize + static_cast<int64_t>(corvid::pack::kTrailerSize);

    Bytes pack;
    Bytes directory;
    int64_t at = programSize;
    for (const PackedFile& file : files) {
        directory.push_back(static_cast<unsigned char>(file.name.size()));
        directory.insert(directory.end(), file.name.begin(), file.name.end());
        AppendInt32(directory, at - total);
        AppendInt32(directory, static_cast<int64_t>(file.data.size()));
        pack.insert(pack.end(), file.data.begin(), file.data.end());
        at += static_cast<int64_t>(file.data.size());
    }
    directory.push_back(0);
    pack.insert(pack.end(), directory.begin(), directory.end());
    pack.insert(pack.end(), corvid::pack::kMagic.begin(), corvid::pack::kMagic.end());
    AppendInt32(pack, at - total);
    return pack;
}

void WriteAll(int handle, const Bytes& bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(handle, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) Fail("cannot write " + path + ": " + SystemError());
        done += static_cast<size_t>(wrote);
    }
}

// Writes beside the output and renames, so a failed run never leaves half a program.
void WriteOutput(const std::string& path, const Bytes& program, const Bytes& pack, mode_t permissions) {
    const std::string temporary = path + ".corvid-pack-" + std::to_string(getpid());
    const int handle = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (handle < 0) Fail("cannot create " + temporary + ": " + SystemError());
    WriteAll(handle, program, temporary);
    WriteAll(handle, pack, temporary);
    if (fchmod(handle, permissions) != 0 || close(handle) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = SystemError();
        unlink(temporary.c_str());
        Fail("cannot write " + path + ": " + reason);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[1], "-o") != 0) {
        std::fprintf(stderr, "usage: corvid-pack -o OUT PROGRAM FILE...\n");
        return 2;
    }
    if (lzo_init() != LZO_E_OK) Fail("the LZO library does not work");
    const std::string output = argv[2];
    const std::string programPath = argv[3];

    struct stat programInfo {};
    if (stat(programPath.c_str(), &programInfo) != 0) Fail("cannot open " + programPath + ": " + SystemError());
    const Bytes program = ReadWholeFile(programPath);

    std::vector<PackedFile> files;
    for (int i = 4; i < argc; ++i) {
        PackedFile file = Compress(argv[i]);
        for (const PackedFile& earlier : files) {
            if (SameNameIgnoringCase(earlier.name, file.name)) Fail("two files are named " + file.name);
        }
        files.push_back(std::move(file));
    }
    const Bytes pack = BuildPack(files, static_cast<int64_t>(program.size()));
    // The output may replace the program itself: it was read whole above.
    const mode_t permissions = (programInfo.st_mode & 0777) | S_IRUSR | S_IWUSR;
    WriteOutput(output, program, pack, permissions);
    return 0;
}

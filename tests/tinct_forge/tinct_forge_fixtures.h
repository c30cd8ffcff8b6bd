// What the palette tool's tests share: PALETTE.DAT files and swatch pictures they make
// themselves, the swatch picture a palette must give, reading a written picture back, and
// running the tool on the command line as a user's script would.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx2d/image_file.h"
#include "gfx2d/image_fixtures.h"
#include "support/child_program.h"
#include "support/scratch_folder.h"

extern char** environ;

namespace corvid::testing {

constexpr int kPaletteBytes = 768;
constexpr int kTranslucencyBytes = 65536;

inline size_t PaletteFileSize(int shadeCount) { return kPaletteBytes + 1 + 256 * size_t(shadeCount) + kTranslucencyBytes; }

// A PALETTE.DAT with that many shade levels. The palette uses every 6-bit value (0 and 63
// included); the tables run through every byte value, 128 and up included, in an order
// that differs from table to table so that a byte out of place shows.
inline std::string MakePaletteFile(int shadeCount, uint32_t seed = 1) {
    std::string bytes;
    uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<uint8_t>(state >> 16);
    };
    for (int i = 0; i < kPaletteBytes; ++i) bytes += static_cast<char>(i < 64 ? i : next() & 63);
    bytes += static_cast<char>(shadeCount);
    for (int i = 0; i < 256 * shadeCount + kTranslucencyBytes; ++i) bytes += static_cast<char>(i < 256 ? i : next());
    return bytes;
}

// The swatch picture a palette file must give: colour i's 6-bit values times 4 in the
// 15 x 15 pixels at the top left of cell (i mod 16, i div 16), black grid lines, all opaque.
inline Picture SwatchPictureOf(const std::string& paletteFile) {
    Picture picture = Filled(256, 256, Rgba{0, 0, 0, 255});
    for (int i = 0; i < 256; ++i) {
        const auto channel = [&](int k) { return static_cast<uint8_t>((static_cast<uint8_t>(paletteFile[3 * i + k]) * 4) & 0xFF); };
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 15; ++x) picture.at(16 * (i % 16) + x, 16 * (i / 16) + y) = {channel(0), channel(1), channel(2), 255};
        }
    }
    return picture;
}

// A swatch picture whose 256 cells each hold one colour, from the colour of cell i.
template <typename CellColour>
Picture SwatchPicture(CellColour cellColour) {
    Picture picture = Filled(256, 256, Rgba{0, 0, 0, 255});
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) picture.at(x, y) = cellColour(16 * (y / 16) + x / 16);
    }
    return picture;
}

// A written picture read back with the runtime's own reader; an empty picture when it
// cannot be read.
inline Picture ReadPicture(const std::string& path) {
    RGBAImage image;
    if (!ReadImageFile(path, kNoColourKey, image)) return {};
    Picture picture{image.width, image.height, std::vector<Rgba>(image.pixels.size() / 4)};
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = {image.pixels[4 * i], image.pixels[4 * i + 1], image.pixels[4 * i + 2], image.pixels[4 * i + 3]};
    }
    return picture;
}

// The first pixel where two pictures differ, as text, or empty when they are the same.
inline std::string FirstDifference(const Picture& actual, const Picture& expected) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", expected " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const Rgba a = actual.at(x, y), e = expected.at(x, y);
            if (!(a == e)) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(a.r) + "," +
                       std::to_string(a.g) + "," + std::to_string(a.b) + "," + std::to_string(a.a) + ", expected " +
                       std::to_string(e.r) + "," + std::to_string(e.g) + "," + std::to_string(e.b) + "," +
                       std::to_string(e.a);
            }
        }
    }
    return {};
}

struct BatchRun {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs the tool with the arguments and without DISPLAY, as a script on a machine without a
// display would, and waits for it to end.
inline BatchRun RunTinctForge(const std::vector<std::string>& arguments) {
    ScratchFolder streams;
    const std::string program = TestProgramPath("tinct_forge");
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("DISPLAY=", 0) != 0) envp.push_back(*entry);
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string outputPath = streams / "stdout", errorsPath = streams / "stderr";
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    BatchRun run;
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.output = ReadWholeFile(outputPath).value_or("");
    run.errors = ReadWholeFile(errorsPath).value_or("");
    return run;
}

}  // namespace corvid::testing

// The command line road: reads pictures with the runtime's own readers and writes with its
// own writers, samples the same cell centres and draws the same swatches as the window road,
// and reads and writes PALETTE.DAT through the same walk over the same program state, so
// both roads give the same bytes. Failures go to standard error with a non-zero exit code.
#include "batch_road.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "files/engine_file.h"
#include "files/replacement_file.h"
#include "gfx2d/image_file.h"
#include "gfx2d/picture_writers.h"
#include "palette_file.h"
#include "palette_state.h"
#include "swatch_conversion.h"

namespace tinct_forge {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage:\n"
    "  tinct_forge\n"
    "      opens the Tinct_Forge window: a menu, then every file through the open and save dialogs\n"
    "  tinct_forge --to-dat SWATCH --tables OLD.DAT -o OUT.DAT\n"
    "      turns a 256 x 256 swatch picture (PNG or BMP, 16 x 16 cells of 16 x 16 pixels, sampled\n"
    "      at each cell's centre) into a PALETTE.DAT, keeping the shade and translucency tables\n"
    "      of OLD.DAT\n"
    "  tinct_forge --to-png PALETTE.DAT -o OUT.png\n"
    "      draws a PALETTE.DAT as a 256 x 256 swatch picture (PNG for a name ending in .png,\n"
    "      JPEG for .jpg, BMP otherwise, as in the window)\n"
    "  tinct_forge --help\n"
    "      shows this text\n"
    "No window opens and no display is needed for --to-dat and --to-png. Exit code 0 when the\n"
    "file was written, 1 when the conversion failed (nothing is written then), 2 for arguments\n"
    "that do not make sense.\n";

enum class Conversion { kNone, kHelp, kToPalette, kToPicture };

struct BatchRequest {
    Conversion conversion = Conversion::kNone;
    std::string input;   // the swatch picture, or the PALETTE.DAT to draw
    std::string tables;  // the PALETTE.DAT whose tables a new palette keeps
    std::string output;
};

void Complain(const std::string& text) { std::fprintf(stderr, "tinct_forge: %s\n", text.c_str()); }

int UsageError(const std::string& text) {
    Complain(text + " (tinct_forge --help shows how to call it)");
    return kExitUsage;
}

// Fills the request from the arguments; an empty text when they make sense, else what is
// wrong with them.
std::string ParseArguments(int argc, char** argv, BatchRequest& request) {
    auto setConversion = [&](Conversion conversion) {
        if (request.conversion != Conversion::kNone && request.conversion != conversion) return false;
        request.conversion = conversion;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            request.conversion = Conversion::kHelp;
            return {};
        }
        std::string* value = nullptr;
        if (option == "--to-dat") {
            if (!setConversion(Conversion::kToPalette)) return "give only one of --to-dat and --to-png";
            value = &request.input;
        } else if (option == "--to-png") {
            if (!setConversion(Conversion::kToPicture)) return "give only one of --to-dat and --to-png";
            value = &request.input;
        } else if (option == "--tables") {
            value = &request.tables;
        } else if (option == "-o" || option == "--output") {
            value = &request.output;
        } else {
            return "unknown argument '" + std::string(option) + "'";
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') return std::string(option) + " needs a file name after it";
        if (!value->empty()) return std::string(option) + " is given twice";
        *value = argv[++i];
    }
    if (request.conversion == Conversion::kNone) return "say what to convert: --to-dat or --to-png";
    if (request.output.empty()) return "name the file to write with -o";
    if (request.conversion == Conversion::kToPalette && request.tables.empty()) {
        return "--to-dat needs --tables OLD.DAT: the new file keeps its shade and translucency tables";
    }
    if (request.conversion == Conversion::kToPicture && !request.tables.empty()) {
        return "--tables belongs to --to-dat";
    }
    return {};
}

// Reads a PALETTE.DAT into the program state; false, having said why, when it cannot be
// read or is not a well-formed file.
bool LoadPaletteState(const std::string& path) {
    corvid::EngineFile file;
    if (!file.OpenRead(corvid::SystemPath(path))) {
        Complain("cannot read the PALETTE.DAT '" + path + "'");
        return false;
    }
    // One byte more than the largest file is all the reading can use.
    std::string bytes(static_cast<size_t>(PaletteFileSize(kMaxShadeLevels)) + 1, '\0');
    size_t filled = 0;
    while (filled < bytes.size()) {
        const int64_t got = file.ReadAvailable(bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            Complain("cannot read the PALETTE.DAT '" + path + "'");
            return false;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    const PaletteFileReading reading = ReadPaletteBytes(bytes);
    if (reading.fault != PaletteFileFault::kNone) {
        Complain("'" + path + "' is not a PALETTE.DAT: " + DescribePaletteFault(reading));
        return false;
    }
    return true;
}

// Writes the bytes as the whole new file; an existing file is replaced only once the new
// one is complete.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    corvid::ReplacementFile file(corvid::SystemPath(path));
    return file.Create() && file.File().Write(bytes.data(), bytes.size()) && file.Commit();
}

int ConvertToPalette(const BatchRequest& request) {
    if (!LoadPaletteState(request.tables)) return kExitFailed;
    corvid::RGBAImage picture;
    if (!corvid::ReadImageFile(corvid::SystemPath(request.input), kSpriteKeyColour, picture)) {
        Complain("cannot read the swatch picture '" + request.input + "' (a PNG or BMP file)");
        return kExitFailed;
    }
    int32_t x = kSampleOffset, y = kSampleOffset;
    for (int32_t index = 0; index < kColourCount; ++index) {
        StoreSampledColour(index, ScreenColourOverBlack(picture, x, y));
        AdvanceSamplingPoint(x, y);
    }
    if (!WriteWholeFile(request.output, WritePaletteBytes())) {
        Complain("cannot write '" + request.output + "'");
        return kExitFailed;
    }
    return kExitDone;
}

int ConvertToPicture(const BatchRequest& request) {
    if (!LoadPaletteState(request.input)) return kExitFailed;
    corvid::RGBAImage picture;
    if (!BuildSwatchPicture(picture) || !corvid::WriteImageFile(request.output, picture)) {
        Complain("cannot write '" + request.output + "'");
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace

int RunBatch(int argc, char** argv) {
    BatchRequest request;
    const std::string problem = ParseArguments(argc, argv, request);
    if (!problem.empty()) return UsageError(problem);
    if (request.conversion == Conversion::kHelp) {
        std::fputs(kUsage, stdout);
        return kExitDone;
    }
    DimensionPaletteState();
    return request.conversion == Conversion::kToPalette ? ConvertToPalette(request) : ConvertToPicture(request);
}

}  // namespace tinct_forge

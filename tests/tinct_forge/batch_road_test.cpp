// The palette tool on the command line, run as a script runs it (no display): both
// conversions and their round trips, sampling at the cell centres as the screen shows the
// picture, every way an input can be wrong, and arguments that make no sense.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tinct_forge_fixtures.h"

namespace corvid::testing {
namespace {

namespace fs = std::filesystem;

TEST(BatchRoad, APaletteBecomesItsSwatchPictureAndComesBackByteForByte) {
    // Three shade counts, zero among them, check that the conversions work for each file size and
    // not only for palettes with shade tables.
    for (const int shadeCount : {0, 32, 64}) {
        SCOPED_TRACE("shade count " + std::to_string(shadeCount));
        ScratchFolder folder;
        const std::string palette = MakePaletteFile(shadeCount, shadeCount + 7);
        // PaletteFileSize gives 66305 bytes for zero shades and 74497 for 32, so each shade level
        // adds 256 bytes.
        ASSERT_EQ(palette.size(), PaletteFileSize(shadeCount));
        WriteWholeFile(folder / "PALETTE.DAT", palette);

        // A successful --to-png exits with 0 and writes nothing at all to standard error.
        const BatchRun toPicture = RunTinctForge({"--to-png", folder / "PALETTE.DAT", "-o", folder / "swatch.png"});
        EXPECT_EQ(toPicture.exitCode, 0) << toPicture.errors;
        EXPECT_EQ(toPicture.errors, "");
        // FirstDifference returns an empty text when the two pictures are equal.
        EXPECT_EQ(FirstDifference(ReadPicture(folder / "swatch.png"), SwatchPictureOf(palette)), "");

        // --to-dat takes the colours from the picture and everything after them from the --tables
        // file. Since that file is the original palette, the result must equal it byte for byte.
        const BatchRun toPalette =
            RunTinctForge({"--to-dat", folder / "swatch.png", "--tables", folder / "PALETTE.DAT", "-o", folder / "back.dat"});
        EXPECT_EQ(toPalette.exitCode, 0) << toPalette.errors;
        EXPECT_EQ(ReadWholeFile(folder / "back.dat"), palette);
    }
    ASSERT_EQ(PaletteFileSize(0), 66305u);
}

// Every cell is a decoy colour except its centre pixel, whose channels run through values
// where rounding down shows: 255 -> 63, 4 -> 1, 3 -> 0 ...
TEST(BatchRoad, SamplingReadsEachCellCentreAndRoundsEveryChannelDown) {
    const std::vector<uint8_t> values = {255, 4, 3, 0, 252, 128, 127, 1, 2, 5, 64, 200, 251};
    auto value = [&](int i) { return values[static_cast<size_t>(i) % values.size()]; };
    // Every pixel except the cell centres keeps the decoy colour 90, 91, 92, so sampling anywhere
    // other than the centre would show up as wrong bytes.
    Picture picture = SwatchPicture([](int) { return Rgba{90, 91, 92, 255}; });
    // Cells are 16 by 16 pixels and numbered row by row, so cell i has its centre at (16*(i%16)+8,
    // 16*(i/16)+8). For example, cell 17 has its centre at (24, 24).
    for (int i = 0; i < 256; ++i) picture.at(16 * (i % 16) + 8, 16 * (i / 16) + 8) = {value(i), value(i + 5), value(i + 9), 255};
    std::string expectedPalette;
    for (int i = 0; i < 256; ++i) {
        // Channels use the value cycle at offsets 0, 5 and 9, and each is divided by 4 with
        // integer division: 255 gives 63, 251 gives 62 and 3 gives 0.
        for (const int k : {0, 5, 9}) expectedPalette += static_cast<char>(value(i + k) / 4);
    }
    // The tables file has 32 shade levels, so the output must carry them over unchanged after the
    // kPaletteBytes palette bytes.
    const std::string tables = MakePaletteFile(32, 3);

    // The same picture is given as PNG and as BMP, so both readers must give identical palettes.
    for (const auto& [name, bytes] : {std::pair{"swatch.png", MakePng(picture)}, std::pair{"swatch.bmp", MakeBmp(picture)}}) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        WriteWholeFile(folder / "old.dat", tables);
        WriteWholeFile(folder / name, bytes);
        const BatchRun run = RunTinctForge({"--to-dat", folder / name, "--tables", folder / "old.dat", "-o", folder / "new.dat"});
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(ReadWholeFile(folder / "new.dat"), expectedPalette + tables.substr(kPaletteBytes))
            << "the palette from the centres, the count and tables of old.dat";
    }
}

// The window road reads the screen after drawing the picture over black: pixels its alpha
// test leaves out, pixels of the transparent colour and cells the picture does not reach all
// read as black.
TEST(BatchRoad, ThePictureIsSampledAsTheScreenShowsIt) {
    const Rgba key{255, 0, 128, 255};  // the sprite transparent colour
    auto make = [](int width, int height, const std::vector<std::pair<int, Rgba>>& cells) {
        Picture picture = Filled(width, height, Rgba{40, 80, 120, 255});
        for (const auto& [cell, colour] : cells) {
            for (int y = 16 * (cell / 16); y < 16 * (cell / 16) + 16 && y < height; ++y) {
                for (int x = 16 * (cell % 16); x < 16 * (cell % 16) + 16 && x < width; ++x) picture.at(x, y) = colour;
            }
        }
        return picture;
    };
    // Cells 0 and 1 with alpha 0 and 13 read black, while cells 2 and 3 with alpha 14 and 255 read
    // as their colour: 200, 100, 40 divided by 4 gives 50, 25, 10. The fill 40, 80, 120 reads as
    // 10, 20, 30.
    const Picture withAlpha = make(256, 256, {{0, {200, 100, 40, 0}}, {1, {200, 100, 40, 13}}, {2, {200, 100, 40, 14}}, {3, {200, 100, 40, 255}}});
    // Cell 5 differs from the transparent colour by one in blue and reads as 63, 0, 32. Only the
    // exact colour turns black.
    const Picture keyed = make(256, 256, {{4, key}, {5, {255, 0, 129, 255}}});
    // In the 100-by-40 picture, the centre of cell 5 at (88, 8) and of cell 16 at (8, 24) lie
    // inside it. The centre of cell 6 at (104, 8) and of cell 32 at (8, 40) lie outside, so those
    // cells read black.
    const Picture small = make(100, 40, {});
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::array<int, 4>> cells;  // cell, red, green, blue expected (6-bit)
    } cases[] = {
        {"alpha.png", MakePng(withAlpha, {PNG_COLOR_TYPE_RGB_ALPHA}),
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 50, 25, 10}, {3, 50, 25, 10}, {4, 10, 20, 30}}},
        {"keyed.png", MakePng(keyed), {{4, 0, 0, 0}, {5, 63, 0, 32}, {6, 10, 20, 30}}},
        {"keyed.bmp", MakeBmp(keyed), {{4, 0, 0, 0}, {5, 63, 0, 32}}},
        {"small.png", MakePng(small), {{5, 10, 20, 30}, {6, 0, 0, 0}, {16, 10, 20, 30}, {32, 0, 0, 0}, {255, 0, 0, 0}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        ScratchFolder folder;
        WriteWholeFile(folder / "old.dat", MakePaletteFile(0));
        WriteWholeFile(folder / testCase.name, testCase.bytes);
        const BatchRun run =
            RunTinctForge({"--to-dat", folder / testCase.name, "--tables", folder / "old.dat", "-o", folder / "new.dat"});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // value_or("") turns a missing output into a size failure instead of an exception from
        // reading an empty optional.
        const std::string palette = ReadWholeFile(folder / "new.dat").value_or("");
        ASSERT_EQ(palette.size(), PaletteFileSize(0));
        for (const auto& [cell, red, green, blue] : testCase.cells) {
            SCOPED_TRACE("cell " + std::to_string(cell));
            // Each expected byte is at most 63, so comparing the char with an int gives the same
            // result whether char is signed or not.
            EXPECT_EQ(palette[3 * cell], red);
            EXPECT_EQ(palette[3 * cell + 1], green);
            EXPECT_EQ(palette[3 * cell + 2], blue);
        }
    }
}

TEST(BatchRoad, InputsThatAreNotWhatTheySayFailWithAReasonAndWriteNothing) {
    ScratchFolder folder;
    const std::string good = MakePaletteFile(32);
    std::string shades100 = MakePaletteFile(0), shades65 = shades100, shades200 = shades100;
    // The byte at kPaletteBytes is the shade count. The first test accepts 0, 32 and 64, and here
    // 65, 100 and 200 must be refused.
    shades100[kPaletteBytes] = static_cast<char>(100);
    shades65[kPaletteBytes] = static_cast<char>(65);
    shades200[kPaletteBytes] = static_cast<char>(200);
    WriteWholeFile(folder / "good.dat", good);
    // This file is one byte short of a 32-level file, so the reason must give both sizes, 74496
    // and 74497.
    WriteWholeFile(folder / "truncated.dat", good.substr(0, good.size() - 1));
    WriteWholeFile(folder / "header-only.dat", good.substr(0, 500));
    WriteWholeFile(folder / "shades65.dat", shades65);
    WriteWholeFile(folder / "shades100.dat", shades100);
    WriteWholeFile(folder / "shades200.dat", shades200);
    WriteWholeFile(folder / "swatch.png", MakePng(SwatchPictureOf(good)));
    WriteWholeFile(folder / "notes.png", "not a picture at all");
    // A folder named like a palette file cannot be read as input, and later it also serves as an
    // output that cannot be written.
    fs::create_directory(folder / "a-folder.dat");

    const struct {
        std::vector<std::string> arguments;  // the output is added
        std::string reason;
    } cases[] = {
        {{"--to-png", folder / "missing.dat"}, "cannot read"},
        {{"--to-png", folder / "a-folder.dat"}, "cannot read"},
        {{"--to-png", folder / "truncated.dat"}, "ends early, after 74496 bytes (a file with 32 shade levels has 74497)"},
        {{"--to-png", folder / "header-only.dat"}, "ends early, after 500 bytes"},
        {{"--to-png", folder / "shades65.dat"}, "shade count byte is 65"},
        {{"--to-png", folder / "shades100.dat"}, "shade count byte is 100"},
        {{"--to-png", folder / "shades200.dat"}, "shade count byte is 200"},
        {{"--to-dat", folder / "swatch.png", "--tables", folder / "truncated.dat"}, "ends early"},
        {{"--to-dat", folder / "swatch.png", "--tables", folder / "shades200.dat"}, "shade count byte is 200"},
        {{"--to-dat", folder / "missing.png", "--tables", folder / "good.dat"}, "cannot read the swatch picture"},
        {{"--to-dat", folder / "notes.png", "--tables", folder / "good.dat"}, "cannot read the swatch picture"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.arguments[1]);
        // Each case runs once with no output file and once with an existing one. A failure must
        // neither create the output nor change a file already there.
        for (const std::string& output : {folder / "out.file", folder / "kept.file"}) {
            // A file already there stays as it was.
            if (output.ends_with("kept.file")) WriteWholeFile(output, "kept");
            std::vector<std::string> arguments = testCase.arguments;
            arguments.insert(arguments.end(), {"-o", output});
            const BatchRun run = RunTinctForge(arguments);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.errors.find(testCase.reason), std::string::npos) << run.errors;
            // ReadWholeFile gives nullopt for a file that does not exist, which is what an output
            // never created must give.
            EXPECT_EQ(ReadWholeFile(output), output.ends_with("kept.file") ? std::optional<std::string>("kept") : std::nullopt);
        }
    }

    // An output that cannot be written fails the same way.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--to-png", folder / "good.dat", "-o", folder / "no-such-folder/out.png"},
          std::vector<std::string>{"--to-dat", folder / "swatch.png", "--tables", folder / "good.dat", "-o", folder / "a-folder.dat"}}) {
        const BatchRun run = RunTinctForge(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.errors.find("cannot write"), std::string::npos) << run.errors;
    }
    // The failed runs leave the folder used as an output in place and never create the missing
    // parent folder.
    EXPECT_TRUE(fs::is_directory(folder / "a-folder.dat"));
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));
}

TEST(BatchRoad, ArgumentsThatMakeNoSenseAreRefusedAndHelpShowsTheUsage) {
    // The refused cases cover an unknown option, a missing -o or value, a missing mode or input,
    // --to-dat without --tables, two modes, --tables with --to-png and a repeated -o. Each exits
    // with 2, apart from the 1 given for bad inputs.
    const std::vector<std::vector<std::string>> refused = {
        {"--bogus"},
        {"--to-png", "a.dat"},
        {"--to-png"},
        {"--to-png", "a.dat", "-o"},
        {"--to-dat", "a.png", "-o", "b.dat"},
        {"--to-png", "a.dat", "--to-dat", "b.png", "-o", "c"},
        {"--to-png", "a.dat", "--tables", "b.dat", "-o", "c.png"},
        {"--to-png", "a.dat", "-o", "b.png", "-o", "c.png"},
        {"-o", "out.dat"},
    };
    for (const std::vector<std::string>& arguments : refused) {
        SCOPED_TRACE(arguments[0] + " ... (" + std::to_string(arguments.size()) + " arguments)");
        const BatchRun run = RunTinctForge(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find("tinct_forge: "), std::string::npos);
        EXPECT_NE(run.errors.find("--help"), std::string::npos) << "says where the usage is";
    }
    // --help succeeds and prints both usage lines to standard output, not to standard error.
    const BatchRun help = RunTinctForge({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("tinct_forge --to-dat SWATCH --tables OLD.DAT -o OUT.DAT"), std::string::npos);
    EXPECT_NE(help.output.find("tinct_forge --to-png PALETTE.DAT -o OUT.png"), std::string::npos);
}

}  // namespace
}  // namespace corvid::testing

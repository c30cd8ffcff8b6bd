// Tinct_Forge in its window: the settings, the menu and the two conversions, every file
// picked through the desktop's open and save dialogs. One pass: menu, one road, end.
#include "corvid.h"
#include "palette_file.h"
#include "palette_state.h"
#include "swatch_conversion.h"

using namespace corvid;
using namespace tinct_forge;

namespace tinct_forge {

// The tool's routines besides MainRoutine, defined after it.
void LoadPaletteFile();
void SavePaletteFile();
void DrawPaletteGrid();
void SampleSwatchImage();
void SaveSwatchImage();

namespace {

constexpr uint32_t kChannel = 1;
constexpr int32_t kSwatchSprite = 1;
constexpr int32_t kLoadedPictureSprite = 2;
constexpr int32_t kReadMode = 1;
constexpr int32_t kWriteMode = 0;
// What a dialog gives back when the user cancelled it.
constexpr const char* kNoFile = "NO_FILE";

// Shows one line of text at the left edge, y pixels down, and waits for a key.
void ShowAndWait(const char* text, double y) {
    DrawTextAt(text, 0, y, 0);
    PresentFrame();
    WaitForKey();
}

}  // namespace

}  // namespace tinct_forge

void ProjectSetup() {
    ProjectSettings& settings = Settings();
    settings.windowWidth = 640;
    settings.windowHeight = 480;
    settings.frameRate = 60;
    settings.fullScreen = 0;
    settings.multisample = 0;
    settings.useDirectMouse = 0;
    settings.debugMode = 0;
    settings.projectName = "Tinct_Forge";
}

// The tool has no routines for the runtime to call by name.
const RoutineEntry RoutineTable[] = {{nullptr, nullptr}};

void MainRoutine() {
    DimensionPaletteState();
    LoadFontFile("sysfont.png", 0);
    DrawTextAt("(1)Convert PNG/BMP to PALETTE.DAT", 0, 0, 0);
    DrawTextAt("(2)Convert PALETTE.DAT to PNG", 0, 20, 0);
    double choice = 0;
    InputNumber(choice, 0, 40);
    if (choice == 1) {
        ShowAndWait("Load Palette.dat first for lookups/trans values", 0);
        LoadPaletteFile();
        ShowAndWait("Done.", 0);
        LoadSpriteImage(ShowFileDialog(1, "Image|*.PNG;*.BMP"), kLoadedPictureSprite);
        SampleSwatchImage();
        DrawTextAt("Press any key to save as palette.", 0, 300, 0);
        DrawPaletteGrid();
        SavePaletteFile();
    } else if (choice == 2) {
        LoadPaletteFile();
        DrawTextAt("Press any key to save as image.", 0, 300, 0);
        DrawPaletteGrid();
        SaveSwatchImage();
        ShowAndWait("All done.", 400);
    }
    EndProgram();
}

namespace tinct_forge {

// Asks for a PALETTE.DAT and reads it into the program state. A file that cannot be read
// ends the program after a key; one that ends early ends it through the failing channel
// read; a shade count outside 0..64 ends it with error 9, as any index outside the shade
// table would.
void LoadPaletteFile() {
    const VarString path = ShowFileDialog(1, "Palette|*.DAT");
    if (FileExists(path) == 0) {
        ShowAndWait("File not found!!!", 0);
        EndProgram();
    }
    OpenChannel(kChannel, path, kReadMode);
    WalkPaletteFile(
        [](int32_t& element) {
            element = ReadChannelByte(kChannel);
            return true;
        },
        [](int32_t count) {
            if (!ShadeCountFits(count)) RaiseFatalError(9);
            return true;
        });
    CloseChannel(kChannel);
}

// Asks for a file name and writes the program state as a PALETTE.DAT. A cancelled dialog
// writes nothing.
void SavePaletteFile() {
    const VarString path = ShowFileDialog(0, "Palette|*.DAT");
    if (path == kNoFile) return;
    OpenChannel(kChannel, path, kWriteMode);
    WalkPaletteFile(
        [](int32_t& element) {
            WriteChannelByte(kChannel, element);
            return true;
        },
        [](int32_t count) { return ShadeCountFits(count); });
    CloseChannel(kChannel);
}

// Draws the 256 swatches, grabs them as the swatch sprite, shows the frame and waits for a
// key.
void DrawPaletteGrid() {
    for (int32_t index = 0; index < kColourCount; ++index) {
        FillRectangle(kCellSide * (index % kCellsPerRow), kCellSide * (index / kCellsPerRow), kSwatchSide, kSwatchSide,
                      PaletteEntryColour(index));
    }
    CaptureToSprite(kSwatchSprite, 0, 0, kSwatchPictureSide, kSwatchPictureSide);
    PresentFrame();
    WaitForKey();
}

// Reads the colours at the 256 cell centres of the loaded picture into PaletteValues, one
// cell a frame: the picture is drawn anew each frame and the cell being read is marked white.
void SampleSwatchImage() {
    int32_t x = kSampleOffset, y = kSampleOffset;
    for (int32_t index = 0; index < kColourCount; ++index) {
        BlitSprite(kLoadedPictureSprite, 0, 0);
        StoreSampledColour(index, ReadPixel(x, y));
        FillRectangle(x - kSampleOffset, y - kSampleOffset, kCellSide, kCellSide, kWhite);
        PresentFrame();
        AdvanceSamplingPoint(x, y);
    }
}

// Asks for a file name and saves the swatch sprite as a picture. A cancelled dialog writes
// nothing.
void SaveSwatchImage() {
    const VarString path = ShowFileDialog(0, "Image|*.PNG");
    if (path == kNoFile) return;
    WriteSpriteImage(path, kSwatchSprite);
}

}  // namespace tinct_forge

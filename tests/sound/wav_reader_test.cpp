// Loading WAV files into slots: the layouts that load (chunks before the format, longer
// format chunks, memory files, 8-bit stereo) and the broken files that leave the slot empty
// with error 3.
#include <gtest/gtest.h>

#include <cstring>

#include "corvid/app.h"
#include "corvid/sound.h"
#include "files/memory_files.h"
#include "sound/sound_fixtures.h"
#include "sound/wav_reader.h"

namespace corvid::testing {
namespace {

// Overwrites the four bytes after the first "data" tag, the little-endian size field, so the
// declared size no longer matches the bytes that follow.
std::string WithDataSizeField(std::string wav, uint32_t size) {
    const size_t data = wav.find("data");
    std::string field;
    AppendLittle(field, size, 4);
    wav.replace(data + 4, 4, field);
    return wav;
}

struct WavCase {
    const char* name;
    std::string bytes;
    bool loads;
};

// device_ is declared after folder_, so it is built once the folder exists and destroyed before
// it; its destructor reads the mixed output back from that folder.
class WavReaderTest : public ::testing::Test {
protected:
    ScratchFolder folder_;
    DiskSoundDevice device_{folder_};
};

TEST_F(WavReaderTest, LoadsWhatIsWellFormedAndRefusesTheRest) {
    // 0.05 s at 22050 Hz is 1102 samples (1102.5 truncated), 2204 bytes of 16-bit mono.
    const std::string tone = ToneSamples(0.05);
    const std::string format = Chunk("fmt ", FormatBody(1, 22050, 16));
    // 400 bytes of 0x80 are 100 stereo frames of silence, 0x80 being the midpoint of unsigned
    // 8-bit samples.
    const std::string eightBitStereo(400, '\x80');
    // Each refused case breaks one thing in an otherwise plain file: a magic tag, a missing or
    // short chunk, a size field running past the end, a layout outside 1 to 2 channels or 8 and 16
    // bits, a zero or absurd rate, or data that is empty or shorter than declared.
    const WavCase cases[] = {
        {"plain", RiffWave(format + Chunk("data", tone)), true},
        {"chunk before the format, 18-byte format",
         RiffWave(Chunk("LIST", "INFOsome") + Chunk("fmt ", FormatBody(1, 22050, 16, 2)) + Chunk("data", tone)), true},
        {"chunk between format and data", RiffWave(format + Chunk("fact", "1234") + Chunk("data", tone)), true},
        {"8-bit stereo at 11025", RiffWave(Chunk("fmt ", FormatBody(2, 11025, 8)) + Chunk("data", eightBitStereo)),
         true},
        {"other format tag is played as PCM",
         RiffWave(Chunk("fmt ", FormatBody(1, 22050, 16, 0, 0x55)) + Chunk("data", tone)), true},
        {"not RIFF", "RIFX" + RiffWave(format + Chunk("data", tone)).substr(4), false},
        {"not WAVE", RiffWave(format + Chunk("data", tone)).replace(8, 4, "AVI "), false},
        {"empty file", "", false},
        {"header only", RiffWave(""), false},
        {"no format chunk", RiffWave(Chunk("data", tone)), false},
        {"no data chunk", RiffWave(format + Chunk("LIST", "abcd")), false},
        {"format chunk too short",
         RiffWave(Chunk("fmt ", FormatBody(1, 22050, 16).substr(0, 14)) + Chunk("data", tone)), false},
        {"chunk size past the end", RiffWave(format + "LIST\xff\xff\xff\x7f" + Chunk("data", tone)), false},
        {"zero channels", RiffWave(Chunk("fmt ", FormatBody(0, 22050, 16)) + Chunk("data", tone)), false},
        {"rate zero", RiffWave(Chunk("fmt ", FormatBody(1, 0, 16)) + Chunk("data", tone)), false},
        {"absurd rate", RiffWave(Chunk("fmt ", FormatBody(1, 0xFFFFFFF0u, 16)) + Chunk("data", tone)), false},
        {"24-bit samples", RiffWave(Chunk("fmt ", FormatBody(1, 22050, 24)) + Chunk("data", tone)), false},
        {"six channels", RiffWave(Chunk("fmt ", FormatBody(6, 22050, 16)) + Chunk("data", tone)), false},
        {"data larger than the file", WithDataSizeField(RiffWave(format + Chunk("data", tone)), 0x7FFFFFF0u), false},
        {"data one byte short", WithDataSizeField(RiffWave(format + Chunk("data", tone)),
                                                  static_cast<uint32_t>(tone.size() + 1)), false},
        {"empty data", RiffWave(format + Chunk("data", "")), false},
    };
    // Every case writes over the same path, so no case reads another case's file.
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_ / "case.wav";
        WriteWholeFile(path, c.bytes);
        // Without this, a refused case could still see the bufferCount left in slot 9 by the
        // previous case that loaded.
        LoadSoundFile(VarString("x"), 9, 1);  // leaves slot 9 empty (no such file)
        // Asks for two copies, so a good load shows bufferCount 2; the failed load just before set
        // error 3, so a success must reset the code to 0.
        LoadSoundFile(VarString(path), 9, 2);
        if (c.loads) {
            EXPECT_EQ(Errors().errorCode, 0);
            EXPECT_EQ(SoundSlots()[9].bufferCount, 2);
            // Copy 0 of slot 9 is channel 9 × 256 + 0.
            EXPECT_EQ(PlaySoundSlot(9, 0, 1), 9 * 256);
        } else {
            EXPECT_EQ(Errors().errorCode, 3);
            EXPECT_EQ(SoundSlots()[9].bufferCount, 0);
            EXPECT_EQ(PlaySoundSlot(9, 0, 1), -1);
        }
    }
}

TEST_F(WavReaderTest, ReadsMemoryFilesAndKeepsWholeFrames) {
    // An odd byte at the end of 16-bit data is not part of any frame.
    const std::string wav = RiffWave(Chunk("fmt ", FormatBody(1, 22050, 16)) + Chunk("data", ToneSamples(0.01) + "x"));
    // The WAV bytes are copied into a memory image, and the name RegisterMemoryFile returns stands
    // in for a path in both ReadWavFile and LoadSoundFile.
    std::shared_ptr<MemoryImage> image = MemoryImage::Allocate(wav.size());
    std::memcpy(image->Bytes(), wav.data(), wav.size());
    const std::string name = RegisterMemoryFile(image);

    WavSound sound;
    ASSERT_TRUE(ReadWavFile(name, sound));
    EXPECT_EQ(sound.layout.channels, 1);
    EXPECT_EQ(sound.layout.bitsPerSample, 16);
    EXPECT_EQ(sound.layout.samplesPerSecond, 22050);
    // 0.01 s is 220 samples, 440 bytes; the data chunk holds 441, and the reader keeps only the
    // 440 that make whole 2-byte frames.
    EXPECT_EQ(sound.data.size(), ToneSamples(0.01).size());

    // Slot 4000 lies inside the table; the effects tests show 4096 is past its end.
    LoadSoundFile(VarString(name), 4000, 1);
    EXPECT_EQ(Errors().errorCode, 0);
    EXPECT_EQ(SoundSlots()[4000].fileName, name);
    EXPECT_EQ(PlaySoundSlot(4000, 0, 1), 4000 * 256);
}

}  // namespace
}  // namespace corvid::testing

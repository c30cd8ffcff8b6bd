// Playing a video file: libmpv decodes it (pictures and sound) and hands each picture over
// as RGB pixels of the size we ask for, scaled to fit; the screen draws them itself.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace corvid::platform {

class VideoPlayer {
public:
    // Opens the file paused on its first picture; null when it cannot be played.
    static std::unique_ptr<VideoPlayer> Open(const std::string& path);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // The picture's size as it is meant to be shown; 0 x 0 for a file without pictures.
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Play();
    // Back to the start and playing again.
    void Restart();
    // Takes the player's news; true once it has reached the end (or given up on the file).
    bool ReachedEnd();
    // True when a newer picture than the one last rendered is ready.
    bool NewPictureReady();
    // Renders the current picture into `pixels`: width × height pixels of 4 bytes (red,
    // green, blue, unused), rows `stride` bytes apart, from the top. Both the address and
    // the stride must be multiples of 64.
    bool RenderPicture(void* pixels, int width, int height, size_t stride);

private:
    VideoPlayer() = default;
    void* handle_ = nullptr;
    void* renderContext_ = nullptr;
    int width_ = 0, height_ = 0;
    bool ended_ = false;
    bool restarting_ = false;
};

}  // namespace corvid::platform

// The video player on libmpv with its software renderer: mpv decodes, times and scales the
// pictures (and plays the sound track on the desktop's sound output); we ask it for the
// current picture whenever it has a new one and draw that ourselves. No window or GL state
// is shared with mpv.
#include <mpv/client.h>
#include <mpv/render.h>

#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstring>

#include "platform/video_player.h"

namespace corvid::platform {
namespace {

constexpr double kOpenTimeoutSeconds = 10.0;
constexpr double kEventWaitSeconds = 0.02;

mpv_handle* Handle(void* handle) { return static_cast<mpv_handle*>(handle); }
mpv_render_context* Context(void* context) { return static_cast<mpv_render_context*>(context); }

// Only what a plain file needs: no configuration files, scripts, key bindings or
// terminal output of the user's, and a player that stays on the last picture at the end.
bool SetOptions(mpv_handle* handle) {
    const char* const options[][2] = {
        {"config", "no"},         {"terminal", "no"},       {"vo", "libmpv"},       {"keep-open", "yes"},
        {"pause", "yes"},         {"osc", "no"},            {"load-scripts", "no"}, {"ytdl", "no"},
        {"input-default-bindings", "no"}, {"input-vo-keyboard", "no"}, {"audio-fallback-to-null", "yes"},
        {"sub-auto", "no"},       {"audio-file-auto", "no"},
    };
    for (const auto& option : options) {
        if (mpv_set_option_string(handle, option[0], option[1]) < 0) return false;
    }
    return true;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Waits for the file to load; false when mpv gives up on it.
bool WaitUntilLoaded(mpv_handle* handle) {
    const auto start = std::chrono::steady_clock::now();
    while (SecondsSince(start) < kOpenTimeoutSeconds) {
        const mpv_event* event = mpv_wait_event(handle, kEventWaitSeconds);
        if (event->event_id == MPV_EVENT_FILE_LOADED) return true;
        if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_SHUTDOWN) return false;
    }
    return false;
}

bool HasVideoTrack(mpv_handle* handle) {
    char* track = mpv_get_property_string(handle, "vid");
    const bool has = track != nullptr && std::strcmp(track, "no") != 0;
    mpv_free(track);
    return has;
}

// The displayed size is known once the first picture has been decoded.
bool WaitForPictureSize(mpv_handle* handle, int& width, int& height) {
    const auto start = std::chrono::steady_clock::now();
    while (SecondsSince(start) < kOpenTimeoutSeconds) {
        int64_t w = 0, h = 0;
        if (mpv_get_property(handle, "dwidth", MPV_FORMAT_INT64, &w) >= 0 &&
            mpv_get_property(handle, "dheight", MPV_FORMAT_INT64, &h) >= 0 && w > 0 && h > 0 && w <= 1 << 16 &&
            h <= 1 << 16) {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
        const mpv_event* event = mpv_wait_event(handle, kEventWaitSeconds);
        if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_SHUTDOWN) return false;
    }
    return false;
}

}  // namespace

std::unique_ptr<VideoPlayer> VideoPlayer::Open(const std::string& path) {
    // libmpv refuses to start under a locale that writes numbers differently.
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric == nullptr || std::strcmp(numeric, "C") != 0) std::setlocale(LC_NUMERIC, "C");
    std::unique_ptr<VideoPlayer> player(new VideoPlayer());
    mpv_handle* handle = mpv_create();
    if (handle == nullptr) return nullptr;
    player->handle_ = handle;
    if (!SetOptions(handle) || mpv_initialize(handle) < 0) return nullptr;

    mpv_render_param parameters[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context* context = nullptr;
    if (mpv_render_context_create(&context, handle, parameters) < 0) return nullptr;
    player->renderContext_ = context;

    // A relative name is made to look like a path, so that mpv never reads it as a URL.
    const std::string file = !path.empty() && path[0] == '/' ? path : "./" + path;
    const char* load[] = {"loadfile", file.c_str(), nullptr};
    if (mpv_command(handle, load) < 0 || !WaitUntilLoaded(handle)) return nullptr;
    if (HasVideoTrack(handle) && !WaitForPictureSize(handle, player->width_, player->height_)) return nullptr;
    return player;
}

VideoPlayer::~VideoPlayer() {
    // The render context must go before the player it belongs to.
    if (renderContext_ != nullptr) mpv_render_context_free(Context(renderContext_));
    if (handle_ != nullptr) mpv_terminate_destroy(Handle(handle_));
}

void VideoPlayer::Play() { mpv_set_property_string(Handle(handle_), "pause", "no"); }

void VideoPlayer::Restart() {
    const char* seek[] = {"seek", "0", "absolute", nullptr};
    mpv_command(Handle(handle_), seek);
    mpv_set_property_string(Handle(handle_), "pause", "no");
    // Until the seek has been carried out the player still reports the old end.
    restarting_ = true;
    ended_ = false;
}

bool VideoPlayer::ReachedEnd() {
    mpv_handle* handle = Handle(handle_);
    for (;;) {
        const mpv_event* event = mpv_wait_event(handle, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id == MPV_EVENT_END_FILE || event->event_id == MPV_EVENT_SHUTDOWN) ended_ = true;
        if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) restarting_ = false;
    }
    if (!ended_ && !restarting_) {
        int eofReached = 0;
        if (mpv_get_property(handle, "eof-reached", MPV_FORMAT_FLAG, &eofReached) >= 0 && eofReached != 0) {
            ended_ = true;
        }
    }
    return ended_;
}

bool VideoPlayer::NewPictureReady() {
    return (mpv_render_context_update(Context(renderContext_)) & MPV_RENDER_UPDATE_FRAME) != 0;
}

bool VideoPlayer::RenderPicture(void* pixels, int width, int height, size_t stride) {
    int size[2] = {width, height};
    char format[] = "rgb0";
    mpv_render_param parameters[] = {
        {MPV_RENDER_PARAM_SW_SIZE, size},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, pixels},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    return mpv_render_context_render(Context(renderContext_), parameters) >= 0;
}

}  // namespace corvid::platform

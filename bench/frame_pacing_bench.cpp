// corvid-pacing-bench: how close to their due times frames start, and what the waiting
// costs in processor time, for the runtime's frame loop at 60 frames per second. Both
// waiting strategies of the runtime are measured, beside a plain SDL_Delay limiter in the
// same run. Run it on an idle machine: bench/run-pacing-bench.sh starts it under Xvfb.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "corvid.h"
#include "platform/gl.h"
#include "gfx2d/frame_pacing.h"
#include "gfx2d/opengl_didovodi.h"

using namespace corvid;

void ProjectSetup() {
    Settings().windowWidth = 640;
    Settings().windowHeight = 480;
    Settings().frameRate = 60;
    Settings().projectName = "Pacing bench";
}

const RoutineEntry RoutineTable[] = {{nullptr, nullptr}};

namespace {

constexpr int kFrames = 900;
constexpr int kWarmUpFrames = 30;

double CpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Measurement {
    std::vector<double> deviations;  // frame start minus due time, ms (negative = early)
    double cpuMs = 0;
    double wallMs = 0;
};

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

void Print(const char* name, const Measurement& m) {
    std::vector<double> magnitudes;
    double earliest = 0, latest = 0, sum = 0;
    for (double d : m.deviations) {
        magnitudes.push_back(std::fabs(d));
        earliest = std::min(earliest, d);
        latest = std::max(latest, d);
        sum += d;
    }
    const double frames = static_cast<double>(m.deviations.size());
    std::printf("%-28s median %.4f ms  p99 %.4f ms  max %.4f ms  (earliest %+.4f, latest %+.4f, mean %+.4f)  "
                "cpu %.3f ms/frame = %.2f %% of a core  rate %.3f fps\n",
                name, Percentile(magnitudes, 0.5), Percentile(magnitudes, 0.99),
                *std::max_element(magnitudes.begin(), magnitudes.end()), earliest, latest, sum / frames,
                m.cpuMs / frames, 100.0 * m.cpuMs / m.wallMs, 1000.0 * frames / m.wallMs);
}

Measurement MeasurePresentFrame(PacingWait wait) {
    SetPacingWait(wait);
    for (int frame = 0; frame < kWarmUpFrames; ++frame) PresentFrame();
    Measurement m;
    const double cpuStart = CpuMs();
    const double wallStart = ReadTimerMs();
    for (int frame = 0; frame < kFrames; ++frame) {
        const double due = Screen()->NextFrameTime();
        PresentFrame();
        m.deviations.push_back(ReadTimerMs() - due);
    }
    m.wallMs = ReadTimerMs() - wallStart;
    m.cpuMs = CpuMs() - cpuStart;
    return m;
}

// The wait alone, without drawing or swapping: what pacing itself costs.
Measurement MeasureWaitAlone(PacingWait wait) {
    SetPacingWait(wait);
    const double interval = 1000.0 / 60.0;
    Measurement m;
    double due = ReadTimerMs() + interval;
    const double cpuStart = CpuMs();
    const double wallStart = ReadTimerMs();
    for (int frame = 0; frame < kFrames; ++frame) {
        WaitForFrameDue(due, nullptr, nullptr);
        const double now = ReadTimerMs();
        m.deviations.push_back(now - due);
        due = NextFrameDue(due, interval, now);
    }
    m.wallMs = ReadTimerMs() - wallStart;
    m.cpuMs = CpuMs() - cpuStart;
    return m;
}

// The usual limiter of SDL programs: swap, then SDL_Delay for what is left of the frame.
Measurement MeasureSdlDelayLoop() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    const double interval = 1000.0 / 60.0;
    Measurement m;
    double due = ReadTimerMs() + interval;
    const double cpuStart = CpuMs();
    const double wallStart = ReadTimerMs();
    for (int frame = 0; frame < kFrames; ++frame) {
        SDL_GL_SwapWindow(window);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // as every frame of the runtime does
        SDL_PumpEvents();
        const double remaining = due - ReadTimerMs();
        if (remaining > 0) SDL_Delay(static_cast<Uint32>(remaining));
        m.deviations.push_back(ReadTimerMs() - due);
        due += interval;
    }
    m.wallMs = ReadTimerMs() - wallStart;
    m.cpuMs = CpuMs() - cpuStart;
    return m;
}

}  // namespace

void MainRoutine() {
    SetPauseOnFocusLoss(0);
    std::printf("%d frames at 60 fps, 640 x 480, deviation of frame starts from their due times\n", kFrames);
    Print("PresentFrame, coarse wait", MeasurePresentFrame(PacingWait::Coarse));
    Print("PresentFrame, precise wait", MeasurePresentFrame(PacingWait::Precise));
    Print("coarse wait alone", MeasureWaitAlone(PacingWait::Coarse));
    Print("precise wait alone", MeasureWaitAlone(PacingWait::Precise));
    Print("SDL_Delay loop (clear, swap)", MeasureSdlDelayLoop());
    std::fflush(stdout);
    EndProgram();
}

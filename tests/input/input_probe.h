// Driving the input probe (tests/programs/input_probe.cpp) from outside: starting it,
// making sure the keys of XTest reach its window, typing, and following what it prints.
//
// While the probe is blocked in a line input or a wait, its window-message hook is the only
// code of its own that runs, and it runs when a window event comes. Waiting for a line
// therefore nudges the pointer to and fro inside the window, so that events keep coming.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "support/child_program.h"
#include "support/scratch_folder.h"
#include "support/x_display.h"

namespace corvid::testing {

class InputProbe {
public:
    using Clock = std::chrono::steady_clock;

    InputProbe(const std::string& scenario, std::map<std::string, std::string> environment = {})
        : program_(TestProgramPath("input-probe"), {}, WithScenario(scenario, std::move(environment))) {}

    // Finds the window, gives it the focus and the pointer, and holds F5 until the probe
    // says it sees the key. False when that never happens.
    bool Connect() {
        if (!AwaitLine("ready", false, std::chrono::seconds(30))) return false;
        window_ = display_.FindWindow("Input probe");
        if (window_ == 0) return false;
        display_.FocusWindow(window_);
        int originX = 0, originY = 0;
        display_.WindowOrigin(window_, originX, originY);
        display_.MovePointerTo(originX + 160, originY + 120);
        for (int attempt = 0; attempt < 50; ++attempt) {
            display_.KeyDown("F5");
            const bool seen = AwaitLine("focused", false, std::chrono::milliseconds(200));
            display_.KeyUp("F5");
            if (seen) return true;
            display_.FocusWindow(window_);
        }
        return false;
    }

    // Waits for a printed line (after those already matched) that satisfies `wanted`.
    bool AwaitLine(const std::function<bool(const std::string&)>& wanted, bool nudge = true,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            const auto& lines = program_.Lines();
            for (; matched_ < lines.size(); ++matched_) {
                if (wanted(lines[matched_])) {
                    ++matched_;
                    return true;
                }
            }
            if (Clock::now() >= deadline) return false;
            if (nudge) Nudge();
            const auto pollStart = Clock::now();
            program_.WaitForLine("\x01 no such line", kPollInterval);  // reads what has come
            // A child that has ended answers at once; do not spin on it.
            std::this_thread::sleep_until(pollStart + kPollInterval);
        }
    }
    bool AwaitLine(const std::string& line, bool nudge = true,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return AwaitLine([&](const std::string& printed) { return printed == line; }, nudge, timeout);
    }

    // Takes what the probe has printed so far and leaves it unmatched: what is awaited next
    // must come after this moment.
    void SkipPrinted() {
        program_.WaitForLine("\x01 no such line", std::chrono::milliseconds(5));
        matched_ = program_.Lines().size();
    }
    // Keeps the hook running for a while, reading what the probe prints.
    void KeepReading(std::chrono::milliseconds time) {
        AwaitLine([](const std::string&) { return false; }, true, time);
    }

    // Waits until the input line shows `text`, with the cursor on or off.
    bool AwaitShown(const std::string& text) {
        return AwaitLine([&](const std::string& line) { return IsShown(line, text); });
    }
    // Waits until the cursor has switched twice while the line kept showing `text`: at
    // least one whole blink period has passed, so every key sent before has been read.
    bool AwaitBlinksShowing(const std::string& text) {
        bool changed = false;
        for (int blink = 0; blink < 2; ++blink) {
            const bool seen = AwaitLine([&](const std::string& line) {
                if (line.rfind("shows ", 0) != 0) return false;
                changed = !IsShown(line, text);
                return true;
            });
            if (!seen || changed) return false;
        }
        return true;
    }
    static bool IsShown(const std::string& line, const std::string& text) {
        return line == "shows " + text || line == "shows " + text + "_";
    }

    // A key pressed and released at once.
    void Tap(const std::string& keysym) { display_.PressKeys({keysym}); }

    // What the test lets happen before it looks: long enough for the probe to have seen an
    // event that should change nothing.
    static void Settle(std::chrono::milliseconds time = std::chrono::milliseconds(300)) {
        std::this_thread::sleep_for(time);
    }

    // Asks the window to close and waits for the probe to end; its exit code.
    int Close() {
        display_.RequestClose(window_);
        return program_.WaitForExit();
    }

    // Everything the probe printed, for a failure message.
    std::string Printed() const { return "\nthe probe printed: " + ::testing::PrintToString(program_.Lines()); }

    ChildProgram& program() { return program_; }
    XDisplay& display() { return display_; }
    const std::string& temp() const { return temp_.path(); }

private:
    static constexpr std::chrono::milliseconds kPollInterval{25};

    std::map<std::string, std::string> WithScenario(const std::string& scenario,
                                                    std::map<std::string, std::string> environment) {
        environment["TMPDIR"] = temp_.path();
        environment["CORVID_INPUT_SCENARIO"] = scenario;
        return environment;
    }

    void Nudge() {
        nudgeSign_ = -nudgeSign_;
        display_.MovePointerBy(nudgeSign_, 0);
    }

    ScratchFolder temp_;
    ChildProgram program_;
    XDisplay display_;
    unsigned long window_ = 0;
    size_t matched_ = 0;
    int nudgeSign_ = 1;
};

}  // namespace corvid::testing

// A running playground, seen from outside its process: started with a log and a dump file,
// found by its window class, driven with xdotool (real X input, as a user's mouse), read back
// through its log and through PNG dumps of its client area.
#pragma once

#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace bke2e {

// A dump of the playground's client area.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    COLORREF at(int x, int y) const;  // client coordinates; 0xFFFFFFFF outside
};

class PlaygroundSession {
public:
    PlaygroundSession() = default;
    ~PlaygroundSession();
    PlaygroundSession(const PlaygroundSession&) = delete;
    PlaygroundSession& operator=(const PlaygroundSession&) = delete;

    // Starts bk_playground.exe from beside this program and waits until it is ready.
    bool start(std::string& error);
    // Asks the window to close and waits for the process; kills it when it does not end.
    bool close(DWORD timeoutMs);
    bool running() const;

    std::vector<std::string> lines() const;  // the log as written so far
    std::string logBytes() const;            // the same, byte for byte, line ends included
    // The index of the first line at or after `from` that satisfies the test, or -1 on timeout.
    int waitForLine(size_t from, const std::function<bool(const std::string&)>& test, DWORD timeoutMs) const;
    int waitForPrefix(size_t from, const std::string& prefix, DWORD timeoutMs) const;

    // From the "place" and "switch" lines.
    bool hasControl(const std::string& label) const { return controls_.count(label) != 0; }
    RECT control(const std::string& label) const;
    RECT switchRect(const std::string& name) const;
    POINT toScreen(int x, int y) const;  // client to screen, where xdotool moves the pointer

    // Runs xdotool with the arguments; it runs on its own, so callers wait for its effect.
    bool xdotool(const std::string& arguments, std::string& error) const;
    bool clickAt(int clientX, int clientY, std::string& error) const;
    bool dump(Screenshot& shot) const;
    // Dumps until the pixel shows the colour, for at most timeoutMs.
    bool waitForPixel(int x, int y, COLORREF colour, DWORD timeoutMs, Screenshot& last) const;

private:
    std::string folder_, logPath_, dumpPath_;
    PROCESS_INFORMATION process_ = {};
    HWND window_ = nullptr;
    std::map<std::string, RECT> controls_, switches_;
};

std::vector<std::string> words(const std::string& line);
bool loadScreenshot(const std::string& pngPath, Screenshot& shot);

// A playground started with --screenshot, from its start to its end.
struct ScreenshotRun {
    DWORD exitCode = 0;
    std::vector<std::string> log;  // its --log file
    Screenshot shot;               // the PNG it wrote
};
// Runs bk_playground.exe from beside this program with --screenshot and --log into a fresh
// folder and waits for it to end by itself.
bool runForScreenshot(ScreenshotRun& run, std::string& error);

}  // namespace bke2e

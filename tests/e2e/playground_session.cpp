/*
 * Launches the playground as a child process and watches it from outside: its log file is read
 * again on each poll, its picture comes as a PNG asked for by window message, and mouse input goes
 * out through xdotool. start() has to succeed before the calls that need the window or the control
 * rectangles, since it finds the one and fills the maps of the others. runForScreenshot() shares
 * only the file helpers; it passes its paths as arguments and waits for the process to exit.
 */
#include "tests/e2e/playground_session.h"

#include <stdio.h>
#include <stdlib.h>

#include <sstream>

#include "tools/playground_protocol.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace bke2e {
namespace {

// Milliseconds. The waits add up these sleeps only, not the time spent reading the log, so a wait
// can last longer than its limit.
constexpr DWORD pollInterval = 50;
// Guards against a playground that never starts, answers or ends; a slow one only takes longer.
constexpr DWORD startTimeout = 120000;  // a cold Wine takes seconds to start a program, more when busy

std::string besideThisProgram(const char* file) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string p(path, length);
    const size_t slash = p.find_last_of("\\/");
    return (slash == std::string::npos ? std::string(".") : p.substr(0, slash)) + "\\" + file;
}

std::string xdotoolPath() {
    const char* chosen = getenv("BK_XDOTOOL");
    return chosen && *chosen ? chosen : "/usr/bin/xdotool";
}

// Too few words give an empty rectangle, and atoi turns a word that is no number into 0.
RECT rectFrom(const std::vector<std::string>& w, size_t first) {
    RECT r = {0, 0, 0, 0};
    if (w.size() < first + 4) return r;
    r.left = atoi(w[first].c_str());
    r.top = atoi(w[first + 1].c_str());
    r.right = atoi(w[first + 2].c_str());
    r.bottom = atoi(w[first + 3].c_str());
    return r;
}

// A file that cannot be opened reads as empty, so polling may begin before the playground has
// created its log.
std::string fileBytes(const std::string& path) {
    std::string out;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;) out.append(buffer, n);
    fclose(file);
    return out;
}

// Whole lines only: a last line without its end is still being written.
std::vector<std::string> splitLines(const std::string& bytes) {
    std::vector<std::string> out;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            // The file was read in binary mode, so a CR LF line end still has its CR here.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return out;
}

bool loadPng(const std::string& path, Screenshot& shot) {
    int width = 0, height = 0, channels = 0;
    // The last argument asks for three channels whatever the file holds, so a 4 by 2 picture
    // always gives 24 bytes. On failure the shot keeps its former contents.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!pixels) return false;
    shot.width = width;
    shot.height = height;
    shot.rgb.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    stbi_image_free(pixels);
    return true;
}

// The process id keeps test programs running side by side apart. A second call with the same name
// in one process returns the same folder with its files still in it, which is why callers delete
// the files they are about to wait for or read.
std::string freshFolder(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + name + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

}  // namespace

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool loadScreenshot(const std::string& pngPath, Screenshot& shot) { return loadPng(pngPath, shot); }

COLORREF Screenshot::at(int x, int y) const {
    // RGB() leaves the top byte zero, so this value never equals the colour of a real pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    // Rows are stored without padding: in a shot 10 wide, the pixel (2, 1) starts at byte (1 * 10
    // + 2) * 3 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
}

PlaygroundSession::~PlaygroundSession() { close(5000); }

bool PlaygroundSession::start(std::string& error) {
    folder_ = freshFolder("bk-playground-e2e-");
    logPath_ = folder_ + "\\playground.log";
    dumpPath_ = folder_ + "\\client.png";
    // A log left by an earlier session of this process would already hold a "ready" line and end
    // the wait below too soon.
    DeleteFileA(logPath_.c_str());
    DeleteFileA(dumpPath_.c_str());
    // Set before CreateProcessA, because the child inherits a copy of this process's environment
    // at its start.
    SetEnvironmentVariableA(bktools::playgroundLogVariable, logPath_.c_str());
    SetEnvironmentVariableA(bktools::playgroundDumpVariable, dumpPath_.c_str());

    const std::string program = besideThisProgram("bk_playground.exe");
    std::string command = "\"" + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_)) {
        error = "cannot start " + program + " (error " + std::to_string(GetLastError()) + ")";
        // With a null handle, running() answers false and close() has nothing to do.
        process_ = PROCESS_INFORMATION{};
        return false;
    }
    // On a failure from here on the process stays in process_, and close() or the destructor ends
    // it.
    if (waitForPrefix(0, "ready", startTimeout) < 0) {
        const std::vector<std::string> got = lines();
        error = "the playground did not get ready; its log ends with: " + (got.empty() ? "(nothing)" : got.back());
        return false;
    }
    // The window may take a moment to be known by its class after the log says ready.
    for (DWORD waited = 0; !window_ && waited < startTimeout; waited += pollInterval) {
        window_ = FindWindowA(bktools::playgroundWindowClass, nullptr);
        if (!window_) Sleep(pollInterval);
    }
    if (!window_) {
        error = "the playground's window was not found";
        return false;
    }
    // A line such as "place Placard#1 10 20 90 60" is stored under its second word. This happens
    // once, so control() goes on giving the starting bounds after a control has moved.
    for (const std::string& line : lines()) {
        const std::vector<std::string> w = words(line);
        if (w.size() == 6 && w[0] == "place") controls_[w[1]] = rectFrom(w, 2);
        if (w.size() == 6 && w[0] == "switch") switches_[w[1]] = rectFrom(w, 2);
    }
    return true;
}

bool PlaygroundSession::running() const {
    // A timeout of zero only asks for the state: the handle is signalled once the process has
    // ended.
    return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

// True means that the process ended in time or that there was none; false means that it had to be
// killed. The log path is kept, so lines() still works afterwards.
bool PlaygroundSession::close(DWORD timeoutMs) {
    if (!process_.hProcess) return true;
    if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = PROCESS_INFORMATION{};
    window_ = nullptr;
    return ended;
}

std::vector<std::string> PlaygroundSession::lines() const { return splitLines(logBytes()); }

std::string PlaygroundSession::logBytes() const { return fileBytes(logPath_); }

// The log is searched before the time is checked, so a timeout of 0 means one look. Lines are
// tested again on each round, so the test should not count its calls. Take `from` from
// lines().size() before acting, or an older line may match.
int PlaygroundSession::waitForLine(size_t from, const std::function<bool(const std::string&)>& test,
                                   DWORD timeoutMs) const {
    for (DWORD waited = 0;; waited += pollInterval) {
        const std::vector<std::string> got = lines();
        for (size_t i = from; i < got.size(); ++i)
            if (test(got[i])) return static_cast<int>(i);
        if (waited >= timeoutMs) return -1;
        Sleep(pollInterval);
    }
}

int PlaygroundSession::waitForPrefix(size_t from, const std::string& prefix, DWORD timeoutMs) const {
    return waitForLine(
        from, [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; }, timeoutMs);
}

// An unknown label gives an empty rectangle; hasControl() tells the two cases apart.
RECT PlaygroundSession::control(const std::string& label) const {
    auto it = controls_.find(label);
    return it == controls_.end() ? RECT{0, 0, 0, 0} : it->second;
}

RECT PlaygroundSession::switchRect(const std::string& name) const {
    auto it = switches_.find(name);
    return it == switches_.end() ? RECT{0, 0, 0, 0} : it->second;
}

POINT PlaygroundSession::toScreen(int x, int y) const {
    POINT p = {x, y};
    ClientToScreen(window_, &p);
    return p;
}

bool PlaygroundSession::xdotool(const std::string& arguments, std::string& error) const {
    // Wine starts a Unix program like a Windows one, but gives no exit status back.
    std::string command = xdotoolPath() + " " + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // Success means only that xdotool was started. Closing the handles below does not stop it.
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        error = "cannot run " + command + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    if (started.hProcess) CloseHandle(started.hProcess);
    if (started.hThread) CloseHandle(started.hThread);
    return true;
}

bool PlaygroundSession::clickAt(int clientX, int clientY, std::string& error) const {
    const POINT at = toScreen(clientX, clientY);
    // Move and click go into one command, because two separate runs could overtake each other.
    return xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1", error);
}

bool PlaygroundSession::dump(Screenshot& shot) const {
    DWORD_PTR answer = 0;
    // The call returns 0 on failure or timeout. The PNG is read only after the playground has
    // answered 1.
    if (!SendMessageTimeoutA(window_, bktools::playgroundDumpMessage, 0, 0, SMTO_NORMAL, startTimeout, &answer) ||
        answer != 1)
        return false;
    return loadPng(dumpPath_, shot);
}

// With a timeout of 250 it dumps at 0, 100, 200 and 300 ms of sleep, then gives up. `last` keeps
// the latest dump that could be loaded, for the caller to examine.
bool PlaygroundSession::waitForPixel(int x, int y, COLORREF colour, DWORD timeoutMs, Screenshot& last) const {
    for (DWORD waited = 0;; waited += 100) {
        if (dump(last) && last.at(x, y) == colour) return true;
        if (waited >= timeoutMs) return false;
        Sleep(100);
    }
}

bool runForScreenshot(ScreenshotRun& run, std::string& error) {
    const std::string folder = freshFolder("bk-playground-screenshot-");
    const std::string png = folder + "\\shot.png", log = folder + "\\playground.log";
    DeleteFileA(png.c_str());
    DeleteFileA(log.c_str());
    // A null value removes the variable; otherwise this child would inherit the paths that an
    // earlier start() left set.
    SetEnvironmentVariableA(bktools::playgroundLogVariable, nullptr);
    SetEnvironmentVariableA(bktools::playgroundDumpVariable, nullptr);
    const std::string program = besideThisProgram("bk_playground.exe");
    std::string command = "\"" + program + "\" --screenshot \"" + png + "\" --log \"" + log + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        error = "cannot start " + program + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    const bool ended = WaitForSingleObject(process.hProcess, startTimeout) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // Filled in before the failures below are reported, so the caller can show the log in those
    // cases too.
    run.log = splitLines(fileBytes(log));
    if (!ended) {
        error = "the playground did not close by itself after its screenshot";
        return false;
    }
    if (!loadPng(png, run.shot)) {
        error = "no readable PNG at " + png;
        return false;
    }
    return true;
}

}  // namespace bke2e

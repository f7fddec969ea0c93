// The playground's log: every event the plug-in raises, every PerformAction it calls, every
// press and release it forwards and every switch the user flips. The window's list shows each in
// words for a person; the file, when asked for, gets a terse line for a program, written as it
// happens (the end-to-end test reads that file while the playground runs).
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "platform/win32.h"

namespace bktools {

class PlaygroundLog {
public:
    explicit PlaygroundLog(const std::string& filePath);  // empty: no file
    ~PlaygroundLog();
    PlaygroundLog(const PlaygroundLog&) = delete;
    PlaygroundLog& operator=(const PlaygroundLog&) = delete;

    bool fileFailed() const { return fileFailed_; }
    // The list box that shows the lines; lines logged before it exists are shown then.
    void attach(HWND listBox);
    // forFile goes to the file, forPerson to the list (nothing when it is empty).
    void entry(const std::string& forFile, const std::string& forPerson);
    void line(const std::string& text) { entry(text, text); }

private:
    static constexpr int shownLines = 400;  // the list drops its oldest lines beyond this
    void show(const std::string& text);

    FILE* file_ = nullptr;
    bool fileFailed_ = false;
    HWND list_ = nullptr;
    int widest_ = 0;  // pixels, of the longest line shown: the list scrolls sideways that far
    std::vector<std::string> early_;
};

}  // namespace bktools

// The playground's log: every event the plug-in raises, every PerformAction it calls, every
// press and release it forwards and every switch the user flips, shown in the window's list and,
// when asked for, written to a file line by line as it happens (the end-to-end test reads that file
// while the playground runs).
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
    void line(const std::string& text);

private:
    static constexpr int shownLines = 400;  // the list drops its oldest lines beyond this
    void show(const std::string& text);

    FILE* file_ = nullptr;
    bool fileFailed_ = false;
    HWND list_ = nullptr;
    std::vector<std::string> early_;
};

}  // namespace bktools

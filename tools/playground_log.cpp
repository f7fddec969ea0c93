#include "tools/playground_log.h"

namespace bktools {

PlaygroundLog::PlaygroundLog(const std::string& filePath) {
    if (filePath.empty()) return;
    // Binary: a line ends in '\n' alone on every system, as a reader splits it.
    file_ = fopen(filePath.c_str(), "wb");
    fileFailed_ = file_ == nullptr;
}

PlaygroundLog::~PlaygroundLog() {
    if (file_) fclose(file_);
}

void PlaygroundLog::attach(HWND listBox) {
    list_ = listBox;
    for (const std::string& text : early_) show(text);
    early_.clear();
}

void PlaygroundLog::entry(const std::string& forFile, const std::string& forPerson) {
    if (file_) {
        fprintf(file_, "%s\n", forFile.c_str());
        fflush(file_);  // a reader polls the file while the playground runs
    }
    if (forPerson.empty()) return;
    if (list_)
        show(forPerson);
    else
        early_.push_back(forPerson);
}

void PlaygroundLog::show(const std::string& text) {
    while (SendMessageA(list_, LB_GETCOUNT, 0, 0) >= shownLines) SendMessageA(list_, LB_DELETESTRING, 0, 0);
    const LRESULT index = SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(list_, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);

    // A list box scrolls sideways only as far as it is told.
    HDC dc = GetDC(list_);
    // A fresh DC holds the system font, so without the list's own font the width would be measured
    // wrongly.
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list_, WM_GETFONT, 0, 0)));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(list_, dc);
    // The width only grows: dropping a long line does not narrow the scroll range.
    if (size.cx + 8 > widest_) {
        widest_ = size.cx + 8;
        SendMessageA(list_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest_), 0);
    }
}

}  // namespace bktools

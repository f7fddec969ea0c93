#include "tools/playground_log.h"

namespace bktools {

PlaygroundLog::PlaygroundLog(const std::string& filePath) {
    if (filePath.empty()) return;
    file_ = fopen(filePath.c_str(), "w");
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

void PlaygroundLog::line(const std::string& text) {
    if (file_) {
        fprintf(file_, "%s\n", text.c_str());
        fflush(file_);  // a reader polls the file while the playground runs
    }
    if (list_)
        show(text);
    else
        early_.push_back(text);
}

void PlaygroundLog::show(const std::string& text) {
    while (SendMessageA(list_, LB_GETCOUNT, 0, 0) >= shownLines) SendMessageA(list_, LB_DELETESTRING, 0, 0);
    const LRESULT index = SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(list_, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

}  // namespace bktools

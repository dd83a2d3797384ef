/*
 * Passes each entry as one line to a ReplacingFile, which is opened by enum_begin, or by the first
 * later call if that was left out, and put in place by finish.
 */
#include "output/ResultText.h"

std::string result_line(const zstring& entry) {
    std::string line(entry.c_str(), entry.length());
    line += '\n';
    return line;
}

SaveResults::SaveResults(const zstring& name, mode_t mode) : name_(name), file_(mode) {}

int SaveResults::enum_begin(int) {
    file_.open(name_);
    return 1;
}

int SaveResults::enum_item(const zstring& entry) {
    if (!file_.is_open() && !file_.failed())
        file_.open(name_);
    if (file_.failed())
        return 0;
    file_.write(line_for(entry));
    return file_.failed() ? 0 : 1;
}

int SaveResults::finish() {
    // Without any entries this still yields an empty file.
    if (!file_.is_open() && !file_.failed())
        file_.open(name_);
    return file_.commit();
}

// SPDX-License-Identifier: MIT
#include "GUI/INCLUDE/DesktopSeam.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

class QtDesktop final : public DesktopSeam {
public:
    bool open_url(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool start_detached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
    QString find_program(const QString& name) override {
        return QStandardPaths::findExecutable(name);
    }
};

QtDesktop real_desktop;
DesktopSeam* installed = nullptr;

constexpr const char* text_editors[] = {"gnome-text-editor", "gedit", "kate", "kwrite",
                                        "mousepad",          "xed",   "pluma"};

} // namespace

DesktopSeam& DesktopSeam::current() {
    return installed ? *installed : real_desktop;
}

void DesktopSeam::install(DesktopSeam* seam) {
    installed = seam;
}

QUrl FileUrl(const QByteArray& path) {
    return QUrl::fromEncoded("file://" + path.toPercentEncoding("/"), QUrl::StrictMode);
}

bool OpenWithAssociatedProgram(const QByteArray& path) {
    return DesktopSeam::current().open_url(FileUrl(path));
}

bool StartTextEditor(const QByteArray& path) {
    DesktopSeam& desktop = DesktopSeam::current();
    QString program;
    for (const char* name : text_editors) {
        program = desktop.find_program(name);
        if (!program.isEmpty())
            break;
    }
    if (program.isEmpty())
        program = desktop.find_program("xdg-open");
    if (program.isEmpty())
        return false;
    return desktop.start_detached(program, {QFile::decodeName(path)});
}

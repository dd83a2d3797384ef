// SPDX-License-Identifier: MIT
#include "GUI/INCLUDE/DialogSeam.h"

#include <QDialog>
#include <QFileDialog>

namespace {

class QtSeam final : public DialogSeam {
public:
    QMessageBox::StandardButton message(QWidget* owner, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton default_button) override {
        QMessageBox box(icon, caption, text, buttons, owner);
        if (default_button != QMessageBox::NoButton)
            box.setDefaultButton(default_button);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    int exec(QDialog* dialog) override { return dialog->exec(); }
    QString choose_file(QFileDialog* dialog) override {
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().first();
    }
};

QtSeam real_seam;
DialogSeam* installed = nullptr;

} // namespace

DialogSeam& DialogSeam::current() {
    return installed ? *installed : real_seam;
}

void DialogSeam::install(DialogSeam* seam) {
    installed = seam;
}

QMessageBox::StandardButton ShowMessage(QWidget* owner, const QString& text, const QString& caption,
                                        QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton default_button) {
    return DialogSeam::current().message(owner, text, caption, icon, buttons, default_button);
}

int RunModal(QDialog* dialog) {
    return DialogSeam::current().exec(dialog);
}

// SPDX-License-Identifier: MIT
#include "GUI/INCLUDE/DialogSeam.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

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
        FitTitle(&box);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }
    int exec(QDialog* dialog) override {
        FitTitle(dialog);
        return dialog->exec();
    }
    QString choose_file(QFileDialog* dialog) override {
        ShowFileDialogColumns(dialog);
        // Qt leaves the frame around the dialog's file views without a name;
        // it takes the views' own.
        auto* frame = dialog->findChild<QFrame*>(QStringLiteral("frame"));
        auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (frame && files && frame->accessibleName().isEmpty())
            frame->setAccessibleName(files->accessibleName());
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().first();
    }
};

// What a window manager puts in a title bar beside the title: the window's
// icon and its buttons.
constexpr int title_bar_controls = 128;

// Room for the names beside the other columns of a file dialog.
constexpr int file_dialog_name_width = 320;
constexpr int file_dialog_least_height = 460;
constexpr int file_dialog_margins = 64;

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

void FitTitle(QWidget* window) {
    // Title bars are mostly bold; the platform adds the program's name.
    QFont font = window->font();
    font.setBold(true);
    QString title = window->windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program))
        title += QStringLiteral(" \u2014 ") + program;
    int width = QFontMetrics(font).horizontalAdvance(title) + title_bar_controls;
    if (const QScreen* screen =
            window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width());
    // A message box sets its own fixed size from its layout when shown.
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
            grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                          grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    // Wider, not a minimum: a minimum of its own would keep the layout from
    // setting the window's, and the controls could then be squeezed.
    const bool sized = window->testAttribute(Qt::WA_Resized);
    const QSize size = sized ? window->size() : window->sizeHint();
    if (size.width() < width)
        window->resize(width, size.height());
}

void ShowFileDialogColumns(QFileDialog* dialog) {
    dialog->setViewMode(QFileDialog::Detail);
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    // Each of the other columns as wide as its title and its widest shown
    // entry; the names take what is left.
    int others = 0;
    for (int column = 1; column < header->count(); ++column) {
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        if (!header->isSectionHidden(column))
            others += std::max(header->sectionSizeHint(column),
                               static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column));
    }
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // The places list beside the view, wide enough for its longest name, the
    // splitter and the margins.
    auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    const int places_width =
        places ? std::max(places->sizeHint().width(),
                          places->sizeHintForColumn(0) + 2 * places->frameWidth() +
                              places->verticalScrollBar()->sizeHint().width())
               : 0;
    const int beside = places_width + file_dialog_margins;
    QSize size(std::max(dialog->width(), beside + file_dialog_name_width + others),
               std::max(dialog->height(), file_dialog_least_height));
    if (const QScreen* screen =
            dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    dialog->resize(size);
    if (auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
        splitter && places && splitter->count() == 2)
        splitter->setSizes({places_width, std::max(0, size.width() - beside)});
}

// SPDX-License-Identifier: MIT
#include "GUI/INCLUDE/GLOBAL.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include "search/Share.h"

// The resources live in a static library, whose registration the linker
// would drop unless something refers to it.
static void register_resources() {
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(help);
}

namespace global {

void init_resources() {
    register_resources();
}

QListWidgetItem* add_line(QListWidget* list, const zstring& bytes, int row) {
    auto* item = new QListWidgetItem;
    set_line(item, bytes);
    if (row < 0)
        list->addItem(item);
    else
        list->insertItem(row, item);
    return item;
}

zstring line_bytes(const QListWidgetItem* item) {
    if (!item)
        return zstring();
    return zstring(item->data(Qt::UserRole).toByteArray().constData());
}

QString shown_text(const zstring& bytes) {
    // What follows the first tab (a filter's marker, a word list's stored
    // form) is kept out of sight, as are the blanks that lead up to it.
    const QByteArray all(bytes.c_str());
    const qsizetype tab = all.indexOf('\t');
    QString shown = QFile::decodeName(tab < 0 ? all : all.left(tab));
    if (tab >= 0) {
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
    }
    return shown;
}

void set_line(QListWidgetItem* item, const zstring& bytes) {
    item->setData(Qt::UserRole, QByteArray(bytes.c_str()));
    item->setText(shown_text(bytes));
}

int changed() {
    return shared_transient_data().changed();
}

void set_changed(int value) {
    shared_transient_data().set_changed(value);
}

QIcon icon(const char* theme_name, const char* resource) {
    return QIcon::fromTheme(QString::fromLatin1(theme_name), QIcon(QString::fromLatin1(resource)));
}

QIcon icon(const char* theme_name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(theme_name),
                            QApplication::style()->standardIcon(fallback));
}

QPushButton* glyph_button(QWidget* parent, const char* name, Glyph glyph) {
    QPushButton* button = nullptr;
    switch (glyph) {
    case Glyph::ok:
        button = new QPushButton(icon("dialog-ok", QStyle::SP_DialogOkButton),
                                 QStringLiteral("&OK"), parent);
        break;
    case Glyph::cancel:
        button = new QPushButton(icon("dialog-cancel", QStyle::SP_DialogCancelButton),
                                 QStringLiteral("&Cancel"), parent);
        break;
    case Glyph::help:
        button = new QPushButton(icon("help-contents", QStyle::SP_DialogHelpButton),
                                 QStringLiteral("&Help"), parent);
        break;
    }
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QHBoxLayout* button_row(QPushButton* help, QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    if (help)
        row->addWidget(help);
    row->addStretch();
    if (ok)
        row->addWidget(ok);
    if (cancel)
        row->addWidget(cancel);
    return row;
}

QIcon program_icon() {
    QIcon result(QStringLiteral(":/icons/quindle.png"));
    result.addFile(QStringLiteral(":/icons/quindle-256.png"));
    return result;
}

} // namespace global

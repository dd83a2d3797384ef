// SPDX-License-Identifier: MIT
#include "GUI/INCLUDE/GLOBAL.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include "GUI/MenuMnemonics.h"
#include "GUI/RadioButtonAccessible.h"

// The resources live in a static library, whose registration the linker
// would drop unless something refers to it.
static void register_resources() {
    // Q_INIT_RESOURCE declares an external function where it stands, so it only works outside a
    // namespace. That is why this function sits at global scope and init_resources calls it from
    // inside namespace global.
    Q_INIT_RESOURCE(icons);
    Q_INIT_RESOURCE(help);
    Q_INIT_RESOURCE(license);
}

namespace global {

#ifndef QUINDLE_VERSION
#error "QUINDLE_VERSION comes from the project's version in CMakeLists.txt"
#endif
#ifndef QUINDLE_WEB_SITE
#define QUINDLE_WEB_SITE ""
#endif

namespace {
// A reference to the one stored address, made at the first call. web_site_url copies it and
// set_web_site_url writes through it, so a new address reaches only those who ask afterwards.
QString& web_site() {
    static QString address = QStringLiteral(QUINDLE_WEB_SITE);
    return address;
}
} // namespace

QString version_text() {
    return QCoreApplication::translate("global", "Version %1").arg(QStringLiteral(QUINDLE_VERSION));
}

QString web_site_url() {
    return web_site();
}

void set_web_site_url(const QString& address) {
    web_site() = address;
}

QString show_local_time(int year, int month, int day, int hour, int minute, int second) {
    const QLocale locale;
    if (locale.language() != QLocale::C)
        return locale.toString(QDateTime(QDate(year, month, day), QTime(hour, minute, second)),
                               QLocale::ShortFormat);
    // The C locale joins the two ISO forms with a blank: 2026, 12, 21 and 9, 30, 0 give
    // "2026-12-21 09:30:00". The zero padding makes the texts sort in time order.
    return show_local_date(year, month, day) + QLatin1Char(' ') +
           show_local_clock(hour, minute, second);
}

QString show_local_date(int year, int month, int day) {
    const QLocale locale;
    if (locale.language() != QLocale::C)
        return locale.toString(QDate(year, month, day), QLocale::ShortFormat);
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

QString show_local_clock(int hour, int minute, int second) {
    const QLocale locale;
    if (locale.language() != QLocale::C)
        return locale.toString(QTime(hour, minute, second), QLocale::ShortFormat);
    return QString::asprintf("%02d:%02d:%02d", hour, minute, second);
}

void name_by_label(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    if (qobject_cast<QAbstractItemView*>(control) || qobject_cast<QAbstractScrollArea*>(control)) {
        QString name = label->text();
        // Drops each "&" that has no "&" after it: "&Location" becomes "Location", and "A && B"
        // keeps one and becomes "A & B".
        name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        control->setAccessibleName(name.trimmed().remove(QRegularExpression(QStringLiteral(":$"))));
    }
}

bool install_translations(const QLocale& locale) {
    // Kept for the program's life: the application only holds pointers.
    static QTranslator qt_texts;
    static QTranslator own_texts;
    // Both are taken out before they are loaded again, so a second call with another locale starts
    // clean and a language that fails to load leaves no old texts installed.
    for (QTranslator* t : {&qt_texts, &own_texts})
        QCoreApplication::removeTranslator(t);
    if (qt_texts.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_texts);
    // Qt asks the translator installed last first, so the program's own texts win over those of Qt
    // where both hold the same one.
    const bool own = own_texts.load(locale, QStringLiteral("quindle"), QStringLiteral("_"),
                                    QStringLiteral(":/i18n"));
    if (own)
        QCoreApplication::installTranslator(&own_texts);
    return own;
}

void init_resources() {
    register_resources();
    install_accessible_controls();
    MenuMnemonics::install();
}

// A negative row, the default, appends; otherwise the line goes in before that row. The list owns
// the item, and the pointer returned is for further changes to it.
QListWidgetItem* add_line(QListWidget* list, const zstring& bytes, int row) {
    auto* item = new QListWidgetItem;
    set_line(item, bytes);
    if (row < 0)
        list->addItem(item);
    else
        list->insertItem(row, item);
    return item;
}

// Reads back what set_line stored, not the visible text, which may be cut at a tab, translated or
// changed by a window. No item gives an empty text.
zstring line_bytes(const QListWidgetItem* item) {
    if (!item)
        return zstring();
    return zstring(item->data(Qt::UserRole).toByteArray().constData());
}

QString shown_text(const zstring& bytes) {
    // What follows the first tab (a filter's marker, a word list's stored
    // form) is kept out of sight, as are the blanks that lead up to it.
    const QByteArray all(bytes.c_str());
    // "abc  \tdef" shows as "abc". Without a tab nothing is cut, so blanks at the end of a plain
    // file name stay visible.
    const qsizetype tab = all.indexOf('\t');
    QString shown = QFile::decodeName(tab < 0 ? all : all.left(tab));
    if (tab >= 0) {
        while (shown.endsWith(QLatin1Char(' ')))
            shown.chop(1);
    }
    // A filter entry shows its kind's name in the language chosen at start;
    // the entry itself, which search files store, keeps the English name.
    if (all.contains("\tver_1\t"))
        return QCoreApplication::translate("FilterCatalogue", shown.toUtf8().constData());
    return shown;
}

// The filter kinds' names, for the translation tools; the catalogue
// (search/FilterCatalogue) holds them as they are stored.
[[maybe_unused]] constexpr const char* filter_names[] = {
    QT_TRANSLATE_NOOP("FilterCatalogue", "DETECT all files"),
    QT_TRANSLATE_NOOP("FilterCatalogue", "DETECT text files only"),
    QT_TRANSLATE_NOOP("FilterCatalogue", "SELECT by attribute ..."),
    QT_TRANSLATE_NOOP("FilterCatalogue", "SELECT by date/time ..."),
    QT_TRANSLATE_NOOP("FilterCatalogue", "SELECT by contents ..."),
    QT_TRANSLATE_NOOP("FilterCatalogue", "SELECT by name pattern ..."),
    // The narrowing filters' lines (search/NarrowingFilters).
    QT_TRANSLATE_NOOP("FilterCatalogue", "SELECT by size ..."),
    QT_TRANSLATE_NOOP("FilterCatalogue", "SELECT by file type ..."),
    QT_TRANSLATE_NOOP("FilterCatalogue", "SELECT by name expression ...")};

// The bytes and the text are set together so they cannot drift apart. A caller that later changes
// only the item's text leaves the stored bytes as they are.
void set_line(QListWidgetItem* item, const zstring& bytes) {
    item->setData(Qt::UserRole, QByteArray(bytes.c_str()));
    item->setText(shown_text(bytes));
}

QIcon icon(const char* theme_name, const char* resource) {
    return QIcon::fromTheme(QString::fromLatin1(theme_name), QIcon(QString::fromLatin1(resource)));
}

QIcon icon(const char* theme_name, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(theme_name),
                            QApplication::style()->standardIcon(fallback));
}

// The parent given owns the button. The object name is how tests and other code can find it, so it
// is not translated as the caption is.
QPushButton* glyph_button(QWidget* parent, const char* name, Glyph glyph) {
    QPushButton* button = nullptr;
    switch (glyph) {
    case Glyph::ok:
        button = new QPushButton(icon("dialog-ok", QStyle::SP_DialogOkButton),
                                 QCoreApplication::translate("global", "&OK"), parent);
        break;
    case Glyph::cancel:
        button = new QPushButton(icon("dialog-cancel", QStyle::SP_DialogCancelButton),
                                 QCoreApplication::translate("global", "&Cancel"), parent);
        break;
    case Glyph::help:
        button = new QPushButton(icon("help-contents", QStyle::SP_DialogHelpButton),
                                 QCoreApplication::translate("global", "&Help"), parent);
        break;
    }
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A null button is left out, of the row and of the Tab order alike. The layout has no parent yet:
// the caller must put it into a window's layout, which then owns it.
QHBoxLayout* button_row(QPushButton* help, QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    if (help)
        row->addWidget(help);
    row->addStretch();
    if (ok)
        row->addWidget(ok);
    if (cancel)
        row->addWidget(cancel);
    // Tab goes left to right, as the row reads, whatever order the buttons were made in.
    QWidget* previous = nullptr;
    // Each button present is chained to the last one present, so with no OK button the Tab key
    // goes from Help straight to Cancel.
    for (QWidget* button :
         {static_cast<QWidget*>(help), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)}) {
        if (!button)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
    return row;
}

QIcon program_icon() {
    QIcon result(QStringLiteral(":/icons/quindle.png"));
    result.addFile(QStringLiteral(":/icons/quindle-256.png"));
    return result;
}

} // namespace global

// SPDX-License-Identifier: MIT
// GLOBAL: the captions, file filters, formats and icons that several windows
// share, so one text is written once. Window thread only.
#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QString>
#include <QStyle>

class QHBoxLayout;
class QLabel;
class QLocale;
class QListWidget;
class QListWidgetItem;
class QPushButton;

#include "core/zstring.h"

namespace global {

// A text that several windows show, written once here: where a QString is
// wanted it becomes its translation into the language chosen at start.
struct SharedText {
    const char* source;
    operator QString() const { return QCoreApplication::translate("global", source); }
};

inline constexpr const char* app_title = "Quindle";
// "Version " and the program's version, the one the build and the package carry.
QString version_text();
// The maker's web site, opened by "Web Site ..." and the About window. It is a
// build setting; a build without one hides both ways to it (windows decide
// that when they are made). The setter lets a test make windows with or
// without one.
QString web_site_url();
void set_web_site_url(const QString& address);

// The label of the program setup record.
inline constexpr const char* setup_label = "Search Result";

// Message box captions.
inline constexpr SharedText caption_error{QT_TRANSLATE_NOOP("global", "Error")};
inline constexpr SharedText caption_notice{QT_TRANSLATE_NOOP("global", "Notice")};
inline constexpr SharedText caption_warning{QT_TRANSLATE_NOOP("global", "Warning")};
inline constexpr SharedText caption_help{QT_TRANSLATE_NOOP("global", "Help")};
inline constexpr SharedText caption_save_completed{QT_TRANSLATE_NOOP("global", "Save Completed")};

// Search files.
inline constexpr SharedText search_file_filter{QT_TRANSLATE_NOOP("global", "Search files (*.sea)")};
inline constexpr const char* search_file_suffix = "sea";
inline constexpr const char* search_file_default = "Default.sea";

// Result lists and scripts.
inline constexpr SharedText results_file_filter{
    QT_TRANSLATE_NOOP("global", "Text Files (*.txt *.TXT);;ASCII Files (*.asc *.ASC)")};
inline constexpr const char* results_file_suffix = "txt";
inline constexpr SharedText script_file_filter{QT_TRANSLATE_NOOP("global", "Shell scripts (*.sh)")};

// A local time, date or time of day as every window shows it: in the
// locale's short form, or in the C locale the sortable ISO form
// ("2026-12-21 09:30:00"). The robot window's activity lines keep the run
// log's own stamps.
QString show_local_time(int year, int month, int day, int hour, int minute, int second);
QString show_local_date(int year, int month, int day);
QString show_local_clock(int hour, int minute, int second);

// Dialog results of the program's own dialogs.
inline constexpr int modal_ok = 1;
inline constexpr int modal_cancel = 9;
inline constexpr int modal_cancel_word_list = 2;

// The file system's bytes as the windows show them, and back.
inline QString to_display(const zstring& bytes) {
    return QFile::decodeName(QByteArray(bytes.c_str()));
}
inline zstring to_bytes(const QString& text) {
    return zstring(QFile::encodeName(text).constData());
}

// List lines that keep their bytes: the item shows the decoded text and holds
// the original bytes, which every action uses.
// The visible part of a line: up to its first tab, without the blanks before it.
QString shown_text(const zstring& bytes);
QListWidgetItem* add_line(QListWidget* list, const zstring& bytes, int row = -1);
zstring line_bytes(const QListWidgetItem* item);
void set_line(QListWidgetItem* item, const zstring& bytes);

// A theme icon when the desktop has one, else the program's own picture, else
// the style's standard one: a button never stays blank.
QIcon icon(const char* theme_name, const char* resource);
QIcon icon(const char* theme_name, QStyle::StandardPixmap fallback);
QIcon program_icon();

// The dialogs' OK, Cancel and Help buttons with their pictures and mnemonics,
// and the row that holds them: Help on the left, OK and Cancel on the right.
enum class Glyph { ok, cancel, help };
QPushButton* glyph_button(QWidget* parent, const char* name, Glyph glyph);
QHBoxLayout* button_row(QPushButton* help, QPushButton* ok, QPushButton* cancel);

// The label names the control: its mnemonic moves the focus there and a
// screen reader says the label's text for it. Line edits, boxes and buttons
// read their label themselves; item views do not, so they get the label's
// text (without mnemonic and colon) as their accessible name.
void name_by_label(QLabel* label, QWidget* control);

// Puts the windows' texts, and those of Qt's own dialogs and buttons, into
// the language of the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). For a
// language without a translation, and for the C locale, the texts stay as
// written. Call once, after the application object and before the windows.
// Returns whether the program's own translation was found.
bool install_translations(const QLocale& locale);

// Registers the pictures and help topics compiled into the program and puts
// in place what assistive technology and the keyboard rely on in every window
// (radio buttons chosen by AT-SPI's Toggle as by a click, a mnemonic on every
// menu item); the program and every window test call it once, after the
// application object and before the first window.
void init_resources();

} // namespace global

// SPDX-License-Identifier: MIT
#include "GUI/DesktopEntry.h"

#include <QFile>
#include <QUrl>

#include "GUI/INCLUDE/DesktopSeam.h"

namespace {

// The general escapes of a string value: \s \n \t \r \\ (others kept).
QString unescape_value(const QString& raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += c;
            out += next;
        }
    }
    return out;
}

// A list value: items ended by ";" (an escaped "\;" is part of the item).
QStringList list_value(const QString& raw) {
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size() && raw[i + 1] == QLatin1Char(';')) {
            item += QLatin1Char(';');
            ++i;
        } else if (raw[i] == QLatin1Char(';')) {
            if (!item.isEmpty())
                items << unescape_value(item);
            item.clear();
        } else {
            item += raw[i];
        }
    }
    if (!item.isEmpty())
        items << unescape_value(item);
    return items;
}

bool is_true(const QString& value) {
    return value.trimmed() == QLatin1String("true");
}

} // namespace

bool ReadDesktopEntry(const QByteArray& bytes, const QString& locale, DesktopEntry& out) {
    // The keys of the main group, and the localized names that fit best:
    // lang_COUNTRY, then lang, then none.
    const QString lang = locale.section(QLatin1Char('_'), 0, 0);
    QString name, name_country, name_lang, type;
    bool in_entry = false, seen_entry = false;
    for (const QByteArray& raw_line : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw_line).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Only the first group may be [Desktop Entry]; actions follow it.
            in_entry = !seen_entry && line == QLatin1String("[Desktop Entry]");
            seen_entry = seen_entry || in_entry;
            if (!in_entry && seen_entry)
                break;
            continue;
        }
        if (!in_entry)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Name"))
            name = unescape_value(value);
        else if (!locale.isEmpty() && key == QLatin1String("Name[") + locale + QLatin1Char(']'))
            name_country = unescape_value(value);
        else if (!lang.isEmpty() && key == QLatin1String("Name[") + lang + QLatin1Char(']'))
            name_lang = unescape_value(value);
        else if (key == QLatin1String("Icon"))
            out.icon = unescape_value(value);
        else if (key == QLatin1String("Exec"))
            out.exec = unescape_value(value);
        else if (key == QLatin1String("TryExec"))
            out.try_exec = unescape_value(value);
        else if (key == QLatin1String("MimeType"))
            out.mime_types = list_value(value);
        else if (key == QLatin1String("OnlyShowIn"))
            out.only_show_in = list_value(value);
        else if (key == QLatin1String("NotShowIn"))
            out.not_show_in = list_value(value);
        else if (key == QLatin1String("Terminal"))
            out.terminal = is_true(value);
        else if (key == QLatin1String("NoDisplay"))
            out.no_display = is_true(value);
        else if (key == QLatin1String("Hidden"))
            out.hidden = is_true(value);
    }
    out.name = !name_country.isEmpty() ? name_country : !name_lang.isEmpty() ? name_lang : name;
    return seen_entry && type == QLatin1String("Application") && !out.name.isEmpty();
}

bool SplitExec(const QString& exec, QStringList& fields, QList<bool>& quoted) {
    fields.clear();
    quoted.clear();
    QString field;
    bool in_field = false, any_quote = false;
    QChar quote; // the open quote, or null
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quote == QLatin1Char('"')) {
            if (c == QLatin1Char('"')) {
                quote = QChar();
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                field += exec[++i];
            } else {
                field += c;
            }
            continue;
        }
        if (quote == QLatin1Char('\'')) {
            if (c == QLatin1Char('\''))
                quote = QChar();
            else
                field += c;
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (in_field) {
                fields << field;
                quoted << any_quote;
            }
            field.clear();
            in_field = any_quote = false;
            continue;
        }
        in_field = true;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            any_quote = true;
        } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            field += exec[++i];
        } else {
            field += c;
        }
    }
    if (!quote.isNull())
        return false;
    if (in_field) {
        fields << field;
        quoted << any_quote;
    }
    return !fields.isEmpty();
}

bool ExpandExec(const DesktopEntry& entry, const QByteArray& path, QList<QByteArray>& argv) {
    argv.clear();
    QStringList fields;
    QList<bool> quoted;
    if (!SplitExec(entry.exec, fields, quoted))
        return false;
    const QByteArray url = FileUrl(path).toEncoded();
    bool file_given = false;
    QList<QByteArray> out;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        const QString& field = fields[f];
        if (quoted[f] || !field.contains(QLatin1Char('%'))) {
            out << field.toUtf8();
            continue;
        }
        // Codes that stand for whole arguments.
        if (field == QLatin1String("%i")) {
            if (!entry.icon.isEmpty())
                out << "--icon" << entry.icon.toUtf8();
            continue;
        }
        QByteArray arg;
        bool dropped = false;
        qsizetype literal = 0; // where the text since the last code began
        for (qsizetype i = 0; i < field.size(); ++i) {
            if (field[i] != QLatin1Char('%'))
                continue;
            arg += field.mid(literal, i - literal).toUtf8();
            if (i + 1 == field.size())
                return false;
            const char code = field[++i].toLatin1();
            switch (code) {
            case 'f':
            case 'F':
                arg += path;
                file_given = true;
                break;
            case 'u':
            case 'U':
                arg += url;
                file_given = true;
                break;
            case 'c':
                arg += entry.name.toUtf8();
                break;
            case 'k':
                arg += QFile::encodeName(entry.file);
                break;
            case '%':
                arg += '%';
                break;
            case 'd':
            case 'D':
            case 'n':
            case 'N':
            case 'v':
            case 'm':
                dropped = true;
                break;
            default:
                return false;
            }
            literal = i + 1;
        }
        arg += field.mid(literal).toUtf8();
        // A deprecated code alone leaves no argument behind.
        if (!(dropped && arg.isEmpty()))
            out << arg;
    }
    if (out.isEmpty())
        return false;
    if (!file_given)
        out << path;
    argv = out;
    return true;
}

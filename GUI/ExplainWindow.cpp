// SPDX-License-Identifier: MIT
#include "GUI/ExplainWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include "GUI/ContentsDialog.h"
#include "GUI/DateTimeDialog.h"
#include "GUI/FileTypeDialog.h"
#include "GUI/FileTypeLabels.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/WindowGeometry.h"
#include "engine/DefinitionFilter.h"
#include "engine/FolderRules.h"
#include "engine/NodeResult.h"
#include "engine/QualifyTrace.h"
#include "engine/TermExpression.h"
#include "search/ContentTerm.h"
#include "search/ContentsLine.h"
#include "search/FileCategory.h"
#include "search/FilterCatalogue.h"
#include "search/MimeGlobs.h"
#include "search/NarrowingFilters.h"
#include "search/SearchDefinition.h"

namespace {

struct Recorded final : QualifyTrace {
    std::vector<QualifyStep> steps;
    void step(const QualifyStep& s) override { steps.push_back(s); }
};

QString show(const zstring& bytes) {
    return global::to_display(bytes);
}

QString quoted(const zstring& bytes) {
    return QLatin1Char('"') + show(bytes) + QLatin1Char('"');
}

// A filter kind's name as the lists show it (translated; stored in English).
QString filter_title(FilterKind kind) {
    return QCoreApplication::translate("FilterCatalogue", filter_name(kind));
}

QString moment_text(int year, int month, int day, int hour, int minute, int second) {
    return global::show_local_time(year, month, day, hour, minute, second);
}

QString error_text(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The explanation's texts, in the language chosen at start.
QString T(const char* text) {
    return QCoreApplication::translate("ExplainWindow", text);
}

QString attribute_names(uint8_t bits) {
    QStringList names;
    if (bits & attribute_read_only)
        names << T(QT_TRANSLATE_NOOP("ExplainWindow", "read-only"));
    if (bits & attribute_hidden)
        names << T(QT_TRANSLATE_NOOP("ExplainWindow", "hidden"));
    if (bits & attribute_system)
        names << T(QT_TRANSLATE_NOOP("ExplainWindow", "system"));
    if (bits & attribute_archive)
        names << T(QT_TRANSLATE_NOOP("ExplainWindow", "archive"));
    return names.isEmpty() ? T(QT_TRANSLATE_NOOP("ExplainWindow", "none")) : names.join(", ");
}

QString chosen_attributes(const FileAttributes& a) {
    static constexpr const char* names[] = {QT_TRANSLATE_NOOP("ExplainWindow", "read-only"),
                                            QT_TRANSLATE_NOOP("ExplainWindow", "normal"),
                                            QT_TRANSLATE_NOOP("ExplainWindow", "system"),
                                            QT_TRANSLATE_NOOP("ExplainWindow", "hidden"),
                                            QT_TRANSLATE_NOOP("ExplainWindow", "archive")};
    QStringList chosen;
    for (unsigned i = 0; i < 5 && i < a.selected().length(); ++i)
        if (a.selected().c_str()[i] == FileAttributes::chosen)
            chosen << T(names[i]);
    const bool all = a.mode().length() > 0 && a.mode().c_str()[0] == FileAttributes::chosen;
    return (all ? T(QT_TRANSLATE_NOOP("ExplainWindow", "all of: %1"))
                : T(QT_TRANSLATE_NOOP("ExplainWindow", "at least one of: %1")))
        .arg(chosen.join(", "));
}

QString term_text(const ContentTerm& term) {
    const bool list_text = is_word_list_text(term);
    WordListTerm list;
    QStringList shown;
    if (list_text) {
        list.set_text(term);
        WordList words;
        list.words(words);
        for (unsigned w = 0; w < words.count(); ++w)
            shown << quoted(words[w]);
    }
    const char* how = nullptr;
    switch (term.qualifier()) {
    case qualifier_must:
        how = !list_text ? QT_TRANSLATE_NOOP("ExplainWindow", "must contain %1")
              : list.any_word()
                  ? QT_TRANSLATE_NOOP("ExplainWindow", "must contain one of the words %1")
                  : QT_TRANSLATE_NOOP("ExplainWindow", "must contain all of the words %1");
        break;
    case qualifier_must_not:
        how = !list_text ? QT_TRANSLATE_NOOP("ExplainWindow", "must not contain %1")
              : list.any_word()
                  ? QT_TRANSLATE_NOOP("ExplainWindow", "must not contain one of the words %1")
                  : QT_TRANSLATE_NOOP("ExplainWindow", "must not contain all of the words %1");
        break;
    default:
        how = !list_text ? QT_TRANSLATE_NOOP("ExplainWindow", "can contain %1")
              : list.any_word()
                  ? QT_TRANSLATE_NOOP("ExplainWindow", "can contain one of the words %1")
                  : QT_TRANSLATE_NOOP("ExplainWindow", "can contain all of the words %1");
        break;
    }
    return T(how).arg(list_text ? shown.join(", ") : quoted(term));
}

QString bytes_text(uint64_t bytes) {
    return (bytes == 1 ? T(QT_TRANSLATE_NOOP("ExplainWindow", "%1 byte"))
                       : T(QT_TRANSLATE_NOOP("ExplainWindow", "%1 bytes")))
        .arg(QLocale().toString(static_cast<qulonglong>(bytes)));
}

// The file-type step: the file's type by its name, its kind, and the kinds asked.
QString file_type_text(const QualifyStep& s, const SearchDefinition& d, const NodeResult& record) {
    const FileCategorySet asked = file_types_of(d);
    QStringList kinds;
    for (std::string_view name : file_category_names()) {
        const FileCategory category = *file_category_from_name(name);
        if (asked.holds(category))
            kinds << FileCategoryLabel(category);
    }
    FileTypeLabels& labels = FileTypeLabels::shared();
    const zstring& name = record.name();
    const MimeGlobs::TypeId type = labels.type_of_name({name.c_str(), name.length()});
    const MimeGlobs* globs = shared_mime_globs();
    const FileCategory category = globs && type != MimeGlobs::no_type
                                      ? mime_type_category(*globs, globs->name_of(type))
                                      : FileCategory::none;
    QString file =
        T(QT_TRANSLATE_NOOP("ExplainWindow", "%1 (%2), %3"))
            .arg(labels.description(type), labels.mime_name(type), FileCategoryLabel(category));
    if (record.executable())
        file = T(QT_TRANSLATE_NOOP("ExplainWindow", "%1, executable")).arg(file);
    return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: %2, which is one of: %3"))
                     : T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: %2, which is none of: %3")))
        .arg(QCoreApplication::translate("FilterCatalogue",
                                         narrowing_key(extension_file_type)->line),
             file, kinds.join(QStringLiteral(", ")));
}

bool is_relative_date(const zstring& entry) {
    return extension_has_key(entry, extension_changed_within) ||
           extension_has_key(entry, extension_changed_before);
}

// A narrowing filter's step: what the entry asks and what the file has.
QString narrowing_text(const QualifyStep& s, const SearchDefinition& d, const NodeResult& record) {
    const zstring& entry = d.extensions()[static_cast<unsigned>(s.index)];
    std::string_view value;
    if (extension_has_key(entry, extension_size, &value)) {
        SizeRange range;
        parse_size_range(zstring(value), range);
        QStringList asked;
        if (range.at_least)
            asked << T(QT_TRANSLATE_NOOP("ExplainWindow", "at least %1"))
                         .arg(bytes_text(*range.at_least));
        if (range.at_most)
            asked << T(QT_TRANSLATE_NOOP("ExplainWindow", "at most %1"))
                         .arg(bytes_text(*range.at_most));
        if (asked.isEmpty())
            asked << T(QT_TRANSLATE_NOOP("ExplainWindow", "any size"));
        return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: %2, which is %3"))
                         : T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: %2, which is not %3")))
            .arg(
                QCoreApplication::translate("FilterCatalogue", narrowing_key(extension_size)->line),
                bytes_text(record.size()),
                asked.join(T(QT_TRANSLATE_NOOP("ExplainWindow", " and "))));
    }
    if (extension_has_key(entry, extension_file_type))
        return file_type_text(s, d, record);
    if (extension_has_key(entry, extension_name_regex)) {
        // Which expression took the name, or all of them when none did.
        QStringList asked;
        for (const zstring& expression : name_expressions_of(d)) {
            if (s.passed && !TermExpression(expression, false, true).found_in(record.name()))
                continue;
            asked << quoted(expression);
            if (s.passed)
                break;
        }
        return (s.passed
                    ? T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: the name %2 matches %3"))
                    : T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: the name %2 matches none of %3")))
            .arg(QCoreApplication::translate("FilterCatalogue",
                                             narrowing_key(extension_name_regex)->line),
                 quoted(record.name()), asked.join(QStringLiteral(", ")));
    }
    uint64_t seconds = 0;
    const QString modified = moment_text(record.year(), record.month(), record.day(), record.hour(),
                                         record.minute(), record.second());
    if (extension_has_key(entry, extension_changed_within, &value) &&
        parse_count(zstring(value), seconds))
        return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow",
                                               "%1: modified %2, which is within the last %3"))
                         : T(QT_TRANSLATE_NOOP("ExplainWindow",
                                               "%1: modified %2, which is not within the last %3")))
            .arg(filter_title(FilterKind::date), modified, DateTimeDialog::DurationText(seconds));
    if (extension_has_key(entry, extension_changed_before, &value) &&
        parse_count(zstring(value), seconds))
        return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow",
                                               "%1: modified %2, which is more than %3 ago"))
                         : T(QT_TRANSLATE_NOOP("ExplainWindow",
                                               "%1: modified %2, which is not more than %3 ago")))
            .arg(filter_title(FilterKind::date), modified, DateTimeDialog::DurationText(seconds));
    return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: passed"))
                     : T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: rejected")))
        .arg(show(entry));
}

// Whether `folder` is the folder `root` or lies below it (no trailing "/"
// on either, "/" being the root of all).
bool holds(std::string_view root, std::string_view folder) {
    return folder == root || root == "/" ||
           (folder.size() > root.size() && folder.substr(0, root.size()) == root &&
            folder[root.size()] == '/');
}

// The include location under which the file lies, the one a walk reaches it
// from; -1 when none holds it.
int taking_location(const LocationList& locations, const zstring& folder) {
    for (unsigned i = 0; i < locations.count(); ++i) {
        if (locations[i].is_exclude())
            continue;
        std::string_view root(locations[i].path().c_str(), locations[i].path().length());
        while (root.size() > 1 && root.back() == '/')
            root.remove_suffix(1);
        if (holds(root, std::string_view(folder.c_str(), folder.length())))
            return static_cast<int>(i);
    }
    return -1;
}

// Whether the step speaks for the file ('+'), against it ('-') or neither.
// A term's step tells whether it was found: that is for the file when the
// term must or can be there, against it when it must not.
QString mark(const QualifyStep& s, const SearchDefinition& d) {
    int good = s.passed;
    if (s.test == QualifyStep::term && s.passed >= 0) {
        const int32_t q = d.terms()[static_cast<unsigned>(s.index)].qualifier();
        if (q == qualifier_must_not)
            good = s.passed ? 0 : 1;
        else if (q != qualifier_must && !s.passed)
            good = -1;
    }
    return good == 1 ? QStringLiteral("+") : good == 0 ? QStringLiteral("-") : QStringLiteral(" ");
}

QString describe(const QualifyStep& s, const SearchDefinition& d, const NodeResult& record) {
    switch (s.test) {
    case QualifyStep::location: {
        if (s.passed == 0)
            return T(QT_TRANSLATE_NOOP(
                         "ExplainWindow",
                         "Locations: rejected: the exclude location %1 holds the file "
                         "directly"))
                .arg(quoted(d.locations()[static_cast<unsigned>(s.index)].path()));
        const int taking = taking_location(d.locations(), record.path());
        if (taking < 0)
            return T(QT_TRANSLATE_NOOP(
                "ExplainWindow", "Locations: no include location holds the file, so a search "
                                 "would not reach it; no exclude location holds it directly"));
        return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                   "Locations: taken by the include location %1; no "
                                   "exclude location holds it directly"))
            .arg(quoted(d.locations()[static_cast<unsigned>(taking)].path()));
    }
    case QualifyStep::narrowing:
        return narrowing_text(s, d, record);
    case QualifyStep::date: {
        const DateRuleMoment& m = d.moment();
        const QString when =
            moment_text(m.year(), m.month(), m.day(), m.hour(), m.minute(), m.second());
        const QString modified = moment_text(record.year(), record.month(), record.day(),
                                             record.hour(), record.minute(), record.second());
        const QString name = filter_title(FilterKind::date);
        if (d.date_rule() == date_before)
            return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow",
                                                   "%1: modified %2, which is not later than %3"))
                             : T(QT_TRANSLATE_NOOP("ExplainWindow",
                                                   "%1: modified %2, which is later than %3")))
                .arg(name, modified, when);
        if (d.date_rule() == date_on_or_after)
            return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow",
                                                   "%1: modified %2, which is not earlier than %3"))
                             : T(QT_TRANSLATE_NOOP("ExplainWindow",
                                                   "%1: modified %2, which is earlier than %3")))
                .arg(name, modified, when);
        // Only the lengths counted back from the start, told on their own lines.
        if (s.passed && (uses_extension(d, extension_changed_within) ||
                         uses_extension(d, extension_changed_before)))
            return T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: no moment is ticked")).arg(name);
        return (s.passed
                    ? T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: modified %2, which is any time"))
                    : T(QT_TRANSLATE_NOOP("ExplainWindow",
                                          "%1: modified %2, which is not any time")))
            .arg(name, modified);
    }
    case QualifyStep::all_files:
        return (s.settles ? T(QT_TRANSLATE_NOOP("ExplainWindow",
                                                "%1: takes every file; as the only filter, no "
                                                "other test is tried"))
                          : T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: takes every file")))
            .arg(filter_title(FilterKind::all_files));
    case QualifyStep::masks: {
        const QString name = filter_title(FilterKind::name_pattern);
        if (s.index < 0)
            return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                       "%1: no mask decided, so the contents decide"))
                .arg(name);
        const NameMask& mask = d.masks()[static_cast<unsigned>(s.index)];
        const char* text =
            mask.is_exclude()
                ? (s.passed ? QT_TRANSLATE_NOOP("ExplainWindow",
                                                "%1: the exclude mask %2 takes the name %3")
                            : QT_TRANSLATE_NOOP("ExplainWindow",
                                                "%1: the exclude mask %2 rejects the name %3"))
                : (s.passed ? QT_TRANSLATE_NOOP("ExplainWindow",
                                                "%1: the include mask %2 takes the name %3")
                            : QT_TRANSLATE_NOOP("ExplainWindow",
                                                "%1: the include mask %2 rejects the name %3"));
        return T(text).arg(name, quoted(mask.pattern()), quoted(record.name()));
    }
    case QualifyStep::attributes:
        return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: the file is %2; matches %3"))
                         : T(QT_TRANSLATE_NOOP("ExplainWindow",
                                               "%1: the file is %2; does not match %3")))
            .arg(filter_title(FilterKind::attributes), attribute_names(record.attributes()),
                 chosen_attributes(d.attributes()));
    case QualifyStep::text: {
        const QString name = filter_title(FilterKind::text_only);
        if (s.error != 0)
            return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow",
                                                   "%1: could not be read (%2), which counts as "
                                                   "text"))
                             : T(QT_TRANSLATE_NOOP("ExplainWindow",
                                                   "%1: could not be read (%2); not text")))
                .arg(name, error_text(s.error));
        if (s.passed)
            return T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: text")).arg(name);
        if (s.offset >= 0 && static_cast<uint64_t>(s.offset) >= record.size())
            return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                       "%1: not text: the file ends inside a UTF-8 sequence"))
                .arg(name);
        if (s.offset >= 0 && s.byte >= 0)
            return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                       "%1: not text: the first byte that is not text is 0x%2, at "
                                       "offset %3"))
                .arg(name, QStringLiteral("%1").arg(s.byte, 2, 16, QLatin1Char('0')).toUpper(),
                     QString::number(s.offset));
        if (s.offset >= 0)
            return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                       "%1: not text: the first byte that is not text is at offset "
                                       "%2"))
                .arg(name, QString::number(s.offset));
        return (record.attributes() & attribute_system
                    ? T(QT_TRANSLATE_NOOP("ExplainWindow",
                                          "%1: not text: a device, FIFO or socket is never read"))
                    : T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: not text: the file is empty")))
            .arg(name);
    }
    case QualifyStep::term: {
        const auto t = static_cast<unsigned>(s.index);
        const QString what = term_text(d.terms()[t]) + TermOptionsText(term_options(d)[t]);
        if (s.passed == 1)
            return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                       "    %1: found (the first hit ends at offset %2)"))
                .arg(what, QString::number(s.offset));
        if (s.passed == 0)
            return T(QT_TRANSLATE_NOOP("ExplainWindow", "    %1: not found")).arg(what);
        return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                   "    %1: not looked for further: the file was already decided"))
            .arg(what);
    }
    case QualifyStep::contents: {
        const QString name = filter_title(FilterKind::contents);
        if (s.scan_off)
            return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                       "%1: content scanning is switched off, so the file passes "
                                       "unread"))
                .arg(name);
        if (s.error != 0)
            return T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: could not be read (%2); rejected"))
                .arg(name, error_text(s.error));
        if (record.attributes() & attribute_system)
            return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                       "%1: a device, FIFO or socket is never read; rejected"))
                .arg(name);
        return (s.passed ? T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: the terms are satisfied"))
                         : T(QT_TRANSLATE_NOOP("ExplainWindow", "%1: the terms are not satisfied")))
            .arg(name);
    }
    default:
        return QString();
    }
}

// Whether a walk of the definition comes to the file's folder: from an
// include location holding it, past the rules for folders left out. Empty
// when it does; else the line that says why not.
QString walk_misses(const SearchDefinition& d, const NodeResult& record) {
    const FolderRules rules(d);
    QString why;
    for (unsigned i = 0; i < d.locations().count(); ++i) {
        if (d.locations()[i].is_exclude())
            continue;
        zstring root;
        if (!walk_root_of(d.locations()[i].path(), root))
            continue;
        const std::string_view r(root.c_str(), root.length());
        const std::string_view f(record.path().c_str(), record.path().length());
        if (!(f == r || r == "/" ||
              (f.size() > r.size() && f.substr(0, r.size()) == r && f[r.size()] == '/')))
            continue;
        zstring blocking;
        switch (rules.reaches(root, record.path(), blocking)) {
        case FolderRules::Reach::reached:
            if (!rules.takes_at(file_level(root, record.path())))
                return T(QT_TRANSLATE_NOOP("ExplainWindow",
                                           "Walk: the file is at level %1 of its location (1: "
                                           "the location's own files); the search takes files "
                                           "from level %2 on"))
                    .arg(file_level(root, record.path()))
                    .arg(rules.min_depth());
            return QString();
        case FolderRules::Reach::too_deep:
            why = T(QT_TRANSLATE_NOOP("ExplainWindow",
                                      "Walk: %1 lies below the %2 levels the search goes down, "
                                      "so it never enters it"))
                      .arg(quoted(blocking))
                      .arg(rules.max_depth());
            break;
        case FolderRules::Reach::excluded_below:
            why = T(QT_TRANSLATE_NOOP("ExplainWindow",
                                      "Walk: %1 is excluded with its sub-folders, so a search "
                                      "never enters it"))
                      .arg(quoted(blocking));
            break;
        case FolderRules::Reach::skipped_by_name:
            why = T(QT_TRANSLATE_NOOP("ExplainWindow",
                                      "Walk: folders named like %1 are skipped, so a search "
                                      "never enters it"))
                      .arg(quoted(blocking));
            break;
        case FolderRules::Reach::other_file_system:
            why = T(QT_TRANSLATE_NOOP("ExplainWindow",
                                      "Walk: %1 is on another file system than its location, so "
                                      "a search never enters it"))
                      .arg(quoted(blocking));
            break;
        }
    }
    if (why.isEmpty())
        why = T(QT_TRANSLATE_NOOP("ExplainWindow",
                                  "Walk: no include location holds the file, so a search never "
                                  "reaches it"));
    return why;
}

} // namespace

Explanation ExplainFile(const SearchDefinition& definition, const QByteArray& path) {
    Explanation out;
    DefinitionFilter filter;
    zstring message;
    if (!prepare_filter(filter, definition, message)) {
        out.message = show(message);
        return out;
    }
    NodeResult record;
    if (!record.load(zstring(path.constData()))) {
        out.message = QCoreApplication::translate("ExplainWindow", "Unable to open this file:\n") +
                      QFile::decodeName(path);
        return out;
    }
    Recorded trace;
    filter.set_trace(&trace);
    out.verdict = filter.qualify(record);
    bool tried[filter_kind_count] = {};
    for (const QualifyStep& s : trace.steps) {
        QString sign = mark(s, definition);
        // No exclude location rejects the file, but no include location
        // takes it either: the line tells against the file.
        if (s.test == QualifyStep::location && s.passed == 1 &&
            taking_location(definition.locations(), record.path()) < 0)
            sign = QStringLiteral("-");
        out.lines << sign + QLatin1Char(' ') + describe(s, definition, record);
        switch (s.test) {
        case QualifyStep::date:
            tried[filter_index(FilterKind::date)] = true;
            break;
        case QualifyStep::narrowing:
            // The relative dates belong to the date filter's line.
            if (is_relative_date(definition.extensions()[static_cast<unsigned>(s.index)]))
                tried[filter_index(FilterKind::date)] = true;
            break;
        case QualifyStep::all_files:
            tried[filter_index(FilterKind::all_files)] = true;
            break;
        case QualifyStep::masks:
            tried[filter_index(FilterKind::name_pattern)] = true;
            break;
        case QualifyStep::attributes:
            tried[filter_index(FilterKind::attributes)] = true;
            break;
        case QualifyStep::text:
            tried[filter_index(FilterKind::text_only)] = true;
            break;
        case QualifyStep::contents:
            tried[filter_index(FilterKind::contents)] = true;
            break;
        default:
            break;
        }
    }
    for (int index = 0; index < filter_kind_count; ++index) {
        const auto kind = static_cast<FilterKind>(index);
        if (definition.has_filter_kind(kind) && !tried[index])
            out.lines << QStringLiteral("  ") +
                             T(QT_TRANSLATE_NOOP(
                                   "ExplainWindow",
                                   "%1: not tried, the verdict was settled before it"))
                                 .arg(filter_title(kind));
    }
    // The filters judge the file; the walk decides whether a search meets it.
    const QString missed = walk_misses(definition, record);
    if (!missed.isEmpty()) {
        out.lines << QStringLiteral("- ") + missed;
        out.reached = false;
    }
    return out;
}

ExplainWindow::ExplainWindow(QWidget* owner) : QDialog(owner) {
    setObjectName("frmExplain");
    setWindowTitle(tr("Why Was This Found?"));
    setAttribute(Qt::WA_DeleteOnClose);
    stExplainFile = new QLabel(this);
    stExplainFile->setObjectName("stExplainFile");
    stExplainFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stExplainFile->setWordWrap(true);
    lbExplain = new QListWidget(this);
    lbExplain->setObjectName("lbExplain");
    lbExplain->setWordWrap(true);
    lbExplain->setIconSize(QSize(16, 16));
    stExplainVerdict = new QLabel(this);
    stExplainVerdict->setObjectName("stExplainVerdict");
    QFont bold = stExplainVerdict->font();
    bold.setBold(true);
    stExplainVerdict->setFont(bold);
    btnExplainClose = new QPushButton(tr("Close"), this);
    btnExplainClose->setObjectName("btnExplainClose");
    connect(btnExplainClose, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stExplainFile);
    layout->addWidget(lbExplain, 1);
    layout->addWidget(stExplainVerdict);
    layout->addWidget(btnExplainClose, 0, Qt::AlignRight);
    resize(720, 440);
    RememberGeometry(this, QStringLiteral("explain"));
}

bool ExplainWindow::Fill(const SearchDefinition& definition, const QByteArray& path,
                         QString& message) {
    const Explanation e = ExplainFile(definition, path);
    if (e.verdict < 0) {
        message = e.message;
        return false;
    }
    stExplainFile->setText(tr("File: %1").arg(QFile::decodeName(path)));
    lbExplain->clear();
    const QIcon yes = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon no = style()->standardIcon(QStyle::SP_DialogCancelButton);
    // A line that decides nothing keeps its text in line with the others.
    QPixmap blank(lbExplain->iconSize());
    blank.fill(Qt::transparent);
    const QIcon neither(blank);
    for (const QString& line : e.lines) {
        auto* item = new QListWidgetItem(line.mid(2), lbExplain);
        item->setIcon(line.startsWith('+') ? yes : line.startsWith('-') ? no : neither);
    }
    setWindowTitle(e.verdict == 1 && e.reached ? tr("Why was this found?")
                                               : tr("Why was this not found?"));
    stExplainVerdict->setText(
        !e.reached ? (e.verdict == 1 ? tr("Verdict: the filters take this file, but the search "
                                          "does not reach it.")
                                     : tr("Verdict: rejected, and the search does not reach it."))
        : e.verdict == 1 ? tr("Verdict: qualified, the search finds this file.")
                         : tr("Verdict: rejected, the search does not find this file."));
    return true;
}

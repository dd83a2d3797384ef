// SPDX-License-Identifier: MIT
#include "GUI/ExplainWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include "GUI/INCLUDE/GLOBAL.h"
#include "engine/NodeResult.h"
#include "engine/QualifyTrace.h"
#include "engine/VovirUdir.h"
#include "search/BabyBool.h"
#include "search/FilterCatalogue.h"
#include "search/SavedSearchFile.h"
#include "search/SearchData.h"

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

QString moment_text(int year, int month, int day, int hour, int minute, int second) {
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute,
                             second);
}

QString error_text(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString attribute_names(uint8_t bits) {
    QStringList names;
    if (bits & attribute_read_only)
        names << "read-only";
    if (bits & attribute_hidden)
        names << "hidden";
    if (bits & attribute_system)
        names << "system";
    if (bits & attribute_archive)
        names << "archive";
    return names.isEmpty() ? QStringLiteral("none") : names.join(", ");
}

QString chosen_attributes(const FileAttributes& a) {
    static constexpr const char* names[] = {"read-only", "normal", "system", "hidden", "archive"};
    QStringList chosen;
    for (unsigned i = 0; i < 5 && i < a.selected().length(); ++i)
        if (a.selected().c_str()[i] == FileAttributes::chosen)
            chosen << names[i];
    const bool all = a.mode().length() > 0 && a.mode().c_str()[0] == FileAttributes::chosen;
    return (all ? "all of: " : "at least one of: ") + chosen.join(", ");
}

QString term_text(const BabyBool& term) {
    QString how;
    switch (term.qualifier()) {
    case qualifier_must:
        how = "must contain";
        break;
    case qualifier_must_not:
        how = "must not contain";
        break;
    default:
        how = "can contain";
        break;
    }
    if (!is_word_list_text(term))
        return how + QLatin1Char(' ') + quoted(term);
    EnhancedSearchData list;
    list.set_text(term);
    WordList words;
    list.words(words);
    QStringList shown;
    for (unsigned w = 0; w < words.count(); ++w)
        shown << quoted(words[w]);
    return how + (list.any_word() ? " one of the words " : " all of the words ") + shown.join(", ");
}

// The include location under which the file lies, the one a walk reaches it
// from; -1 when none holds it.
int taking_location(const LocationList& locations, const zstring& folder) {
    const std::string_view f(folder.c_str(), folder.length());
    for (unsigned i = 0; i < locations.count(); ++i) {
        if (locations[i].is_exclude())
            continue;
        std::string_view root(locations[i].path().c_str(), locations[i].path().length());
        while (root.size() > 1 && root.back() == '/')
            root.remove_suffix(1);
        if (f == root || root == "/" ||
            (f.size() > root.size() && f.substr(0, root.size()) == root && f[root.size()] == '/'))
            return static_cast<int>(i);
    }
    return -1;
}

// Whether the step speaks for the file ('+'), against it ('-') or neither.
// A term's step tells whether it was found: that is for the file when the
// term must or can be there, against it when it must not.
QString mark(const QualifyStep& s, const SavedSearchFile& d) {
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

QString describe(const QualifyStep& s, const SavedSearchFile& d, const NodeResult& record) {
    switch (s.test) {
    case QualifyStep::location: {
        if (s.passed == 0)
            return "Locations: rejected: the exclude location " +
                   quoted(d.locations()[static_cast<unsigned>(s.index)].path()) +
                   " holds the file directly";
        const int taking = taking_location(d.locations(), record.path());
        if (taking < 0)
            return QStringLiteral("Locations: no include location holds the file, so a search "
                                  "would not reach it; no exclude location holds it directly");
        return "Locations: taken by the include location " +
               quoted(d.locations()[static_cast<unsigned>(taking)].path()) +
               "; no exclude location holds it directly";
    }
    case QualifyStep::date: {
        const PortTime& m = d.moment();
        const QString when =
            moment_text(m.year(), m.month(), m.day(), m.hour(), m.minute(), m.second());
        const QString rule = d.date_rule() == date_before        ? "not later than " + when
                             : d.date_rule() == date_on_or_after ? "not earlier than " + when
                                                                 : QStringLiteral("any time");
        return QString::fromLatin1(filter_name(filter_date)) + ": modified " +
               moment_text(record.year(), record.month(), record.day(), record.hour(),
                           record.minute(), record.second()) +
               (s.passed ? ", which is " : ", which is not ") + rule;
    }
    case QualifyStep::all_files:
        return QString::fromLatin1(filter_name(filter_all_files)) + ": takes every file" +
               (s.settles ? "; as the only filter, no other test is tried" : "");
    case QualifyStep::masks: {
        const QString name = QString::fromLatin1(filter_name(filter_name_pattern));
        if (s.index < 0)
            return name + ": no mask decided, so the contents decide";
        const MaskData& mask = d.masks()[static_cast<unsigned>(s.index)];
        return name + ": the " + (mask.is_exclude() ? "exclude" : "include") + " mask " +
               quoted(mask.path()) + (s.passed ? " takes the name " : " rejects the name ") +
               quoted(record.name());
    }
    case QualifyStep::attributes:
        return QString::fromLatin1(filter_name(filter_attributes)) + ": the file is " +
               attribute_names(record.attributes()) +
               (s.passed ? "; matches " : "; does not match ") + chosen_attributes(d.attributes());
    case QualifyStep::text: {
        const QString name = QString::fromLatin1(filter_name(filter_text_only)) + ": ";
        if (s.error != 0)
            return name + "could not be read (" + error_text(s.error) + ")" +
                   (s.passed ? ", which counts as text" : "; not text");
        if (s.passed)
            return name + "text";
        if (s.offset >= 0 && static_cast<uint64_t>(s.offset) >= record.size())
            return name + "not text: the file ends inside a UTF-8 sequence";
        if (s.offset >= 0)
            return name + "not text: the first byte that is not text is at offset " +
                   QString::number(s.offset);
        return name + (record.attributes() & attribute_system
                           ? QStringLiteral("not text: a device, FIFO or socket is never read")
                           : QStringLiteral("not text: the file is empty"));
    }
    case QualifyStep::term: {
        const QString what = "    " + term_text(d.terms()[static_cast<unsigned>(s.index)]) + ": ";
        if (s.passed == 1)
            return what + "found (the first hit ends at offset " + QString::number(s.offset) + ")";
        if (s.passed == 0)
            return what + "not found";
        return what + "not looked for further: the file was already decided";
    }
    case QualifyStep::contents: {
        const QString name = QString::fromLatin1(filter_name(filter_contents)) + ": ";
        if (s.scan_off)
            return name + "content scanning is switched off, so the file passes unread";
        if (s.error != 0)
            return name + "could not be read (" + error_text(s.error) + "); rejected";
        if (record.attributes() & attribute_system)
            return name + "a device, FIFO or socket is never read; rejected";
        return name + (s.passed ? "the terms are satisfied" : "the terms are not satisfied");
    }
    default:
        return QString();
    }
}

} // namespace

Explanation ExplainFile(const SavedSearchFile& definition, const QByteArray& path) {
    Explanation out;
    VovirUdir filter;
    zstring message;
    if (!prepare_filter(filter, definition, message)) {
        out.message = show(message);
        return out;
    }
    NodeResult record;
    if (!record.load(zstring(path.constData()))) {
        out.message = QCoreApplication::translate("TfrmExplain", "Unable to open this file:\n") +
                      QFile::decodeName(path);
        return out;
    }
    Recorded trace;
    filter.set_trace(&trace);
    out.verdict = filter.qualify(record);
    bool tried[filter_kind_count] = {};
    for (const QualifyStep& s : trace.steps) {
        out.lines << mark(s, definition) + QLatin1Char(' ') + describe(s, definition, record);
        switch (s.test) {
        case QualifyStep::date:
            tried[filter_date] = true;
            break;
        case QualifyStep::all_files:
            tried[filter_all_files] = true;
            break;
        case QualifyStep::masks:
            tried[filter_name_pattern] = true;
            break;
        case QualifyStep::attributes:
            tried[filter_attributes] = true;
            break;
        case QualifyStep::text:
            tried[filter_text_only] = true;
            break;
        case QualifyStep::contents:
            tried[filter_contents] = true;
            break;
        default:
            break;
        }
    }
    for (int kind = 0; kind < filter_kind_count; ++kind)
        if (definition.has_filter_kind(kind) && !tried[kind])
            out.lines << "  " + QString::fromLatin1(filter_name(kind)) +
                             ": not tried, the verdict was settled before it";
    return out;
}

TfrmExplain::TfrmExplain(QWidget* owner) : QDialog(owner) {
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
}

bool TfrmExplain::Fill(const SavedSearchFile& definition, const QByteArray& path,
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
    stExplainVerdict->setText(e.verdict == 1
                                  ? tr("Verdict: qualified, the search finds this file.")
                                  : tr("Verdict: rejected, the search does not find this file."));
    return true;
}

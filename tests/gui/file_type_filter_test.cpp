// SPDX-License-Identifier: MIT
// "SELECT by file type ..." in the window: its dialog's kinds become the
// definition's entries, a dialog with no kind ticked refuses and stays open,
// the kinds come back from a saved search, and the explanation window names
// the file's type and the kinds asked.
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

#include "GUI/ExplainWindow.h"
#include "SeamRecorder.h"
#include "Windows.h"
#include "search/FileCategory.h"
#include "search/FilterCatalogue.h"
#include "search/NarrowingFilters.h"

namespace {

// These are the full list lines, trailing dots included, and the tests compare them exactly.
constexpr const char* all_files = "DETECT all files";
constexpr const char* by_type = "SELECT by file type ...";

// The available list shows the filter kinds first and the narrowing lines after them, so the row
// is an offset past the kinds: index 2 among the narrowing lines is row filter_kind_count + 2. It
// gives -1 when no line has the file type key.
int type_row() {
    const auto lines = narrowing_lines();
    // Wrapping the key in a string_view makes this a comparison of characters, not of pointers.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]->key == std::string_view(extension_file_type))
            return filter_kind_count + static_cast<int>(i);
    return -1;
}

// For the file type row, Add runs a modal dialog before it returns, so seam->on_exec must be set
// before this call.
void add_row(MainWindow* w, int row) {
    click_row(w->lbConstraintsAvailable, row);
    w->btnAddConstraint->click();
}

// Values keep their stored order, and a definition without file type entries gives an empty list.
QStringList stored_types(const SearchDefinition& d) {
    Array<CountedText, unsigned int> values;
    d.get_extension_values(extension_file_type, values);
    QStringList out;
    for (unsigned i = 0; i < values.count(); ++i)
        out << QString::fromUtf8(values[i].c_str());
    return out;
}

// Ticks exactly the boxes named and presses OK, as a user would.
std::function<int(QDialog*)> answer_types(const QList<QCheckBox * FileTypeDialog::*>& ticked) {
    // The handler runs after answer_types has returned, so the list is captured by copy; a
    // reference to the caller's temporary would dangle.
    return [=](QDialog* dialog) {
        auto* types = qobject_cast<FileTypeDialog*>(dialog);
        if (!types)
            return 9;
        // Boxes may already be ticked from kinds stored earlier, so they are cleared first to
        // leave just the named ones.
        for (QCheckBox* box : types->findChildren<QCheckBox*>())
            box->setChecked(false);
        for (QCheckBox* FileTypeDialog::*box : ticked)
            (types->*box)->setChecked(true);
        // The result is reset so that a refused OK can be told from an accepted one: if it is
        // still 0 after the click, the dialog did not close and 9 is returned instead.
        types->setResult(0);
        types->btnOk->click();
        return types->result() == 0 ? 9 : types->result();
    };
}

} // namespace

// The tests add the file type line through the main window, with a handler from answer_types
// standing in for the user, and then compare the visible lines with the entries in the current
// definition. The last test builds a definition by hand and asks for explanations directly.
class FileTypeFilterTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, ahead of every init. The setting holds for the whole process, and
    // the type names expected in the explanation test depend on it.
    void initTestCase() {
        // The tests' own small MIME database, before anything reads one.
        qputenv("XDG_DATA_DIRS", QUINDLE_SOURCE_DIR "/tests/data/mime");
    }
    void init() {
        windows = std::make_unique<Windows>();
        seam = std::make_unique<SeamRecorder>();
        windows->show();
    }
    void cleanup() {
        seam.reset();
        windows.reset();
    }

    void kindsTickedBecomeEntriesAfterDetect() {
        MainWindow* w = windows->main.get();
        // With the used list emptied, the DETECT line expected below must have been put there by
        // adding the file type line.
        w->lbConstraintsUsed->clear();
        QCOMPARE(lines(w->lbConstraintsAvailable).at(type_row()), QString(by_type));
        seam->on_exec = answer_types({&FileTypeDialog::ckExecutable, &FileTypeDialog::ckImage});
        add_row(w, type_row());
        QVERIFY(seam->messages.isEmpty());
        QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files, by_type}));
        // Executable was named first but image is stored first, so the stored order does not
        // follow the order of ticking.
        QCOMPARE(stored_types(windows->current()), QStringList({"image", "executable"}));
        QCOMPARE(windows->changed(), 1);
        // Modified: the dialog shows the kinds stored, and OK replaces them.
        QList<bool> shown;
        // The boxes are read before answer_types clears them. Capturing by reference works because
        // EditFilter runs the handler before shown goes out of scope.
        seam->on_exec = [&](QDialog* dialog) {
            auto* types = qobject_cast<FileTypeDialog*>(dialog);
            for (QCheckBox* box : {types->ckDocument, types->ckImage, types->ckExecutable})
                shown << box->isChecked();
            return answer_types({&FileTypeDialog::ckSource})(dialog);
        };
        // Item 0 is the DETECT line, so item 1 is the file type line to modify.
        w->EditFilter(global::line_bytes(w->lbConstraintsUsed->item(1)));
        QCOMPARE(shown, QList<bool>({false, true, true}));
        // Image and executable are gone: OK replaces the stored kinds and does not add to them.
        QCOMPARE(stored_types(windows->current()), QStringList({"source"}));
        // Removing the line removes its entries.
        click_row(w->lbConstraintsUsed, 1);
        w->btnDeleteConstraint->click();
        QVERIFY(stored_types(windows->current()).isEmpty());
    }

    void noKindTickedIsRefusedAndTheDialogStaysOpen() {
        MainWindow* w = windows->main.get();
        // With no box ticked, OK is refused and the handler answers 9. Neither a line nor an entry
        // may remain from the attempt.
        seam->on_exec = answer_types({});
        add_row(w, type_row());
        QCOMPARE(seam->messages.size(), 1);
        QCOMPARE(seam->messages[0].text, QString("Please choose at least one kind of file."));
        QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
        QVERIFY(!lines(w->lbConstraintsUsed).contains(by_type));
        QVERIFY(!uses_extension(windows->current(), extension_file_type));
    }

    void kindsSurviveSaveNewAndOpen() {
        MainWindow* w = windows->main.get();
        seam->on_exec = answer_types({&FileTypeDialog::ckAudio, &FileTypeDialog::ckVideo});
        add_row(w, type_row());
        const QString path = windows->config.filePath("types.sea");
        w->SaveSearchFile(zstring(QFile::encodeName(path).constData()));
        // New clears the kinds first, so what is checked after opening must have come from the
        // file, not from the earlier state.
        w->aFileNew->trigger();
        QVERIFY(!uses_extension(windows->current(), extension_file_type));
        QVERIFY(w->OpenSearchFile(zstring(QFile::encodeName(path).constData())));
        QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files, by_type}));
        QCOMPARE(stored_types(windows->current()), QStringList({"audio", "video"}));
        // Opening the search has to set the dialog's boxes by itself, as the dialog is not run
        // again.
        QVERIFY(windows->file_type->ckAudio->isChecked());
        QVERIFY(!windows->file_type->ckDocument->isChecked());
        QVERIFY(seam->messages.isEmpty());
    }

    void explanationNamesTheTypeAndTheKindsAsked() {
        const QString folder = windows->config.path();
        // The files are created empty, so their contents give no hint of a type: main.c and
        // notes.txt are known by name, while LICENSE, with no extension, comes out as unknown.
        for (const char* name : {"main.c", "notes.txt", "LICENSE"}) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        SearchDefinition d;
        FilterList used;
        used[0] = filter_entry(FilterKind::all_files);
        d.set_filters(used);
        LocationList locations;
        locations[0] = Location(status_include, zstring(QFile::encodeName(folder)));
        d.set_locations(locations);
        FileCategorySet asked;
        // Source is added before image, yet the expected lines say "image, source code": the
        // explanation uses its own fixed order.
        asked.add(FileCategory::source);
        asked.add(FileCategory::image);
        set_file_types(d, asked);
        // A matching file has verdict 1 and a line starting with "+", a failing one verdict 0 and
        // "-". LICENSE has no kind at all, so it fails whichever kinds are asked.
        const struct {
            const char* name;
            int verdict;
            const char* line;
        } rows[] = {
            {"main.c", 1,
             "+ SELECT by file type ...: C source code (text/x-csrc), source code, which is one "
             "of: image, source code"},
            {"notes.txt", 0,
             "- SELECT by file type ...: Plain text document (text/plain), document, which is "
             "none of: image, source code"},
            {"LICENSE", 0,
             "- SELECT by file type ...: Unknown (application/octet-stream), no kind, which is "
             "none of: image, source code"},
        };
        for (const auto& row : rows) {
            const Explanation e = ExplainFile(d, QFile::encodeName(folder + "/" + row.name));
            QCOMPARE(e.verdict, row.verdict);
            // The whole line must match, but other lines may stand beside it; on failure the full
            // explanation is printed.
            QVERIFY2(e.lines.contains(row.line), qPrintable(e.lines.join('\n')));
        }
    }

private:
    // Declared before the recorder, as the handlers stored there use these windows; cleanup
    // releases the two in the opposite order.
    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
};

QTEST_MAIN(FileTypeFilterTest)
#include "file_type_filter_test.moc"

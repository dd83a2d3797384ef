// SPDX-License-Identifier: MIT
// "SELECT by name expression ..." in the window: the dialog's lines become
// the definition's entries, an expression RE2 refuses keeps the dialog open
// with its line selected, the expressions come back from a saved search, and
// the explanation window names the expression that took the name.
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "GUI/ExplainWindow.h"
#include "SeamRecorder.h"
#include "Windows.h"
#include "search/FilterCatalogue.h"
#include "search/NarrowingFilters.h"

namespace {

constexpr const char* all_files = "DETECT all files";
constexpr const char* by_expression = "SELECT by name expression ...";

// The available list is taken to show the filter kinds first and the narrowing lines after them,
// so index 2 among the narrowing lines gives row filter_kind_count + 2. -1 means that no line has
// the key. linesBecomeEntriesAfterDetect checks this row against the visible text.
int expression_row() {
    const auto lines = narrowing_lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]->key == std::string_view(extension_name_regex))
            return filter_kind_count + static_cast<int>(i);
    return -1;
}

// Keeps the order of the definition, so comparisons with it check order as well as content.
QStringList stored(const SearchDefinition& d) {
    QStringList out;
    for (const zstring& e : name_expressions_of(d))
        out << QString::fromUtf8(e.c_str());
    return out;
}

// Types the text into the box and presses OK, as a user would; the text the
// box holds and the selection are kept for the test in `seen`.
struct Typed {
    QString text;
    QString selected;
};
// The handler copies the text but only the pointer `seen`, so that object must outlive the dialog
// call. It returns 9 when another dialog came up or when OK left the result at 0.
std::function<int(QDialog*)> answer(const QString& text, Typed* seen = nullptr) {
    return [=](QDialog* dialog) {
        auto* names = qobject_cast<NameExpressionDialog*>(dialog);
        if (!names)
            return 9;
        // Read before setPlainText overwrites it: this is what the dialog showed on opening.
        if (seen)
            seen->text = names->edNameExpressions->toPlainText();
        names->edNameExpressions->setPlainText(text);
        // Clears any result of an earlier run, so a nonzero value after the click comes from this
        // click.
        names->setResult(0);
        names->btnOk->click();
        // setPlainText leaves nothing selected, so a selection found here was made by the OK
        // click.
        if (seen)
            seen->selected = names->edNameExpressions->textCursor().selectedText();
        return names->result() == 0 ? 9 : names->result();
    };
}

} // namespace

class NameExpressionFilterTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so no row sees the
    // constraints or messages of another.
    void init() {
        windows = std::make_unique<Windows>();
        seam = std::make_unique<SeamRecorder>();
        windows->show();
    }
    // Takes things down in reverse order of init(): the recorder goes while the windows still
    // exist.
    void cleanup() {
        seam.reset();
        windows.reset();
    }

    void linesBecomeEntriesAfterDetect() {
        MainWindow* w = windows->main.get();
        // With the list empty, the comparison below shows that adding the expression line also
        // puts the DETECT line in front of it.
        w->lbConstraintsUsed->clear();
        QCOMPARE(lines(w->lbConstraintsAvailable).at(expression_row()), QString(by_expression));
        // Empty lines are left out; the others keep their bytes, blanks included.
        seam->on_exec = answer("\\.(c|h)$\n\n^Make file");
        click_row(w->lbConstraintsAvailable, expression_row());
        w->btnAddConstraint->click();
        QVERIFY(seam->messages.isEmpty());
        QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files, by_expression}));
        QCOMPARE(stored(windows->current()), QStringList({"\\.(c|h)$", "^Make file"}));
        // Modified: the dialog shows the expressions stored, and OK replaces them.
        Typed seen;
        seam->on_exec = answer("(?-i)^README", &seen);
        // Item 1 is the expression line, as item 0 is the DETECT line.
        w->EditFilter(global::line_bytes(w->lbConstraintsUsed->item(1)));
        QCOMPARE(seen.text, QString("\\.(c|h)$\n^Make file"));
        QCOMPARE(stored(windows->current()), QStringList({"(?-i)^README"}));
        click_row(w->lbConstraintsUsed, 1);
        w->btnDeleteConstraint->click();
        // Deleting the line must take its expressions out of the definition too, not just out of
        // the list.
        QVERIFY(stored(windows->current()).isEmpty());
    }

    void refusedExpressionsKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("selected");
        // Two line breaks make three empty lines, which leaves no expression at all.
        QTest::newRow("nothing typed") << "\n\n"
                                       << "Please type at least one expression."
                                       << "";
        // The first and last lines are valid, so both message and selection must point at the
        // middle one. The text after "(abc: " is RE2's own error, so these rows depend on its
        // wording.
        QTest::newRow("the second line does not compile")
            << "^ok$\n(abc\nlast"
            << "This regular expression cannot be used:\n(abc: missing ): (abc"
            << "(abc";
        // The syntax is valid, as RE2 accepts repeat counts up to 1000, but three such runs of the
        // Unicode letter class exceed its limit on compiled size.
        QTest::newRow("too big")
            << "\\pL{1000}\\pL{1000}\\pL{1000}"
            << "This regular expression cannot be used:\n\\pL{1000}\\pL{1000}\\pL{1000}: pattern "
               "too large - compile failed"
            << "\\pL{1000}\\pL{1000}\\pL{1000}";
    }
    void refusedExpressionsKeepTheDialogOpen() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, selected);
        MainWindow* w = windows->main.get();
        Typed seen;
        seam->on_exec = answer(typed, &seen);
        click_row(w->lbConstraintsAvailable, expression_row());
        w->btnAddConstraint->click();
        // A failed QCOMPARE leaves the function, so this also guards the index 0 used next.
        QCOMPARE(seam->messages.size(), 1);
        QCOMPARE(seam->messages[0].text, message);
        QCOMPARE(seam->messages[0].icon, QMessageBox::Critical);
        QCOMPARE(seen.selected, selected);
        // A refusal must leave both the visible list and the definition without the filter.
        QVERIFY(!lines(w->lbConstraintsUsed).contains(by_expression));
        QVERIFY(!uses_extension(windows->current(), extension_name_regex));
    }

    void expressionsSurviveSaveNewAndOpen() {
        MainWindow* w = windows->main.get();
        seam->on_exec = answer("^a\n[0-9]+");
        click_row(w->lbConstraintsAvailable, expression_row());
        w->btnAddConstraint->click();
        const QString path = windows->config.filePath("names.sea");
        w->SaveSearchFile(zstring(QFile::encodeName(path).constData()));
        // Empties the definition first; otherwise the checks after opening could pass on leftovers
        // instead of on what the file holds.
        w->aFileNew->trigger();
        QVERIFY(!uses_extension(windows->current(), extension_name_regex));
        QVERIFY(w->OpenSearchFile(zstring(QFile::encodeName(path).constData())));
        QCOMPARE(lines(w->lbConstraintsUsed), QStringList({all_files, by_expression}));
        QCOMPARE(stored(windows->current()), QStringList({"^a", "[0-9]+"}));
        // Opening the file must fill the dialog's box as well, without the dialog being run.
        QCOMPARE(windows->name_expression->edNameExpressions->toPlainText(), QString("^a\n[0-9]+"));
        QVERIFY(seam->messages.isEmpty());
    }

    void explanationNamesTheExpressionThatTookTheName() {
        const QString folder = windows->config.path();
        // The files stay empty, since only their names are matched.
        for (const char* name : {"main.c", "Makefile"}) {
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
        // For main.c, "^x" fails and "\.c$" matches the ending, so that one is named. Makefile
        // does not start with x, does not end in .c and has no c in either case, so all three are
        // listed as failing.
        set_name_expressions(d, {"^x", "\\.c$", "C"});
        const struct {
            const char* name;
            int verdict;
            const char* line;
        } rows[] = {
            {"main.c", 1, "+ SELECT by name expression ...: the name \"main.c\" matches \"\\.c$\""},
            {"Makefile", 0,
             "- SELECT by name expression ...: the name \"Makefile\" matches none of \"^x\", "
             "\"\\.c$\", \"C\""},
        };
        for (const auto& row : rows) {
            const Explanation e = ExplainFile(d, QFile::encodeName(folder + "/" + row.name));
            QCOMPARE(e.verdict, row.verdict);
            // The expected text must equal one whole line; on failure the full explanation is
            // printed.
            QVERIFY2(e.lines.contains(row.line), qPrintable(e.lines.join('\n')));
        }
    }

private:
    // Declared before the recorder and so destroyed after it, the same order as in cleanup().
    std::unique_ptr<Windows> windows;
    std::unique_ptr<SeamRecorder> seam;
};

// The Q_OBJECT class is defined in this .cpp, so the generated moc code has to be included below
// it.
QTEST_MAIN(NameExpressionFilterTest)
#include "name_expression_filter_test.moc"

// SPDX-License-Identifier: MIT
// The results page's preview: matching lines with their numbers and the
// matches marked, the cap, binary files, first lines without terms, and a
// new selection taking the place of the one before.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "GUI/PreviewPane.h"
#include "search/SearchDefinition.h"
#include "search/TermOptions.h"

namespace {

// Makes a search with a single required term in the first slot. The one TermOptions in the list
// belongs to that term.
SearchDefinition must_contain(const char* text, TermOptions options = {}) {
    SearchDefinition d;
    TermList terms;
    terms[0].set(qualifier_must, text, 0);
    d.set_terms(terms);
    set_term_options(d, {options});
    return d;
}

} // namespace

class PreviewPaneTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void showsMatchingLinesWithNumbers();
    void capsTheLines();
    void binaryAndNoTerms();
    void aNewSelectionReplacesTheOld();

private:
    QByteArray write(const char* name, const QByteArray& bytes);
    void show(PreviewPane& pane, const QByteArray& path, const SearchDefinition& d);
    // Replaced by init before each test. The assignment destroys the old folder with its files, so
    // a name can be used again.
    std::unique_ptr<QTemporaryDir> dir;
};

void PreviewPaneTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// Returns the path as encoded bytes, the form that Show takes, or an empty array when the file
// could not be written in full.
QByteArray PreviewPaneTest::write(const char* name, const QByteArray& bytes) {
    QFile f(dir->filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return QFile::encodeName(f.fileName());
}

// The preview is filled in after Show returns, so the spy is set up first and its wait runs the
// event loop until the text is there.
void PreviewPaneTest::show(PreviewPane& pane, const QByteArray& path, const SearchDefinition& d) {
    QSignalSpy shown(&pane, &PreviewPane::previewShown);
    pane.Show(path, d);
    QVERIFY(shown.wait(10000));
}

void PreviewPaneTest::showsMatchingLinesWithNumbers() {
    PreviewPane pane;
    QCOMPARE(pane.objectName(), QString("tePreview"));
    const QByteArray path = write("a.txt", "one\ntwo PowerPC\nthree\nxPowerPC\n");
    show(pane, path, must_contain("PowerPC", {true}));
    QCOMPARE(pane.toPlainText(), QString("2: two PowerPC"));
    // The match is marked.
    QVERIFY(pane.toHtml().contains("PowerPC</span>"));
}

void PreviewPaneTest::capsTheLines() {
    QByteArray data;
    for (int i = 1; i <= 230; ++i)
        data += "hit " + QByteArray::number(i) + "\n";
    PreviewPane pane;
    show(pane, write("many.txt", data), must_contain("hit"));
    const QStringList lines = pane.toPlainText().split('\n', Qt::SkipEmptyParts);
    // 230 lines match: 200 are shown, and one last line gives the remaining 30.
    QCOMPARE(lines.size(), 201);
    QCOMPARE(lines[199], QString("200: hit 200"));
    QCOMPARE(lines[200], QString("30 more"));
}

void PreviewPaneTest::binaryAndNoTerms() {
    PreviewPane pane;
    // The length is given because the data holds a zero byte; as a plain C string it would end
    // after "hit" and be text.
    const QByteArray binary = write("b.bin", QByteArray("hit\0\1", 5));
    show(pane, binary, must_contain("hit"));
    QCOMPARE(pane.toPlainText(),
             QString("Binary file: it holds the terms, but its lines are not shown."));
    // Without terms there is nothing to find in the file, so its size and time are shown instead.
    show(pane, binary, SearchDefinition());
    QVERIFY(pane.toPlainText().startsWith("Not a text file.\nSize: 5 bytes\nModified: "));
    show(pane, write("c.txt", "first\nsecond\n"), SearchDefinition());
    QCOMPARE(pane.toPlainText(), QString("1: first\n2: second"));
}

void PreviewPaneTest::aNewSelectionReplacesTheOld() {
    PreviewPane pane;
    QByteArray big;
    // About 5.8 MB with the match on the last line, so the first search is likely still running
    // when the second is asked for.
    for (int i = 0; i < 200000; ++i)
        big += "filler line without the word\n";
    const QByteArray slow = write("slow.txt", big + "hit\n");
    const QByteArray quick = write("quick.txt", "the hit\n");
    QSignalSpy shown(&pane, &PreviewPane::previewShown);
    // Both calls are made without a return to the event loop, so no answer can be delivered
    // between them.
    pane.Show(slow, must_contain("hit"));
    pane.Show(quick, must_contain("hit"));
    QVERIFY(shown.wait(10000));
    QCOMPARE(pane.toPlainText(), QString("1: the hit"));
    // The first answer, if it came at all, was dropped.
    QTest::qWait(200);
    QCOMPARE(pane.toPlainText(), QString("1: the hit"));
    // One signal for two calls: the replaced selection may not announce itself either, even after
    // the extra wait.
    QCOMPARE(shown.count(), 1);
}

QTEST_MAIN(PreviewPaneTest)
#include "preview_pane_test.moc"

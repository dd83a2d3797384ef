// SPDX-License-Identifier: MIT
// "Export Results ...": the rows the page shows, in its order, or the
// selection, written as CSV or tab-separated text and read back with
// Python's csv module, field by field as bytes.
#include <fcntl.h>
#include <sys/stat.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <ctime>
#include <memory>

#include "GUI/MainWindow.h"
#include "GUI/ResultsExport.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "engine/NodeResult.h"
#include "search/CurrentSearch.h"
#include "tests/gui/PretendSession.h"
#include "tests/gui/SeamRecorder.h"

namespace {

using Table = QList<QList<QByteArray>>;

// Each row of the file, its fields as bytes, as Python's csv module reads
// them (TSV: no quoting, then \t \n \r \\ undone).
const char* const reader = R"py(import csv, re, sys
tsv = sys.argv[2] == "tsv"
undo = {"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}
with open(sys.argv[1], newline="", encoding="latin-1") as f:
    rows = csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE) if tsv else csv.reader(f)
    for row in rows:
        if tsv:
            row = [re.sub(r"\\(.)", lambda m: undo[m.group(1)], x) for x in row]
        print(" ".join("x" + x.encode("latin-1").hex() for x in row))
)py";

Table read_table(const QString& file, bool tsv) {
    QProcess python;
    python.start("python3", {"-c", reader, file, tsv ? "tsv" : "csv"});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {{"python3 failed: " + python.readAllStandardError()}};
    Table table;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        QList<QByteArray> fields;
        for (const QByteArray& word : line.split(' '))
            fields << QByteArray::fromHex(word.mid(1));
        table << fields;
    }
    return table;
}

struct Fixture {
    const char* name;
    int size;
};

// Distinct sizes, so the size order is known; every awkward byte in a name.
const Fixture fixture[] = {
    {"plain.txt", 10},       {"comma, here.txt", 20}, {"quote \"q\".txt", 30},
    {"line\nend.txt", 40},   {"tab\there.txt", 50},   {"bad\xff\xfe.txt", 60},
    {"back\\slash.txt", 70}, {"cr\rname.txt", 80},    {"other.log", 90},
};

constexpr std::time_t fixture_time = 1717243200; // 2024-06-01 12:00:00 UTC

// From the bytes: a name that is not UTF-8 does not survive QFileInfo.
long long size_of(const QByteArray& path) {
    struct stat info {};
    return stat(path.constData(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

} // namespace

class ResultsExportTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    std::unique_ptr<QTemporaryDir> config_;
    std::unique_ptr<CurrentSearch> search_;
    PretendSession session_;
    MainWindow* window_ = nullptr;
    std::unique_ptr<SeamRecorder> seam_;
    QList<QByteArray> paths_; // in found order

    ResultsModel* model() const { return window_->lbLocalFiles->results(); }
    QAction* exportAction() const { return window_->findChild<QAction*>("aSrExport"); }
    QString out(const char* name) const { return dir_.filePath(name); }

    // The expected row of a path, as a table reader sees it.
    QList<QByteArray> expected(const QByteArray& path, int found) const {
        std::tm local{};
        localtime_r(&fixture_time, &local);
        char when[40];
        std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &local);
        const long east = local.tm_gmtoff;
        const QByteArray offset =
            QByteArray(east < 0 ? "-" : "+") +
            QByteArray::number(std::labs(east) / 3600).rightJustified(2, '0') + ":" +
            QByteArray::number(std::labs(east) / 60 % 60).rightJustified(2, '0');
        const int row = [&] {
            for (int r = 0; r < model()->rowCount(); ++r)
                if (model()->line(r) == path)
                    return r;
            return -1;
        }();
        const QByteArray type =
            row < 0
                ? QByteArray("<not shown>")
                : model()->data(model()->index(row, ResultsModel::col_type)).toString().toUtf8();
        return {path,
                path.mid(path.lastIndexOf('/') + 1),
                path.left(path.lastIndexOf('/')),
                QByteArray::number(size_of(path)),
                QByteArray(when) + offset,
                type,
                QByteArray::number(found)};
    }

    Table header() const {
        return {{"Path", "Name", "Folder", "Size", "Modified", "Type", "Found order"}};
    }

private slots:
    void initTestCase() {
        // An offset of hours and minutes, known without a time-zone database.
        qputenv("TZ", "QLT-2:30");
        tzset();
        QVERIFY(dir_.isValid());
        QProcess python;
        python.start("python3", {"-c", "print(1)"});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            QSKIP("python3 is needed to read the tables back");
    }
    void init() {
        config_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_->filePath("config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(config_->filePath("data")));
        seam_ = std::make_unique<SeamRecorder>();
        search_ = std::make_unique<CurrentSearch>();
        window_ = new MainWindow(session_, *search_);
        window_->ResultsTimer()->stop();
        paths_.clear();
        const QByteArray folder = QFile::encodeName(dir_.path()) + "/files";
        mkdir(folder.constData(), 0755);
        for (const Fixture& f : fixture) {
            const QByteArray path = folder + "/" + f.name;
            const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(write(fd, QByteArray(f.size, 'x').constData(), f.size), f.size);
            close(fd);
            const timespec times[2] = {{fixture_time, 0}, {fixture_time, 0}};
            utimensat(AT_FDCWD, path.constData(), times, 0);
            NodeResult record;
            QVERIFY(record.load(zstring(path.constData())));
            window_->AddResult(record);
            paths_ << path;
        }
        window_->TakeNewResults();
        QCOMPARE(model()->rowCount(), int(std::size(fixture)));
    }
    void cleanup() {
        delete window_;
        window_ = nullptr;
        search_.reset();
        seam_.reset();
        // QTemporaryDir cannot remove a name that is not UTF-8.
        for (const QByteArray& path : paths_)
            unlink(path.constData());
    }

    void theActionIsInBothMenus() {
        QVERIFY(exportAction());
        QCOMPARE(exportAction()->text(), QString("Export Results ..."));
        QVERIFY(window_->popSearchResults->actions().contains(exportAction()));
        auto* menu = window_->findChild<QMenu*>("SearchResults1");
        QVERIFY(menu);
        QVERIFY(menu->actions().contains(exportAction()));
    }

    // Filtered to ".txt" and sorted by size, largest first: the file holds
    // those rows in that order, each field the same bytes as the file's.
    void filteredSortedPageReadsBackAsCsv() {
        window_->edResultsFilter->setText(".txt");
        window_->lbLocalFiles->SortBy(ResultsModel::col_size, Qt::DescendingOrder);
        seam_->files << out("page.csv");
        exportAction()->trigger();
        QCOMPARE(seam_->file_dialog_names, QStringList{"ExportResultsDialog"});
        QVERIFY(seam_->messages.isEmpty());
        Table want = header();
        for (int i = int(std::size(fixture)) - 1; i >= 0; --i)
            if (paths_[i].endsWith(".txt"))
                want << expected(paths_[i], i + 1);
        QCOMPARE(want.size(), 9);
        QCOMPARE(read_table(out("page.csv"), false), want);
        QFile raw(out("page.csv"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        QVERIFY(bytes.startsWith("Path,Name,Folder,Size,Modified,Type,Found order\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(bytes.contains("\"quote \"\"q\"\".txt\""));
    }

    // Several selected rows: only they; a single selected row does not
    // narrow the export (it is only where the cursor is).
    void selectionNarrowsOnlyWhenSeveralRows() {
        ResultsTable* table = window_->lbLocalFiles;
        table->selectionModel()->select(model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->select(model()->index(5, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        seam_->files << out("two.csv");
        exportAction()->trigger();
        QCOMPARE(read_table(out("two.csv"), false),
                 header() << expected(paths_[1], 2) << expected(paths_[5], 6));

        table->selectionModel()->clearSelection();
        table->selectionModel()->select(model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        seam_->files << out("one.csv");
        exportAction()->trigger();
        QCOMPARE(read_table(out("one.csv"), false).size(), int(std::size(fixture)) + 1);
    }

    // The dialog's file type decides, unless the name's extension says
    // otherwise; TSV escapes what would break its lines and columns.
    void tabSeparatedByTypeOrExtension() {
        Table want = header();
        for (int i = 0; i < paths_.size(); ++i)
            want << expected(paths_[i], i + 1);
        const struct {
            const char* name;
            const char* file;
            bool pick_tsv_type;
            bool tsv;
        } rows[] = {
            {"type picked, bare name", "bare", true, true},
            {"csv type, .tsv name", "named.tsv", false, true},
            {"tsv type, .csv name", "named.csv", true, false},
            {"csv type, bare name", "plain", false, false},
        };
        for (const auto& row : rows) {
            seam_->files << out(row.file);
            seam_->on_choose_file = [&](QFileDialog* dialog) {
                QCOMPARE(dialog->nameFilters().size(), 2);
                if (row.pick_tsv_type)
                    dialog->selectNameFilter(dialog->nameFilters().at(1));
            };
            exportAction()->trigger();
            QFile raw(out(row.file));
            QVERIFY2(raw.open(QIODevice::ReadOnly), row.name);
            const QByteArray bytes = raw.readAll();
            QVERIFY2(bytes.startsWith(row.tsv ? "Path\tName\t" : "Path,Name,"), row.name);
            QVERIFY2(bytes.contains("\r\n") != row.tsv, row.name);
            QCOMPARE(read_table(out(row.file), row.tsv), want);
        }
    }

    // A file that cannot be written is reported as a failed save is, and
    // leaves nothing behind; a cancelled dialog writes nothing.
    void failureIsReportedAndCancelWritesNothing() {
        exportAction()->trigger();
        QCOMPARE(seam_->file_dialog_names.size(), 1);
        QVERIFY(seam_->messages.isEmpty());

        const QString missing = out("no such folder/out.csv");
        seam_->files << missing;
        exportAction()->trigger();
        QCOMPARE(seam_->messages.size(), 1);
        QCOMPARE(seam_->messages[0].text, missing);
        QCOMPARE(seam_->messages[0].caption, QString("Unable to save file."));
        QCOMPARE(seam_->messages[0].icon, QMessageBox::Critical);
        QVERIFY(!QFileInfo::exists(out("no such folder")));

        // An empty page offers nothing to export.
        window_->aSrEmptyExecute();
        exportAction()->trigger();
        QCOMPARE(seam_->file_dialog_names.size(), 2);
    }

    // A path added without its details still exports, with an empty time.
    void rowsWithoutDetails() {
        window_->aSrEmptyExecute();
        ResultList bare;
        bare.append(std::string_view("/nowhere/x,y"));
        model()->append(bare);
        QVERIFY(ResultsExport::WriteTable(*model(), {0}, TableForm::csv,
                                          zstring(QFile::encodeName(out("bare.csv")).constData())));
        const Table table = read_table(out("bare.csv"), false);
        QCOMPARE(table.size(), 2);
        QCOMPARE(table[1].value(0), QByteArray("/nowhere/x,y"));
        QCOMPARE(table[1].value(3), QByteArray("0"));
        QCOMPARE(table[1].value(4), QByteArray());
    }
};

QTEST_MAIN(ResultsExportTest)
#include "results_export_test.moc"

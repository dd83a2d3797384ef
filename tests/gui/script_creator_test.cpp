// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "GUI/HelpWindow.h"
#include "GUI/ScriptWindow.h"
#include "output/ResultList.h"
#include "output/ScriptFileWriter.h"
#include "tests/gui/SeamRecorder.h"

namespace {

// A file that can't be opened reads as "<missing>", so a comparison with the expected bytes fails
// with a telling value instead of looking like an empty file.
QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// QVERIFY leaves just this helper when the open fails: the test is marked failed, but its caller
// goes on. The bytes are flushed when f closes at the end of the scope.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Drives the script window's Generate, Cancel and Help handlers directly and checks the file, the
// result code and the prompts that follow. A SeamRecorder stands in for the user: a test queues
// file names and answers before it calls generateClick(), then reads back which dialogs, messages
// and programs were recorded. Result 1 means written, 9 cancelled, and -9 refused or declined
// after a message. The folder and the entry list are shared by the tests, and init() restores the
// list and the current folder.
class ScriptCreatorTest : public QObject {
    Q_OBJECT
private:
    // One folder serves the whole run, so files left by earlier tests are still there. A new test
    // needs a file name of its own, or it meets the overwrite question.
    QTemporaryDir dir_;
    ResultList entries_;

    QString in_dir(const char* name) const { return dir_.filePath(name); }

private slots:
    // Runs before each test function and data row, so without the clear() the list would grow by
    // two entries each time. One path holds a space and the other an apostrophe, which makes the
    // quoting visible in the script.
    void init() {
        entries_.clear();
        entries_.append(std::string_view("/data/a b.txt"));
        entries_.append(std::string_view("/data/it's"));
        QDir::setCurrent(dir_.path());
    }

    void generateWritesTheScriptAndOffersToViewIt() {
        SeamRecorder seam;
        ScriptWindow form;
        QCOMPARE(form.windowTitle(), QString("Automatic Scripting"));
        QCOMPARE(form.findChild<QLineEdit*>("Edit3")->text(), QString("[FILE NAME WILL GO HERE]"));
        QCOMPARE(form.set_entries(&entries_), 1);
        form.ebCommand->setText("cp");
        form.ebPrefix->setText("-p");
        form.ebSuffix->setText("/backup/");
        seam.files << in_dir("out.sh");
        form.generateClick();

        QCOMPARE(form.result(), 1);
        QCOMPARE(seam.file_dialogs.size(), 1);
        QCOMPARE(seam.file_dialogs[0]->objectName(), QString("SaveDialog1"));
        // Each line is command, space, prefix, tab, quoted path, space, tab, suffix. The
        // apostrophe in it's closes the quotes, stands escaped on its own and opens them again:
        // 'it'\''s'.
        QCOMPARE(read_file(in_dir("out.sh")),
                 QByteArray("#!/bin/sh\ncp -p\t'/data/a b.txt' \t/backup/\ncp -p\t'/data/it'\\''s' "
                            "\t/backup/\n"));
        QVERIFY(QFileInfo(in_dir("out.sh")).isExecutable());
        // The single message is the offer to view, as a new file raises no overwrite question. No
        // answer was queued, and the recorder's own reply lets the viewer start.
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text, "Do you want to view this file?\n" + in_dir("out.sh"));
        QCOMPARE(seam.messages[0].caption, QString("Automatic Scripting"));
        QCOMPARE(seam.messages[0].icon, QMessageBox::Question);
        QCOMPARE(seam.started.size(), 1);
        QCOMPARE(seam.started[0].program, QString("/usr/bin/gedit"));
        QCOMPARE(seam.started[0].arguments, QStringList{in_dir("out.sh")});
    }

    void existingFileNeedsConsent_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("cancel keeps the file")
            << QMessageBox::Cancel << -9 << QByteArray("old content\n");
        // With prefix and suffix empty their separators stay, hence the space and tab on both
        // sides of the path.
        QTest::newRow("ok replaces it")
            << QMessageBox::Ok << 1
            << QByteArray("#!/bin/sh\nrm \t'/data/a b.txt' \t\nrm \t'/data/it'\\''s' \t\n");
    }
    void existingFileNeedsConsent() {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(int, result);
        QFETCH(QByteArray, bytes);
        write_file(in_dir("old.sh"), "old content\n");
        SeamRecorder seam;
        ScriptWindow form;
        form.set_entries(&entries_);
        form.ebCommand->setText("rm");
        seam.files << in_dir("old.sh");
        // The first answer goes to the overwrite question. The Cancel after it declines the offer
        // to view that follows a successful write, so no program is started in the "ok" row
        // either.
        seam.answers << answer << QMessageBox::Cancel;
        form.generateClick();
        QCOMPARE(form.result(), result);
        QCOMPARE(read_file(in_dir("old.sh")), bytes);
        QCOMPARE(seam.messages[0].text,
                 "File " + in_dir("old.sh") + " already exists. Okay to over-write?");
        QCOMPARE(seam.messages[0].caption, QString("Warning"));
        QCOMPARE(seam.messages[0].icon, QMessageBox::Warning);
        QVERIFY(seam.started.isEmpty());
    }

    // A FIFO where the script would go is never opened (that could block or
    // feed someone's reader), yet writing would replace it: the user is asked.
    void existingFifoNeedsConsentAndStays() {
        const QByteArray fifo = QFile::encodeName(in_dir("pipe.sh"));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        SeamRecorder seam;
        ScriptWindow form;
        form.set_entries(&entries_);
        form.ebCommand->setText("rm");
        seam.files << in_dir("pipe.sh");
        seam.answers << QMessageBox::Cancel;
        form.generateClick();
        QCOMPARE(form.result(), -9);
        QCOMPARE(seam.messages.size(), 1);
        QCOMPARE(seam.messages[0].text,
                 "File " + in_dir("pipe.sh") + " already exists. Okay to over-write?");
        struct stat info {};
        // lstat() looks at the name without opening it; reading the FIFO back with read_file()
        // would block for want of a writer.
        QCOMPARE(::lstat(fifo.constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    void refusalsWriteNothing_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("dialog cancelled") << QString() << 9 << QString() << QString();
        QTest::newRow("bad file name")
            << in_dir("a*b.sh") << -9 << QString("Bad file name") << QString("Error");
        QTest::newRow("folder missing") << in_dir("no/such.sh") << -9 << in_dir("no/such.sh")
                                        << QString("Unable to save file.");
    }
    void refusalsWriteNothing() {
        QFETCH(QString, chosen);
        QFETCH(int, result);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        SeamRecorder seam;
        ScriptWindow form;
        form.set_entries(&entries_);
        form.ebCommand->setText("rm");
        // An empty queue is how the "dialog cancelled" row makes the save dialog return no name.
        if (!chosen.isEmpty())
            seam.files << chosen;
        // Compared with a second listing after the click, as the folder may already hold other
        // tests' files. Hidden entries are included so that a leftover temporary file would show
        // up too.
        const QStringList before =
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        form.generateClick();
        QCOMPARE(form.result(), result);
        QCOMPARE(
            QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            before);
        if (text.isEmpty()) {
            QVERIFY(seam.messages.isEmpty());
        } else {
            QCOMPARE(seam.messages.size(), 1);
            QCOMPARE(seam.messages[0].text, text);
            QCOMPARE(seam.messages[0].caption, caption);
            QCOMPARE(seam.messages[0].icon, QMessageBox::Critical);
        }
        QVERIFY(seam.started.isEmpty());
    }

    void bareNameGoesToTheCurrentFolder() {
        SeamRecorder seam;
        ScriptWindow form;
        form.set_entries(&entries_);
        form.ebCommand->setText("ls");
        seam.files << "bare.sh";
        seam.answers << QMessageBox::Cancel;
        form.generateClick();
        QCOMPARE(form.result(), 1);
        // The first 14 bytes are the 10 of "#!/bin/sh" with its newline and the 4 of "ls", space
        // and tab.
        QCOMPARE(read_file(in_dir("bare.sh")).left(14), QByteArray("#!/bin/sh\nls \t"));
        QVERIFY(seam.started.isEmpty());
    }

    void otherButtons() {
        SeamRecorder seam;
        ScriptWindow form;
        QCOMPARE(form.set_entries(nullptr), 0);
        QCOMPARE(ScriptWindow::write_script(&form, zstring("/x"), ScriptStrings{}, nullptr, 1), 0);
        form.cancelClick();
        QCOMPARE(form.result(), 9);
        form.helpClick();
        // Checked first because the next line dereferences the pointer; a failed QVERIFY returns
        // from the test.
        QVERIFY(current_help_window());
        QCOMPARE(current_help_window()->CurrentContext(), 2000);
    }
};

QTEST_MAIN(ScriptCreatorTest)
#include "script_creator_test.moc"

// SPDX-License-Identifier: MIT
// "Open With ...": the portal asked over a private session bus (a fake
// portal of the test's own answers), and our own chooser where none
// answers, over .desktop and mimeapps.list files the test writes, with
// hostile Exec lines among them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <climits>
#include <memory>

#include "GUI/DesktopApplications.h"
#include "GUI/DesktopEntry.h"
#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/MainWindow.h"
#include "GUI/OpenWith.h"
#include "GUI/OpenWithDialog.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "engine/NodeResult.h"
#include "search/CurrentSearch.h"
#include "tests/gui/PretendSession.h"
#include "tests/gui/SeamRecorder.h"

namespace {

// FakePortal also uses the path as the prefix of its request handles, so the object that
// start_portal registers and the handles in its replies share one root.
const char* const portal_service = "org.freedesktop.portal.Desktop";
const char* const portal_path = "/org/freedesktop/portal/desktop";

// QFile::open makes no folders, so the path's folder is made first. A failed QVERIFY returns from
// this helper alone: the test is marked as failed, but the caller runs on.
void write_file(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// `exec` goes in as given, without escaping, so a test can put raw backslashes and open quotes in
// the file. `more` follows the Exec line directly and has to bring its own line ends.
QByteArray entry(const QByteArray& name, const QByteArray& exec, const QByteArray& more = {}) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + more;
}

} // namespace

// The portal's OpenURI as the test wants it to answer: it records each
// request and answers it with `answer` on the request's own path.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")
public:
    struct Call {
        QString parent;
        QByteArray file; // what the descriptor leads to
        QVariantMap options;
    };
    // A QDBusConnection is a handle, so the copy kept in bus_ sends over the same connection that
    // start_portal registered the object on.
    explicit FakePortal(const QDBusConnection& bus) : bus_(bus) {}
    QList<Call> calls;
    uint answer = 0;

public slots:
    // Called over D-Bus because start_portal exports the slots. The trailing QDBusMessage is no
    // argument of the D-Bus method: Qt fills it with the incoming call, which is where the
    // caller's bus name comes from. The returned handle is the reply, and the user's answer
    // follows later as a signal.
    QDBusObjectPath OpenFile(const QString& parent, const QDBusUnixFileDescriptor& fd,
                             const QVariantMap& options, const QDBusMessage& message) {
        char target[PATH_MAX] = {};
        // The link under /proc/self/fd gives the path of the open file as raw bytes, so a name
        // that is not valid UTF-8 can still be compared exactly. It is read here, while the
        // message's descriptor is surely open.
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd.fileDescriptor());
        // readlink writes no terminating zero and returns -1 on failure. The length is therefore
        // taken from n, and a failure is recorded as an empty name.
        const ssize_t n = readlink(link.constData(), target, sizeof target - 1);
        calls.append({parent, QByteArray(target, n > 0 ? int(n) : 0), options});
        // A caller with the unique name ":1.42" becomes "1_42", so with the token "t" the handle
        // is /org/freedesktop/portal/desktop/request/1_42/t. The caller can work out the same path
        // from its own name and token.
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        const QString handle =
            QString("%1/request/%2/%3")
                .arg(portal_path, sender, options.value("handle_token").toString());
        const uint response = answer;
        // The zero timer runs once control is back in the event loop, so the reply with the handle
        // is sent before the Response signal. The code is captured by value, and with `this` as
        // context the signal is dropped if the portal is destroyed first.
        QTimer::singleShot(0, this, [this, handle, response] {
            QDBusMessage signal =
                QDBusMessage::createSignal(handle, "org.freedesktop.portal.Request", "Response");
            signal << response << QVariantMap();
            bus_.send(signal);
        });
        return QDBusObjectPath(handle);
    }

private:
    QDBusConnection bus_;
};

// The folder, the environment and the .desktop files are made once in initTestCase and shared by
// the tests. The seam, the search and the window are new for each test, and a portal exists only
// between start_portal and stop_portal.
class OpenWithTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    std::unique_ptr<CurrentSearch> search_;
    PretendSession session_;
    // Owned by the test: init creates it and cleanup deletes it.
    MainWindow* window_ = nullptr;
    std::unique_ptr<SeamRecorder> seam_;
    std::unique_ptr<FakePortal> portal_;
    // QDBusConnection has no default constructor, so this begins as an unconnected handle until
    // start_portal assigns a real one.
    QDBusConnection portal_bus_{QString()};
    QString apps_;   // $XDG_DATA_HOME/applications
    QString system_; // the one folder of $XDG_DATA_DIRS
    // Kept as bytes because the name holds 0xff, which is not valid UTF-8 and would not survive a
    // trip through QString.
    QByteArray text_file_;

    QAction* openWith() const { return window_->findChild<QAction*>("aSrOpenWith"); }
    // Puts one result into the table and selects it, as the action works on the selection. Row 0
    // is the new file only if the table was empty before, which is why a test that calls this in a
    // loop empties the table in between.
    void show_file(const QByteArray& path) {
        NodeResult record;
        record.set_full_path(zstring(path.constData()));
        window_->AddResult(record);
        // Called by hand, since init has stopped the timer of the results.
        window_->TakeNewResults();
        window_->lbLocalFiles->setCurrentIndex(window_->lbLocalFiles->results()->index(0, 0));
    }
    void start_portal(uint answer) {
        // A connection with its own name is separate from QDBusConnection::sessionBus(), so the
        // fake portal is a different peer on the bus from the default session connection.
        portal_bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal");
        QVERIFY(portal_bus_.isConnected());
        portal_ = std::make_unique<FakePortal>(portal_bus_);
        portal_->answer = answer;
        // The object is registered before the service name. Once the name can be seen on the bus,
        // a call to the path finds its object.
        QVERIFY(portal_bus_.registerObject(portal_path, portal_.get(),
                                           QDBusConnection::ExportAllSlots));
        QVERIFY(portal_bus_.registerService(portal_service));
    }
    // Does nothing without a portal, so cleanup can call it after any test, also after one that
    // has already stopped its portal itself.
    void stop_portal() {
        if (!portal_)
            return;
        portal_bus_.unregisterService(portal_service);
        portal_bus_.unregisterObject(portal_path);
        portal_.reset();
        // Gives up the connection's name. Otherwise the next connectToBus with "fake-portal" would
        // hand back the old connection rather than open a new one.
        QDBusConnection::disconnectFromBus("fake-portal");
    }
    // The names in the chooser, as shown, and whether each can be chosen.
    QStringList chooser_lines(OpenWithDialog* dialog) const {
        QStringList lines;
        for (int i = 0; i < dialog->lbApplications->count(); ++i) {
            const QListWidgetItem* item = dialog->lbApplications->item(i);
            // & binds more tightly than ?:, so the enabled flag is tested first and then picks the
            // suffix. A disabled item reads "Terminal Vim [greyed]".
            lines << item->text() + (item->flags() & Qt::ItemIsEnabled ? "" : " [greyed]");
        }
        return lines;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // A skip in initTestCase skips the whole test class, not just this function.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus: the test runs under dbus-run-session");
        apps_ = dir_.filePath("data/applications");
        system_ = dir_.filePath("system");
        // The folders reach DesktopApplications through the environment, as it is constructed
        // without arguments. With these variables set, the applications and associations installed
        // on the machine stay out of the expected lists.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(system_));
        // The system's MIME database, without the system's applications.
        QDir().mkpath(system_);
        QVERIFY(QFile::link("/usr/share/mime", system_ + "/mime"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir_.filePath("etc")));
        // The name decides two of the files below: testdesk-mimeapps.list applies to this desktop,
        // and an entry with OnlyShowIn=OtherDesk does not.
        qputenv("XDG_CURRENT_DESKTOP", "TestDesk");
        // The applications of the chooser: each line says why it is or is
        // not there.
        write_file(apps_ + "/viewer.desktop",
                   entry("Viewer", "viewer --open %f", "MimeType=text/plain;\n"));
        // The subfolder becomes part of the id, with a dash for the slash: vendor/editor.desktop
        // is vendor-editor.desktop in the lists below. The program's path has a blank, so it is
        // quoted.
        write_file(apps_ + "/vendor/editor.desktop",
                   entry("Editor", "\"/opt/My Editor/edit\" %U",
                         "MimeType=text/plain;text/x-csrc;\nName[de]=Bearbeiter\n"));
        // Listed in any case, but it can be chosen only when a terminal program is on the path.
        write_file(apps_ + "/term.desktop",
                   entry("Terminal Vim", "vim %f", "MimeType=text/plain;\nTerminal=true\n"));
        // The user's folder outranks the system's, so this Hidden entry takes away the complete
        // gone.desktop of the same id written next.
        write_file(apps_ + "/gone.desktop", "[Desktop Entry]\nHidden=true\n");
        write_file(system_ + "/applications/gone.desktop",
                   entry("Gone", "gone %f", "MimeType=text/plain;\n"));
        write_file(system_ + "/applications/pictures.desktop",
                   entry("Pictures", "pictures %u", "MimeType=image/png;\n"));
        // Its own MimeType does not cover text files. It gets into their list only through the
        // Added Associations of the user's mimeapps.list.
        write_file(system_ + "/applications/added.desktop",
                   entry("Added Later", "added %f", "MimeType=image/png;\n"));
        write_file(system_ + "/applications/removed.desktop",
                   entry("Removed", "removed %f", "MimeType=text/plain;\n"));
        // TryExec names a program that does not exist, which counts as not installed.
        write_file(system_ + "/applications/missing.desktop",
                   entry("Not Installed", "missing %f",
                         "MimeType=text/plain;\nTryExec=/nonexistent/missing\n"));
        // The quote is never closed. The file can still be read and keeps its place in for_types,
        // but ExpandExec refuses such a line and the chooser does not show it.
        write_file(system_ + "/applications/broken.desktop",
                   entry("Broken", "broken \"%f", "MimeType=text/plain;\n"));
        write_file(
            system_ + "/applications/elsewhere.desktop",
            entry("Elsewhere", "elsewhere %f", "MimeType=text/plain;\nOnlyShowIn=OtherDesk;\n"));
        // Type=Link is not an application, although its MimeType matches.
        write_file(system_ + "/applications/not-an-app.desktop",
                   "[Desktop Entry]\nType=Link\nName=Link\nURL=http://x\nMimeType=text/plain;\n");
        // The file with the desktop's name in lower case supplies the default for text/plain,
        // given as an id with a dash and not as a path.
        write_file(dir_.filePath("config/testdesk-mimeapps.list"),
                   "[Default Applications]\ntext/plain=vendor-editor.desktop;\n");
        write_file(dir_.filePath("config/mimeapps.list"),
                   "[Added Associations]\ntext/plain=added.desktop;\n"
                   "[Removed Associations]\ntext/plain=removed.desktop;\n");
        // The removal above outranks this addition further down.
        write_file(system_ + "/applications/mimeapps.list",
                   "[Added Associations]\ntext/plain=removed.desktop;\n");
        // Blanks, a semicolon and $( ) would each mean something to a shell. The \xff ends at the
        // blank after it; a hex digit there would be taken into the escape.
        text_file_ = QFile::encodeName(dir_.path()) + "/caf\xff notes; $(touch pwned).txt";
        // Created with open(2), which takes the bytes as they are. The file has to exist, because
        // the portal is handed an open descriptor and not a name.
        const int fd = open(text_file_.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        close(fd);
    }
    void init() {
        seam_ = std::make_unique<SeamRecorder>();
        // No program is found on the path unless a test says so, so terminal applications start
        // out greyed.
        seam_->programs_on_path = {};
        search_ = std::make_unique<CurrentSearch>();
        // The window is given session_ and *search_, so both have to outlive it; cleanup deletes
        // the window before it resets the search.
        window_ = new MainWindow(session_, *search_);
        // Stopped so that rows enter the table when show_file asks for them and not at a moment of
        // the timer's choosing.
        window_->ResultsTimer()->stop();
    }
    // Qt Test runs this after a failed test too, so a portal left running by an early return is
    // taken down here and does not answer the next test.
    void cleanup() {
        stop_portal();
        delete window_;
        window_ = nullptr;
        search_.reset();
        seam_.reset();
    }
    void cleanupTestCase() { unlink(text_file_.constData()); }

    void theActionFollowsOpenInBothMenus() {
        QVERIFY(openWith());
        QCOMPARE(openWith()->text(), QString("Open With ..."));
        const QList<QAction*> popup = window_->popSearchResults->actions();
        // Position 1 is right below the first entry. Both menus are searched for the same QAction,
        // so one trigger and one enabled state serve them both.
        QCOMPARE(popup.indexOf(openWith()), 1);
        const QList<QAction*> menu = window_->findChild<QMenu*>("SearchResults1")->actions();
        QCOMPARE(menu.indexOf(openWith()), menu.indexOf(window_->aSrOpen) + 1);
    }

    // The portal gets the file itself (a descriptor to its own bytes) and is
    // asked to let the user choose; nothing else is started.
    void thePortalIsAskedFirst() {
        start_portal(0);
        show_file(text_file_);
        // The spy has to exist before the trigger, since it counts only what is emitted after it
        // was made. Its wait runs the event loop, which the fake portal needs as well: it lives in
        // this same thread.
        QSignalSpy answered(window_->SrOpenWith, &OpenWith::portalAnswered);
        openWith()->trigger();
        QVERIFY(answered.wait(10000));
        QCOMPARE(answered.first().first().toUInt(), 0u);
        QCOMPARE(portal_->calls.size(), 1);
        // The path was read back from the descriptor, so this shows which file was opened, byte
        // for byte, 0xff included.
        QCOMPARE(portal_->calls[0].file, text_file_);
        QCOMPARE(portal_->calls[0].options.value("ask").toBool(), true);
        // The token is the last part of the handle's path. FakePortal takes it from the options,
        // so without one the answer would go out on another path.
        QVERIFY(!portal_->calls[0].options.value("handle_token").toString().isEmpty());
        QVERIFY(seam_->modal_runs.isEmpty());
        QVERIFY(seam_->launched.isEmpty());
        QVERIFY(seam_->messages.isEmpty());
    }

    // Cancelled in the portal: nothing more. Failed there: our chooser.
    void thePortalsAnswerDecides() {
        const struct {
            const char* name;
            uint answer;
            // How many dialogs of our own have to run after this answer.
            int choosers;
        } rows[] = {{"cancelled", 1, 0}, {"failed", 2, 1}};
        for (const auto& row : rows) {
            start_portal(row.answer);
            show_file(text_file_);
            seam_->modal_runs.clear();
            QSignalSpy answered(window_->SrOpenWith, &OpenWith::portalAnswered);
            openWith()->trigger();
            QVERIFY2(answered.wait(10000), row.name);
            // Read as soon as wait returns. The chooser for code 2 has to have run by then, not at
            // some later turn of the event loop.
            QCOMPARE(seam_->modal_runs.size(), row.choosers);
            // Each row starts afresh: the service name is free to be registered again, and the
            // emptied table makes the next file row 0 again.
            stop_portal();
            window_->aSrEmptyExecute();
        }
    }

    // No portal on the bus: our chooser, with the applications of the type
    // and of the types it is a subclass of; the default first.
    void withoutAPortalOurChooserLists() {
        show_file(text_file_);
        QStringList lines;
        // Runs in place of the dialog's own exec, so no window waits for a user. Rejected stands
        // for Cancel and keeps anything from being started.
        seam_->on_exec = [&](QDialog* dialog) {
            auto* chooser = qobject_cast<OpenWithDialog*>(dialog);
            if (chooser)
                lines = chooser_lines(chooser);
            return int(QDialog::Rejected);
        };
        QSignalSpy shown(window_->SrOpenWith, &OpenWith::chooserShown);
        openWith()->trigger();
        QVERIFY(shown.wait(10000));
        // The default comes first and carries its mark, and Added Later is there by association
        // alone. Absent are Pictures (other type), Gone (hidden), Removed (association removed),
        // Not Installed (TryExec), Broken (open quote), Elsewhere (other desktop) and the Link.
        QCOMPARE(lines, (QStringList{"Editor (default)", "Added Later", "Terminal Vim [greyed]",
                                     "Viewer"}));
        QVERIFY(seam_->launched.isEmpty());

        // With a terminal program the terminal's entry can be chosen.
        seam_->programs_on_path = {"x-terminal-emulator"};
        // Emptied so that the check below cannot pass on the lines of the first run.
        lines.clear();
        openWith()->trigger();
        QVERIFY(shown.wait(10000));
        // value(2) gives an empty string when the list is too short, so the comparison fails
        // instead of asserting inside Qt.
        QCOMPARE(lines.value(2), QString("Terminal Vim"));
    }

    // The chosen application gets the file's bytes as one argument; a
    // terminal application runs through x-terminal-emulator -e.
    void theChosenApplicationStarts() {
        show_file(text_file_);
        seam_->programs_on_path = {"x-terminal-emulator"};
        QString pick;
        // `pick` is captured by reference, so this one handler serves all rows: a row sets the
        // name and then triggers the action.
        seam_->on_exec = [&](QDialog* dialog) {
            auto* chooser = qobject_cast<OpenWithDialog*>(dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            // Matched by its start because the default's text has a suffix: "Editor" has to find
            // "Editor (default)".
            const QList<QListWidgetItem*> items =
                chooser->lbApplications->findItems(pick, Qt::MatchStartsWith);
            if (items.isEmpty())
                return int(QDialog::Rejected);
            chooser->lbApplications->setCurrentItem(items.first());
            return int(QDialog::Accepted);
        };
        const QByteArray url = FileUrl(text_file_).toEncoded();
        // Viewer's %f gives the plain path and Editor's %U a file URL. For the terminal entry the
        // emulator becomes the program, by full path, and the entry's own command follows -e as
        // separate arguments.
        const struct {
            const char* pick;
            QByteArray program;
            QList<QByteArray> arguments;
        } rows[] = {
            {"Viewer", "viewer", {"--open", text_file_}},
            {"Editor", "/opt/My Editor/edit", {url}},
            {"Terminal Vim", "/usr/bin/x-terminal-emulator", {"-e", "vim", text_file_}},
        };
        for (const auto& row : rows) {
            pick = row.pick;
            seam_->launched.clear();
            QSignalSpy shown(window_->SrOpenWith, &OpenWith::chooserShown);
            openWith()->trigger();
            QVERIFY2(shown.wait(10000), row.pick);
            // Exactly one launch, as the list was cleared for this row. This also guards the index
            // 0 used next.
            QCOMPARE(seam_->launched.size(), 1);
            QCOMPARE(seam_->launched[0].program, row.program);
            QCOMPARE(seam_->launched[0].arguments, row.arguments);
        }
        // Checks the URL itself, since the rows above compare only with what FileUrl returned. The
        // byte 0xff becomes %FF, a blank %20, the semicolon %3B, and $( ) become %24 %28 %29.
        QVERIFY(url.endsWith("/caf%FF%20notes%3B%20%24%28touch%20pwned%29.txt"));
        QVERIFY(seam_->messages.isEmpty());

        // A launch that fails says so.
        seam_->launch_succeeds = false;
        // The handler is still in place and picks Viewer again; only the result of the launch
        // differs.
        pick = "Viewer";
        QSignalSpy shown(window_->SrOpenWith, &OpenWith::chooserShown);
        openWith()->trigger();
        QVERIFY(shown.wait(10000));
        QCOMPARE(seam_->messages.size(), 1);
        QVERIFY(seam_->messages[0].text.startsWith("Unable to start Viewer for this file:\n"));
        QCOMPARE(seam_->messages[0].icon, QMessageBox::Critical);
    }

    // Exec lines as files hold them, hostile ones among them: the first
    // field is the program, the rest are its arguments, nothing is a shell's.
    void execLinesExpand_data() {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QList<QByteArray>>("argv"); // empty: refused
        const QByteArray f = "/d/a b;$(x)`y`.txt";
        // Written out by hand rather than made with FileUrl, so the row with %U checks the
        // encoding independently.
        const QByteArray u = "file:///d/a%20b%3B%24%28x%29%60y%60.txt";
        using L = QList<QByteArray>;
        QTest::newRow("plain") << QByteArray("app %f") << L{"app", f};
        // Without a file code the file is added as the last argument, so it is never silently left
        // out.
        QTest::newRow("no file code") << QByteArray("app --new") << L{"app", "--new", f};
        QTest::newRow("url") << QByteArray("app %U") << L{"app", u};
        QTest::newRow("inside an argument")
            << QByteArray("app --file=%f") << L{"app", "--file=" + f};
        QTest::newRow("quoted program")
            << QByteArray("\"/opt/My App/app\" %F") << L{"/opt/My App/app", f};
        QTest::newRow("escapes in quotes")
            << QByteArray("app \"a \\\\\"b\\\\\" \\\\$HOME \\\\`x\\\\`\" %f")
            << L{"app", "a \"b\" $HOME `x`", f};
        // \s is a blank before the line is split, so it separates.
        QTest::newRow("space escape") << QByteArray("my\\sapp %f") << L{"my", "app", f};
        // %i gives two arguments, --icon and the icon's name. %c stays one argument despite the
        // blank in "My App", %k is the path of the desktop file, and %% is a single percent sign.
        QTest::newRow("icon, name, desktop file, percent")
            << QByteArray("app %i %c %k 100%% %f")
            << L{"app", "--icon", "app-icon", "My App", "/x/app.desktop", "100%", f};
        // A dropped code leaves no empty argument behind.
        QTest::newRow("deprecated codes dropped") << QByteArray("app %d %n %m %f") << L{"app", f};
        // %f; is one argument, the path with the semicolon attached. The line is split at blanks
        // before codes are replaced, so the blank in the path splits nothing.
        QTest::newRow("a command after it")
            << QByteArray("app %f; rm -rf ~") << L{"app", f + ";", "rm", "-rf", "~"};
        QTest::newRow("command substitution")
            << QByteArray("app $(touch /tmp/pwned) %f") << L{"app", "$(touch", "/tmp/pwned)", f};
        QTest::newRow("backticks") << QByteArray("app `id` %f") << L{"app", "`id`", f};
        QTest::newRow("pipe and redirect")
            << QByteArray("app %f | sh > /tmp/x") << L{"app", f, "|", "sh", ">", "/tmp/x"};
        // Inside quotes %f stays as it is written, so the path never becomes part of the text that
        // sh -c parses. As no code outside quotes took the file, it is added at the end as an
        // argument of its own.
        QTest::newRow("shell with the file spliced in quotes")
            << QByteArray("sh -c \"cat %f\"") << L{"sh", "-c", "cat %f", f};
        QTest::newRow("single quotes") << QByteArray("app 'a b' %f") << L{"app", "a b", f};
        QTest::newRow("open quote") << QByteArray("app \"%f") << L{};
        QTest::newRow("unknown code") << QByteArray("app %x") << L{};
        // A percent sign with nothing after it is refused, unlike 100%% above.
        QTest::newRow("code at the end") << QByteArray("app 50%") << L{};
        QTest::newRow("empty") << QByteArray("") << L{};
        QTest::newRow("blanks only") << QByteArray("   ") << L{};
    }
    void execLinesExpand() {
        QFETCH(QByteArray, exec);
        QFETCH(QList<QByteArray>, argv);
        DesktopEntry read;
        // For a blank Exec either result of the read is accepted; the check that counts is that
        // ExpandExec refuses it below.
        QVERIFY(ReadDesktopEntry(entry("My App", exec, "Icon=app-icon\n"), "C", read) ||
                exec.trimmed().isEmpty());
        // ReadDesktopEntry is given bytes and no path, so the file that %k stands for is set here.
        read.file = "/x/app.desktop";
        QList<QByteArray> got;
        // The return value has to agree with the row: true exactly when arguments are expected. On
        // a refusal `got` also has to be empty, which the next line checks.
        QCOMPARE(ExpandExec(read, "/d/a b;$(x)`y`.txt", got), !argv.isEmpty());
        QCOMPARE(got, argv);
    }

    // For real: the program of the first field starts, with the file's
    // bytes as one argument, and nothing of the line reaches a shell.
    void aHostileLineRunsOnlyItsProgram() {
        const QString folder = dir_.filePath("real");
        QDir().mkpath(folder);
        const QString recorder = folder + "/record-args";
        // Writes one argument per line to a file beside the script, as $0 is the script's own
        // path. An argument split or joined on the way would change the lines.
        write_file(recorder, "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
        QFile(recorder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DesktopEntry hostile;
        // Filled in directly, without ReadDesktopEntry, so `exec` is the value as it stands after
        // the escapes of the file are undone.
        hostile.name = "Hostile";
        hostile.exec = recorder + " %f ; touch " + folder + "/pwned && `touch " + folder +
                       "/pwned2` $(touch " + folder + "/pwned3)";
        DesktopSeam::install(nullptr); // the real desktop: the program really starts
        QVERIFY(window_->SrOpenWith->Launch(hostile, text_file_));
        DesktopSeam::install(seam_.get());
        // Empty while the output does not exist yet, so the polling can begin before the program
        // has run.
        const auto written = [&] {
            QFile out(recorder + ".out");
            return out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
        };
        // The program runs on its own, so the output is polled. Nine lines are awaited: the file,
        // ;, touch, pwned, &&, `touch, pwned2`, $(touch and pwned3). The file's mere existence
        // would be too early, since the shell creates it before the first printf.
        QTRY_COMPARE_WITH_TIMEOUT(written().count('\n'), 9, 10000);
        QCOMPARE(written(), text_file_ + "\n;\ntouch\n" + QFile::encodeName(folder) +
                                "/pwned\n&&\n`touch\n" + QFile::encodeName(folder) +
                                "/pwned2`\n$(touch\n" + QFile::encodeName(folder) + "/pwned3)\n");
        for (const char* name : {"pwned", "pwned2", "pwned3"})
            QVERIFY(!QFileInfo::exists(folder + "/" + name));
        // This one belongs to the name of the text file, which itself holds $(touch pwned).
        QVERIFY(!QFileInfo::exists(dir_.filePath("pwned")));
    }

    // The parser keeps what the specification's keys say.
    void desktopFilesAreRead() {
        DesktopEntry e;
        // For de_DE the name falls back to [de] and passes over [de_AT]. The escaped semicolon
        // stays inside one MIME type, and the action group's Name and Exec must not overwrite
        // those of the main group.
        QVERIFY(ReadDesktopEntry("# comment\n[Desktop Entry]\nType=Application\nName=Files\n"
                                 "Name[de]=Dateien\nName[de_AT]=Dateien AT\nExec=files %U\n"
                                 "MimeType=inode/directory;text/a\\;b;\nTerminal=false\n"
                                 "[Desktop Action new]\nName=New\nExec=evil\n",
                                 "de_DE", e));
        QCOMPARE(e.name, QString("Dateien"));
        QCOMPARE(e.exec, QString("files %U"));
        QCOMPARE(e.mime_types, (QStringList{"inode/directory", "text/a;b"}));
        // The entry from the read above is used again, so the new name has to replace "Dateien".
        // Here the full locale matches exactly.
        QVERIFY(ReadDesktopEntry("[Desktop Entry]\nType=Application\nName=N\nName[de_AT]=AT\n"
                                 "Exec=x\n",
                                 "de_AT", e));
        QCOMPARE(e.name, QString("AT"));
        // Refused in turn: a type other than Application, a file without the [Desktop Entry]
        // group, and an empty file.
        QVERIFY(!ReadDesktopEntry("[Desktop Entry]\nType=Link\nName=L\n", "C", e));
        QVERIFY(!ReadDesktopEntry("[Other]\nType=Application\nName=L\nExec=x\n", "C", e));
        QVERIFY(!ReadDesktopEntry("", "C", e));

        // Reads the folders that initTestCase set up, so the ids below are those of the files
        // written there.
        const DesktopApplications apps;
        QVERIFY(apps.all().contains("vendor-editor.desktop"));
        QVERIFY(!apps.all().contains("gone.desktop"));
        QVERIFY(!apps.all().contains("missing.desktop"));
        QVERIFY(!apps.all().contains("elsewhere.desktop"));
        QVERIFY(!apps.all().contains("not-an-app.desktop"));
        QCOMPARE(apps.default_for("text/plain"), QString("vendor-editor.desktop"));
        // The file's type by name, then what it is a kind of.
        QCOMPARE(OpenWith::FileTypes("/x/a.c"),
                 (QStringList{"text/x-csrc", "text/plain", "application/octet-stream"}));
        // A C source is a text/plain too: its own applications come first.
        QStringList ids;
        for (const DesktopEntry& e : apps.for_types({"text/x-csrc", "text/plain"}))
            ids << e.id;
        // The editor handles both types but is listed once. broken.desktop is present, as this
        // list goes by type and does not expand Exec lines; removed.desktop is left out by the
        // user's removal.
        QCOMPARE(ids, (QStringList{"vendor-editor.desktop", "added.desktop", "broken.desktop",
                                   "term.desktop", "viewer.desktop"}));
    }
};

// The classes with Q_OBJECT are defined in this .cpp, so the output of moc is included below,
// after their definitions.
QTEST_MAIN(OpenWithTest)
#include "open_with_test.moc"

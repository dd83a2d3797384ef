// SPDX-License-Identifier: MIT
// The engine's headers come before Qt's, whose keyword macros ("slots")
// would otherwise rewrite their names.
#include "engine/SearchSession.h"

#include "GUI/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

#include "GUI/AboutWindow.h"
#include "GUI/AttributesDialog.h"
#include "GUI/ContentsDialog.h"
#include "GUI/DateTimeDialog.h"
#include "GUI/FileCommands.h"
#include "GUI/FileTypeDialog.h"
#include "GUI/FolderChooser.h"
#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/NameExpressionDialog.h"
#include "GUI/NamePatternDialog.h"
#include "GUI/NarrowingDialog.h"
#include "GUI/NotSearchedWindow.h"
#include "GUI/ProgressWindow.h"
#include "GUI/ResultsActions.h"
#include "GUI/ResultsFeed.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/RunMonitorWindow.h"
#include "GUI/ScriptWindow.h"
#include "GUI/SizeDialog.h"
#include "GUI/TitleFlash.h"
#include "GUI/WindowGeometry.h"
#include "GUI/WordListDialog.h"
#include "core/platform/files.h"
#include "search/CurrentSearch.h"
#include "search/FilterCatalogue.h"
#include "search/NarrowingFilters.h"
#include "search/ProgramSetup.h"
#include "search/SearchDefinition.h"

namespace {

// Builds the main window with its three pages for filters, locations and results, and keeps what
// they show in step with the current search definition. Parts of a search live in the list of used
// filters and in the dialogs until GatherDefinition collects them; ShowDefinition spreads a
// definition over them again. Rows of the locations table match the definition's locations by
// index. Edits mark the search changed, which drives the title's mark and the question before
// closing, opening or starting anew. The dialogs must be made before a search is shown or saved,
// and the saved setup is applied once, at the first paint.
constexpr int page_filters = 0;
constexpr int page_locations = 1;
constexpr int page_results = 2;

// The first start's size: room for every results column (the folder at
// first_folder_width, the rest of the row in first_size_slack) and not
// below first_size, less window_frame for the title bar and borders where
// the screen is smaller.
constexpr QSize first_size(960, 600);
// The folder column counts with this fixed width in FirstSize, whatever width its header section
// has at that moment.
constexpr int first_folder_width = 300;
constexpr int first_size_slack = 64;
constexpr QSize window_frame(16, 48);

// The user's home folder, the default search location.
zstring default_location() {
    // Without a known home folder the root takes its place, so a first search still gets a
    // location that exists.
    zstring home;
    if (!home_folder(home))
        home = "/";
    return home;
}

// The translation context must stay "MainWindow", the one the QT_TRANSLATE_NOOP marks name; under
// another context the lookups would find nothing and the English texts would show. The owner
// deletes the action.
QAction* make_action(QObject* owner, const char* name, const char* category, const char* caption,
                     const char* hint, const QIcon& icon) {
    // Caption and hint are marked for translation where they are written.
    auto* action = new QAction(icon, QCoreApplication::translate("MainWindow", caption), owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", QString::fromLatin1(category));
    action->setToolTip(QCoreApplication::translate("MainWindow", hint));
    action->setStatusTip(QCoreApplication::translate("MainWindow", hint));
    return action;
}

} // namespace

// The order of the steps counts: the actions exist before the menus and toolbar that point to
// them, the pages before their keys, and the results page before the connections to its label and
// the size taken from its columns. The dialogs are not made here but in CreateDialogs.
MainWindow::MainWindow(SearchSession& session, CurrentSearch& search, QWidget* parent)
    : QMainWindow(parent), session_(session), search_(search),
      feed_(std::make_unique<ResultsFeed>()), flash_(std::make_unique<TitleFlash>()) {
    session_.add_receiver(feed_.get());
    // A short run is over before the page's next tick: its results and its
    // end are shown at once, not up to a second later.
    feed_->set_end_listener([this] {
        // Queued, so the results are taken from the event loop and not in the middle of the feed's
        // own call. With the window as context, Qt drops a call still waiting when the window
        // goes.
        QMetaObject::invokeMethod(
            this, [this] { TakeNewResults(); }, Qt::QueuedConnection);
    });
    setObjectName("KVM01");
    ShowTitle();
    // Keeps the title's mark in step with each change the search reports. The listener holds this
    // window's pointer, so the destructor must take it away again.
    search_.set_changed_listener([this] { setWindowModified(search_.changed() == 1); });
    setWindowIcon(global::program_icon());
    open_file_name_ = global::search_file_default;

    CreateActions();
    CreateMenusAndToolbar();
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setAccessibleName(tr("Status bar"));
    stRunState = new QLabel(statusBar());
    stRunState->setObjectName("stRunState");
    statusBar()->addPermanentWidget(stRunState);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("TabbedNotebook1");
    // The tabs must be added in the order of page_filters, page_locations and page_results: the
    // page help and the page number kept in the setup both go by the index.
    pages_->addTab(CreateFilterPage(), tr("Search File Fil&ters"));
    pages_->addTab(CreateLocationsPage(), tr("Search L&ocations"));
    auto* results = new QWidget(pages_);
    results->setObjectName("pageResults");
    BuildResultsPage(results);
    pages_->addTab(results, tr("Search Res&ults"));
    setCentralWidget(pages_);
    CreatePageKeys();
    not_searched_ = new NotSearchedWindow(session_, this);
    connect(not_searched_, &NotSearchedWindow::countChanged, this,
            [this](int count) { ShowNotSearchedCount(count); });
    connect(stNotSearched, &QLabel::linkActivated, not_searched_, &NotSearchedWindow::ShowList);

    results_timer_ = new QTimer(this);
    results_timer_->setObjectName("Timer1");
    // New results are fetched once a second while the window lives, whether a run is on or not;
    // the end listener above covers the last part of a run.
    results_timer_->setInterval(1000);
    connect(results_timer_, &QTimer::timeout, this, &MainWindow::TakeNewResults);
    results_timer_->start();

    resize(FirstSize());
    RememberGeometry(this, QStringLiteral("main"));
    ListAvailableFilters();
    UpdateResultsCount();
}

// Shutdown comes first, while the pages, the table and the dialogs it reads still exist. Then the
// search and the session, which are only referred to here and live on, lose their pointers into
// this window.
MainWindow::~MainWindow() {
    Shutdown();
    search_.set_changed_listener(nullptr);
    session_.remove_receiver(feed_.get());
}

QSize MainWindow::FirstSize() const {
    // Every results column at its first width, the folder at its least, and
    // the page's frame and scroll bar around them.
    const QHeaderView* columns = lbLocalFiles->horizontalHeader();
    // With 700 for the other visible columns this makes 300 + 64 + 700 = 1064, so the window
    // starts 1064 by 600. With 400 it would be 764, and the 960 of first_size applies.
    int width = first_folder_width + first_size_slack;
    for (int i = 0; i < columns->count(); ++i)
        if (i != ResultsModel::col_folder && !columns->isSectionHidden(i))
            width += columns->sectionSize(i);
    QSize size(std::max(width, first_size.width()), first_size.height());
    // An available area of 1024 by 768 leaves 1008 by 720 after the frame is taken off, so a width
    // of 1064 shrinks to 1008 while the height of 600 stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - window_frame);
    return size;
}

// Must be called after title_file_ changes. Both names go into one arg call, which replaces the
// places in a single pass, so a "%2" inside a file name is not taken for a place.
void MainWindow::ShowTitle() {
    const QString name = title_file_.isEmpty() ? tr("Untitled") : QFileInfo(title_file_).fileName();
    // The mark stands right after the name: Qt drops it without its blank
    // when nothing has changed, so a blank before it would leave two.
    setWindowTitle(QStringLiteral("%1 [*] - %2").arg(name, QString::fromLatin1(global::app_title)));
    setWindowModified(search_.changed() == 1);
}

SearchDefinition& MainWindow::current() const {
    return search_.current();
}

// Makes the shared actions, each with one caption, hint and picture, and connects them to their
// handlers. Menu items and toolbar buttons follow these actions, so enabling, hiding or renaming
// is done here or on the action, not on each item.
void MainWindow::CreateActions() {
    using global::icon;
    aSrOmit = make_action(this, "aSrOmit", "SearchResults", QT_TRANSLATE_NOOP("MainWindow", "Omit"),
                          QT_TRANSLATE_NOOP("MainWindow", "Remove the selected item."),
                          icon("list-remove", QStyle::SP_DialogDiscardButton));
    aSrOpen =
        make_action(this, "aSrOpen", "SearchResults", QT_TRANSLATE_NOOP("MainWindow", "Open ..."),
                    QT_TRANSLATE_NOOP("MainWindow", "Let the desktop open the selected item."),
                    icon("document-open", QStyle::SP_DirOpenIcon));
    aSrEmpty =
        make_action(this, "aSrEmpty", "SearchResults", QT_TRANSLATE_NOOP("MainWindow", "Empty"),
                    QT_TRANSLATE_NOOP("MainWindow", "Remove all items."),
                    icon("edit-clear", QStyle::SP_DialogResetButton));
    aSrProperties = make_action(
        this, "aSrProperties", "SearchResults", QT_TRANSLATE_NOOP("MainWindow", "Properties ..."),
        QT_TRANSLATE_NOOP("MainWindow", "View the properities for the selected item."),
        icon("document-properties", QStyle::SP_FileDialogDetailedView));
    aSrSaveResults =
        make_action(this, "aSrSaveResults", "SearchResults",
                    QT_TRANSLATE_NOOP("MainWindow", "Save Results ..."),
                    QT_TRANSLATE_NOOP("MainWindow", "Save the results to a text-file."),
                    icon("document-save-as", QStyle::SP_DialogSaveButton));
    aSrBatchMaker = make_action(this, "aSrBatchMaker", "SearchResults",
                                QT_TRANSLATE_NOOP("MainWindow", "Batch Maker ..."),
                                QT_TRANSLATE_NOOP("MainWindow", "Create a batch, or script, file."),
                                icon("text-x-script", ":/icons/batch.png"));
    // The caption is what the toolbar button shows and a screen reader says.
    aRoboLog = make_action(this, "aRoboLog", "Robot",
                           QT_TRANSLATE_NOOP("MainWindow", "Show Search Robot ..."),
                           QT_TRANSLATE_NOOP("MainWindow", "Start the Quindle Robot."),
                           icon("system-run", ":/icons/robot.png"));
    aFileOpen =
        make_action(this, "aFileOpen", "File", QT_TRANSLATE_NOOP("MainWindow", "Ope&n Search ..."),
                    QT_TRANSLATE_NOOP("MainWindow", "Open a saved search."),
                    icon("document-open", QStyle::SP_DialogOpenButton));
    aFileNew =
        make_action(this, "aFileNew", "File", QT_TRANSLATE_NOOP("MainWindow", "New Searc&h ..."),
                    QT_TRANSLATE_NOOP("MainWindow", "Start an new search."),
                    icon("document-new", QStyle::SP_FileIcon));
    aFileSave =
        make_action(this, "aFileSave", "File", QT_TRANSLATE_NOOP("MainWindow", "&Save Search ..."),
                    QT_TRANSLATE_NOOP("MainWindow", "Save the active search."),
                    icon("document-save", QStyle::SP_DialogSaveButton));
    aFileDelete = make_action(this, "aFileDelete", "File",
                              QT_TRANSLATE_NOOP("MainWindow", "Delet&e Search ..."),
                              QT_TRANSLATE_NOOP("MainWindow", "Delete a search file."),
                              icon("edit-delete", QStyle::SP_TrashIcon));
    aProgramClose =
        make_action(this, "aProgramClose", "Program", QT_TRANSLATE_NOOP("MainWindow", "Close"),
                    QT_TRANSLATE_NOOP("MainWindow", "Close Quindle"),
                    icon("application-exit", QStyle::SP_DialogCloseButton));
    aProgramHelp = make_action(this, "aProgramHelp", "Program",
                               QT_TRANSLATE_NOOP("MainWindow", "Help File ..."),
                               QT_TRANSLATE_NOOP("MainWindow", "Open the help file."),
                               icon("help-contents", QStyle::SP_DialogHelpButton));
    aProgramAbout =
        make_action(this, "aProgramAbout", "Program", QT_TRANSLATE_NOOP("MainWindow", "About ..."),
                    QT_TRANSLATE_NOOP("MainWindow", "About Quindle."),
                    icon("help-about", QStyle::SP_MessageBoxInformation));
    aProgramWebSite = make_action(this, "aProgramWebSite", "Program",
                                  QT_TRANSLATE_NOOP("MainWindow", "Web Site ..."),
                                  QT_TRANSLATE_NOOP("MainWindow", "Visit the Quindle Web-Site"),
                                  icon("applications-internet", ":/icons/web.png"));
    aProgramQuickSearch = make_action(this, "aProgramQuickSearch", "Program",
                                      QT_TRANSLATE_NOOP("MainWindow", "Quick Search ..."),
                                      QT_TRANSLATE_NOOP("MainWindow", "Start Quick Search."),
                                      icon("system-search", ":/icons/quick.png"));
    aPageHelp =
        make_action(this, "aPageHelp", "Program", QT_TRANSLATE_NOOP("MainWindow", "Pag&e Help..."),
                    QT_TRANSLATE_NOOP("MainWindow", "Help with the active page."),
                    icon("help-contextual", QStyle::SP_MessageBoxQuestion));
    aProgramTestFile = make_action(
        this, "aProgramTestFile", "Program", QT_TRANSLATE_NOOP("MainWindow", "Test a File..."),
        QT_TRANSLATE_NOOP("MainWindow", "Show what each filter of this search decides for a file."),
        icon("document-preview", QStyle::SP_FileDialogContentsView));

    // A build without a web site has no menu item or button for it.
    aProgramWebSite->setVisible(!global::web_site_url().isEmpty());

    aFileNew->setShortcut(QKeySequence::New);
    aFileOpen->setShortcut(QKeySequence::Open);
    aFileSave->setShortcut(QKeySequence::Save);
    aProgramClose->setShortcut(QKeySequence::Quit);
    aPageHelp->setShortcut(QKeySequence::HelpContents);
    // The keys work from whichever window of the program is active. They belong to the shared
    // actions alone, since Qt fires neither action when two claim the same key.
    for (QAction* a : {aFileNew, aFileOpen, aFileSave, aProgramClose, aPageHelp})
        a->setShortcutContext(Qt::ApplicationShortcut);

    connect(aSrOpen, &QAction::triggered, this, &MainWindow::aSrOpenExecute);
    connect(aSrEmpty, &QAction::triggered, this, &MainWindow::aSrEmptyExecute);
    connect(aSrProperties, &QAction::triggered, this, &MainWindow::aSrPropertiesExecute);
    connect(aSrSaveResults, &QAction::triggered, this, &MainWindow::aSrSaveResultsExecute);
    connect(aSrBatchMaker, &QAction::triggered, this, &MainWindow::aSrBatchMakerExecute);
    connect(aRoboLog, &QAction::triggered, this, &MainWindow::aRoboLogExecute);
    connect(aFileOpen, &QAction::triggered, this, &MainWindow::aFileOpenExecute);
    connect(aFileNew, &QAction::triggered, this, &MainWindow::aFileNewExecute);
    connect(aFileSave, &QAction::triggered, this, &MainWindow::aFileSaveExecute);
    connect(aProgramClose, &QAction::triggered, this, &MainWindow::aProgramCloseExecute);
    connect(aProgramHelp, &QAction::triggered, this, &MainWindow::aProgramHelpExecute);
    connect(aProgramAbout, &QAction::triggered, this, &MainWindow::aProgramAboutExecute);
    connect(aProgramWebSite, &QAction::triggered, this, &MainWindow::aProgramWebSiteExecute);
    connect(aProgramQuickSearch, &QAction::triggered, this,
            &MainWindow::aProgramQuickSearchExecute);
    connect(aPageHelp, &QAction::triggered, this, &MainWindow::aPageHelpExecute);
    connect(aSrOmit, &QAction::triggered, this, &MainWindow::aSrOmitExecute);
    connect(aProgramTestFile, &QAction::triggered, this, &MainWindow::aProgramTestFileExecute);
}

// Needs the actions from CreateActions. The toolbar shows them through buttons of their own, the
// menus through entries that mirror them.
void MainWindow::CreateMenusAndToolbar() {
    tool_bar_ = addToolBar("ToolBar1");
    tool_bar_->setObjectName("ToolBar1");
    tool_bar_->setWindowTitle(tr("Toolbar"));
    tool_bar_->setMovable(false);
    tool_bar_->setIconSize(QSize(24, 24));
    struct Button {
        const char* name;
        QAction* action;
        const char* hint;
        bool separator_before;
    };
    // The table gives the buttons from left to right. A row without a hint keeps the tool tip that
    // comes with its action.
    const Button buttons[] = {
        {"ToolButton5", aFileNew, QT_TR_NOOP("New Search"), false},
        {"ToolButton6", aFileOpen, QT_TR_NOOP("Open Search ..."), false},
        {"ToolButton7", aProgramQuickSearch, QT_TR_NOOP("Quick Search ..."), true},
        {"ToolButton8", aRoboLog, QT_TR_NOOP("Show Search Robot ..."), false},
        {"btnActions", aSrBatchMaker, nullptr, false},
        {"ToolButton9", aProgramClose, QT_TR_NOOP("Exit Quindle"), true},
        {"ToolButton20", aPageHelp, nullptr, true},
        {"ToolButton10", aProgramHelp, nullptr, false},
        {"ToolButton18", aProgramWebSite, QT_TR_NOOP("Visit the Quindle Web-Site ..."), false},
    };
    for (const Button& b : buttons) {
        if (b.separator_before)
            tool_bar_->addSeparator();
        auto* button = new QToolButton(tool_bar_);
        button->setObjectName(b.name);
        // This copies the action's text, picture and tool tip to the button, so the row's own hint
        // has to be set after it or it would be overwritten.
        button->setDefaultAction(b.action);
        button->setAutoRaise(true);
        button->setMinimumSize(33, 23);
        // A click on the toolbar leaves the keyboard focus where it was, so page and list keys go
        // on working in the same control.
        button->setFocusPolicy(Qt::NoFocus);
        if (b.hint)
            button->setToolTip(tr(b.hint));
        // In a toolbar the action that addWidget returns decides whether the widget shows; hiding
        // the button itself would not last. The state is read once here, so the web site action
        // must have been shown or hidden before.
        tool_bar_->addWidget(button)->setVisible(b.action->isVisible());
    }
    // The button that shows the buttons a narrow window has no room for.
    if (auto* more = tool_bar_->findChild<QToolButton*>("qt_toolbar_ext_button"))
        more->setAccessibleName(tr("More Tools"));

    // Each menu item is an action of its own, named as the item, that follows
    // and triggers the shared action; the shortcut shows in its text only, so
    // a key never has two owners.
    auto item = [this](QMenu* menu, const char* name, QAction* action,
                       const char* caption = nullptr) {
        auto* entry = new QAction(menu);
        entry->setObjectName(QString::fromLatin1(name));
        // Brings the entry into line with the action, now and at each later change. The part after
        // the tab is drawn in the menu's shortcut column: "&Save Search ..." with its key reads
        // "&Save Search ...\tCtrl+S". An entry with a caption of its own keeps it, whatever the
        // action is called.
        auto follow = [entry, action, caption] {
            QString text = caption ? tr(caption) : action->text();
            if (!action->shortcut().isEmpty())
                text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
            entry->setText(text);
            entry->setIcon(action->icon());
            entry->setStatusTip(action->statusTip());
            entry->setEnabled(action->isEnabled());
            entry->setVisible(action->isVisible());
        };
        follow();
        connect(action, &QAction::changed, entry, follow);
        // The entry does no work itself. It triggers the shared action, so a menu click, a toolbar
        // click and a key all end in the same handler.
        connect(entry, &QAction::triggered, action, &QAction::trigger);
        menu->addAction(entry);
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName("File1");
    item(file, "New1", aFileNew);
    item(file, "LoadSearch1", aFileOpen);
    item(file, "SaveSearch1", aFileSave);
    file->addSeparator()->setObjectName("N2");
    item(file, "DeleteSearch1", aFileDelete);
    item(file, "Exit1", aProgramClose);

    QMenu* automation = menuBar()->addMenu(tr("&Automation"));
    automation->setObjectName("Automation1");
    item(automation, "QuickSearch1", aProgramQuickSearch);
    // The same action as the toolbar's robot button, under another caption; its picture, hint and
    // state still follow the action.
    item(automation, "ShowRobot1", aRoboLog, QT_TR_NOOP("Run Search ..."));
    item(automation, "TestFile1", aProgramTestFile);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->setObjectName("Help1");
    item(help, "About1", aProgramAbout);
    item(help, "PageHelp1", aPageHelp);
    item(help, "Help2", aProgramHelp);
    item(help, "Website1", aProgramWebSite);
    // The shortcuts live on the shared actions, which the window carries.
    addActions({aFileNew, aFileOpen, aFileSave, aProgramClose, aPageHelp});
    menuBar()->setAccessibleName(tr("Menu"));
    // The button that shows the menus a narrow window has no room for.
    if (auto* more = menuBar()->findChild<QToolButton*>("qt_menubar_ext_button"))
        more->setAccessibleName(tr("More Menus"));
}

void MainWindow::CreatePageKeys() {
    // Ctrl+Tab and Ctrl+PgDown go to the next page, Ctrl+Shift+Tab and
    // Ctrl+PgUp to the one before, from wherever the focus is in the window
    // (the results table would take Ctrl+Tab for its own cursor otherwise).
    // Both ends wrap around.
    struct Keys {
        const char* name;
        QList<QKeySequence> keys;
        int step;
    };
    for (const Keys& k :
         {Keys{"aNextPage",
               {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
               1},
          Keys{"aPreviousPage",
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
               -1}}) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(k.name));
        action->setShortcuts(k.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A shortcut is only live while its action belongs to a widget, so the window itself
        // carries it.
        addAction(action);
        const int step = k.step;
        connect(action, &QAction::triggered, this, [this, step] {
            const int count = pages_->count();
            // The count is added because the remainder of a negative number is negative in C++:
            // from page 0 a step of -1 gives (0 - 1 + 3) % 3 = 2, the last page, and from page 2 a
            // step of 1 gives 6 % 3 = 0.
            pages_->setCurrentIndex((pages_->currentIndex() + step + count) % count);
        });
    }
    // The focus goes along to the page shown: a control on a hidden page
    // would take the keys unseen.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* page = pages_->widget(index);
        QWidget* focus = focusWidget();
        // Nothing moves when the window has no focused control, when the focus is outside the
        // pages, or when it is visible on the tab bar or the page now shown. Someone who walks
        // along the tabs with the arrow keys thus stays on the tab bar.
        if (!page || !focus || !pages_->isAncestorOf(focus) ||
            (focus->isVisible() && (focus == pages_->tabBar() || page->isAncestorOf(focus))))
            return;
        // The focus chain is a ring through the whole window, so the walk ends when it is back at
        // the page. It takes the first visible, enabled control inside the page that Tab can
        // reach; one with a focus proxy is passed over, since its focus would go elsewhere.
        for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain()) {
            if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
                w->isEnabled() && !w->focusProxy()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        // A page with nothing to focus leaves the keys with the tab bar, which is always in sight.
        pages_->tabBar()->setFocus(Qt::TabFocusReason);
    });
}

// Lays out the used filters on the left, the available ones on the right and the two moving
// buttons between them. Mouse, keys and buttons lead to the same handlers, which look at the
// list's current line themselves.
QWidget* MainWindow::CreateFilterPage() {
    auto* page = new QWidget;
    page->setObjectName("pageFilters");
    auto* outer = new QVBoxLayout(page);
    gbConstraints = new QGroupBox(page);
    gbConstraints->setObjectName("gbConstraints");
    gbConstraints->setAccessibleName(tr("File Filters"));
    outer->addWidget(gbConstraints);

    auto* grid = new QGridLayout(gbConstraints);
    auto* used_label = new QLabel(tr("File Filters Used:"), gbConstraints);
    used_label->setObjectName("Label4");
    lbConstraintsUsed = new QListWidget(gbConstraints);
    lbConstraintsUsed->setObjectName("lbConstraintsUsed");
    global::name_by_label(used_label, lbConstraintsUsed);
    btnEditAttributes = new QPushButton(tr("Modify Filter Attributes"), gbConstraints);
    btnEditAttributes->setObjectName("btnEditAttributes");
    // Off until a used filter that has a dialog is selected; lbConstraintsUsedClick decides that.
    btnEditAttributes->setEnabled(false);
    // Tab passes this button by. From the keyboard, Enter on the used filter does the same through
    // eventFilter.
    btnEditAttributes->setFocusPolicy(Qt::ClickFocus);
    btnAddConstraint = new QPushButton(tr("<< "), gbConstraints);
    btnAddConstraint->setObjectName("btnAddConstraint");
    btnAddConstraint->setToolTip(tr("Use the selected filter"));
    btnAddConstraint->setAccessibleName(btnAddConstraint->toolTip());
    btnDeleteConstraint = new QPushButton(tr(">>"), gbConstraints);
    btnDeleteConstraint->setObjectName("btnDeleteConstraint");
    btnDeleteConstraint->setToolTip(tr("Stop using the selected filter"));
    btnDeleteConstraint->setAccessibleName(btnDeleteConstraint->toolTip());
    auto* available_label = new QLabel(tr("File Filters Available:"), gbConstraints);
    available_label->setObjectName("Label1");
    lbConstraintsAvailable = new QListWidget(gbConstraints);
    lbConstraintsAvailable->setObjectName("lbConstraintsAvailable");
    global::name_by_label(available_label, lbConstraintsAvailable);
    btnHelpOnSelectedFilter = new QPushButton(tr("View Filter Help"), gbConstraints);
    btnHelpOnSelectedFilter->setObjectName("btnHelpOnSelectedFilter");
    // Stays hidden until an available filter is first selected. Its place in the grid is kept by
    // the minimum height set below.
    btnHelpOnSelectedFilter->setVisible(false);
    btnHelpOnSelectedFilter->setFocusPolicy(Qt::ClickFocus);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAddConstraint);
    middle->addWidget(btnDeleteConstraint);
    middle->addStretch();

    grid->addWidget(used_label, 0, 0);
    grid->addWidget(available_label, 0, 2);
    grid->addWidget(lbConstraintsUsed, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lbConstraintsAvailable, 1, 2);
    grid->addWidget(btnEditAttributes, 2, 0, Qt::AlignLeft);
    grid->addWidget(btnHelpOnSelectedFilter, 2, 2, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    // Keeps the row's height when the help button is still hidden.
    grid->setRowMinimumHeight(2, btnEditAttributes->sizeHint().height());

    QWidget::setTabOrder(lbConstraintsUsed, btnAddConstraint);
    QWidget::setTabOrder(btnAddConstraint, btnDeleteConstraint);
    QWidget::setTabOrder(btnDeleteConstraint, lbConstraintsAvailable);

    connect(btnAddConstraint, &QPushButton::clicked, this, &MainWindow::btnAddConstraintClick);
    connect(btnDeleteConstraint, &QPushButton::clicked, this,
            &MainWindow::btnDeleteConstraintClick);
    connect(btnEditAttributes, &QPushButton::clicked, this, &MainWindow::btnEditAttributesClick);
    connect(btnHelpOnSelectedFilter, &QPushButton::clicked, this,
            &MainWindow::btnHelpOnSelectedFilterClick);
    connect(lbConstraintsUsed, &QListWidget::itemClicked, this,
            &MainWindow::lbConstraintsUsedClick);
    // Moving through the list with the arrow keys gives no click, and a click on the line already
    // current gives no row change, so both signals are connected.
    connect(lbConstraintsUsed, &QListWidget::currentRowChanged, this,
            &MainWindow::lbConstraintsUsedClick);
    connect(lbConstraintsUsed, &QListWidget::itemDoubleClicked, this,
            &MainWindow::btnDeleteConstraintClick);
    connect(lbConstraintsAvailable, &QListWidget::itemClicked, this,
            &MainWindow::lbConstraintsAvailableClick);
    connect(lbConstraintsAvailable, &QListWidget::currentRowChanged, this,
            &MainWindow::lbConstraintsAvailableClick);
    connect(lbConstraintsAvailable, &QListWidget::itemDoubleClicked, this,
            &MainWindow::btnAddConstraintClick);
    // A release of the right button opens the filter's dialog or its help.
    lbConstraintsUsed->viewport()->installEventFilter(this);
    lbConstraintsAvailable->viewport()->installEventFilter(this);
    // Keys: Enter adds an available filter or modifies a used one, Delete
    // stops using one.
    lbConstraintsUsed->installEventFilter(this);
    // A list's mouse events arrive at its viewport and its key events at the list itself, so each
    // list needs a filter on both.
    lbConstraintsAvailable->installEventFilter(this);
    return page;
}

QWidget* MainWindow::CreateLocationsPage() {
    auto* page = new QWidget;
    page->setObjectName("pageLocations");
    auto* grid = new QGridLayout(page);

    auto* location_label = new QLabel(tr("&Location:"), page);
    location_label->setObjectName("StaticText1");
    location_edit_ = new QLineEdit(page);
    location_edit_->setObjectName("edLocation2");
    location_label->setBuddy(location_edit_);
    btnBrowseDirs = new QPushButton(tr("&Browse..."), page);
    btnBrowseDirs->setObjectName("btnBrowseDirs");
    btnInclude = new QPushButton(tr("Add"), page);
    btnInclude->setObjectName("btnInclude");
    btnDeletePath = new QPushButton(tr("&Delete"), page);
    btnDeletePath->setObjectName("btnDeletePath");
    btnEmptyPaths = new QPushButton(tr("E&mpty"), page);
    btnEmptyPaths->setObjectName("btnEmptyPaths");

    // A tree used as a flat table with one column. Row i stands for location i of the current
    // definition, so rows may only be added, removed or reordered together with that list.
    lvSearchPaths = new QTreeWidget(page);
    lvSearchPaths->setObjectName("lvSearchPaths");
    lvSearchPaths->setAccessibleName(tr("Search Locations"));
    lvSearchPaths->setColumnCount(1);
    lvSearchPaths->setHeaderLabels({tr("Location")});
    lvSearchPaths->setRootIsDecorated(false);
    lvSearchPaths->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSearchPaths->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSearchPaths->setIconSize(QSize(25, 25));
    lvSearchPaths->header()->setStretchLastSection(true);

    gbCommand = new QGroupBox(tr(" Status "), page);
    gbCommand->setObjectName("gbCommand");
    gbCommand->setAccessibleName(tr("Status of the selected location"));
    // The three radio buttons share the group box as parent, which is what makes Qt allow only one
    // of them to be checked.
    ckPathInclude = new QRadioButton(tr("&Include"), gbCommand);
    ckPathInclude->setObjectName("ckPathInclude");
    ckPathExclude = new QRadioButton(tr("E&xclude"), gbCommand);
    ckPathExclude->setObjectName("ckPathExclude");
    ckPathExclude->setToolTip(tr("Files directly in this folder are left out; its sub-folders are "
                                 "still searched"));
    rbExcludeBelow = new QRadioButton(tr("Exclude with &sub-folders"), gbCommand);
    rbExcludeBelow->setObjectName("rbExcludeBelow");
    rbExcludeBelow->setToolTip(tr("This folder and everything below it are not searched at all"));
    auto* status = new QVBoxLayout(gbCommand);
    status->addWidget(ckPathInclude);
    status->addWidget(ckPathExclude);
    status->addWidget(rbExcludeBelow);

    grid->addWidget(location_label, 0, 0);
    grid->addWidget(location_edit_, 0, 1);
    grid->addWidget(btnBrowseDirs, 0, 2);
    grid->addWidget(btnInclude, 0, 3);
    stWalkRules = new QLabel(page);
    stWalkRules->setObjectName("stWalkRules");
    stWalkRules->setWordWrap(true);
    stWalkRules->setAccessibleName(tr("No further rules in the search file"));
    stWalkRules->hide();
    grid->addWidget(stWalkRules, 5, 0, 1, 4);
    gbDepth = new QGroupBox(tr(" Depth "), page);
    gbDepth->setObjectName("gbDepth");
    auto* most_label = new QLabel(tr("S&earch at most"), gbDepth);
    spMaxDepth = new QSpinBox(gbDepth);
    spMaxDepth->setObjectName("spMaxDepth");
    auto* least_label = new QLabel(tr("a&nd at least"), gbDepth);
    spMinDepth = new QSpinBox(gbDepth);
    spMinDepth->setObjectName("spMinDepth");
    // The lowest value, 0, is shown as the special text and means that no limit is stored;
    // spDepthChanged and ShowDepth rely on that meaning.
    for (QSpinBox* box : {spMaxDepth, spMinDepth}) {
        box->setRange(0, 9999);
        box->setSpecialValueText(tr("no limit"));
        box->setSuffix(tr(" levels deep"));
        box->setToolTip(tr("Counted from each location: 1 is the location's own files, 2 its "
                           "sub-folders' files too; no limit searches every level"));
    }
    spMaxDepth->setAccessibleName(tr("Search at most this many levels deep"));
    spMinDepth->setAccessibleName(tr("Search at least this many levels deep"));
    most_label->setBuddy(spMaxDepth);
    least_label->setBuddy(spMinDepth);
    auto* depth = new QGridLayout(gbDepth);
    depth->addWidget(most_label, 0, 0);
    depth->addWidget(spMaxDepth, 0, 1);
    depth->addWidget(least_label, 1, 0);
    depth->addWidget(spMinDepth, 1, 1);
    grid->addWidget(gbDepth, 4, 2, 1, 2, Qt::AlignTop);
    grid->addWidget(lvSearchPaths, 1, 0, 4, 2);
    grid->addWidget(gbCommand, 1, 2, 1, 2);
    grid->addWidget(btnDeletePath, 2, 2, 1, 2);
    grid->addWidget(btnEmptyPaths, 3, 2, 1, 2);
    // Row 4 takes the spare height, so the status box and the buttons keep their size beside a
    // table that grows over rows 1 to 4.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    QWidget::setTabOrder(location_edit_, btnBrowseDirs);
    QWidget::setTabOrder(btnBrowseDirs, btnInclude);
    QWidget::setTabOrder(btnInclude, lvSearchPaths);
    QWidget::setTabOrder(lvSearchPaths, ckPathInclude);
    QWidget::setTabOrder(ckPathInclude, ckPathExclude);
    QWidget::setTabOrder(ckPathExclude, rbExcludeBelow);
    QWidget::setTabOrder(rbExcludeBelow, btnDeletePath);
    QWidget::setTabOrder(btnDeletePath, btnEmptyPaths);
    QWidget::setTabOrder(btnEmptyPaths, spMaxDepth);
    QWidget::setTabOrder(spMaxDepth, spMinDepth);

    // Enter in the location box adds it, as the Add button does.
    connect(location_edit_, &QLineEdit::returnPressed, this, &MainWindow::btnIncludeClick);
    connect(btnInclude, &QPushButton::clicked, this, &MainWindow::btnIncludeClick);
    connect(btnBrowseDirs, &QPushButton::clicked, this, &MainWindow::btnBrowseDirsClick);
    connect(btnDeletePath, &QPushButton::clicked, this, &MainWindow::btnDeletePathClick);
    connect(btnEmptyPaths, &QPushButton::clicked, this, &MainWindow::btnEmptyPathsClick);
    lvSearchPaths->installEventFilter(this);
    connect(lvSearchPaths, &QTreeWidget::itemClicked, this, &MainWindow::lvSearchPathsClick);
    connect(lvSearchPaths, &QTreeWidget::itemDoubleClicked, this,
            &MainWindow::lvSearchPathsDblClick);
    // The clicked signal comes from the user only, not from setChecked. lvSearchPathsClick can
    // therefore check a button to show a row's status without running these handlers.
    connect(ckPathInclude, &QRadioButton::clicked, this, &MainWindow::ckPathIncludeClick);
    connect(ckPathExclude, &QRadioButton::clicked, this, &MainWindow::ckPathExcludeClick);
    connect(rbExcludeBelow, &QRadioButton::clicked, this, &MainWindow::rbExcludeBelowClick);
    connect(spMaxDepth, &QSpinBox::valueChanged, this,
            [this] { spDepthChanged(spMaxDepth, extension_max_depth); });
    connect(spMinDepth, &QSpinBox::valueChanged, this,
            [this] { spDepthChanged(spMinDepth, extension_min_depth); });
    return page;
}

// Fills the right-hand list with the catalogue's filters first and the narrowing ones after them.
// It also arms ApplySetupAtFirstPaint by setting painted_ to 0, so it belongs to the start and not
// to a later refresh of the list.
void MainWindow::ListAvailableFilters() {
    lbConstraintsAvailable->clear();
    const FilterList catalogue = filter_catalogue();
    for (unsigned i = 0; i < catalogue.count(); ++i)
        global::add_line(lbConstraintsAvailable, catalogue[i]);
    for (const NarrowingKey* row : narrowing_lines())
        global::add_line(lbConstraintsAvailable, narrowing_entry(*row));
    // The program's icon is compiled in; the window took it above.
    search_.set_changed(0);
    painted_ = 0;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The setup is read at the first paint; a window hidden behind others
    // may get its first paint late, so the first show asks for one as well.
    QTimer::singleShot(0, this, &MainWindow::ApplySetupAtFirstPaint);
}

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    ApplySetupAtFirstPaint();
}

// Runs once, whichever comes first of the first paint and the timer that showEvent starts. By then
// the dialogs can have been made, which the constructor alone does not do.
void MainWindow::ApplySetupAtFirstPaint() {
    if (painted_ != 0)
        return;
    // Set before the work, since changing pages and rows can cause another paint that would enter
    // here again.
    painted_ = 1;
    ProgramSetup setup(global::setup_label, 1.0);
    const bool had_setup = setup.load_setup() == 1;
    ApplySetup(setup);
    // A first start: a search that can run at once, as New Search makes it,
    // with the home folder already listed.
    if (!had_setup)
        StartAsNewSearch();
    // Listing the home folder counted as a change through AddLocation; a window just opened must
    // not ask to save anything.
    search_.set_changed(0);
    // Not from inside the paint: opening may show a message box.
    if (!start_file_.empty())
        QTimer::singleShot(0, this, &MainWindow::OpenStartFile);
}

// May be called before or after the first paint. Before it, the path only waits and
// ApplySetupAtFirstPaint schedules the opening; after it, the opening is scheduled here.
void MainWindow::OpenAtStart(const zstring& path) {
    start_file_ = path;
    if (painted_ != 0)
        QTimer::singleShot(0, this, &MainWindow::OpenStartFile);
}

void MainWindow::OpenStartFile() {
    if (start_file_.empty())
        return;
    const zstring path = start_file_;
    // Cleared before the file is opened, because a message box runs the event loop and a second
    // scheduled call could come in. That call then finds an empty path and leaves.
    start_file_ = zstring();
    // Save offers the name it was opened from, as after Open.
    open_file_name_ = global::to_display(path);
    if (OpenSearchFile(path))
        return;
    // Not an empty filter list: a search that can run at once, as at a
    // first start.
    StartAsNewSearch();
    search_.set_changed(0);
}

// Applies the window's side of the setup: the page, the name masks and the location box. It does
// not touch the definition, so it neither adds nor removes locations or filters.
void MainWindow::ApplySetup(const ProgramSetup& setup) {
    const int page = setup.page_index();
    // A stored page that does not exist, such as -1 or 3 with three pages, falls back to the
    // filter page.
    pages_->setCurrentIndex(page >= 0 && page < pages_->count() ? page : page_filters);
    // The dialogs may not have been made yet when this runs.
    if (dialogs_.name_patterns)
        dialogs_.name_patterns->ShowBuiltInMasks();
    // The setup's folder is the program's own; the user's home folder is
    // where a search on this system starts.
    location_edit_->setText(global::to_display(default_location()));
}

// Two questions can each keep the window open: one about a running search, with No as the default,
// and one about unsaved changes. The run is not stopped here, so a cancel at the second question
// leaves it going; Shutdown stops it.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_.is_running() &&
        ShowMessage(this, tr("A search operation is running: Are you sure that you want to quit?"),
                    global::caption_warning, QMessageBox::Warning,
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::No) {
        event->ignore();
        return;
    }
    if (!OfferToSave()) {
        event->ignore();
        return;
    }
    event->accept();
}

// May be called before the window is destroyed; the flag makes the destructor's own call do
// nothing then. The widgets must still exist, as the page, the geometry and the table layout are
// read from them.
void MainWindow::Shutdown() {
    if (destroyed_)
        return;
    destroyed_ = true;
    session_.stop();
    ProgramSetup setup(global::setup_label, 1.0);
    setup.set_page_index(pages_->currentIndex());
    setup.save_setup();
    WindowSettings().setValue("main/geometry", saveGeometry());
    lbLocalFiles->SaveLayout();
    // The settings are written out before the session is halted and the last question is asked, so
    // they are on record even if the program ends during those steps.
    WindowSettings().sync();
    session_.halt();
    // The window is going in any case, so the box has no Cancel. After a normal close the search
    // is already saved or marked unchanged, and no box appears.
    OfferToSave(false);
}

// Turns right clicks and keys in the lists into calls of the button handlers. A handled key
// returns true and goes no further; a right click is acted on and still passed along to the list.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (watched == lbConstraintsUsed->viewport())
            btnEditAttributesClick();
        else if (watched == lbConstraintsAvailable->viewport())
            btnHelpOnSelectedFilterClick();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == lbConstraintsAvailable && enter) {
            btnAddConstraintClick();
            return true;
        }
        if (watched == lbConstraintsUsed && enter) {
            btnEditAttributesClick();
            return true;
        }
        if (watched == lbConstraintsUsed && key == Qt::Key_Delete) {
            btnDeleteConstraintClick();
            return true;
        }
        if (watched == lvSearchPaths && key == Qt::Key_Delete) {
            btnDeletePathClick();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns true when the caller may go on: nothing was changed, the search was saved, or the
// changes are given up. False means stop, and with may_cancel set to false it is never returned.
bool MainWindow::OfferToSave(bool may_cancel) {
    if (search_.changed() != 1)
        return true;
    QMessageBox::StandardButtons buttons = QMessageBox::Save | QMessageBox::Discard;
    if (may_cancel)
        buttons |= QMessageBox::Cancel;
    // Esc and the title bar's close answer Cancel, the box's reject button.
    const QMessageBox::StandardButton answer =
        ShowMessage(this, tr("Do you want to save your search changes?"), global::caption_notice,
                    QMessageBox::Information, buttons, QMessageBox::Save);
    // Choosing Save and then cancelling the file dialog, or a write that fails, counts as not
    // saved: the caller stops, unless it said that it cannot.
    if (answer == QMessageBox::Save)
        return SaveSearchAs() || !may_cancel;
    if (answer == QMessageBox::Discard || !may_cancel) {
        search_.set_changed(0);
        return true;
    }
    return false;
}

// The stored lines in the order shown, narrowing filters included, unlike the list
// GatherDefinition builds.
QList<zstring> MainWindow::UsedFilters() const {
    QList<zstring> entries;
    for (int i = 0; i < lbConstraintsUsed->count(); ++i)
        entries << global::line_bytes(lbConstraintsUsed->item(i));
    return entries;
}

// Starts from the current definition, so settings that no control shows are carried along, and
// then lays the dialogs' and the filter list's contents over it. SaveSearchFile passes current()
// itself, ShowDateLine a scratch copy. The dialogs must exist.
void MainWindow::GatherDefinition(SearchDefinition& definition) {
    definition = current();
    dialogs_.contents->Collect(definition);
    FileAttributes attributes;
    dialogs_.attributes->Collect(attributes);
    definition.set_attributes(attributes);
    // The narrowing filters' lines are not entries of the filter list; their
    // dialogs wrote their entries into the definition on OK.
    FilterList filters;
    for (int i = 0; i < FixedFilterLines(); ++i)
        filters[static_cast<unsigned>(i)] = global::line_bytes(lbConstraintsUsed->item(i));
    definition.set_filters(filters);
    dialogs_.date_time->Collect(definition);
    dialogs_.name_patterns->Collect(definition);
}

// The reverse of GatherDefinition: puts a definition into the dialogs, the lists and current().
// Adding its locations marks the search changed, so callers that load or start a search reset the
// mark afterwards.
void MainWindow::ShowDefinition(const SearchDefinition& shown) {
    // A copy: shown may be current() itself, which the lines below clear piece by piece.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const SearchDefinition definition = shown;
    current() = definition;
    dialogs_.contents->Apply(definition);
    current().set_attributes(definition.attributes());
    // A definition that does not select by attribute and chooses none (a new
    // one) leaves the dialog at its defaults, all ticked: adding the filter
    // later then works without a visit to the dialog.
    zstring unused;
    if (!definition.has_filter_kind(FilterKind::attributes) &&
        !definition.attributes().is_valid(unused))
        dialogs_.attributes->btnDefaultsClick();
    else
        dialogs_.attributes->Apply(definition.attributes());
    lbConstraintsUsed->clear();
    for (unsigned i = 0; i < definition.filters().count(); ++i)
        global::add_line(lbConstraintsUsed, definition.filters()[i]);
    // The narrowing filters are not in the filter list but known by their extension entries, so
    // their lines are made from those. They are added last because FixedFilterLines counts only up
    // to the first of them.
    for (const NarrowingKey* row : narrowing_lines())
        if (uses_extension(definition, row->key))
            global::add_line(lbConstraintsUsed, narrowing_entry(*row));
    for (NarrowingDialog* dialog : std::as_const(dialogs_.narrowing))
        dialog->Apply(definition);
    // The list is emptied and filled again through AddLocation, so rows and locations grow
    // together and keep the same index. The folders excluded below are already in current() by
    // then, and AddLocation reads them for each row's status.
    current().set_locations(LocationList());
    lvSearchPaths->clear();
    for (unsigned i = 0; i < definition.locations().count(); ++i)
        AddLocation(definition.locations()[i]);
    // A folder excluded below that the file does not also list as an
    // exclude location still gets its row, so it is seen and can be changed.
    Array<CountedText, unsigned int> below;
    definition.get_extension_values(extension_exclude_below, below);
    for (unsigned i = 0; i < below.count(); ++i) {
        bool listed = false;
        // Fetched anew for each folder, because AddLocation replaces the list inside this loop. A
        // folder named twice is found the second time and gets one row.
        const LocationList& locations = current().locations();
        for (unsigned k = 0; k < locations.count() && !listed; ++k)
            listed = locations[k].is_exclude() && locations[k].path() == below[i];
        if (!listed)
            AddLocation(Location(status_exclude, below[i]));
    }
    ShowWalkRules();
    ShowDepth();
    if (definition.has_date_rule() || uses_extension(definition, extension_changed_within) ||
        uses_extension(definition, extension_changed_before))
        dialogs_.date_time->Apply(definition);
    dialogs_.name_patterns->Apply(definition);
    // Comes last, since the line's summary is gathered from the dialogs, which must hold the new
    // definition by now.
    ShowDateLine();
}

// Adds the relative dates in words to the visible text of the date filter's line. The stored bytes
// stay as they are, so the addition never reaches the search file.
void MainWindow::ShowDateLine() {
    SearchDefinition shown;
    GatherDefinition(shown);
    const QString relative = DateTimeDialog::RelativeSummary(shown);
    for (int i = 0; i < FixedFilterLines(); ++i) {
        QListWidgetItem* line = lbConstraintsUsed->item(i);
        if (filter_kind(global::line_bytes(line)) != FilterKind::date)
            continue;
        // Goes back to the plain text first; otherwise a second call would append another summary
        // in brackets behind the first.
        global::set_line(line, global::line_bytes(line));
        if (!relative.isEmpty())
            line->setText(tr("%1 (%2)").arg(line->text(), relative));
        // The list is narrower than a long line.
        line->setToolTip(relative.isEmpty() ? QString() : line->text());
    }
}

void MainWindow::ShowDepth() {
    for (const auto& [box, key] :
         {std::pair{spMaxDepth, extension_max_depth}, std::pair{spMinDepth, extension_min_depth}}) {
        // Without the block, setting the box would call spDepthChanged, which would write the
        // value back, mark the search changed and overwrite an entry that could not be read.
        const QSignalBlocker block(box);
        uint64_t levels = 0;
        const std::optional<zstring> value = extension_value(current(), key);
        // A value this build cannot read shows as no limit and stays stored
        // until the box is changed.
        if (value && parse_count(*value, levels) &&
            levels <= static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            // A file may hold more than the box's 9999. For 12000 the maximum is raised to 12000
            // first, as setValue would otherwise cut the number down to 9999.
            box->setMaximum(std::max(box->maximum(), static_cast<int>(levels)));
            box->setValue(static_cast<int>(levels));
        } else {
            box->setValue(0);
        }
    }
}

// Stores the box's number as text under its key, 3 as "3". For 0 the entry is taken out, so a
// search without a limit carries none.
void MainWindow::spDepthChanged(QSpinBox* box, const char* key) {
    set_extension_value(
        current(), key,
        box->value() == 0 ? std::nullopt
                          : std::optional<zstring>(zstring(std::to_string(box->value()).c_str())));
    search_.set_changed(1);
}

// Shows rules that a search file can hold but this page has no controls for. Folder masks are
// joined with commas and the rules with semicolons; with neither rule present the label is hidden.
void MainWindow::ShowWalkRules() {
    QStringList rules;
    Array<CountedText, unsigned int> skip;
    current().get_skip_folders(skip);
    if (skip.count() > 0) {
        QStringList masks;
        for (unsigned i = 0; i < skip.count(); ++i)
            masks << global::to_display(skip[i]);
        rules << tr("folders named %1 are not entered").arg(masks.join(QStringLiteral(", ")));
    }
    if (current().one_file_system())
        rules << tr("folders on another file system than their location are not entered");
    stWalkRules->setVisible(!rules.isEmpty());
    stWalkRules->setText(
        rules.isEmpty()
            ? QString()
            : tr("This search file also says: %1.").arg(rules.join(QStringLiteral("; "))));
    // A label's text is its name; the empty one still says what it is for.
    stWalkRules->setAccessibleName(rules.isEmpty() ? tr("No further rules in the search file")
                                                   : QString());
}

// A file that cannot be read leaves the window as it was and returns false. Settings that were not
// understood are no failure: they are reported, and the result is still true.
bool MainWindow::OpenSearchFile(const zstring& path) {
    SearchDefinition definition;
    if (!file_commands::read_search_file(this, path, definition))
        return false;
    ShowDefinition(definition);
    // After ShowDefinition, which marks the search changed while it adds the locations, and before
    // ShowTitle, which reads the mark.
    search_.set_changed(0);
    title_file_ = global::to_display(path);
    ShowTitle();
    // Said once, here: the values stay in the file and out of every run.
    const ExtensionList unreadable = unreadable_extensions(definition);
    if (unreadable.count() > 0) {
        QStringList entries;
        for (unsigned i = 0; i < unreadable.count(); ++i)
            entries << global::to_display(unreadable[i]);
        ShowMessage(this,
                    tr("This search file holds settings that this version of the program cannot "
                       "read:\n%1\nThey are kept in the file when it is saved and take no part "
                       "in the search.")
                        .arg(entries.join(QLatin1Char('\n'))),
                    global::caption_notice, QMessageBox::Warning);
    }
    return true;
}

void MainWindow::SaveSearchFile(const zstring& path) {
    // The filter list and the dialogs hold parts of the search that current() may not have yet, so
    // they are collected before the write.
    GatherDefinition(current());
    // On a failed write the changed mark and the title stay, which is how SaveSearchAs learns of
    // the failure.
    if (!file_commands::write_search_file(this, path, current()))
        return;
    search_.set_changed(0);
    title_file_ = global::to_display(path);
    ShowTitle();
}

QString MainWindow::ChooseSearchFile(bool for_saving) {
    return file_commands::choose_search_file(this, for_saving, open_file_name_);
}

void MainWindow::aFileOpenExecute() {
    // Asked before the file dialog, as the changes are what is at stake.
    if (!OfferToSave())
        return;
    const QString chosen = ChooseSearchFile(false);
    if (chosen.isEmpty())
        return;
    // Remembered before the file is read, so the next file dialog starts from this choice even
    // when the file could not be opened.
    open_file_name_ = chosen;
    OpenSearchFile(global::to_bytes(chosen));
}

void MainWindow::aFileSaveExecute() {
    SaveSearchAs();
}

// Returns true only when the search was written. SaveSearchFile returns nothing, so the changed
// mark, cleared after a good write, serves as its answer.
bool MainWindow::SaveSearchAs() {
    const QString chosen = ChooseSearchFile(true);
    if (chosen.isEmpty())
        return false;
    open_file_name_ = chosen;
    SaveSearchFile(global::to_bytes(chosen));
    return search_.changed() == 0;
}

// Empties the search, applies a fresh setup and puts the filter for all files back. Unlike
// StartAsNewSearch it lists no location: the home folder only stands in the location box, ready to
// be added.
void MainWindow::aFileNewExecute() {
    if (!OfferToSave())
        return;
    ShowDefinition(SearchDefinition());
    ApplySetup(ProgramSetup(global::setup_label, 1.0));
    global::add_line(lbConstraintsUsed, filter_entry(FilterKind::all_files));
    search_.set_changed(0);
    title_file_.clear();
    ShowTitle();
}

// Fills in only what is missing, a filter or a location, so what is already listed stays. The
// location box is cleared because its folder is now in the table and Enter would add nothing new.
// Callers reset the changed mark.
void MainWindow::StartAsNewSearch() {
    if (lbConstraintsUsed->count() == 0)
        global::add_line(lbConstraintsUsed, filter_entry(FilterKind::all_files));
    if (current().locations().count() == 0) {
        AddLocation(Location(status_include, default_location()));
        location_edit_->clear();
    }
}

// Needs the window's actions, as the About window takes the web site action. Each dialog has this
// window as parent and goes with it.
void MainWindow::CreateDialogs() {
    MainWindowDialogs dialogs;
    dialogs.about = new AboutWindow(aProgramWebSite, this);
    auto* word_list = new WordListDialog(this);
    dialogs.folders = new FolderChooser(search_, this);
    dialogs.attributes = new AttributesDialog(this);
    dialogs.date_time = new DateTimeDialog(this);
    dialogs.name_patterns = new NamePatternDialog(search_, this);
    dialogs.contents = new ContentsDialog(search_, *word_list, this);
    // The keys must be those of the narrowing filters' entries, since EditNarrowingFilter finds
    // the dialog by the filter's key. A filter without a dialog here cannot be added or modified.
    dialogs.narrowing.insert(extension_size, new SizeDialog(this));
    dialogs.narrowing.insert(extension_file_type, new FileTypeDialog(this));
    dialogs.narrowing.insert(extension_name_regex, new NameExpressionDialog(this));
    dialogs.script = new ScriptWindow(this);
    // Made as every window is, to be found by its object name; saving and
    // scripting show progress windows of their own.
    new ProgressWindow(this);
    SetDialogs(dialogs);
}

void MainWindow::SetRunMonitor(QWidget* robot) {
    // The old window is disconnected first. Otherwise a replaced one could still start searches,
    // and setting the same one twice would start two for each request.
    if (auto* old = qobject_cast<RunMonitorWindow*>(run_monitor_.data()))
        disconnect(old, &RunMonitorWindow::searchRequested, this, nullptr);
    run_monitor_ = robot;
    if (auto* log = qobject_cast<RunMonitorWindow*>(robot))
        connect(log, &RunMonitorWindow::searchRequested, this, [this] { StartSearch(); });
}

void MainWindow::aRoboLogExecute() {
    if (run_monitor_) {
        // It opens over the middle of this window, where the user is looking.
        if (!run_monitor_->isVisible()) {
            // The size is settled before the frame is measured, so the window is centred with the
            // size it will show.
            run_monitor_->adjustSize();
            QRect place = run_monitor_->frameGeometry();
            place.moveCenter(frameGeometry().center());
            run_monitor_->move(place.topLeft());
            // The window manager gives a new window the focus itself. Asking
            // for it here as well would be carried out once the window is on
            // screen, even when a quick search has hidden it by then: the
            // keys would go to a hidden window.
            run_monitor_->show();
            return;
        }
        run_monitor_->raise();
        run_monitor_->activateWindow();
    }
}

// Shows the robot window, then clears the old results and starts the search in that order. While a
// run is on it refuses, so those results are not cleared.
void MainWindow::aProgramQuickSearchExecute() {
    if (session_.is_running()) {
        ShowMessage(this, tr("Search is already running."), global::app_title, QMessageBox::NoIcon);
        return;
    }
    aRoboLogExecute();
    if (run_monitor_) {
        // Called by slot name, so run_monitor_ can be any widget with these slots. The direct call
        // makes sure that the reset is done before the search begins.
        QMetaObject::invokeMethod(run_monitor_, "btnResetResultsClick", Qt::DirectConnection);
        QMetaObject::invokeMethod(run_monitor_, "btnSearchNowClick", Qt::DirectConnection);
    }
}

void MainWindow::aProgramCloseExecute() {
    // Goes through closeEvent, so this way out asks the same questions as the title bar's button.
    close();
}

void MainWindow::aProgramHelpExecute() {
    ShowHelp(0);
}

void MainWindow::aProgramAboutExecute() {
    if (dialogs_.about) {
        dialogs_.about->show();
        dialogs_.about->raise();
        dialogs_.about->activateWindow();
    }
}

void MainWindow::aProgramWebSiteExecute() {
    const QString address = global::web_site_url();
    if (!address.isEmpty() && !DesktopSeam::current().open_url(QUrl(address)))
        ShowMessage(this, tr("Unable to open the web site:\n") + address, global::caption_error,
                    QMessageBox::Critical);
}

void MainWindow::aPageHelpExecute() {
    switch (pages_->currentIndex()) {
    case page_filters:
        ShowHelp(1213);
        break;
    case page_locations:
        ShowHelp(1206);
        break;
    case page_results:
        ShowHelp(1200);
        break;
    default:
        ShowHelp(0);
        break;
    }
}

// ---- Filter page ----

int MainWindow::FixedFilterLines() const {
    int n = 0;
    while (n < lbConstraintsUsed->count() &&
           !narrowing_line_of(global::line_bytes(lbConstraintsUsed->item(n))))
        ++n;
    return n;
}

// Adds the selected available filter. A narrowing one that is already used is only selected, and a
// new one must first be accepted in its dialog. Fixed filters go through add_used_filter, which
// works on a copy of the list and reports what it changed.
void MainWindow::btnAddConstraintClick() {
    QListWidgetItem* selected = lbConstraintsAvailable->currentItem();
    if (!selected || !selected->isSelected())
        return;
    const zstring entry = global::line_bytes(selected);
    const NarrowingKey* narrowing = narrowing_line_of(entry);
    if (!narrowing && filter_kind(entry) == FilterKind::no_kind)
        return;
    if (narrowing) {
        for (int i = FixedFilterLines(); i < lbConstraintsUsed->count(); ++i)
            if (global::line_bytes(lbConstraintsUsed->item(i)) == entry) {
                lbConstraintsUsed->setCurrentRow(i);
                return;
            }
        // Its dialog says what it takes; cancelled, nothing is added.
        if (!EditNarrowingFilter(narrowing->key))
            return;
    }
    // Only the fixed lines are copied, so the rows of this list and of the list box agree up to
    // the first narrowing line.
    FilterList used;
    for (int i = 0; i < FixedFilterLines(); ++i)
        used[static_cast<unsigned>(i)] = global::line_bytes(lbConstraintsUsed->item(i));
    // A narrowing filter narrows what the fixed ones take: with no DETECT
    // filter in use, "DETECT all files" comes first, so the search has a scope.
    UsedFilterChange change;
    if (narrowing) {
        if (!has_filter_kind(used, FilterKind::all_files) &&
            !has_filter_kind(used, FilterKind::text_only))
            change = add_used_filter(used, filter_entry(FilterKind::all_files));
    } else {
        change = add_used_filter(used, entry);
    }
    // A negative value leaves the scan setting alone; 1 turns it on and 0 turns it off.
    if (change.scan >= 0)
        current().set_scan(change.scan == 1);
    // The list box follows the list entry by entry, so a swap or an in-place
    // replacement keeps every other line where it was; the narrowing lines
    // stay after the fixed ones.
    for (unsigned i = 0; i < used.count(); ++i) {
        QListWidgetItem* line = lbConstraintsUsed->item(static_cast<int>(i));
        // The count is taken again in each pass because it grows with each line added. With two
        // fixed lines, one narrowing line and three used filters, the third goes in at row 2 and
        // the narrowing line moves to row 3.
        if (static_cast<int>(i) >= FixedFilterLines())
            global::add_line(lbConstraintsUsed, used[i], static_cast<int>(i));
        else if (!(global::line_bytes(line) == used[i]))
            global::set_line(line, used[i]);
    }
    if (narrowing) {
        global::add_line(lbConstraintsUsed, entry);
        lbConstraintsUsed->setCurrentRow(lbConstraintsUsed->count() - 1);
        search_.set_changed(1);
    }
    if (change.select >= 0)
        lbConstraintsUsed->setCurrentRow(change.select);
    if (change.changed)
        search_.set_changed(1);
}

// Returns true only when the dialog was accepted. It is loaded from the current search each time,
// so edits thrown away by Cancel do not come back at the next opening, and current() changes on OK
// alone.
bool MainWindow::EditNarrowingFilter(const char* key) {
    NarrowingDialog* dialog = dialogs_.narrowing.value(QString::fromLatin1(key));
    if (!dialog)
        return false;
    dialog->Apply(current());
    if (RunModal(dialog) != global::modal_ok)
        return false;
    dialog->Collect(current());
    search_.set_changed(1);
    return true;
}

void MainWindow::btnDeleteConstraintClick() {
    search_.set_changed(1);
    QListWidgetItem* selected = lbConstraintsUsed->currentItem();
    if (selected && selected->isSelected()) {
        // A narrowing filter's entries go with its line.
        if (const NarrowingKey* narrowing = narrowing_line_of(global::line_bytes(selected)))
            set_extension_value(current(), narrowing->key, std::nullopt);
        // The relative dates go with the date filter's line.
        if (filter_kind(global::line_bytes(selected)) == FilterKind::date) {
            set_extension_value(current(), extension_changed_within, std::nullopt);
            set_extension_value(current(), extension_changed_before, std::nullopt);
        }
        // Deleting the item also takes it out of the list, so its stored line has to be read
        // before this.
        delete selected;
    }
    // lbConstraintsUsedClick leaves the button alone when nothing is selected, so an emptied list
    // has to turn it off here.
    if (lbConstraintsUsed->count() == 0)
        btnEditAttributes->setEnabled(false);
    else
        lbConstraintsUsedClick();
}

void MainWindow::lbConstraintsUsedClick() {
    QListWidgetItem* selected = lbConstraintsUsed->currentItem();
    if (!selected || !selected->isSelected())
        return;
    // The three dots mark a filter with a dialog: "SELECT by size ..." turns the button on,
    // "DETECT all files" turns it off. The stored line is tested, not the visible one, so a
    // translation cannot change the answer.
    btnEditAttributes->setEnabled(global::line_bytes(selected).find("...", 0) >= 0);
}

void MainWindow::btnEditAttributesClick() {
    QListWidgetItem* selected = lbConstraintsUsed->currentItem();
    // Enter and the right mouse button come here too, past the button itself, so its state is
    // checked again.
    if (!btnEditAttributes->isEnabled() || !selected || !selected->isSelected())
        return;
    EditFilter(global::line_bytes(selected));
}

// Narrowing filters are looked up by their line and the others by their kind. The fixed filters'
// dialogs keep their contents themselves; GatherDefinition fetches them when the search is needed.
void MainWindow::EditFilter(const zstring& entry) {
    if (const NarrowingKey* narrowing = narrowing_line_of(entry)) {
        EditNarrowingFilter(narrowing->key);
        return;
    }
    switch (filter_kind(entry)) {
    case FilterKind::attributes:
        RunModal(dialogs_.attributes);
        break;
    case FilterKind::date:
        RunModal(dialogs_.date_time);
        // Refreshed whatever the dialog's result was; after a Cancel the line is simply made
        // again.
        ShowDateLine();
        break;
    case FilterKind::contents:
        RunModal(dialogs_.contents);
        break;
    case FilterKind::name_pattern:
        // Cancel here throws away every edit made in the dialog.
        if (RunModal(dialogs_.name_patterns) == global::modal_cancel)
            dialogs_.name_patterns->ShowBuiltInMasks();
        break;
    default:
        break;
    }
}

void MainWindow::lbConstraintsAvailableClick() {
    QListWidgetItem* selected = lbConstraintsAvailable->currentItem();
    if (selected && selected->isSelected())
        btnHelpOnSelectedFilter->setVisible(true);
}

void MainWindow::btnHelpOnSelectedFilterClick() {
    QListWidgetItem* selected = lbConstraintsAvailable->currentItem();
    if (selected && selected->isSelected())
        ShowFilterHelp(global::line_bytes(selected));
}

void MainWindow::ShowFilterHelp(const zstring& entry) {
    if (const NarrowingKey* narrowing = narrowing_line_of(entry)) {
        ShowHelp(narrowing->help_topic);
        return;
    }
    // A filter kind's help is either a short message, shown at once, or a topic for the help
    // window.
    const FilterHelp help = filter_help(filter_kind(entry));
    if (help.message)
        ShowMessage(this, help.message, filter_help_caption, QMessageBox::NoIcon);
    else
        ShowHelp(help.topic);
}

// ---- Locations page ----

int MainWindow::SelectedLocationRow() const {
    QTreeWidgetItem* row = lvSearchPaths->currentItem();
    if (!row || !row->isSelected())
        return -1;
    const int index = lvSearchPaths->indexOfTopLevelItem(row);
    return index < static_cast<int>(current().locations().count()) ? index : -1;
}

// The status is kept in two places, the location's own mark and the list of folders excluded
// below. That list counts only for an exclude location; an included one is shown as included. The
// index must be within the list.
MainWindow::RowStatus MainWindow::StatusOfLocation(unsigned index) const {
    const Location& location = current().locations()[index];
    if (!location.is_exclude())
        return RowStatus::include;
    return current().excludes_below(location.path()) ? RowStatus::exclude_below
                                                     : RowStatus::exclude;
}

// Changes only what the row shows; the definition is the caller's to update.
void MainWindow::SetRowStatus(QTreeWidgetItem* row, RowStatus status) {
    switch (status) {
    case RowStatus::include:
        row->setIcon(0, QIcon(QStringLiteral(":/icons/include.png")));
        row->setToolTip(0, tr("Include: this folder and its sub-folders are searched"));
        break;
    case RowStatus::exclude:
        row->setIcon(0, QIcon(QStringLiteral(":/icons/exclude.png")));
        row->setToolTip(0, tr("Exclude: files directly in this folder are left out"));
        break;
    case RowStatus::exclude_below:
        row->setIcon(0, QIcon(QStringLiteral(":/icons/exclude-below.png")));
        row->setToolTip(
            0, tr("Exclude with sub-folders: nothing in or below this folder is searched"));
        break;
    }
    // The icon says it to the eye; a screen reader reads this beside the path.
    row->setData(0, Qt::AccessibleDescriptionRole, row->toolTip(0));
}

void MainWindow::AddLocation(const Location& location) {
    // The list is copied, extended and set again, all before the row is made, since
    // StatusOfLocation reads the definition. Writing at index count() adds an entry, and the new
    // one is then at count() - 1, like the new row at the table's end.
    LocationList locations = current().locations();
    locations[locations.count()] = location;
    current().set_locations(locations);
    auto* row = new QTreeWidgetItem(lvSearchPaths);
    row->setText(0, global::to_display(location.path()));
    SetRowStatus(row, StatusOfLocation(locations.count() - 1));
    search_.set_changed(1);
}

// Checks the typed text in turn: empty, already listed, not valid, a file, not a folder that can
// be entered. Only what passes becomes an include location. After a refusal the text stays in the
// box to be corrected.
void MainWindow::btnIncludeClick() {
    const zstring text = global::to_bytes(location_edit_->text());
    if (text.empty()) {
        ShowMessage(this, tr("Please type-in or select a search location (folder)."),
                    global::caption_error, QMessageBox::Critical);
        return;
    }
    // The same folder is listed once: byte for byte (the file system tells
    // /x/docs and /x/Docs apart), a trailing "/" aside.
    const LocationList& locations = current().locations();
    for (unsigned i = 0; i < locations.count(); ++i) {
        if (same_location(locations[i].path(), text)) {
            location_edit_->clear();
            return;
        }
    }
    const Location location(status_include, text);
    zstring message;
    if (!location.is_valid(message)) {
        ShowMessage(this, global::to_display(message), global::caption_error,
                    QMessageBox::Critical);
        return;
    }
    // Only a regular file is ever opened, so a FIFO or device named here
    // cannot block the window.
    if (open_regular_file(AT_FDCWD, text.c_str()).valid()) {
        // A mask is matched against the name alone: the name is what can
        // take the file.
        const char* slash = std::strrchr(text.c_str(), '/');
        // "/data/notes.txt" gives the mask "notes.txt"; a text without a slash is taken whole.
        const zstring name(slash ? slash + 1 : text.c_str());
        if (ShowMessage(this,
                        tr("`%1` is a file. Its name `%2` will be added to the names and masks "
                           "of \"SELECT by name pattern ...\" (dialog \"Include / exclude files "
                           "names and types\").")
                            .arg(global::to_display(text), global::to_display(name)),
                        global::caption_notice, QMessageBox::Information,
                        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok)
            dialogs_.name_patterns->AddMask(NameMask(status_include, name));
        return;
    }
    // Asks the file system about the folder itself; the process's current
    // folder is never changed.
    if (!is_folder(text.c_str()) || ::access(text.c_str(), X_OK) != 0) {
        ShowMessage(this,
                    tr("Unable to locate directory `%1`. Please try again, or use the `browse` "
                       "feature.")
                        .arg(global::to_display(text)),
                    global::caption_error, QMessageBox::Critical);
        return;
    }
    AddLocation(location);
    location_edit_->clear();
}

void MainWindow::btnBrowseDirsClick() {
    // Only fills the box; the folder joins the search when Add or Enter is used, with the checks
    // made there.
    if (RunModal(dialogs_.folders) == global::modal_ok)
        location_edit_->setText(dialogs_.folders->ebDirDisplay->text());
}

// Writes the status to both places that StatusOfLocation reads, then to the row. Without a
// selected row nothing happens.
void MainWindow::SetLocationStatus(RowStatus status) {
    const int index = SelectedLocationRow();
    if (index < 0)
        return;
    LocationList locations = current().locations();
    Location& location = locations[static_cast<unsigned>(index)];
    location.set_status(status == RowStatus::include ? status_include : status_exclude);
    current().set_locations(locations);
    // Include and plain exclude pass false here, so a folder that was excluded with its
    // sub-folders before does not stay in that list.
    current().set_excludes_below(location.path(), status == RowStatus::exclude_below);
    SetRowStatus(lvSearchPaths->topLevelItem(index), status);
    search_.set_changed(1);
}

void MainWindow::lvSearchPathsClick() {
    const int index = SelectedLocationRow();
    if (index < 0)
        return;
    // As a click on the radio would, a change of its mark writes the status
    // back and marks the search changed.
    const RowStatus status = StatusOfLocation(static_cast<unsigned>(index));
    // Checks the radio button for the row's real status, which takes both the location's mark and
    // the list of folders excluded below into account.
    QRadioButton* radio = status == RowStatus::exclude_below ? rbExcludeBelow
                          : status == RowStatus::exclude     ? ckPathExclude
                                                             : ckPathInclude;
    if (!radio->isChecked()) {
        radio->setChecked(true);
        SetLocationStatus(status);
    }
}

void MainWindow::lvSearchPathsDblClick() {
    const int index = SelectedLocationRow();
    if (index < 0)
        return;
    // Both kinds of exclusion have this status, so a double click on either includes the folder.
    // From an included one it goes to the plain exclude.
    if (current().locations()[static_cast<unsigned>(index)].status() == status_exclude) {
        ckPathIncludeClick();
        ckPathInclude->setChecked(true);
    } else {
        ckPathExcludeClick();
        ckPathExclude->setChecked(true);
    }
}

void MainWindow::ckPathIncludeClick() {
    SetLocationStatus(RowStatus::include);
}

void MainWindow::ckPathExcludeClick() {
    SetLocationStatus(RowStatus::exclude);
}

void MainWindow::rbExcludeBelowClick() {
    SetLocationStatus(RowStatus::exclude_below);
}

void MainWindow::btnDeletePathClick() {
    const int index = SelectedLocationRow();
    if (index < 0)
        return;
    LocationList locations = current().locations();
    // Taken out while the path can still be read from the list. An entry left behind would keep
    // the folder excluded and bring its row back when the search is shown again.
    current().set_excludes_below(locations[static_cast<unsigned>(index)].path(), false);
    locations.remove(static_cast<unsigned>(index));
    current().set_locations(locations);
    // Taking the item out hands it to the caller, who must delete it.
    delete lvSearchPaths->takeTopLevelItem(index);
    search_.set_changed(1);
}

void MainWindow::btnEmptyPathsClick() {
    lvSearchPaths->clear();
    // The folders excluded below go as well as the locations; ShowDefinition would otherwise make
    // a row for each one left.
    current().set_extension_values(extension_exclude_below, Array<CountedText, unsigned int>());
    current().set_locations(LocationList());
}

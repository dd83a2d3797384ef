/*
 * Builds the main window and routes its commands. The constructor first creates the shared
 * actions, then the toolbar and menus that trigger them, then a tab widget with the filter,
 * location and results pages, and last a one-second timer. The actions carry captions, icons and
 * shortcuts; buttons and menu items only forward to them, so a command has one slot however it is
 * started. The pages are built by one method each, which also connects their widgets to slots of
 * the window. That order matters, because the toolbar, the menus and the results page read action
 * pointers that must already be set.
 */
#include "GUI/uKVM.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/uHelp.h"

// Points to the main window from the start of its constructor until its destructor, and is null
// outside that time.
TKVM01* KVM01 = nullptr;

namespace {

// These are tab indexes, so they must match the order of the addTab calls in the constructor. A
// page inserted before another shifts the later ones, and aPageHelpExecute would then open the
// wrong topic. The results page code has its own copy of page_results, which has to change along
// with this one.
constexpr int page_filters = 0;
constexpr int page_locations = 1;
constexpr int page_results = 2;

// Creates an action as a child of the owner, which therefore deletes it. The texts are read as
// Latin-1, so a literal with characters outside that set would show wrongly. One hint serves as
// both tooltip and status bar text.
QAction* make_action(QObject* owner, const char* name, const char* category, const char* caption,
                     const char* hint, const QIcon& icon) {
    auto* action = new QAction(icon, QString::fromLatin1(caption), owner);
    action->setObjectName(QString::fromLatin1(name));
    // QAction has no property of this name, so Qt stores it as a dynamic one; it can be read back
    // only through property("category").
    action->setProperty("category", QString::fromLatin1(category));
    action->setToolTip(QString::fromLatin1(hint));
    action->setStatusTip(QString::fromLatin1(hint));
    return action;
}

} // namespace

TKVM01::TKVM01(QWidget* parent) : QMainWindow(parent) {
    // Set before anything else, so code that runs during construction can already reach the
    // window. The pages and the timer do not exist yet at that point.
    KVM01 = this;
    setObjectName("KVM01");
    setWindowTitle(global::app_title);
    setWindowIcon(global::program_icon());
    open_file_name_ = global::search_file_default;

    // Must come before the toolbar, the menus and the pages: the button table copies the action
    // pointers, and BuildResultsPage reads the icons and texts of the actions for its context
    // menu.
    CreateActions();
    CreateMenusAndToolbar();

    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName("TabbedNotebook1");
    // The order of the three addTab calls fixes the indexes 0, 1 and 2 that the page constants
    // name. The tab widget takes ownership of each page.
    TabbedNotebook1->addTab(CreateFilterPage(), "Search File Filters");
    TabbedNotebook1->addTab(CreateLocationsPage(), "Search Locations");
    auto* results = new QWidget(TabbedNotebook1);
    results->setObjectName("pageResults");
    // The page widget is made here, but its contents, including the list that the timer slot
    // fills, come from BuildResultsPage. The call has to stay ahead of the first timer tick.
    BuildResultsPage(results);
    TabbedNotebook1->addTab(results, "Search Results");
    setCentralWidget(TabbedNotebook1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Found files reach the visible list only on a tick, so a result can take up to about a second
    // to appear. A shorter interval shows them sooner at the price of more model insertions.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TKVM01::Timer1Timer);
    Timer1->start();

    resize(640, 420);
    FormCreate();
}

TKVM01::~TKVM01() {
    FormDestroy();
    // A window created later would have taken over the pointer, so it is cleared only while it
    // still refers to this window.
    if (KVM01 == this)
        KVM01 = nullptr;
}

// Makes the shared actions, gives some of them keys and connects them to their slots. The second
// argument of icon is either a standard icon of the style or the path of a picture in the
// program's resources.
void TKVM01::CreateActions() {
    using global::icon;
    aSrOmit = make_action(this, "aSrOmit", "SearchResults", "Omit", "Remove the selected item.",
                          icon("list-remove", QStyle::SP_DialogDiscardButton));
    aSrOpen = make_action(this, "aSrOpen", "SearchResults", "Open ...", "Let Windows open the selected item.",
                          icon("document-open", QStyle::SP_DirOpenIcon));
    aSrEmpty = make_action(this, "aSrEmpty", "SearchResults", "Empty", "Remove all items.",
                           icon("edit-clear", QStyle::SP_DialogResetButton));
    aSrProperties = make_action(this, "aSrProperties", "SearchResults", "Properties ...",
                                "View the properities for the selected item.",
                                icon("document-properties", QStyle::SP_FileDialogDetailedView));
    aSrSaveResults = make_action(this, "aSrSaveResults", "SearchResults", "Save Results ...",
                                 "Save the results to a text-file.", icon("document-save-as", QStyle::SP_DialogSaveButton));
    aSrBatchMaker = make_action(this, "aSrBatchMaker", "SearchResults", "Batch Maker ...",
                                "Create a batch, or script, file.", icon("text-x-script", ":/icons/batch.png"));
    aRoboLog = make_action(this, "aRoboLog", "Robot", "aRoboLog", "Start the Quindle Robot.",
                           icon("system-run", ":/icons/robot.png"));
    // The ampersand marks the menu letter. In the File menu the letters n, h, s and e are all
    // different; a new item there should keep them so, or the key only moves between the items
    // that share it.
    aFileOpen = make_action(this, "aFileOpen", "File", "Ope&n Search ...", "Open a saved search.",
                            icon("document-open", QStyle::SP_DialogOpenButton));
    aFileNew = make_action(this, "aFileNew", "File", "New Searc&h ...", "Start an new search.",
                           icon("document-new", QStyle::SP_FileIcon));
    aFileSave = make_action(this, "aFileSave", "File", "&Save Search ...", "Save the active search.",
                            icon("document-save", QStyle::SP_DialogSaveButton));
    aFileDelete = make_action(this, "aFileDelete", "File", "Delet&e Search ...", "Delete a search file.",
                              icon("edit-delete", QStyle::SP_TrashIcon));
    aProgramClose = make_action(this, "aProgramClose", "Program", "Close", "Close Quindle",
                                icon("application-exit", QStyle::SP_DialogCloseButton));
    aProgramHelp = make_action(this, "aProgramHelp", "Program", "Help File ...", "Open the help file.",
                               icon("help-contents", QStyle::SP_DialogHelpButton));
    aProgramAbout = make_action(this, "aProgramAbout", "Program", "About ...", "About Quindle.",
                                icon("help-about", QStyle::SP_MessageBoxInformation));
    aProgramWebSite = make_action(this, "aProgramWebSite", "Program", "Web Site ...", "Visit the Quindle Web-Site",
                                  icon("applications-internet", ":/icons/web.png"));
    aProgramQuickSearch = make_action(this, "aProgramQuickSearch", "Program", "Quick Search ...",
                                      "Start Quick Search.", icon("system-search", ":/icons/quick.png"));
    aPageHelp = make_action(this, "aPageHelp", "Program", "Pag&e Help...", "Help with the active page.",
                            icon("help-contextual", QStyle::SP_MessageBoxQuestion));

    // Standard keys are resolved per platform, and some platforms have no key for some of them.
    // The action then has an empty shortcut, which the menu code allows for.
    aFileNew->setShortcut(QKeySequence::New);
    aFileOpen->setShortcut(QKeySequence::Open);
    aFileSave->setShortcut(QKeySequence::Save);
    aProgramClose->setShortcut(QKeySequence::Quit);
    aPageHelp->setShortcut(QKeySequence::HelpContents);
    for (QAction* a : {aFileNew, aFileOpen, aFileSave, aProgramClose, aPageHelp})
        a->setShortcutContext(Qt::ApplicationShortcut);

    // The triggered signal carries a checked flag; the slots take no argument, so Qt drops it.
    connect(aSrOpen, &QAction::triggered, this, &TKVM01::aSrOpenExecute);
    connect(aSrEmpty, &QAction::triggered, this, &TKVM01::aSrEmptyExecute);
    connect(aSrProperties, &QAction::triggered, this, &TKVM01::aSrPropertiesExecute);
    connect(aSrSaveResults, &QAction::triggered, this, &TKVM01::aSrSaveResultsExecute);
    connect(aSrBatchMaker, &QAction::triggered, this, &TKVM01::aSrBatchMakerExecute);
    connect(aRoboLog, &QAction::triggered, this, &TKVM01::aRoboLogExecute);
    connect(aFileOpen, &QAction::triggered, this, &TKVM01::aFileOpenExecute);
    connect(aFileNew, &QAction::triggered, this, &TKVM01::aFileNewExecute);
    connect(aFileSave, &QAction::triggered, this, &TKVM01::aFileSaveExecute);
    connect(aProgramClose, &QAction::triggered, this, &TKVM01::aProgramCloseExecute);
    connect(aProgramHelp, &QAction::triggered, this, &TKVM01::aProgramHelpExecute);
    connect(aProgramAbout, &QAction::triggered, this, &TKVM01::aProgramAboutExecute);
    connect(aProgramWebSite, &QAction::triggered, this, &TKVM01::aProgramWebSiteExecute);
    connect(aProgramQuickSearch, &QAction::triggered, this, &TKVM01::aProgramQuickSearchExecute);
    connect(aPageHelp, &QAction::triggered, this, &TKVM01::aPageHelpExecute);
}

// Fills the toolbar and the three menus from the shared actions. Toolbar buttons take the action
// itself as their default action, while menu items are separate actions that copy its look and
// forward the trigger.
void TKVM01::CreateMenusAndToolbar() {
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    // One row per toolbar button, in display order. A null hint leaves the tooltip of the action
    // in place, and separator_before draws a divider to the left of the button.
    struct Button {
        const char* name;
        QAction* action;
        const char* hint;
        bool separator_before;
    };
    const Button buttons[] = {
        {"ToolButton5", aFileNew, "New Search", false},
        {"ToolButton6", aFileOpen, "Open Search ...", false},
        {"ToolButton7", aProgramQuickSearch, "Quick Search ...", true},
        {"ToolButton8", aRoboLog, "Show Search Robot ...", false},
        {"btnActions", aSrBatchMaker, nullptr, false},
        {"ToolButton9", aProgramClose, "Exit Quindle", true},
        {"ToolButton20", aPageHelp, nullptr, true},
        {"ToolButton10", aProgramHelp, nullptr, false},
        {"ToolButton18", aProgramWebSite, "Visit the Quindle Web-Site ...", false},
    };
    for (const Button& b : buttons) {
        if (b.separator_before)
            ToolBar1->addSeparator();
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(b.name);
        // Copies text, icon and tooltip from the action, so it must come before the setToolTip
        // call below; in the other order the button's own hint would be overwritten.
        button->setDefaultAction(b.action);
        button->setAutoRaise(true);
        button->setMinimumSize(33, 23);
        if (b.hint)
            button->setToolTip(b.hint);
        ToolBar1->addWidget(button);
    }

    // Each menu item is an action of its own, named as the item, that follows
    // and triggers the shared action; the shortcut shows in its text only, so
    // a key never has two owners.
    auto item = [this](QMenu* menu, const char* name, QAction* action, const char* caption = nullptr) {
        // Owned by the menu, so the entry goes away with it.
        auto* entry = new QAction(menu);
        entry->setObjectName(QString::fromLatin1(name));
        // Copies the current state of the action into the entry. The lambda outlives this call, so
        // it captures by value; the caption is held as a bare pointer and must therefore be a
        // string literal or something else that lives as long as the entry.
        auto follow = [entry, action, caption] {
            QString text = caption ? QString::fromLatin1(caption) : action->text();
            // Qt menus show the text after a tab in the shortcut column. With Ctrl+S on the save
            // action, the text becomes "&Save Search ...", a tab, then "Ctrl+S". Without a key no
            // tab is added.
            if (!action->shortcut().isEmpty())
                text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
            entry->setText(text);
            entry->setIcon(action->icon());
            entry->setStatusTip(action->statusTip());
            entry->setEnabled(action->isEnabled());
        };
        // The changed signal reports only later changes, so the entry has to be filled once by
        // hand.
        follow();
        // With the entry as context object, Qt drops this connection when the entry is destroyed,
        // so the lambda cannot run on a dead entry.
        connect(action, &QAction::changed, entry, follow);
        connect(entry, &QAction::triggered, action, &QAction::trigger);
        menu->addAction(entry);
    };
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File1");
    item(file, "New1", aFileNew);
    item(file, "LoadSearch1", aFileOpen);
    item(file, "SaveSearch1", aFileSave);
    file->addSeparator()->setObjectName("N2");
    item(file, "DeleteSearch1", aFileDelete);
    item(file, "Exit1", aProgramClose);

    QMenu* automation = menuBar()->addMenu("&Automation");
    automation->setObjectName("Automation1");
    item(automation, "QuickSearch1", aProgramQuickSearch);
    // The action's own text is just its name, so this item passes a caption. The caption also wins
    // over the action's text in later updates.
    item(automation, "ShowRobot1", aRoboLog, "Run Search ...");

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("Help1");
    item(help, "About1", aProgramAbout);
    item(help, "PageHelp1", aPageHelp);
    item(help, "Help2", aProgramHelp);
    item(help, "Website1", aProgramWebSite);
    // The shortcuts live on the shared actions, which the window carries.
    addActions({aFileNew, aFileOpen, aFileSave, aProgramClose, aPageHelp});
}

// Builds the page with the used filters on the left, the available ones on the right and the two
// move buttons between them. The page is created without a parent, because addTab in the
// constructor adopts it.
QWidget* TKVM01::CreateFilterPage() {
    auto* page = new QWidget;
    page->setObjectName("pageFilters");
    auto* outer = new QVBoxLayout(page);
    gbConstraints = new QGroupBox(page);
    gbConstraints->setObjectName("gbConstraints");
    outer->addWidget(gbConstraints);

    auto* grid = new QGridLayout(gbConstraints);
    Label4 = new QLabel("File Filters Used:", gbConstraints);
    Label4->setObjectName("Label4");
    lbConstraintsUsed = new QListWidget(gbConstraints);
    lbConstraintsUsed->setObjectName("lbConstraintsUsed");
    Label4->setBuddy(lbConstraintsUsed);
    btnEditAttributes = new QPushButton("Modify Filter Attributes", gbConstraints);
    btnEditAttributes->setObjectName("btnEditAttributes");
    // Starts disabled, as no used filter is selected yet. Click focus keeps the button out of the
    // Tab key's path between the lists.
    btnEditAttributes->setEnabled(false);
    btnEditAttributes->setFocusPolicy(Qt::ClickFocus);
    btnAddConstraint = new QPushButton("<< ", gbConstraints);
    btnAddConstraint->setObjectName("btnAddConstraint");
    btnAddConstraint->setToolTip("Use the selected filter");
    btnDeleteConstraint = new QPushButton(">>", gbConstraints);
    btnDeleteConstraint->setObjectName("btnDeleteConstraint");
    btnDeleteConstraint->setToolTip("Stop using the selected filter");
    Label1 = new QLabel("File Filters Available:", gbConstraints);
    Label1->setObjectName("Label1");
    lbConstraintsAvailable = new QListWidget(gbConstraints);
    lbConstraintsAvailable->setObjectName("lbConstraintsAvailable");
    Label1->setBuddy(lbConstraintsAvailable);
    btnHelpOnSelectedFilter = new QPushButton("View Filter Help", gbConstraints);
    btnHelpOnSelectedFilter->setObjectName("btnHelpOnSelectedFilter");
    btnHelpOnSelectedFilter->setVisible(false);
    btnHelpOnSelectedFilter->setFocusPolicy(Qt::ClickFocus);

    // Equal stretches above and below keep the two buttons centred next to the lists at any
    // height.
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(btnAddConstraint);
    middle->addWidget(btnDeleteConstraint);
    middle->addStretch();

    grid->addWidget(Label4, 0, 0);
    grid->addWidget(Label1, 0, 2);
    grid->addWidget(lbConstraintsUsed, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(lbConstraintsAvailable, 1, 2);
    grid->addWidget(btnEditAttributes, 2, 0, Qt::AlignLeft);
    grid->addWidget(btnHelpOnSelectedFilter, 2, 2, Qt::AlignLeft);
    // Only the list columns stretch, and by the same factor, so both lists share extra width
    // equally while the button column keeps its natural width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    // Keeps the row's height when the help button is still hidden.
    grid->setRowMinimumHeight(2, btnEditAttributes->sizeHint().height());

    // Each call places its second widget after its first, so the pairs form a chain: used list,
    // "<<", ">>", available list. A new widget has to be linked to both neighbours.
    QWidget::setTabOrder(lbConstraintsUsed, btnAddConstraint);
    QWidget::setTabOrder(btnAddConstraint, btnDeleteConstraint);
    QWidget::setTabOrder(btnDeleteConstraint, lbConstraintsAvailable);

    connect(btnAddConstraint, &QPushButton::clicked, this, &TKVM01::btnAddConstraintClick);
    connect(btnDeleteConstraint, &QPushButton::clicked, this, &TKVM01::btnDeleteConstraintClick);
    connect(btnEditAttributes, &QPushButton::clicked, this, &TKVM01::btnEditAttributesClick);
    connect(btnHelpOnSelectedFilter, &QPushButton::clicked, this, &TKVM01::btnHelpOnSelectedFilterClick);
    // Two signals lead to the same slot: currentRowChanged covers the keyboard and changes made by
    // code, itemClicked covers a click on the row that is already current. A click on another row
    // raises both, so the slot must tolerate being called twice for one action.
    connect(lbConstraintsUsed, &QListWidget::itemClicked, this, &TKVM01::lbConstraintsUsedClick);
    connect(lbConstraintsUsed, &QListWidget::currentRowChanged, this, &TKVM01::lbConstraintsUsedClick);
    // A double click does what the move button beside the list does: here it stands for ">>", in
    // the available list for "<<".
    connect(lbConstraintsUsed, &QListWidget::itemDoubleClicked, this, &TKVM01::btnDeleteConstraintClick);
    connect(lbConstraintsAvailable, &QListWidget::itemClicked, this, &TKVM01::lbConstraintsAvailableClick);
    connect(lbConstraintsAvailable, &QListWidget::currentRowChanged, this, &TKVM01::lbConstraintsAvailableClick);
    connect(lbConstraintsAvailable, &QListWidget::itemDoubleClicked, this, &TKVM01::btnAddConstraintClick);
    // A release of the right button opens the filter's dialog or its help.
    lbConstraintsUsed->viewport()->installEventFilter(this);
    lbConstraintsAvailable->viewport()->installEventFilter(this);
    return page;
}

// Builds the page with the location box on top, the list of paths below it and the status and
// delete controls at the right. As with the filter page, addTab gives it its parent.
QWidget* TKVM01::CreateLocationsPage() {
    auto* page = new QWidget;
    page->setObjectName("pageLocations");
    auto* grid = new QGridLayout(page);

    StaticText1 = new QLabel("&Location:", page);
    StaticText1->setObjectName("StaticText1");
    edLocation2 = new QLineEdit(page);
    edLocation2->setObjectName("edLocation2");
    // The buddy makes the label's letter work: Alt+L puts the focus in the location box.
    StaticText1->setBuddy(edLocation2);
    btnBrowseDirs = new QPushButton("&Browse...", page);
    btnBrowseDirs->setObjectName("btnBrowseDirs");
    btnInclude = new QPushButton("&Add", page);
    btnInclude->setObjectName("btnInclude");
    btnDeletePath = new QPushButton("&Delete", page);
    btnDeletePath->setObjectName("btnDeletePath");
    btnEmptyPaths = new QPushButton("E&mpty", page);
    btnEmptyPaths->setObjectName("btnEmptyPaths");

    lvSearchPaths = new QTreeWidget(page);
    lvSearchPaths->setObjectName("lvSearchPaths");
    lvSearchPaths->setColumnCount(1);
    lvSearchPaths->setHeaderLabels({"Location"});
    lvSearchPaths->setRootIsDecorated(false);
    lvSearchPaths->setSelectionMode(QAbstractItemView::SingleSelection);
    lvSearchPaths->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvSearchPaths->setIconSize(QSize(25, 25));
    lvSearchPaths->header()->setStretchLastSection(true);

    gbCommand = new QGroupBox(" Status ", page);
    gbCommand->setObjectName("gbCommand");
    // Radio buttons with the same parent exclude each other, so both must stay children of
    // gbCommand. Neither is checked at the start.
    ckPathInclude = new QRadioButton("&Include", gbCommand);
    ckPathInclude->setObjectName("ckPathInclude");
    ckPathExclude = new QRadioButton("E&xclude", gbCommand);
    ckPathExclude->setObjectName("ckPathExclude");
    auto* status = new QVBoxLayout(gbCommand);
    status->addWidget(ckPathInclude);
    status->addWidget(ckPathExclude);

    grid->addWidget(StaticText1, 0, 0);
    grid->addWidget(edLocation2, 0, 1);
    grid->addWidget(btnBrowseDirs, 0, 2);
    grid->addWidget(btnInclude, 0, 3);
    // The list covers rows 1 to 4 and columns 0 and 1, while the controls at the right use rows 1
    // to 3. Row 4 holds nothing but the list and takes the spare height, so the list grows and the
    // controls stay at the top.
    grid->addWidget(lvSearchPaths, 1, 0, 4, 2);
    grid->addWidget(gbCommand, 1, 2, 1, 2);
    grid->addWidget(btnDeletePath, 2, 2, 1, 2);
    grid->addWidget(btnEmptyPaths, 3, 2, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    QWidget::setTabOrder(edLocation2, btnBrowseDirs);
    QWidget::setTabOrder(btnBrowseDirs, btnInclude);
    QWidget::setTabOrder(btnInclude, lvSearchPaths);
    QWidget::setTabOrder(lvSearchPaths, ckPathInclude);
    QWidget::setTabOrder(ckPathInclude, ckPathExclude);
    QWidget::setTabOrder(ckPathExclude, btnDeletePath);
    QWidget::setTabOrder(btnDeletePath, btnEmptyPaths);

    // Enter in the location box adds it, as the Add button does.
    connect(edLocation2, &QLineEdit::returnPressed, this, &TKVM01::btnIncludeClick);
    connect(btnInclude, &QPushButton::clicked, this, &TKVM01::btnIncludeClick);
    connect(btnBrowseDirs, &QPushButton::clicked, this, &TKVM01::btnBrowseDirsClick);
    connect(btnDeletePath, &QPushButton::clicked, this, &TKVM01::btnDeletePathClick);
    connect(btnEmptyPaths, &QPushButton::clicked, this, &TKVM01::btnEmptyPathsClick);
    connect(lvSearchPaths, &QTreeWidget::itemClicked, this, &TKVM01::lvSearchPathsClick);
    connect(lvSearchPaths, &QTreeWidget::itemDoubleClicked, this, &TKVM01::lvSearchPathsDblClick);
    // The clicked signal comes from the user, not from setChecked, so code can set these buttons
    // to show a path's status without running the slots.
    connect(ckPathInclude, &QRadioButton::clicked, this, &TKVM01::ckPathIncludeClick);
    connect(ckPathExclude, &QRadioButton::clicked, this, &TKVM01::ckPathExcludeClick);
    return page;
}

void TKVM01::FormCreate() {}

// Lets Qt draw the window first, then gives FormPaint its turn. This happens at every repaint, so
// whatever is called here must be cheap.
void TKVM01::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    FormPaint();
}

void TKVM01::FormPaint() {
    // Lets only the first paint through; work meant to run once, when the window first appears,
    // belongs after this test.
    if (painted_ != 0)
        return;
    painted_ = 1;
}

// Accepts every request to close, whether it comes from the window frame or from
// aProgramCloseExecute, which goes through close().
void TKVM01::closeEvent(QCloseEvent* event) {
    event->accept();
}

void TKVM01::FormDestroy() {
    // Makes a repeated call harmless, so cleanup placed after this test runs once.
    if (destroyed_)
        return;
    destroyed_ = true;
}

// Sees the events of both filter lists before the lists do. It is installed on their viewports
// because Qt delivers mouse events of an item view there and not to the view itself.
bool TKVM01::eventFilter(QObject* watched, QEvent* event) {
    // The type has to be tested first: the cast to QMouseEvent is valid only for mouse events, and
    // the && keeps it from running for others.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (watched == lbConstraintsUsed->viewport())
            btnEditAttributesClick();
        else if (watched == lbConstraintsAvailable->viewport())
            btnHelpOnSelectedFilterClick();
    }
    // The event is passed on and not swallowed, so the list still handles the release in its usual
    // way.
    return QMainWindow::eventFilter(watched, event);
}

void TKVM01::OfferToSave() {}
void TKVM01::ApplySetup(const ProgramSetupInfo&) {}
void TKVM01::GatherDefinition(SavedSearchFile&) {}
void TKVM01::ShowDefinition(const SavedSearchFile&) {}
void TKVM01::OpenSearchFile(const zstring&) {}
void TKVM01::SaveSearchFile(const zstring&) {}
void TKVM01::EditFilter(const zstring&) {}
void TKVM01::ShowFilterHelp(const zstring&) {}
void TKVM01::AddLocation(const PathData&) {}
QList<zstring> TKVM01::UsedFilters() const { return {}; }

void TKVM01::aRoboLogExecute() {
    // Does nothing while there is no robot window. Otherwise show alone is not enough, since a
    // window that is already open may lie behind others; raise and activateWindow bring it forward
    // and give it the focus.
    if (robot_log_) {
        robot_log_->show();
        robot_log_->raise();
        robot_log_->activateWindow();
    }
}

void TKVM01::aFileOpenExecute() {}
void TKVM01::aFileNewExecute() {}
void TKVM01::aFileSaveExecute() {}
void TKVM01::aProgramCloseExecute() { close(); }
void TKVM01::aProgramHelpExecute() { ShowHelp(0); }
void TKVM01::aProgramAboutExecute() {}

// Goes through the dialog seam that is current at the time of the click, and not straight to the
// desktop, so replacing the seam redirects the link.
void TKVM01::aProgramWebSiteExecute() { DialogSeam::current().open_url(QUrl(QString::fromLatin1(global::web_site_url))); }

void TKVM01::aProgramQuickSearchExecute() {}

void TKVM01::aPageHelpExecute() {
    // Chooses the help topic by the visible tab. The default branch also covers -1, which Qt
    // returns when no tab is current, and passes the same value as the Help File command.
    switch (TabbedNotebook1->currentIndex()) {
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

void TKVM01::btnAddConstraintClick() {}
void TKVM01::btnDeleteConstraintClick() {}
void TKVM01::lbConstraintsUsedClick() {}
void TKVM01::btnEditAttributesClick() {}
void TKVM01::lbConstraintsAvailableClick() {}
void TKVM01::btnHelpOnSelectedFilterClick() {}
void TKVM01::btnIncludeClick() {}
void TKVM01::btnBrowseDirsClick() {}
void TKVM01::btnDeletePathClick() {}
void TKVM01::btnEmptyPathsClick() {}
void TKVM01::lvSearchPathsClick() {}
void TKVM01::lvSearchPathsDblClick() {}
void TKVM01::ckPathIncludeClick() {}
void TKVM01::ckPathExcludeClick() {}

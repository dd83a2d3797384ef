// SPDX-License-Identifier: MIT
// The results page of the main window: the found files, their details and
// the commands on them (open, properties, empty, save as text, script).
//
// Threads: AddResult(s) runs on the run's consumer thread and only appends to
// the guarded pending list; everything else runs on the window thread. The
// one-second timer takes the whole pending list in one swap under the lock
// and then adds it to the list model in one insertion, so the consumer never
// waits for the list's display work.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

#include "GUI/ExplainWindow.h"
#include "GUI/FileCommands.h"
#include "GUI/FilePropertiesWindow.h"
#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/MainWindow.h"
#include "GUI/OpenWith.h"
#include "GUI/PreviewPane.h"
#include "GUI/ProgressWindow.h"
#include "GUI/ResultsActions.h"
#include "GUI/ResultsExport.h"
#include "GUI/ResultsFeed.h"
#include "GUI/ResultsModel.h"
#include "GUI/ResultsTable.h"
#include "GUI/ScriptWindow.h"
#include "GUI/TitleFlash.h"
#include "core/paths.h"
#include "engine/DefinitionFilter.h"
#include "engine/NodeResult.h"
#include "engine/SearchSession.h"
#include "output/ResultFileWriter.h"
#include "search/CurrentSearch.h"
#include "search/SearchDefinition.h"

namespace {

constexpr int page_results = 2;
// Opening more files than this at once asks first.
constexpr qsizetype open_without_asking = 10;
// A list of files that could not be opened is cut after this many.
constexpr qsizetype failures_shown = 20;

ResultsModel* model_of(ResultsTable* view) {
    return view->results();
}

QLineEdit* make_detail(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    QPalette silver = edit->palette();
    silver.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    edit->setPalette(silver);
    edit->setVisible(false);
    return edit;
}

void simple_message(QWidget* owner, const QString& text) {
    ShowMessage(owner, text, global::app_title, QMessageBox::NoIcon);
}

// The bytes of the current line when it is selected; empty when the list is
// empty or no line is selected.
QByteArray selected_line(ResultsTable* view) {
    const QModelIndex current = view->currentIndex();
    if (model_of(view)->rowCount() == 0 || !current.isValid() ||
        !view->selectionModel()->isSelected(current))
        return QByteArray();
    return model_of(view)->line(current.row());
}

} // namespace

void MainWindow::BuildResultsPage(QWidget* page) {
    auto* file_label = new QLabel(tr("File:"), page);
    file_label->setObjectName("Label2");
    ebFileName = make_detail(page, "ebFileName");
    QFont bold("Arial");
    bold.setBold(true);
    ebFileName->setFont(bold);
    auto* date_label = new QLabel(tr("Date:"), page);
    date_label->setObjectName("Label3");
    ebFileDate = make_detail(page, "ebFileDate");
    auto* folder_label = new QLabel(tr("Folder:"), page);
    folder_label->setObjectName("Label5");
    ebFileDir = make_detail(page, "ebFileDir");
    global::name_by_label(file_label, ebFileName);
    global::name_by_label(date_label, ebFileDate);
    global::name_by_label(folder_label, ebFileDir);

    edResultsFilter = new QLineEdit(page);
    edResultsFilter->setObjectName("edResultsFilter");
    edResultsFilter->setPlaceholderText(tr("Show only paths that hold ..."));
    edResultsFilter->setClearButtonEnabled(true);
    edResultsFilter->setToolTip(tr("Show only the files whose path holds this text, in any case."));
    edResultsFilter->setAccessibleName(tr("Filter results"));
    // The box's own clear button.
    for (QToolButton* clear : edResultsFilter->findChildren<QToolButton*>())
        clear->setAccessibleName(tr("Clear the filter"));
    // The count and the not-searched line are read by their text, numbers
    // and all; the count is hidden while it has nothing to say.
    stResultsCount = new QLabel(page);
    stResultsCount->setObjectName("stResultsCount");
    stResultsCount->setTextFormat(Qt::RichText);
    stResultsCount->setAccessibleName(tr("No results"));
    stResultsCount->hide();
    stNotSearched = new QLabel(page);
    stNotSearched->setObjectName("stNotSearched");
    stNotSearched->setTextFormat(Qt::RichText);
    stNotSearched->setAccessibleName(tr("Everything could be searched"));
    stNotSearched->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                           Qt::LinksAccessibleByKeyboard);
    stNotSearched->hide();

    lbLocalFiles = new ResultsTable(page);
    lbLocalFiles->setAccessibleName(tr("Search Results"));
    // The corner button above the row numbers selects every row.
    for (QAbstractButton* corner : lbLocalFiles->findChildren<QAbstractButton*>())
        if (corner->inherits("QTableCornerButton"))
            corner->setAccessibleName(tr("Select All Files"));
    SrActions = new ResultsActions(this, lbLocalFiles, model_of(lbLocalFiles));
    SrActions->setOnRemoved([this] { UpdateResultsCount(); });
    SrActions->setOnExplain([this](const QByteArray& path) { ExplainFile(path); });
    SrExport = new ResultsExport(this, lbLocalFiles, model_of(lbLocalFiles));
    SrOpenWith = new OpenWith(this, [this] { return selected_line(lbLocalFiles); });
    aSrOmit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    aSrOmit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    lbLocalFiles->addActions({aSrOmit});
    SrActions->aSrUndoOmit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Ctrl+F goes to the filter box from anywhere in the window.
    auto* find = new QAction(this);
    find->setObjectName("aSrFindInResults");
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        ShowResultsPage();
        edResultsFilter->setFocus(Qt::ShortcutFocusReason);
        edResultsFilter->selectAll();
    });
    connect(edResultsFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_of(lbLocalFiles)->set_filter(text);
        UpdateResultsCount();
    });
    // A mouse press moves the current row before it selects it, so the
    // details follow the selection, not the current row.
    connect(lbLocalFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { lbLocalFilesClick(); });
    connect(lbLocalFiles, &ResultsTable::openRequested, this, &MainWindow::aSrOpenExecute);
    connect(lbLocalFiles, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& at) { lbLocalFilesContextPopup(at); });

    popSearchResults = new QMenu(this);
    popSearchResults->setObjectName("popSearchResults");
    // What a screen reader calls the menu when it opens.
    popSearchResults->setWindowTitle(tr("Search Results"));
    struct Item {
        const char* name;
        QAction* action;
    };
    for (const Item& item :
         {Item{"Saveresults1", aSrOpen}, Item{"Exclude1", aSrOmit}, Item{"Empty1", aSrEmpty},
          Item{"Saveresults2", aSrSaveResults}, Item{"BatchMaker1", aSrBatchMaker},
          Item{"Properties1", aSrProperties}}) {
        // Each menu item is a proxy of its action, so it has its own name.
        auto* entry = popSearchResults->addAction(item.action->icon(), item.action->text());
        entry->setObjectName(item.name);
        entry->setToolTip(item.action->toolTip());
        connect(entry, &QAction::triggered, item.action, &QAction::trigger);
    }
    popSearchResults->insertActions(popSearchResults->actions().value(1),
                                    {SrOpenWith->aSrOpenWith, SrActions->aSrOpenFolder,
                                     SrActions->aSrCopyPath, SrActions->aSrCopyName});
    // After "Omit".
    popSearchResults->insertActions(
        popSearchResults->actions().value(
            popSearchResults->actions().indexOf(
                popSearchResults->findChild<QAction*>("Exclude1", Qt::FindDirectChildrenOnly)) +
            1),
        {SrActions->aSrUndoOmit, SrActions->aSrTrash, SrActions->aSrExplain});
    // The export after "Save Results ...".
    const QList<QAction*> entries = popSearchResults->actions();
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i]->objectName() == QLatin1String("Saveresults2"))
            popSearchResults->insertAction(entries.value(i + 1), SrExport->aSrExport);

    // Two of them on the toolbar too, after the script button.
    if (auto* scripts = tool_bar_->findChild<QToolButton*>("btnActions")) {
        QAction* after_scripts = nullptr;
        const QList<QAction*> items = tool_bar_->actions();
        for (qsizetype i = 0; i + 1 < items.size(); ++i)
            if (tool_bar_->widgetForAction(items[i]) == scripts)
                after_scripts = items[i + 1];
        for (const auto& [name, action] : {std::pair{"btnOpenFolder", SrActions->aSrOpenFolder},
                                           std::pair{"btnExplain", SrActions->aSrExplain}}) {
            auto* button = new QToolButton(tool_bar_);
            button->setObjectName(name);
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setMinimumSize(33, 23);
            button->setFocusPolicy(Qt::NoFocus);
            tool_bar_->insertWidget(after_scripts, button);
        }
    }

    // The same commands in the main menu, beside the shortcuts they answer to.
    auto* results_menu = new QMenu(tr("Search &Results"), this);
    results_menu->setObjectName("SearchResults1");
    results_menu->addActions({aSrOpen, SrOpenWith->aSrOpenWith, SrActions->aSrOpenFolder,
                              SrActions->aSrCopyPath, SrActions->aSrCopyName, SrActions->aSrExplain,
                              aSrProperties});
    results_menu->addSeparator();
    results_menu->addActions({aSrOmit, SrActions->aSrUndoOmit, SrActions->aSrTrash, aSrEmpty});
    results_menu->addSeparator();
    results_menu->addActions({aSrSaveResults, SrExport->aSrExport, aSrBatchMaker});
    const QList<QAction*> menus = menuBar()->actions();
    menuBar()->insertMenu(menus.size() > 1 ? menus.last() : nullptr, results_menu);

    auto* details = new QGridLayout;
    details->addWidget(file_label, 0, 0);
    details->addWidget(ebFileName, 0, 1);
    details->addWidget(date_label, 1, 0);
    details->addWidget(ebFileDate, 1, 1);
    details->addWidget(folder_label, 2, 0);
    details->addWidget(ebFileDir, 2, 1);
    details->setColumnStretch(1, 1);
    auto* filter_row = new QHBoxLayout;
    filter_row->addWidget(edResultsFilter, 1);
    filter_row->addWidget(stResultsCount);
    filter_row->addWidget(stNotSearched);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(details);
    layout->addLayout(filter_row);
    auto* split = new QSplitter(Qt::Vertical, page);
    split->setObjectName("spPreview");
    split->setChildrenCollapsible(false);
    split->addWidget(lbLocalFiles);
    tePreview = new PreviewPane(split);
    split->addWidget(tePreview);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
}

void MainWindow::ShowNotSearchedCount(int count) {
    stNotSearched->setVisible(count > 0);
    stNotSearched->setAccessibleName(count > 0 ? QString() : tr("Everything could be searched"));
    if (count > 0)
        stNotSearched->setText(QStringLiteral("<a href=\"not-searched\">") +
                               (count == 1 ? tr("%1 folder or file could not be searched")
                                           : tr("%1 folders or files could not be searched"))
                                   .arg(QLocale().toString(count)) +
                               QStringLiteral("</a>"));
}

void MainWindow::AddResult(const NodeResult& record) {
    feed_->AddResult(record);
}

void MainWindow::TakeNewResults() {
    // The end first: every file the run found came before it.
    RunEnd end;
    const bool ended = feed_->take_run_end(end);
    ResultsModel::Batch batch;
    feed_->take_all(batch);
    if (!batch.empty()) {
        model_of(lbLocalFiles)->append(batch);
        if (ebFileName->isHidden())
            ShowDetails(true);
    }
    if (ended)
        RunFinished(end.stopped, end.seconds);
    UpdateResultsCount();
    flash_->tick(this, session_.is_running());
}

void MainWindow::ClearResults() {
    aSrEmptyExecute();
    ShowDetails(false);
    // A run starts.
    running_ = true;
    ran_ = true;
    stopped_ = false;
    UpdateResultsCount();
}

void MainWindow::RunFinished(bool stopped_by_user, double seconds) {
    ran_ = true;
    stopped_ = stopped_by_user;
    run_seconds_ = seconds;
    running_ = false;
    UpdateResultsCount();
}

void MainWindow::UpdateResultsCount() {
    const ResultsModel* model = model_of(lbLocalFiles);
    ResultsCountState state;
    state.shown = static_cast<unsigned>(model->rowCount());
    state.total = model->total();
    state.filtered = !model->filter().isEmpty();
    state.ran = ran_;
    // Running until the page has taken the run's end: a run that is over
    // but whose last files wait for the next tick has not found "no files".
    state.running = running_;
    state.stopped = stopped_;
    state.seconds = run_seconds_;
    const QString text = ResultsCountText(state);
    if (stResultsCount->text() != text)
        stResultsCount->setText(text);
    stResultsCount->setVisible(!text.isEmpty());
    // Read by its text; before the first run it still says what it is.
    stResultsCount->setAccessibleName(text.isEmpty() ? tr("No results") : QString());
    // The status bar tells of the run, whatever the filter box holds.
    state.filtered = false;
    const QString run_state = ran_ ? ResultsCountText(state) : tr("Ready");
    if (stRunState->text() != run_state)
        stRunState->setText(run_state);
}

void MainWindow::ExplainFile(const QByteArray& path) {
    SearchDefinition definition;
    GatherDefinition(definition);
    auto* window = new ExplainWindow(this);
    QString message;
    if (!window->Fill(definition, path, message)) {
        delete window;
        ShowMessage(this, message, global::caption_error, QMessageBox::Critical);
        return;
    }
    window->show();
}

void MainWindow::aProgramTestFileExecute() {
    QFileDialog dialog(this, tr("Test a File"));
    dialog.setObjectName("TestFileDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Where this search looks first is where its files are.
    const LocationList& locations = current().locations();
    for (unsigned i = 0; i < locations.count(); ++i)
        if (!locations[i].is_exclude()) {
            dialog.setDirectory(global::to_display(locations[i].path()));
            break;
        }
    const QString chosen = DialogSeam::current().choose_file(&dialog);
    if (!chosen.isEmpty())
        ExplainFile(QFile::encodeName(chosen));
}

void MainWindow::aSrOmitExecute() {
    SrActions->aSrOmitExecute();
}

void MainWindow::ShowResultsPage() {
    pages_->setCurrentIndex(page_results);
}

std::unique_ptr<DefinitionFilter> MainWindow::MakeSearchFilter(zstring& message) {
    SearchDefinition& definition = current();
    GatherDefinition(definition);
    auto filter = std::make_unique<DefinitionFilter>();
    if (!prepare_filter(*filter, definition, message))
        return nullptr;
    return filter;
}

int MainWindow::StartSearch() {
    // The search is checked before anything changes on screen: a refused
    // one leaves the page and the last results as they were.
    zstring message;
    std::unique_ptr<DefinitionFilter> filter = MakeSearchFilter(message);
    if (!message.empty()) {
        ShowMessage(this, global::to_display(message), global::caption_error,
                    QMessageBox::Critical);
        return 0;
    }
    if (!filter) {
        ShowMessage(this, tr("Unable to extract search filter."), global::caption_error,
                    QMessageBox::Critical);
        return 0;
    }
    ClearResults();
    // An old filter text would hide the new run's rows.
    edResultsFilter->clear();
    ShowResultsPage();
    RunConfig config;
    config.filter = std::move(filter);
    const int started = session_.start(std::move(config));
    if (!started)
        running_ = false;
    UpdateResultsCount();
    return started;
}

void MainWindow::ShowDetails(bool visible) {
    ebFileName->setVisible(visible);
    ebFileDate->setVisible(visible);
    ebFileDir->setVisible(visible);
}

void MainWindow::lbLocalFilesClick() {
    const QByteArray path = selected_line(lbLocalFiles);
    // A selection that grows or shrinks around the same current line shows
    // its details once.
    if (path.isEmpty() || path == details_path_)
        return;
    details_path_ = path;
    FileNode record;
    if (!record.load(zstring(path.constData()))) {
        ShowMessage(this, tr("Unable to open this file."), QFile::decodeName(path),
                    QMessageBox::Critical);
        return;
    }
    ebFileName->setText(global::to_display(record.name()));
    ebFileDir->setText(global::to_display(record.path()));
    // In the Modified column's form.
    ebFileDate->setText(global::show_local_time(record.year(), record.month(), record.day(),
                                                record.hour(), record.minute(), record.second()));
    tePreview->Show(path, search_.current());
}

void MainWindow::lbLocalFilesContextPopup(const QPoint& at) {
    if (selected_line(lbLocalFiles).isEmpty())
        return;
    popSearchResults->popup(lbLocalFiles->viewport()->mapToGlobal(at));
}

void MainWindow::aSrOpenExecute() {
    const QList<QByteArray> paths = SrActions->SelectedPaths();
    if (paths.isEmpty())
        return;
    if (paths.size() > open_without_asking &&
        ShowMessage(this, tr("Open all %1 selected files?").arg(QLocale().toString(paths.size())),
                    tr("Open"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::No) != QMessageBox::Yes)
        return;
    QStringList failed;
    for (const QByteArray& path : paths)
        if (!OpenWithAssociatedProgram(path) && !StartTextEditor(path))
            failed << QFile::decodeName(path);
    if (failed.isEmpty())
        return;
    if (failed.size() > failures_shown) {
        const qsizetype more = failed.size() - failures_shown;
        failed = failed.mid(0, failures_shown);
        failed << tr("... and %1 more").arg(QLocale().toString(more));
    }
    ShowMessage(this,
                (paths.size() == 1
                     ? tr("Unable to open this file, and no text editor could be started for it:\n")
                     : tr("Unable to open these files, and no text editor could be started for "
                          "them:\n")) +
                    failed.join(QLatin1Char('\n')),
                global::caption_error, QMessageBox::Critical);
}

void MainWindow::aSrEmptyExecute() {
    // What the timer has not shown yet goes too, or it would come back.
    feed_->clear();
    model_of(lbLocalFiles)->clear();
    SrActions->ForgetOmitted();
    details_path_.clear();
    ebFileName->clear();
    ebFileDate->clear();
    ebFileDir->clear();
}

void MainWindow::aSrPropertiesExecute() {
    const QByteArray path = selected_line(lbLocalFiles);
    if (path.isEmpty())
        return;
    auto* viewer = new FilePropertiesWindow(this);
    if (!viewer->Fill(zstring(path.constData()))) {
        delete viewer;
        ShowMessage(this, tr("Unable to open a property viewer for this item."),
                    global::caption_error, QMessageBox::Critical);
        return;
    }
    viewer->show();
}

void MainWindow::aSrSaveResultsExecute() {
    if (session_.is_running()) {
        simple_message(this, tr("Unable to save results while search is running..."));
        return;
    }
    if (selected_line(lbLocalFiles).isEmpty())
        return;
    // What the list shows, in the order it shows it.
    ResultList shown;
    bool all = false;
    model_of(lbLocalFiles)->shown_lines(shown, all);
    file_commands::save_result_list(this, all ? model_of(lbLocalFiles)->lines() : shown);
}

void MainWindow::aSrBatchMakerExecute() {
    if (session_.is_running()) {
        simple_message(this, tr("Unable to create script while search is running..."));
        return;
    }
    if (model_of(lbLocalFiles)->rowCount() == 0) {
        ShowMessage(this,
                    tr("This scripting facility requires a list of files. Please run an Quindle "
                       "operation to create "
                       "same."),
                    global::caption_notice, QMessageBox::Information);
        return;
    }
    if (!dialogs_.script)
        dialogs_.script = new ScriptWindow(this);
    bool all = false;
    script_lines_.clear();
    model_of(lbLocalFiles)->shown_lines(script_lines_, all);
    if (dialogs_.script->set_entries(all ? &model_of(lbLocalFiles)->lines() : &script_lines_))
        RunModal(dialogs_.script);
    else
        simple_message(this, tr("Unable to create script at this time."));
}

// SPDX-License-Identifier: MIT
// The results page of the main window: the found files, their details and
// the commands on them (open, properties, empty, save as text, script).
//
// Threads: AddResult(s) runs on the run's consumer thread and only appends to
// the guarded pending list; everything else runs on the window thread. The
// one-second timer takes the whole pending list in one swap under the lock
// and then adds it to the list model in one insertion, so the consumer never
// waits for the list's display work.
#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include <mutex>

#include "GUI/INCLUDE/DesktopSeam.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/ResultsModel.h"
#include "GUI/Uprogress.h"
#include "GUI/uKVM.h"
#include "GUI/uNodeProperties.h"
#include "GUI/uScriptCreator.h"
#include "core/paths.h"
#include "engine/NodeResult.h"
#include "engine/RoboThread.h"
#include "engine/SearchSession.h"
#include "engine/VovirUdir.h"
#include "output/ResultText.h"
#include "search/Share.h"

namespace {

// Index of the results tab, fixed by the order of the addTab calls in the constructor. The main
// window's code holds a copy that must stay equal.
constexpr int page_results = 2;
// Rows the list view places per step. With 120000 rows the layout takes three steps, of 50000,
// 50000 and 20000 rows, and other events are handled in between.
constexpr int layout_batch = 50000;

std::mutex pending_lock;
ResultList pending_results; // guarded by pending_lock

constexpr const char* results_file_default = "1 search results.txt";
constexpr const char* caption_unable_to_save = "Unable to save file.";

// The cast is unchecked and relies on BuildResultsPage having installed a ResultsModel. Putting a
// proxy model between the view and the data would break every caller.
ResultsModel* model_of(QListView* view) {
    return static_cast<ResultsModel*>(view->model());
}

QLineEdit* make_detail(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    QPalette silver = edit->palette();
    silver.setColor(QPalette::Base, QColor(0xc0, 0xc0, 0xc0));
    edit->setPalette(silver);
    // Hides the field explicitly, which is the state that isHidden reports and Timer1Timer tests
    // before it shows the details.
    edit->setVisible(false);
    return edit;
}

void simple_message(QWidget* owner, const char* text) {
    ShowMessage(owner, text, global::app_title, QMessageBox::NoIcon);
}

// The bytes of the selected line; empty when the list is empty or no line is selected.
QByteArray selected_line(QListView* view) {
    // A current row is not necessarily a selected one, so both are checked. Callers treat an empty
    // result as nothing to act on.
    const QModelIndex current = view->currentIndex();
    if (model_of(view)->rowCount() == 0 || !current.isValid() ||
        !view->selectionModel()->isSelected(current))
        return QByteArray();
    return model_of(view)->line(current.row());
}

} // namespace

// Fills the given page and connects the list. CreateActions must have run, since the context menu
// copies from the actions.
void TKVM01::BuildResultsPage(QWidget* page) {
    Label2 = new QLabel("File:", page);
    Label2->setObjectName("Label2");
    ebFileName = make_detail(page, "ebFileName");
    QFont bold("Arial");
    bold.setBold(true);
    ebFileName->setFont(bold);
    Label3 = new QLabel("Date:", page);
    Label3->setObjectName("Label3");
    ebFileDate = make_detail(page, "ebFileDate");
    Label5 = new QLabel("Folder:", page);
    Label5->setObjectName("Label5");
    ebFileDir = make_detail(page, "ebFileDir");

    lbLocalFiles = new QListView(page);
    lbLocalFiles->setObjectName("lbLocalFiles");
    // Rows of one height let the view place a million rows without measuring them.
    lbLocalFiles->setUniformItemSizes(true);
    // Laid out in batches between events: after a big tick the view places
    // its rows over several short steps instead of one long one.
    lbLocalFiles->setLayoutMode(QListView::Batched);
    lbLocalFiles->setBatchSize(layout_batch);
    lbLocalFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lbLocalFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model has to be set before selectionModel() is used below: setModel gives the view a new
    // selection model, and a connection to an earlier one would hear nothing.
    lbLocalFiles->setModel(new ResultsModel(lbLocalFiles));
    lbLocalFiles->setContextMenuPolicy(Qt::CustomContextMenu);
    // A mouse press moves the current row before it selects it, so the
    // details follow the selection, not the current row.
    connect(lbLocalFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { lbLocalFilesClick(); });
    connect(lbLocalFiles, &QListView::doubleClicked, this, &TKVM01::aSrOpenExecute);
    connect(lbLocalFiles, &QListView::customContextMenuRequested, this,
            [this](const QPoint& at) { lbLocalFilesContextPopup(at); });

    popSearchResults = new QMenu(this);
    popSearchResults->setObjectName("popSearchResults");
    struct Item {
        const char* name;
        QAction* action;
    };
    // The object names do not tell what an item does: "Saveresults1" opens the file and
    // "Saveresults2" saves the list. The action in each pair decides.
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

    auto* details = new QGridLayout;
    details->addWidget(Label2, 0, 0);
    details->addWidget(ebFileName, 0, 1);
    details->addWidget(Label3, 1, 0);
    details->addWidget(ebFileDate, 1, 1);
    details->addWidget(Label5, 2, 0);
    details->addWidget(ebFileDir, 2, 1);
    details->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(details);
    // The list has the only stretch in this layout, so it takes the extra height.
    layout->addWidget(lbLocalFiles, 1);
}

namespace {

// The caller must hold pending_lock. The function cannot take it itself, because std::mutex is not
// recursive and both callers already own it.
void append_result(const NodeResult& record) {
    const Node::PathPieces path = record.full_path_pieces();
    pending_results.append_joined({path.drive, path.path, path.slash, path.name});
}

} // namespace

void TKVM01::AddResult(const NodeResult& record) {
    std::lock_guard<std::mutex> hold(pending_lock);
    append_result(record);
}

// Takes the lock once for the whole block instead of once per line. Lines without a result are
// skipped, so three lines with one null result add two entries.
void TKVM01::AddResults(const RunReceiver::Line* lines, std::size_t count) {
    std::lock_guard<std::mutex> hold(pending_lock);
    for (std::size_t i = 0; i < count; ++i)
        if (lines[i].result)
            append_result(*lines[i].result);
}

// Moves waiting results into the list and drives the caption's highlight. A tick with nothing
// waiting leaves the model alone.
void TKVM01::Timer1Timer() {
    ResultList batch;
    {
        std::lock_guard<std::mutex> hold(pending_lock);
        batch.take_all(pending_results);
    }
    if (!batch.empty()) {
        model_of(lbLocalFiles)->append(batch);
        // isHidden is true only for a field hidden on purpose, whereas isVisible would also be
        // false while another tab is in front. The details are therefore switched on by the first
        // batch and not again at each tick.
        if (ebFileName->isHidden())
            ShowDetails(true);
    }
    // The caption's highlight turns over at every tick of a run.
    const bool highlight = is_running() && !flash_on_;
    // During a run the flag goes false, true, false from tick to tick. After the run the wanted
    // value is false, so a highlight left on is cleared at the next tick and then nothing changes
    // any more.
    if (highlight != flash_on_) {
        flash_on_ = highlight;
        setProperty("captionHighlight", flash_on_);
        // Alerts only when the highlight turns on, which is every second tick of a run. Qt ignores
        // the request while the window is active.
        if (flash_on_)
            QApplication::alert(this, 500);
    }
}

void TKVM01::ClearResults() {
    aSrEmptyExecute();
    // Hiding the fields again lets the next batch of results bring them back through Timer1Timer.
    ShowDetails(false);
}

void TKVM01::ShowResultsPage() {
    TabbedNotebook1->setCurrentIndex(page_results);
}

// Returns a new filter that the caller must delete, or null when prepare_filter refuses the
// definition; message is handed to it for the reason.
VovirUdir* TKVM01::MakeSearchFilter(zstring& message) {
    SavedSearchFile& current = shared_transient_data().current();
    GatherDefinition(current);
    auto* filter = new VovirUdir;
    filter->set_flags(&search_flags);
    if (!prepare_filter(*filter, current, message)) {
        delete filter;
        return nullptr;
    }
    return filter;
}

void TKVM01::ShowDetails(bool visible) {
    ebFileName->setVisible(visible);
    ebFileDate->setVisible(visible);
    ebFileDir->setVisible(visible);
}

void TKVM01::lbLocalFilesClick() {
    const QByteArray path = selected_line(lbLocalFiles);
    // Losing the selection also raises the signal. The fields then keep their last contents.
    if (path.isEmpty())
        return;
    WINNode record;
    if (!record.load(zstring(path.constData()))) {
        ShowMessage(this, "Unable to open this file.", QFile::decodeName(path),
                    QMessageBox::Critical);
        return;
    }
    ebFileName->setText(global::to_display(record.name()));
    ebFileDir->setText(global::to_display(record.path()));
    // The widths are minimums with zero padding: month 3 and day 7 give "03/07", and 9 hours, 5
    // minutes, 2 seconds give "09:05.02".
    ebFileDate->setText(QString::asprintf("%02d/%02d/%02d, %02d:%02d.%02d", record.month(),
                                          record.day(), record.year(), record.hour(),
                                          record.minute(), record.second()));
}

void TKVM01::lbLocalFilesContextPopup(const QPoint& at) {
    if (selected_line(lbLocalFiles).isEmpty())
        return;
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the list, whose frame would shift it.
    popSearchResults->popup(lbLocalFiles->viewport()->mapToGlobal(at));
}

void TKVM01::aSrOpenExecute() {
    const QByteArray path = selected_line(lbLocalFiles);
    if (path.isEmpty())
        return;
    // The text editor is the fallback for files that no associated program opens.
    if (!OpenWithAssociatedProgram(path))
        StartTextEditor(path);
}

void TKVM01::aSrEmptyExecute() {
    model_of(lbLocalFiles)->clear();
    // The fields are cleared by hand because lbLocalFilesClick returns early without a selection
    // and would leave the old texts standing.
    ebFileName->clear();
    ebFileDate->clear();
    ebFileDir->clear();
}

void TKVM01::aSrPropertiesExecute() {
    const QByteArray path = selected_line(lbLocalFiles);
    if (path.isEmpty())
        return;
    auto* viewer = new TfrmNodeProperties(this);
    // The viewer is filled before it is shown, so on failure it can be deleted at once without
    // ever appearing. On success it opens with show and does not block the main window.
    if (!viewer->Fill(zstring(path.constData()))) {
        delete viewer;
        ShowMessage(this, "Unable to open a property viewer for this item.", global::caption_error,
                    QMessageBox::Critical);
        return;
    }
    viewer->show();
}

// Writes the whole list, not just the selected line, though a line must be selected. A running
// search is refused first, as the list could still grow.
void TKVM01::aSrSaveResultsExecute() {
    if (is_running()) {
        simple_message(this, "Unable to save results while search is running...");
        return;
    }
    if (selected_line(lbLocalFiles).isEmpty())
        return;
    // The dialog is made at the first save and found again by its object name later, so that name
    // must match the one set below.
    auto* dialog = findChild<QFileDialog*>("SaveResultsDialog", Qt::FindDirectChildrenOnly);
    if (!dialog) {
        dialog = new QFileDialog(this);
        dialog->setObjectName("SaveResultsDialog");
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(global::results_file_filter);
        dialog->setDefaultSuffix(global::results_file_suffix);
    }
    dialog->selectFile(results_file_default);
    const QString chosen = DialogSeam::current().choose_file(dialog);
    if (chosen.isEmpty())
        return;
    // The default name is qualified first and stays in use if the chosen name cannot be qualified.
    zstring name("default.file");
    qualify_file_name(name);
    zstring wanted = global::to_bytes(chosen);
    if (qualify_file_name(wanted))
        name = wanted;

    SaveResults writer(name);
    auto* progress = new TfrmProgress(this);
    // The lines and the writer are passed by pointer, not copied, so both must stay alive and the
    // list unchanged until the run is over.
    progress->run(&model_of(lbLocalFiles)->lines(), &writer,
                  zstring("Saving results. One moment, please"));
    progress->deleteLater();
    const QString shown_name = global::to_display(name);
    // Success is known only after finish, so the question about viewing the file comes after this
    // test.
    if (!writer.finish()) {
        ShowMessage(this, shown_name, caption_unable_to_save, QMessageBox::Critical);
        return;
    }
    const auto answer = ShowMessage(
        this, "File saved as " + shown_name + ". Would you like to view it now?",
        global::caption_save_completed, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        OpenWithAssociatedProgram(QByteArray(name.c_str()));
}

void TKVM01::aSrBatchMakerExecute() {
    if (is_running()) {
        simple_message(this, "Unable to create script while search is running...");
        return;
    }
    // Needs a filled list but no selected line, because the script dialog receives all the
    // entries.
    if (model_of(lbLocalFiles)->lines().empty()) {
        ShowMessage(this,
                    "This scripting facility requires a list of files. Please run an Quindle "
                    "operation to create "
                    "same.",
                    global::caption_notice, QMessageBox::Information);
        return;
    }
    // Created at the first use and kept for later ones; set_entries hands it the current lines
    // each time before it opens.
    if (!frmScriptCreator)
        frmScriptCreator = new TfrmScriptCreator(this);
    if (frmScriptCreator->set_entries(&model_of(lbLocalFiles)->lines()))
        RunModal(frmScriptCreator);
    else
        simple_message(this, "Unable to create script at this time.");
}

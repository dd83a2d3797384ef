// SPDX-License-Identifier: MIT
// MainWindow: the main window. The user builds a search here: the filter page
// (which filter kinds apply), the locations page (which folders are walked)
// and the results page (what a search found). Toolbar and menus share one set
// of actions. The window moves a search definition between the screen, the
// filter dialogs and the current search it is given, and opens and saves
// search files. The dialogs it opens are made after it, as its children, and
// handed to it with SetDialogs.
//
// The window starts, stops and watches searches through the session it is
// given; its results page registers its feed with that session, and the robot
// window asks for a search through the searchRequested signal.
//
// Window thread only, except the feed's receiving side (the run's consumer
// thread).
//
// The results page and its actions (aSr*, TakeNewResults, ClearResults,
// ShowResultsPage, AddResult, MakeSearchFilter, ShowDetails) are implemented
// in MainWindowResults.cpp; BuildResultsPage fills the third page there.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>

#include <memory>

#include "core/zstring.h"
#include "engine/SearchSession.h"
#include "output/ResultList.h"

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class ResultsActions;
class ResultsExport;
class OpenWith;
class ResultsTable;
class PreviewPane;

class AboutWindow;
class AttributesDialog;
class ContentsDialog;
class CurrentSearch;
class DateTimeDialog;
class FolderChooser;
class NamePatternDialog;
class NarrowingDialog;
class ScriptWindow;

class NameMask;
class NodeResult;
class Location;
class ProgramSetup;
class ResultsFeed;
class NotSearchedWindow;
class TitleFlash;
class SearchDefinition;
class DefinitionFilter;

// The windows the main window opens. Each is a child of the main window;
// none is owned here.
struct MainWindowDialogs {
    AboutWindow* about = nullptr;
    FolderChooser* folders = nullptr;
    AttributesDialog* attributes = nullptr;
    DateTimeDialog* date_time = nullptr;
    NamePatternDialog* name_patterns = nullptr;
    ContentsDialog* contents = nullptr;
    // Made at the first Batch Maker when none is given.
    ScriptWindow* script = nullptr;
    // The dialogs of the narrowing filters' catalogue lines, by the key that
    // names each line's filter (extension_size, ...).
    QMap<QString, NarrowingDialog*> narrowing;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The window starts its runs in `session` and keeps the definition on
    // screen in `search`; both outlive it.
    MainWindow(SearchSession& session, CurrentSearch& search, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The filter dialogs and the other windows it opens, made after this one.
    void SetDialogs(const MainWindowDialogs& dialogs) { dialogs_ = dialogs; }
    // Makes the dialogs and windows the program opens from this one (the
    // filter dialogs, About, the script creator, the progress window) as its
    // children, and sets them.
    void CreateDialogs();
    const MainWindowDialogs& Dialogs() const { return dialogs_; }

    // The search robot window, created after this one. Quick search calls its
    // slots btnResetResultsClick and btnSearchNowClick by name; its
    // searchRequested signal starts a search here.
    void SetRunMonitor(QWidget* robot);
    QWidget* RunMonitor() const { return run_monitor_; }
    SearchSession& Session() const { return session_; }

    // Asks whether to save the changes (Save, Discard, Cancel) when there are
    // any. True when the caller may go on: nothing to save, saved, or
    // discarded. False, with nothing changed, when the user cancels or the
    // save did not happen (its file dialog cancelled, the file not written).
    // Without `may_cancel` (the program is ending) the question has no Cancel.
    bool OfferToSave(bool may_cancel = true);
    void ApplySetup(const ProgramSetup& setup);
    void GatherDefinition(SearchDefinition& definition);
    void ShowDefinition(const SearchDefinition& definition);
    // Paths are the file system's bytes. A file that cannot be read is
    // reported and leaves the screen as it was; false then.
    bool OpenSearchFile(const zstring& path);
    // A search file named when the program starts (the command line, or a
    // file manager's "open with"): opened as Open does, once the first paint
    // has applied the setup, which would otherwise overwrite its name masks.
    // When it cannot be read the window shows a new search, ready to run.
    void OpenAtStart(const zstring& path);
    void SaveSearchFile(const zstring& path);
    void EditFilter(const zstring& entry);
    // The dialog of a narrowing filter's line; false when it was cancelled
    // (or the line has no dialog).
    bool EditNarrowingFilter(const char* key);
    void ShowFilterHelp(const zstring& entry);
    void AddLocation(const Location& location);

    // Results page.
    void ClearResults();
    void ShowResultsPage();
    // Hands a found file to the results page as a run does.
    void AddResult(const NodeResult& record);
    ResultsFeed& Feed() const { return *feed_; }
    // The list of what the last run could not search; the results page links
    // to it with its count.
    NotSearchedWindow* NotSearched() const { return not_searched_; }
    std::unique_ptr<DefinitionFilter> MakeSearchFilter(zstring& message);
    // Whether the results page shows a run going: from its start until the
    // page has taken its end.
    bool ShowsRunning() const { return running_; }
    // Empties the results, builds the filter from the definition on screen and
    // starts a run of it in the session; failures are shown. 1 started.
    int StartSearch();
    void ShowDetails(bool visible);
    // The run that filled the list has ended, after so many seconds.
    void RunFinished(bool stopped_by_user, double seconds);
    void UpdateResultsCount();
    // Explains the current definition's verdict on one file.
    void ExplainFile(const QByteArray& path);

    // The entry texts of the filter lists, in list order.
    QList<zstring> UsedFilters() const;

    // Actions.
    QAction* aSrOmit = nullptr;
    QAction* aSrOpen = nullptr;
    QAction* aSrEmpty = nullptr;
    QAction* aSrProperties = nullptr;
    QAction* aSrSaveResults = nullptr;
    QAction* aSrBatchMaker = nullptr;
    QAction* aRoboLog = nullptr;
    QAction* aFileOpen = nullptr;
    QAction* aFileNew = nullptr;
    QAction* aFileSave = nullptr;
    QAction* aFileDelete = nullptr;
    QAction* aProgramClose = nullptr;
    QAction* aProgramHelp = nullptr;
    QAction* aProgramAbout = nullptr;
    QAction* aProgramWebSite = nullptr;
    QAction* aProgramQuickSearch = nullptr;
    QAction* aPageHelp = nullptr;
    QAction* aProgramTestFile = nullptr;

    // The filter, locations and results pages.
    QTabWidget* Pages() const { return pages_; }
    // Hands what a run delivered to the results page, once a second.
    QTimer* ResultsTimer() const { return results_timer_; }

    // Filter page.
    QGroupBox* gbConstraints = nullptr;
    QListWidget* lbConstraintsUsed = nullptr;
    QPushButton* btnEditAttributes = nullptr;
    QPushButton* btnAddConstraint = nullptr;
    QPushButton* btnDeleteConstraint = nullptr;
    QListWidget* lbConstraintsAvailable = nullptr;
    QPushButton* btnHelpOnSelectedFilter = nullptr;

    // Locations page.
    QLineEdit* LocationEdit() const { return location_edit_; } // the folder to add
    QPushButton* btnBrowseDirs = nullptr;
    QPushButton* btnInclude = nullptr;
    QPushButton* btnDeletePath = nullptr;
    QPushButton* btnEmptyPaths = nullptr;
    QTreeWidget* lvSearchPaths = nullptr;
    QGroupBox* gbCommand = nullptr;
    QRadioButton* ckPathInclude = nullptr;
    QRadioButton* ckPathExclude = nullptr;
    QRadioButton* rbExcludeBelow = nullptr; // "Exclude with sub-folders"
    // What the search file leaves out beyond the list (folders skipped by
    // name, staying on one file system), so that no rule works unseen.
    QLabel* stWalkRules = nullptr;
    // Levels below each location the walk goes down (0: no limit).
    QGroupBox* gbDepth = nullptr;
    QSpinBox* spMaxDepth = nullptr;
    QSpinBox* spMinDepth = nullptr;

    // Results page (built by BuildResultsPage).
    QLineEdit* ebFileName = nullptr;
    QLineEdit* ebFileDate = nullptr;
    QLineEdit* ebFileDir = nullptr;
    QLineEdit* edResultsFilter = nullptr;
    QLabel* stResultsCount = nullptr;
    QLabel* stNotSearched = nullptr; // "N folders or files could not be searched" (a link)
    ResultsTable* lbLocalFiles = nullptr;
    // The selected file's matching lines, below the table.
    PreviewPane* tePreview = nullptr;
    ResultsActions* SrActions = nullptr;
    ResultsExport* SrExport = nullptr; // "Export Results ..." (aSrExport)
    OpenWith* SrOpenWith = nullptr;    // "Open With ..." (aSrOpenWith)
    QMenu* popSearchResults = nullptr;

    // The status bar (StatusBar1) shows the actions' hints, and beside them
    // the run's state: "Ready", then as the count line above the results.
    QLabel* stRunState = nullptr;

    // The last file opened or saved; "Default.sea" at first.
    const QString& OpenDialogFileName() const { return open_file_name_; }

public slots:
    void aRoboLogExecute();
    void aFileOpenExecute();
    void aFileNewExecute();
    void aFileSaveExecute();
    void aProgramCloseExecute();
    void aProgramHelpExecute();
    void aProgramAboutExecute();
    void aProgramWebSiteExecute();
    void aProgramQuickSearchExecute();
    void aPageHelpExecute();

    void aSrOpenExecute();
    void aSrOmitExecute();
    void aProgramTestFileExecute();
    void aSrEmptyExecute();
    void aSrPropertiesExecute();
    void aSrSaveResultsExecute();
    void aSrBatchMakerExecute();
    // Moves what the run delivered since the last tick into the list.
    void TakeNewResults();
    void lbLocalFilesClick();
    void lbLocalFilesContextPopup(const QPoint& at);

    void btnAddConstraintClick();
    void btnDeleteConstraintClick();
    void lbConstraintsUsedClick();
    void btnEditAttributesClick();
    void lbConstraintsAvailableClick();
    void btnHelpOnSelectedFilterClick();

    void btnIncludeClick();
    void btnBrowseDirsClick();
    void btnDeletePathClick();
    void btnEmptyPathsClick();
    void lvSearchPathsClick();
    void lvSearchPathsDblClick();
    void ckPathIncludeClick();
    void ckPathExcludeClick();
    void rbExcludeBelowClick();

    // Program end: stops a run and writes the setup. Runs once.
    void Shutdown();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListAvailableFilters();
    // The used-filters list holds the fixed filters' lines first and the
    // narrowing filters' lines after them: the number of the first.
    int FixedFilterLines() const;
    // The date filter's line shows what it asks relative to the start.
    void ShowDateLine();
    // The depth boxes of the locations page <-> the definition's entries;
    // a box writes its own entry only, so a value the other could not show
    // stays as stored.
    void ShowDepth();
    void spDepthChanged(QSpinBox* box, const char* key);
    void ApplySetupAtFirstPaint();
    void CreateActions();
    void CreateMenusAndToolbar();
    // Ctrl+Tab, Ctrl+PgUp and the like between the pages; the focus follows
    // the page shown.
    void CreatePageKeys();
    QWidget* CreateFilterPage();
    QWidget* CreateLocationsPage();
    void BuildResultsPage(QWidget* page);
    void ShowNotSearchedCount(int count);
    // A row's status as the page shows it: include, exclude, or exclude with
    // sub-folders (stored as an exclude location and the exclude-below
    // extension of its path).
    enum class RowStatus { include, exclude, exclude_below };
    RowStatus StatusOfLocation(unsigned index) const;
    void SetLocationStatus(RowStatus status);
    void SetRowStatus(QTreeWidgetItem* row, RowStatus status);
    // The defaults of a new search where the setup or the definition leaves
    // nothing: "DETECT all files" and the home folder.
    void StartAsNewSearch();
    void ShowWalkRules();
    int SelectedLocationRow() const;
    QString ChooseSearchFile(bool for_saving);
    // Save Search: asks for the file and writes it; true when it was written.
    bool SaveSearchAs();
    // "holiday.sea [*] - Quindle", "Untitled" before the search has a file;
    // Qt shows the [*] as "*" while there are unsaved changes.
    void ShowTitle();
    // The size of a first start: every results column visible, within the screen.
    QSize FirstSize() const;
    void OpenStartFile();
    SearchDefinition& current() const;

    SearchSession& session_;
    CurrentSearch& search_;
    MainWindowDialogs dialogs_;
    QToolBar* tool_bar_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTimer* results_timer_ = nullptr;
    QLineEdit* location_edit_ = nullptr;
    std::unique_ptr<ResultsFeed> feed_;
    std::unique_ptr<TitleFlash> flash_;
    NotSearchedWindow* not_searched_ = nullptr; // a child window
    QPointer<QWidget> run_monitor_;
    QString open_file_name_;
    // The search file the definition on screen was opened from or saved to;
    // empty for a new search.
    QString title_file_;
    zstring start_file_;
    unsigned painted_ = 0;
    bool destroyed_ = false;
    // The last run, for the count line.
    bool running_ = false;
    bool ran_ = false;
    bool stopped_ = false;
    double run_seconds_ = 0;
    // The line whose details the fields show.
    QByteArray details_path_;
    // The lines a script is made of when the list shows a part or another order.
    ResultList script_lines_;
};

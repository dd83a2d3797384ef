// The results page of the main window: the found files, their details and
// the commands on them. Window thread, except AddResult.
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "GUI/uKVM.h"

void TKVM01::BuildResultsPage(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
}

void TKVM01::ClearResults() {}
void TKVM01::ShowResultsPage() { TabbedNotebook1->setCurrentIndex(2); }
void TKVM01::AddResult(const NodeResult&) {}
VovirUdir* TKVM01::MakeSearchFilter(zstring& message) {
    message = "";
    return nullptr;
}
void TKVM01::ShowDetails(bool) {}
void TKVM01::Timer1Timer() {}
void TKVM01::aSrOpenExecute() {}
void TKVM01::aSrEmptyExecute() {}
void TKVM01::aSrPropertiesExecute() {}
void TKVM01::aSrSaveResultsExecute() {}
void TKVM01::aSrBatchMakerExecute() {}

// SPDX-License-Identifier: MIT
#include "GUI/OpenWithDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "GUI/INCLUDE/GLOBAL.h"

namespace {

// A name starting with "/" counts only while that file exists. Anything else, including a path to
// a missing file, is tried as a theme name, and a null result gives the generic executable icon.
QIcon icon_of(const DesktopEntry& entry) {
    if (entry.icon.startsWith(QLatin1Char('/')) && QFileInfo::exists(entry.icon))
        return QIcon(entry.icon);
    const QIcon themed = QIcon::fromTheme(entry.icon);
    return themed.isNull() ? global::icon("application-x-executable", QStyle::SP_FileIcon) : themed;
}

} // namespace

OpenWithDialog::OpenWithDialog(QWidget* parent, const QString& file_name, const QString& type,
                               const QList<DesktopEntry>& applications, const QString& default_id,
                               bool has_terminal)
    : QDialog(parent) {
    setObjectName("OpenWithDialog");
    setWindowTitle(tr("Open With"));
    stPrompt = new QLabel(this);
    stPrompt->setObjectName("stPrompt");
    stPrompt->setWordWrap(true);
    // File names and types are shown as written, so a name such as "<b>x" is not read as markup.
    stPrompt->setTextFormat(Qt::PlainText);
    lbApplications = new QListWidget(this);
    lbApplications->setObjectName("lbApplications");
    lbApplications->setIconSize(QSize(24, 24));
    stPrompt->setBuddy(lbApplications);
    lbApplications->setAccessibleName(tr("Applications"));

    // The order is the caller's. Each entry kept adds one list row and one element of shown_, and
    // chosen() relies on the two indexes being equal.
    for (const DesktopEntry& entry : applications) {
        QList<QByteArray> argv;
        // A trial expansion with a placeholder path: only its success counts, and argv is thrown
        // away.
        if (!ExpandExec(entry, QByteArrayLiteral("/f"), argv))
            continue;
        QString text = entry.name;
        if (entry.id == default_id)
            text = tr("%1 (default)").arg(entry.name);
        auto* item = new QListWidgetItem(icon_of(entry), text, lbApplications);
        item->setData(Qt::UserRole, entry.id);
        // The row is disabled instead of skipped and still goes into shown_, so the rows after it
        // keep their index. chosen() refuses it by its flag.
        if (entry.terminal && !has_terminal) {
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            item->setToolTip(tr("Runs in a terminal, and no terminal program "
                                "(x-terminal-emulator) was found."));
        } else {
            item->setToolTip(entry.exec);
        }
        shown_ << entry;
    }
    const QString type_text = type.isEmpty() ? tr("this type") : type;
    // The test is on shown_, not on applications, so a list whose entries were all skipped also
    // gets the "No application" text. The two-argument arg fills both places in one pass, so a
    // "%2" within a file name stays as it is.
    stPrompt->setText(
        shown_.isEmpty()
            ? tr("No application on this system says it can open \"%1\" (%2).")
                  .arg(file_name, type_text)
            : tr("Choose an application to open \"%1\" (%2):").arg(file_name, type_text));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    btnOpen = buttons->button(QDialogButtonBox::Open);
    btnOpen->setObjectName("btnOpen");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lbApplications, &QListWidget::currentRowChanged, this,
            [this] { btnOpen->setEnabled(chosen() != nullptr); });
    // Activating a row does not go through btnOpen, so a row that cannot be chosen has to be
    // refused here as well.
    connect(lbApplications, &QListWidget::itemActivated, this, [this] {
        if (chosen())
            accept();
    });
    // The first row that can be chosen becomes current: if row 0 is greyed and row 1 is not, row 1
    // is taken.
    for (int row = 0; row < lbApplications->count(); ++row)
        if (lbApplications->item(row)->flags() & Qt::ItemIsEnabled) {
            lbApplications->setCurrentRow(row);
            break;
        }
    // With no usable row the current row never changed and the signal above did not run, so the
    // button's first state is set here.
    btnOpen->setEnabled(chosen() != nullptr);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stPrompt);
    layout->addWidget(lbApplications, 1);
    layout->addWidget(buttons);
    resize(420, 360);
}

// The pointer leads into shown_, so it must not be used after the dialog is gone. The row is -1
// when nothing is current.
const DesktopEntry* OpenWithDialog::chosen() const {
    const int row = lbApplications->currentRow();
    if (row < 0 || row >= shown_.size() ||
        !(lbApplications->item(row)->flags() & Qt::ItemIsEnabled))
        return nullptr;
    return &shown_[row];
}

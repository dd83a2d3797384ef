// SPDX-License-Identifier: MIT
#include "GUI/SizeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "GUI/HelpWindow.h"
#include "GUI/INCLUDE/DialogSeam.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "search/NarrowingFilters.h"

namespace {

// Lets the user give a smallest and a largest file size, each as a number with a unit, and
// converts between that form and bytes. The unit table ties it together: a unit box's index is an
// index into the table, so filling the boxes, reading them in Bytes and setting them in Show all
// depend on its order. Apply loads a search definition into the widgets, btnOkClick checks them,
// and Collect writes them back. Collect reports no bad input itself, so it relies on the check
// having passed.
struct Unit {
    const char* name;
    uint64_t factor;
};
// The order of the unit boxes. Binary units first: they are what file
// managers on Linux show.
constexpr Unit units[] = {
    {QT_TRANSLATE_NOOP("SizeDialog", "bytes"), 1},
    {"KiB", 1024},
    {"MiB", 1024ull * 1024},
    {"GiB", 1024ull * 1024 * 1024},
    {"kB", 1000},
    {"MB", 1000ull * 1000},
    {"GB", 1000ull * 1000 * 1000},
};

QComboBox* unit_box(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    // Items are added in table order, which makes currentIndex() usable as an index into units.
    // Only the entry with factor 1 is translated; the unit symbols stay the same in every
    // language.
    for (const Unit& unit : units)
        box->addItem(unit.factor == 1 ? SizeDialog::tr(unit.name) : QString::fromLatin1(unit.name));
    return box;
}

constexpr int size_topic = 1230;

} // namespace

SizeDialog::SizeDialog(QWidget* parent) : NarrowingDialog(parent) {
    setObjectName("SizeForm");
    setWindowTitle(tr("Size"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* group = new QGroupBox(tr(" Include files of: "), this);
    group->setObjectName("gbSize");
    ckAtLeast = new QCheckBox(tr("At &least"), group);
    ckAtLeast->setObjectName("ckAtLeast");
    edAtLeast = new QLineEdit(group);
    edAtLeast->setObjectName("edAtLeast");
    edAtLeast->setAccessibleName(tr("Smallest size"));
    cbAtLeastUnit = unit_box(group, "cbAtLeastUnit");
    cbAtLeastUnit->setAccessibleName(tr("Unit of the smallest size"));
    ckAtMost = new QCheckBox(tr("At &most"), group);
    ckAtMost->setObjectName("ckAtMost");
    edAtMost = new QLineEdit(group);
    edAtMost->setObjectName("edAtMost");
    edAtMost->setAccessibleName(tr("Largest size"));
    cbAtMostUnit = unit_box(group, "cbAtMostUnit");
    cbAtMostUnit->setAccessibleName(tr("Unit of the largest size"));

    auto* grid = new QGridLayout(group);
    grid->addWidget(ckAtLeast, 0, 0);
    grid->addWidget(edAtLeast, 0, 1);
    grid->addWidget(cbAtLeastUnit, 0, 2);
    grid->addWidget(ckAtMost, 1, 0);
    grid->addWidget(edAtMost, 1, 1);
    grid->addWidget(cbAtMostUnit, 1, 2);
    grid->setColumnStretch(1, 1);

    QPushButton* help = global::glyph_button(this, "BitBtn1", global::Glyph::help);
    QPushButton* cancel = global::glyph_button(this, "BitBtn2", global::Glyph::cancel);
    btnOk = global::glyph_button(this, "btnOk", global::Glyph::ok);
    btnOk->setDefault(true);
    QHBoxLayout* buttons = global::button_row(help, btnOk, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    setTabOrder(ckAtLeast, edAtLeast);
    setTabOrder(edAtLeast, cbAtLeastUnit);
    setTabOrder(cbAtLeastUnit, ckAtMost);
    setTabOrder(ckAtMost, edAtMost);
    setTabOrder(edAtMost, cbAtMostUnit);
    setTabOrder(cbAtMostUnit, help);
    setTabOrder(help, btnOk);
    setTabOrder(btnOk, cancel);

    // Typing a size means it is wanted.
    connect(edAtLeast, &QLineEdit::textEdited, ckAtLeast, [this] { ckAtLeast->setChecked(true); });
    // textEdited fires for the user's typing but not for setText, so Show can fill a box without
    // ticking it.
    connect(edAtMost, &QLineEdit::textEdited, ckAtMost, [this] { ckAtMost->setChecked(true); });
    connect(btnOk, &QPushButton::clicked, this, &SizeDialog::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &SizeDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelp(size_topic); });
    // The dialog starts at "at least 1 MiB", which is 1048576 bytes; index 2 is MiB in the unit
    // table and has to follow any reordering there.
    ckAtLeast->setChecked(true);
    edAtLeast->setText(QStringLiteral("1"));
    cbAtLeastUnit->setCurrentIndex(2);
}

std::optional<uint64_t> SizeDialog::Bytes(const QLineEdit* number, const QComboBox* unit) {
    // A fraction is allowed ("1.5" GiB), in the desktop's form or with a dot.
    QString text = number->text().trimmed();
    // The desktop's reading wins and the dot form is only the fallback: under a German locale
    // "1,5" is 1.5, and "1.500" is 1500 because the dot groups thousands there.
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (!ok)
        value = QLocale::c().toDouble(text, &ok);
    const int index = unit->currentIndex();
    if (!ok || !std::isfinite(value) || value < 0 || index < 0)
        return std::nullopt;
    // Rounds to whole bytes: 1.5 KiB gives 1536, and 0.3 KiB gives 307.2 and so 307.
    const double bytes = std::round(value * static_cast<double>(units[index].factor));
    // 2^63: far beyond any file, and exact in a double.
    if (bytes >= 9223372036854775808.0)
        return std::nullopt;
    // The checks above leave a value from 0 to below 2^63, so the conversion to an integer is well
    // defined.
    return static_cast<uint64_t>(bytes);
}

// Picks the unit by exact division. 3000000 is no multiple of 1024 but one of 1000 and of 1000000,
// so it shows as 3 MB. 1024000 shows as 1000 KiB, since kB also divides it but is the smaller
// unit.
void SizeDialog::Show(uint64_t bytes, QLineEdit* number, QComboBox* unit) {
    // The largest unit that shows the size exactly as a whole number.
    int best = 0;
    // Factors are compared because the table is not sorted by size: kB comes after GiB. Zero is
    // divisible by every factor, so without the first test it would show as 0 GiB instead of 0
    // bytes.
    for (int i = 1; i < static_cast<int>(std::size(units)); ++i)
        if (bytes != 0 && bytes % units[i].factor == 0 && units[i].factor > units[best].factor)
            best = i;
    number->setText(QString::number(bytes / units[best].factor));
    unit->setCurrentIndex(best);
}

void SizeDialog::btnOkClick() {
    const bool low = ckAtLeast->isChecked();
    const bool high = ckAtMost->isChecked();
    if (!low && !high) {
        ShowMessage(this, tr("Please choose \"At least\", \"At most\" or both."),
                    global::caption_error, QMessageBox::Critical);
        return;
    }
    // Both boxes are read whether ticked or not, but the next step looks only at ticked ones, so
    // bad text beside an unticked box does not block OK.
    const std::optional<uint64_t> least = Bytes(edAtLeast, cbAtLeastUnit);
    const std::optional<uint64_t> most = Bytes(edAtMost, cbAtMostUnit);
    // When both are wrong the smallest size is reported first. Past this check a ticked limit is
    // sure to hold a value, which the comparison below needs before it dereferences both.
    QLineEdit* wrong = low && !least ? edAtLeast : high && !most ? edAtMost : nullptr;
    if (wrong) {
        ShowMessage(this, tr("\"%1\" is not a size. Please type a number.").arg(wrong->text()),
                    global::caption_error, QMessageBox::Critical);
        wrong->setFocus();
        return;
    }
    // Compared in bytes, so mixed units work: at least 1 GiB (1073741824) and at most 1 GB
    // (1000000000) is refused. Equal limits pass and ask for one exact size.
    if (low && high && *least > *most) {
        ShowMessage(this,
                    tr("No file can be at least %1 and at most %2 bytes.")
                        .arg(QLocale().toString(static_cast<qulonglong>(*least)),
                             QLocale().toString(static_cast<qulonglong>(*most))),
                    global::caption_error, QMessageBox::Critical);
        edAtMost->setFocus();
        return;
    }
    done(global::modal_ok);
}

// Qt sends Escape and the window's close button through reject as well, so all ways of cancelling
// end with the same code.
void SizeDialog::reject() {
    done(global::modal_cancel);
}

// A definition without a size value, or with one that does not parse, leaves the dialog as it was,
// including what was typed last time.
void SizeDialog::Apply(const SearchDefinition& definition) {
    const std::optional<zstring> value = extension_value(definition, extension_size);
    SizeRange range;
    if (!value || !parse_size_range(*value, range))
        return;
    // A missing limit only clears its tick; the number and unit beside it stay for later use.
    ckAtLeast->setChecked(range.at_least.has_value());
    if (range.at_least)
        Show(*range.at_least, edAtLeast, cbAtLeastUnit);
    ckAtMost->setChecked(range.at_most.has_value());
    if (range.at_most)
        Show(*range.at_most, edAtMost, cbAtMostUnit);
}

// An unticked limit is left out of the range, and so is one that Bytes cannot read. The result is
// stored as text under extension_size, the same value Apply parses.
void SizeDialog::Collect(SearchDefinition& definition) const {
    SizeRange range;
    if (ckAtLeast->isChecked())
        range.at_least = Bytes(edAtLeast, cbAtLeastUnit);
    if (ckAtMost->isChecked())
        range.at_most = Bytes(edAtMost, cbAtMostUnit);
    set_extension_value(definition, extension_size, size_range_text(range));
}

// SPDX-License-Identifier: MIT
#include "GUI/RadioButtonAccessible.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

namespace {

// The text without its mnemonic marks ("E&xclude" is read "Exclude").
QString without_mnemonic(QString text) {
    // The pattern removes each "&" that has no "&" after it, which includes the second of a pair:
    // "Save && E&xit" becomes "Save & Exit". The replace then halves the pairs left by longer
    // runs.
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)"))).replace("&&", "&");
}

// Qt asks with the names of the object's class and its base classes in turn, so classes derived
// from QRadioButton are served too. Null leaves the object to other factories and to Qt's own
// interfaces.
QAccessibleInterface* make_interface(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("QRadioButton") && object && object->isWidgetType())
        return new RadioButtonAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

// Qt's scroll bars have no name, and a screen reader says "scroll bar"
// alone: each takes the name of the view it scrolls ("Help topic") when it
// shows.
class ScrollBarNames final : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, this sees the events of every object, so the cheap type test
    // comes first. The event is passed on in every case.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* bar = qobject_cast<QScrollBar*>(watched);
            // A name set elsewhere is kept. The bar may sit in a container inside the view, so the
            // parents are climbed until the nearest scroll area.
            if (bar && bar->accessibleName().isEmpty())
                for (QWidget* up = bar->parentWidget(); up; up = up->parentWidget())
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
                        bar->setAccessibleName(area->accessibleName());
                        break;
                    }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

RadioButtonAccessible::RadioButtonAccessible(QWidget* button)
    : QAccessibleWidget(button, QAccessible::RadioButton) {}

QRadioButton* RadioButtonAccessible::button() const {
    // The cast holds because make_interface creates this object only for a QRadioButton.
    return static_cast<QRadioButton*>(widget());
}

QString RadioButtonAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name: {
        // A name set on the widget wins over the caption and is read unchanged, "&" included.
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? without_mnemonic(button()->text()) : name;
    }
    case QAccessible::Accelerator: {
        // "E&xclude" gives Alt+X; a caption without a mark gives an empty text.
        const QKeySequence key = QKeySequence::mnemonic(button()->text());
        return key.isEmpty() ? QString() : key.toString(QKeySequence::NativeText);
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State RadioButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->isChecked();
    state.pressed = button()->isDown();
    return state;
}

QStringList RadioButtonAccessible::actionNames() const {
    QStringList names;
    // A disabled button does not offer Toggle, in step with doAction, which ignores it then.
    if (widget()->isEnabled())
        names << toggleAction();
    return names + QAccessibleWidget::actionNames();
}

void RadioButtonAccessible::doAction(const QString& action) {
    if (action == toggleAction() || action == pressAction()) {
        // A click: the button's clicked signal tells the window, as the
        // mouse and the keyboard do. A chosen radio stays chosen.
        if (widget()->isEnabled())
            button()->click();
        // Returns for a disabled button too, so the base class never gets Toggle or Press and
        // cannot act on them in its own way.
        return;
    }
    QAccessibleWidget::doAction(action);
}

QStringList RadioButtonAccessible::keyBindingsForAction(const QString& action) const {
    if (action == toggleAction()) {
        // The mnemonic is reported for Toggle alone. Without one, the base class answers, as for
        // other actions.
        const QKeySequence key = QKeySequence::mnemonic(button()->text());
        if (!key.isEmpty())
            return {key.toString(QKeySequence::NativeText)};
    }
    return QAccessibleWidget::keyBindingsForAction(action);
}

// Needs the application object to exist, as the filter is installed on it and owned by it. Later
// calls do nothing; otherwise each would add another factory and filter.
void install_accessible_controls() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(make_interface);
    qApp->installEventFilter(new ScrollBarNames(qApp));
}

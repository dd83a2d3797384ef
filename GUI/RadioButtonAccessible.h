// SPDX-License-Identifier: MIT
// RadioButtonAccessible: how assistive technology sees and works a radio
// button. Qt's own interface toggles the button for AT-SPI's Toggle action,
// which changes its mark without a click, so the window never learns of the
// choice (a location or mask would keep its old status while the radio shows
// the new one). Here Toggle and Press choose the button as a click does.
//
// install_accessible_controls puts the interface in place for every radio
// button of the program, and gives every scroll bar the name of the view it
// scrolls; global::init_resources calls it. Window thread only.
#pragma once

#include <QAccessibleWidget>

class QRadioButton;

class RadioButtonAccessible : public QAccessibleWidget {
public:
    explicit RadioButtonAccessible(QWidget* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    QRadioButton* button() const;
};

void install_accessible_controls();

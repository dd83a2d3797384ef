// SPDX-License-Identifier: MIT
// The help window: one window of the program that shows the help topics
// compiled into it, one topic per context number. ShowHelp is the one way
// every window opens it. Window thread only.
#pragma once

#include <QDialog>

class QTextBrowser;

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the topic of the context; 0 and unknown contexts show the contents.
    void ShowTopic(int context);
    int CurrentContext() const { return context_; }
    QTextBrowser* Browser() const { return browser_; }

    // The resource of a context's topic, or an empty text when there is none.
    static QString TopicResource(int context);

private:
    QTextBrowser* browser_;
    int context_ = -1;
};

// Opens the help window at the topic of the context (0: the contents).
void ShowHelp(int context);
// The help window, created at its first use; null before.
HelpWindow* current_help_window();

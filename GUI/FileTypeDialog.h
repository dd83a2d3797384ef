// SPDX-License-Identifier: MIT
// FileTypeDialog: the dialog of "SELECT by file type ...": files of any of
// the kinds ticked (documents, images, audio, video, archives, source code,
// executables). OK needs at least one kind and the shared MIME database, and
// otherwise keeps the dialog open with a message. Created once and kept.
// Window thread only.
#pragma once

#include <QString>

#include "GUI/NarrowingDialog.h"
#include "search/FileCategory.h"

class QCheckBox;
class QPushButton;

class FileTypeDialog : public NarrowingDialog {
    Q_OBJECT
public:
    explicit FileTypeDialog(QWidget* parent = nullptr);

    QCheckBox* ckDocument;
    QCheckBox* ckImage;
    QCheckBox* ckAudio;
    QCheckBox* ckVideo;
    QCheckBox* ckArchive;
    QCheckBox* ckSource;
    QCheckBox* ckExecutable;
    QPushButton* btnOk;

    void Apply(const SearchDefinition& definition) override;
    void Collect(SearchDefinition& definition) const override;

public slots:
    void btnOkClick();
    void reject() override;

private:
    // The box of each category, in the order of file_category_names().
    QCheckBox* Box(FileCategory category) const;
};

// A category's name for the user ("source code"), translated.
QString FileCategoryLabel(FileCategory category);

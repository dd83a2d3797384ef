// SPDX-License-Identifier: MIT
// ResultsModel: the found files behind the results list, one row per path.
// The rows are byte paths in a ResultList (no object per row), decoded for
// display only when a row is painted, so a million lines stay cheap; every
// action takes the row's original bytes. A batch of paths joins in one
// insertion. Window thread only.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>

#include "output/ResultList.h"

class ResultsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ResultsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Moves every path of the batch to the end of the list (the batch is emptied).
    void append(ResultList& batch);
    void clear();

    const ResultList& lines() const { return lines_; }
    QByteArray line(int row) const;

private:
    ResultList lines_;
};

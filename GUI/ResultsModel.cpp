// SPDX-License-Identifier: MIT
#include "GUI/ResultsModel.h"

#include <QFile>

ResultsModel::ResultsModel(QObject* parent) : QAbstractListModel(parent) {}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.count());
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return QVariant();
    return QFile::decodeName(line(index.row()));
}

QByteArray ResultsModel::line(int row) const {
    const std::string_view bytes = lines_.at(static_cast<unsigned>(row));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void ResultsModel::append(ResultList& batch) {
    if (batch.empty())
        return;
    const int first = rowCount();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(batch.count()) - 1);
    lines_.take_all(batch);
    endInsertRows();
}

void ResultsModel::clear() {
    beginResetModel();
    lines_.clear();
    endResetModel();
}

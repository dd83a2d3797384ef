// SPDX-License-Identifier: MIT
// ResultsModel: the found files behind the results table, one row per file,
// with the columns Name, Folder, Size, Modified, Type and Found order.
//
// A million rows stay cheap: the paths are bytes in a ResultList (no object
// per row), beside them one size, one packed local time and one walk
// position per row; decoding for display happens only for painted rows, and
// every action takes a row's original bytes. A row's file type is found from
// its name (MimeGlobs, no look into the file) the first time it is shown or
// sorted by, and kept as a 2-byte number. Sorting and filtering never
// copy a path: they permute and select 4-byte row numbers. A sort builds its
// keys once and sorts them; a filter that only grows looks only at the rows
// already shown. A batch of new files joins in one insertion and, when the
// table is sorted, one merge.
//
// Window thread only, except Batch, which the run's consumer thread fills
// under the results page's lock. A sort or a filter of many rows shares its
// work out to threads of its own, which only read the rows, and waits for
// them: on a machine whose cores are busy with other work, the window thread
// alone gets a small part of one core.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <cstdint>
#include <string_view>
#include <vector>

#include "output/ResultList.h"
#include "search/MimeGlobs.h"

class FileTypeLabels;
class Node;

class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { col_name, col_folder, col_size, col_modified, col_type, col_found, column_count };
    // data() of any column in this role: the row's MIME type ("text/x-csrc").
    static constexpr int MimeTypeRole = Qt::UserRole + 1;

    // Files found and not yet shown: the path, size and time of each.
    struct Batch {
        ResultList paths;
        std::vector<uint64_t> sizes;
        std::vector<uint64_t> stamps;
        void add(const Node& node);
        unsigned count() const { return paths.count(); }
        bool empty() const { return paths.empty(); }
        void clear();
    };

    explicit ResultsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Found order ascending is the walk order; every other column sorts with
    // the walk order breaking ties, so a sort is the same each time. Type
    // sorts by the text it shows, then by name.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

    // Moves every file of the batch to the model (the batch is emptied).
    void append(Batch& batch);
    // Paths alone, without size or time (an older list, a test).
    void append(ResultList& paths);
    void clear();

    // Shows only the rows whose path holds the text, ignoring case; an empty
    // text shows every row.
    void set_filter(const QString& text);
    const QString& filter() const { return filter_text_; }
    int sort_column() const { return sort_column_; }
    Qt::SortOrder sort_order() const { return sort_order_; }

    // Every file held, shown or not, in walk order.
    const ResultList& lines() const { return paths_; }
    unsigned total() const { return paths_.count(); }
    // The bytes of a shown row.
    QByteArray line(int row) const;
    // The lines shown, in the order shown. `all` is set when they are every
    // line in walk order, and then `out` is left empty (use lines()).
    void shown_lines(ResultList& out, bool& all) const;
    // Rows taken out of the model, with all they showed, to be put back.
    struct Removed {
        ResultList paths;
        std::vector<uint64_t> sizes;
        std::vector<uint64_t> stamps;
        std::vector<uint32_t> found; // walk positions, ascending
        bool empty() const { return paths.empty(); }
    };
    // Takes the shown rows out of the model (not the files) and returns them.
    Removed remove_rows(const QList<int>& rows);
    // Puts rows taken out back in their walk places, under the current sort
    // and filter (the removed set is emptied). Only for rows of the files
    // held now: after clear() there is nothing to put them beside.
    void restore(Removed& removed);

    // The Type column's text of a shown row ("C source code"), and the MIME
    // type it describes ("text/x-csrc"; "application/octet-stream" when the
    // name says nothing), as the table shows them and an export writes them.
    QString type_text(int row) const;
    QString mime_type(int row) const;

    // The walk position (1 for the first file found) of a shown row.
    unsigned found_position(int row) const;
    // The size in bytes and the local last-write time of a shown row; the
    // time is invalid for a path added without one.
    uint64_t size_at(int row) const;
    QDateTime modified_at(int row) const;
    // Heap bytes held for the rows, for measuring.
    std::size_t memory_bytes() const;
    // A sort or a filter of this many rows or more is shared out over
    // several threads (a test makes it smaller, to work that way on a few).
    static constexpr std::size_t parallel_from = 50000;
    void set_parallel_rows(std::size_t rows) { parallel_rows_ = rows; }

private:
    using Id = uint32_t;
    Id id_of(int row) const;
    const std::vector<Id>& shown() const { return filtered_ ? view_ : order_; }
    std::string_view path_of(Id id) const;
    MimeGlobs::TypeId type_of(Id id) const;
    // Gives the types of the rows first to end - 1 their place in the order
    // of the Type column; the types ranked before keep their order.
    void rank_types(Id first, Id end);
    // `chunk` as ResultList::at takes it.
    bool passes(Id id, std::size_t& chunk) const;
    // How many threads a sort or a filter of this many rows is shared out over.
    unsigned parts_for(std::size_t rows) const;
    // Negative, zero or positive as row a sorts before, with or after b
    // under the current column, ascending.
    int compare(Id a, Id b) const;
    bool before(Id a, Id b) const;
    void sort_all();
    void rebuild_view(const std::vector<Id>& candidates);
    // Re-orders the shown rows with `change`, keeping selections on their files.
    template <typename Change> void relayout(Change change);
    void added(Id first, Id end);

    ResultList paths_;
    std::vector<uint64_t> sizes_;
    std::vector<uint64_t> stamps_;
    std::vector<uint32_t> found_;
    // Each row's type, found when first asked for (type_not_read before).
    mutable std::vector<MimeGlobs::TypeId> types_;
    FileTypeLabels* labels_;
    // By type: its place in the Type column's order, and whether it has one.
    std::vector<uint32_t> type_rank_;
    std::vector<bool> type_ranked_;
    // Every row in the shown order; the view is the part that passes the filter.
    std::vector<Id> order_;
    std::vector<Id> view_;
    bool filtered_ = false;
    QString filter_text_;
    QByteArray filter_bytes_; // A-Z folded to a-z
    bool filter_ascii_ = true;
    unsigned next_found_ = 1;
    std::size_t parallel_rows_ = parallel_from;
    int sort_column_ = col_found;
    Qt::SortOrder sort_order_ = Qt::AscendingOrder;
};

// A-Z folded comparison of bytes, then (with raw_ties) the bytes
// themselves: -1, 0 or 1.
int fold_compare(std::string_view a, std::string_view b, bool raw_ties = true);
// The name, folder and extension parts of a path's bytes.
std::string_view name_part(std::string_view path);
std::string_view folder_part(std::string_view path);

// SPDX-License-Identifier: MIT
#include "GUI/ResultsModel.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QMimeData>

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "GUI/FileTypeLabels.h"
#include "GUI/INCLUDE/GLOBAL.h"
#include "GUI/ResultsActions.h"
#include "core/platform/files.h"
#include "search/Node.h"

namespace {

constexpr MimeGlobs::TypeId type_not_read = UINT16_MAX;
// A sort or a filter of the rows is shared out over this many threads at
// most, the window thread one of them.
constexpr unsigned most_threads = 8;

// Runs work(part, begin, end) for `parts` consecutive slices of [0, n), side
// by side, and returns when all are done. The window thread takes the first
// slice; the others only read what the window thread does not change
// meanwhile.
template <typename Work> void in_slices(std::size_t n, unsigned parts, const Work& work) {
    const auto bound = [n, parts](unsigned part) { return n * part / parts; };
    std::vector<std::jthread> others;
    others.reserve(parts - 1);
    for (unsigned part = 1; part < parts; ++part)
        others.emplace_back([&work, &bound, part] { work(part, bound(part), bound(part + 1)); });
    work(0u, bound(0), bound(1));
}

// std::sort on `parts` threads: the slices of in_slices sorted side by side,
// then merged in pairs, each round's merges side by side. The same order as
// std::sort wherever `less` orders every two elements.
template <typename T, typename Less>
void sort_in_parts(std::vector<T>& items, unsigned parts, const Less& less) {
    const std::size_t n = items.size();
    in_slices(n, parts, [&](unsigned, std::size_t begin, std::size_t end) {
        std::sort(items.begin() + static_cast<std::ptrdiff_t>(begin),
                  items.begin() + static_cast<std::ptrdiff_t>(end), less);
    });
    const auto at = [&items, n, parts](unsigned part) {
        return items.begin() + static_cast<std::ptrdiff_t>(n * std::min(part, parts) / parts);
    };
    for (unsigned width = 1; width < parts; width *= 2) {
        std::vector<std::jthread> merges;
        for (unsigned part = 0; part + width < parts; part += 2 * width)
            merges.emplace_back(
                [&less, first = at(part), middle = at(part + width), last = at(part + 2 * width)] {
                    std::inplace_merge(first, middle, last, less);
                });
    }
}

struct FoldTable {
    unsigned char to[256];
    FoldTable() {
        for (int c = 0; c < 256; ++c)
            to[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
};
const FoldTable fold;

uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The local time packed so that its order as a number is its order as a time.
uint64_t pack_time(const Node& node) {
    return (static_cast<uint64_t>(std::max(node.year(), 0)) << 40) |
           (static_cast<uint64_t>(node.month() & 0xff) << 32) |
           (static_cast<uint64_t>(node.day() & 0xff) << 24) |
           (static_cast<uint64_t>(node.hour() & 0xff) << 16) |
           (static_cast<uint64_t>(node.minute() & 0xff) << 8) |
           static_cast<uint64_t>(node.second() & 0xff);
}

QString show_time(uint64_t stamp) {
    if (stamp == 0)
        return QString();
    return global::show_local_time(
        static_cast<int>(stamp >> 40), static_cast<int>((stamp >> 32) & 0xff),
        static_cast<int>((stamp >> 24) & 0xff), static_cast<int>((stamp >> 16) & 0xff),
        static_cast<int>((stamp >> 8) & 0xff), static_cast<int>(stamp & 0xff));
}

QString decode(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Whether the folded needle lies in the bytes, A-Z folded. The places where
// its first byte (in either case) stands are found eight bytes at a time.
bool holds_folded(std::string_view hay, const QByteArray& needle) {
    const std::size_t n = static_cast<std::size_t>(needle.size());
    if (n == 0)
        return true;
    if (hay.size() < n)
        return false;
    const auto* h = reinterpret_cast<const unsigned char*>(hay.data());
    const auto* k = reinterpret_cast<const unsigned char*>(needle.constData());
    const unsigned char first = k[0];
    const unsigned char upper = first >= 'a' && first <= 'z' ? first - 'a' + 'A' : first;
    const std::size_t last = hay.size() - n;
    const auto rest_matches = [h, k, n](std::size_t at) {
        std::size_t j = 1;
        while (j < n && fold.to[h[at + j]] == k[j])
            ++j;
        return j == n;
    };
    constexpr uint64_t ones = 0x0101010101010101u;
    constexpr uint64_t highs = 0x8080808080808080u;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t lower_bytes = ones * first;
        const uint64_t upper_bytes = ones * upper;
        // The lowest byte marked is the first that equals; bytes above it
        // may be marked wrongly, and are looked at again.
        const auto equal_bytes = [](uint64_t x) { return (x - ones) & ~x & highs; };
        while (i <= last && i + 8 <= hay.size()) {
            const uint64_t v = load8(hay.data() + i);
            const uint64_t marked = equal_bytes(v ^ lower_bytes) | equal_bytes(v ^ upper_bytes);
            if (marked == 0) {
                i += 8;
                continue;
            }
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(marked) / 8);
            if (at > last)
                return false;
            if (rest_matches(at))
                return true;
            i = at + 1;
        }
    }
    for (; i <= last; ++i)
        if (fold.to[h[i]] == first && rest_matches(i))
            return true;
    return false;
}

constexpr const char* headers[ResultsModel::column_count] = {
    QT_TRANSLATE_NOOP("ResultsModel", "Name"), QT_TRANSLATE_NOOP("ResultsModel", "Folder"),
    QT_TRANSLATE_NOOP("ResultsModel", "Size"), QT_TRANSLATE_NOOP("ResultsModel", "Modified"),
    QT_TRANSLATE_NOOP("ResultsModel", "Type"), QT_TRANSLATE_NOOP("ResultsModel", "Found order")};

// The key the name or folder column sorts a path by.
std::string_view text_key(int column, std::string_view path) {
    return column == ResultsModel::col_folder ? folder_part(path) : name_part(path);
}

// A text a row sorts by, with a head: the first eight folded bytes after
// what the same text of every row being sorted shares, as a number. Heads
// that differ order their texts as fold_compare does (a text that ends
// within its head is padded with 0, below any byte of a path, so it sorts
// before the texts it begins). A text compared outside a sort of all rows
// has head 0.
struct HeadedText {
    std::string_view text;
    uint64_t head = 0;
};

// Where the heads of a sort end, for the keys and for the names; 0 where no
// heads were made.
struct HeadEnds {
    std::size_t key = 0;
    std::size_t name = 0;
};

int headed_compare(const HeadedText& a, const HeadedText& b, std::size_t head_end, bool raw_ties) {
    if (a.head != b.head)
        return a.head < b.head ? -1 : 1;
    // Equal heads of a text that ends within its head are equal texts once
    // folded (no byte of a path is 0): the bytes need not be read.
    if (!raw_ties && (a.text.size() < head_end || b.text.size() < head_end))
        return 0;
    return fold_compare(a.text, b.text, raw_ties);
}

// The one order of two rows by a text column, before the walk order breaks
// ties: the name column tells case apart; folder and type fold it and then
// go by the name, folded. The sort of all rows and the merge of a batch both
// use it, so they cannot disagree.
int text_order(int column, const HeadedText& key_a, const HeadedText& name_a,
               const HeadedText& key_b, const HeadedText& name_b, const HeadEnds& ends = {}) {
    if (column == ResultsModel::col_name)
        return headed_compare(name_a, name_b, ends.name, true);
    const int c = headed_compare(key_a, key_b, ends.key, false);
    return c != 0 ? c : headed_compare(name_a, name_b, ends.name, false);
}

// The order of two rows by type: the place of the type's text, then the
// name, folded, as the folder column goes.
int type_order(uint32_t rank_a, const HeadedText& name_a, uint32_t rank_b, const HeadedText& name_b,
               std::size_t name_end = 0) {
    if (rank_a != rank_b)
        return rank_a < rank_b ? -1 : 1;
    return headed_compare(name_a, name_b, name_end, false);
}

} // namespace

int fold_compare(std::string_view a, std::string_view b, bool raw_ties) {
    const std::size_t n = std::min(a.size(), b.size());
    int raw = 0; // the first difference of the bytes themselves
    std::size_t i = 0;
    for (;;) {
        while (i + 8 <= n && load8(a.data() + i) == load8(b.data() + i))
            i += 8;
        while (i < n && a[i] == b[i])
            ++i;
        if (i == n)
            break;
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        if (fold.to[ca] != fold.to[cb])
            return fold.to[ca] < fold.to[cb] ? -1 : 1;
        if (raw == 0)
            raw = ca < cb ? -1 : 1;
        ++i;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return raw_ties ? raw : 0;
}

std::string_view name_part(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folder_part(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string_view();
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

void ResultsModel::Batch::add(const Node& node) {
    const Node::PathPieces path = node.full_path_pieces();
    paths.append_joined({path.drive, path.path, path.slash, path.name});
    sizes.push_back(node.size());
    stamps.push_back(pack_time(node));
}

void ResultsModel::Batch::clear() {
    paths.clear();
    sizes.clear();
    stamps.clear();
}

ResultsModel::ResultsModel(QObject* parent)
    : QAbstractTableModel(parent), labels_(&FileTypeLabels::shared()) {}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown().size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

ResultsModel::Id ResultsModel::id_of(int row) const {
    return shown()[static_cast<std::size_t>(row)];
}

std::string_view ResultsModel::path_of(Id id) const {
    return paths_.at(id);
}

MimeGlobs::TypeId ResultsModel::type_of(Id id) const {
    MimeGlobs::TypeId& type = types_[id];
    if (type == type_not_read)
        type = labels_->type_of_name(name_part(path_of(id)));
    return type;
}

void ResultsModel::rank_types(Id first, Id end) {
    // The database is read-only once loaded; each row's type is its own.
    in_slices(end - first, parts_for(end - first), [&](unsigned, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            type_of(first + static_cast<Id>(i));
    });
    bool fresh = false;
    for (Id id = first; id < end; ++id) {
        const MimeGlobs::TypeId type = types_[id];
        if (type >= type_ranked_.size())
            type_ranked_.resize(static_cast<std::size_t>(type) + 1, false);
        if (!type_ranked_[type]) {
            type_ranked_[type] = true;
            fresh = true;
        }
    }
    if (!fresh)
        return;
    std::vector<MimeGlobs::TypeId> ranked;
    for (std::size_t type = 0; type < type_ranked_.size(); ++type)
        if (type_ranked_[type])
            ranked.push_back(static_cast<MimeGlobs::TypeId>(type));
    std::vector<QString> text(type_ranked_.size());
    for (MimeGlobs::TypeId type : ranked)
        text[type] = labels_->description(type);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(ranked.begin(), ranked.end(), [&](MimeGlobs::TypeId a, MimeGlobs::TypeId b) {
        const int c = collator.compare(text[a], text[b]);
        return c != 0 ? c < 0 : a < b;
    });
    type_rank_.resize(type_ranked_.size(), 0);
    for (std::size_t i = 0; i < ranked.size(); ++i)
        type_rank_[ranked[i]] = static_cast<uint32_t>(i);
}

QString ResultsModel::type_text(int row) const {
    return labels_->description(type_of(id_of(row)));
}

QString ResultsModel::mime_type(int row) const {
    return labels_->mime_name(type_of(id_of(row)));
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const Id id = id_of(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == col_size || index.column() == col_found
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role == MimeTypeRole)
        return labels_->mime_name(type_of(id));
    if (role == Qt::DecorationRole && index.column() == col_name)
        return labels_->icon(type_of(id));
    if (role == Qt::ToolTipRole) {
        if (index.column() == col_size)
            return FormatByteCount(sizes_[id]);
        if (index.column() == col_type)
            return labels_->mime_name(type_of(id));
        return decode(path_of(id));
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case col_name:
        return decode(name_part(path_of(id)));
    case col_folder:
        return decode(folder_part(path_of(id)));
    case col_size:
        return FormatSize(sizes_[id]);
    case col_modified:
        return show_time(stamps_[id]);
    case col_type:
        return labels_->description(type_of(id));
    case col_found:
        return QString::number(found_[id]);
    default:
        return QVariant();
    }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= column_count)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QCoreApplication::translate("ResultsModel", headers[section]);
}

Qt::ItemFlags ResultsModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ResultsModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list"), QStringLiteral("text/plain")};
}

QMimeData* ResultsModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<QByteArray> paths;
    for (int row : rows)
        paths << line(row);
    return PathsMimeData(paths);
}

Qt::DropActions ResultsModel::supportedDragActions() const {
    return Qt::CopyAction | Qt::LinkAction;
}

QByteArray ResultsModel::line(int row) const {
    const std::string_view bytes = path_of(id_of(row));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

unsigned ResultsModel::found_position(int row) const {
    return found_[id_of(row)];
}

uint64_t ResultsModel::size_at(int row) const {
    return sizes_[id_of(row)];
}

QDateTime ResultsModel::modified_at(int row) const {
    const uint64_t stamp = stamps_[id_of(row)];
    if (stamp == 0)
        return QDateTime();
    return QDateTime(QDate(static_cast<int>(stamp >> 40), static_cast<int>((stamp >> 32) & 0xff),
                           static_cast<int>((stamp >> 24) & 0xff)),
                     QTime(static_cast<int>((stamp >> 16) & 0xff),
                           static_cast<int>((stamp >> 8) & 0xff), static_cast<int>(stamp & 0xff)));
}

std::size_t ResultsModel::memory_bytes() const {
    return paths_.memory_bytes() + sizes_.capacity() * sizeof(uint64_t) +
           stamps_.capacity() * sizeof(uint64_t) + found_.capacity() * sizeof(uint32_t) +
           types_.capacity() * sizeof(MimeGlobs::TypeId) + order_.capacity() * sizeof(Id) +
           view_.capacity() * sizeof(Id);
}

void ResultsModel::shown_lines(ResultList& out, bool& all) const {
    out.clear();
    all = !filtered_ && sort_column_ == col_found && sort_order_ == Qt::AscendingOrder;
    if (all)
        return;
    for (Id id : shown())
        out.append(path_of(id));
}

// The order of sort_all, row by row: the text columns through text_order.
int ResultsModel::compare(Id a, Id b) const {
    int c = 0;
    switch (sort_column_) {
    case col_name:
    case col_folder: {
        const std::string_view pa = path_of(a);
        const std::string_view pb = path_of(b);
        c = text_order(sort_column_, {text_key(sort_column_, pa)}, {name_part(pa)},
                       {text_key(sort_column_, pb)}, {name_part(pb)});
        break;
    }
    case col_type:
        c = type_order(type_rank_[type_of(a)], {name_part(path_of(a))}, type_rank_[type_of(b)],
                       {name_part(path_of(b))});
        break;
    case col_size:
        c = sizes_[a] < sizes_[b] ? -1 : sizes_[a] > sizes_[b] ? 1 : 0;
        break;
    case col_modified:
        c = stamps_[a] < stamps_[b] ? -1 : stamps_[a] > stamps_[b] ? 1 : 0;
        break;
    default:
        break;
    }
    if (c == 0)
        c = a < b ? -1 : a > b ? 1 : 0; // the walk order
    return c;
}

bool ResultsModel::before(Id a, Id b) const {
    return sort_order_ == Qt::AscendingOrder ? compare(a, b) < 0 : compare(b, a) < 0;
}

void ResultsModel::sort_all() {
    const bool ascending = sort_order_ == Qt::AscendingOrder;
    const std::size_t n = order_.size();
    if (sort_column_ == col_found || sort_column_ < 0) {
        for (std::size_t i = 0; i < n; ++i)
            order_[i] = static_cast<Id>(ascending ? i : n - 1 - i);
        return;
    }
    if (sort_column_ == col_size || sort_column_ == col_modified) {
        const std::vector<uint64_t>& key = sort_column_ == col_size ? sizes_ : stamps_;
        sort_in_parts(order_, parts_for(n), [&](Id a, Id b) {
            if (key[a] != key[b])
                return ascending ? key[a] < key[b] : key[a] > key[b];
            return ascending ? a < b : a > b;
        });
        return;
    }
    // The text columns. Each row's key and name are found once and sorted
    // beside the row with their heads: most comparisons end at a head,
    // without reading the paths again (each read is a likely cache miss at a
    // million rows).
    struct Keyed {
        HeadedText key;
        HeadedText name;
        Id id;
        uint32_t type_rank;
    };
    std::vector<Keyed> keyed(n);
    const int column = sort_column_;
    if (column == col_type)
        rank_types(0, static_cast<Id>(n));
    // Every row sorts by its own key with the walk order breaking ties, so
    // the rows can be read in the order they are stored. The types are all
    // known by now: type_of only reads them.
    const unsigned parts = parts_for(n);
    in_slices(n, parts, [&](unsigned, std::size_t begin, std::size_t end) {
        std::size_t chunk = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const Id id = static_cast<Id>(i);
            const std::string_view path = paths_.at(id, chunk);
            keyed[i] = {{text_key(column, path)},
                        {name_part(path)},
                        id,
                        column == col_type ? type_rank_[type_of(id)] : 0};
        }
    });
    // Returns where the heads end.
    const auto set_heads = [&keyed, parts](HeadedText Keyed::*field) {
        std::size_t skip = keyed.empty() ? 0 : (keyed[0].*field).text.size();
        for (const Keyed& k : keyed) {
            const std::string_view a = (keyed[0].*field).text;
            const std::string_view b = (k.*field).text;
            std::size_t i = 0;
            const std::size_t limit = std::min({skip, a.size(), b.size()});
            while (i < limit && a[i] == b[i])
                ++i;
            skip = i;
        }
        const std::size_t end = skip + 8;
        in_slices(keyed.size(), parts, [&](unsigned, std::size_t first, std::size_t last) {
            for (std::size_t i = first; i < last; ++i) {
                HeadedText& t = keyed[i].*field;
                uint64_t head = 0;
                for (std::size_t at = skip; at < end; ++at)
                    head =
                        (head << 8) |
                        (at < t.text.size() ? fold.to[static_cast<unsigned char>(t.text[at])] : 0u);
                t.head = head;
            }
        });
        return end;
    };
    HeadEnds ends;
    // By name the key is the name: its head alone decides; by type the
    // type's place does.
    if (column == col_folder)
        ends.key = set_heads(&Keyed::key);
    ends.name = set_heads(&Keyed::name);
    const auto less = [column, ascending, ends](const Keyed& x, const Keyed& y) {
        int c = column == col_type ? type_order(x.type_rank, x.name, y.type_rank, y.name, ends.name)
                                   : text_order(column, x.key, x.name, y.key, y.name, ends);
        if (c == 0)
            c = x.id < y.id ? -1 : 1;
        return ascending ? c < 0 : c > 0;
    };
    sort_in_parts(keyed, parts, less);
    for (std::size_t i = 0; i < n; ++i)
        order_[i] = keyed[i].id;
}

bool ResultsModel::passes(Id id, std::size_t& chunk) const {
    const std::string_view path = paths_.at(id, chunk);
    if (filter_ascii_)
        return holds_folded(path, filter_bytes_);
    return decode(path).contains(filter_text_, Qt::CaseInsensitive);
}

unsigned ResultsModel::parts_for(std::size_t rows) const {
    return rows < parallel_rows_ ? 1 : std::clamp(usable_cores(), 1u, most_threads);
}

void ResultsModel::rebuild_view(const std::vector<Id>& candidates) {
    const std::size_t n = candidates.size();
    const unsigned parts = parts_for(n);
    // Each slice keeps its rows at the start of its own place in the view,
    // then they close up: one allocation, no growing.
    std::vector<Id> view(n);
    std::vector<std::size_t> kept(parts, 0);
    std::vector<std::size_t> starts(parts, 0);
    in_slices(n, parts, [&](unsigned part, std::size_t begin, std::size_t end) {
        std::size_t out = begin;
        std::size_t chunk = 0;
        for (std::size_t i = begin; i < end; ++i)
            if (passes(candidates[i], chunk))
                view[out++] = candidates[i];
        starts[part] = begin;
        kept[part] = out - begin;
    });
    std::size_t total = 0;
    for (unsigned part = 0; part < parts; ++part) {
        const auto from = view.begin() + static_cast<std::ptrdiff_t>(starts[part]);
        std::copy(from, from + static_cast<std::ptrdiff_t>(kept[part]),
                  view.begin() + static_cast<std::ptrdiff_t>(total));
        total += kept[part];
    }
    view.resize(total);
    view_.swap(view);
}

template <typename Change> void ResultsModel::relayout(Change change) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<Id> ids;
    ids.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before)
        ids.push_back(id_of(index.row()));
    change();
    std::unordered_map<Id, int> row_of;
    for (Id id : ids)
        row_of.emplace(id, -1);
    const std::vector<Id>& now = shown();
    for (std::size_t row = 0; row < now.size() && !row_of.empty(); ++row) {
        const auto found = row_of.find(now[row]);
        if (found != row_of.end())
            found->second = static_cast<int>(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = row_of[ids[static_cast<std::size_t>(i)]];
        after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= column_count)
        column = col_found;
    sort_column_ = column;
    sort_order_ = order;
    relayout([this] {
        sort_all();
        if (filtered_)
            rebuild_view(order_);
    });
}

void ResultsModel::set_filter(const QString& text) {
    if (text == filter_text_)
        return;
    const bool narrows = filtered_ && text.contains(filter_text_, Qt::CaseInsensitive);
    const QByteArray bytes = QFile::encodeName(text);
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    beginResetModel();
    filter_text_ = text;
    filter_ascii_ = ascii;
    filter_bytes_ = bytes;
    for (char& c : filter_bytes_)
        c = static_cast<char>(fold.to[static_cast<unsigned char>(c)]);
    filtered_ = !text.isEmpty();
    if (!filtered_) {
        std::vector<Id>().swap(view_);
    } else if (narrows) {
        // Every row that holds the longer text holds the shorter one too.
        const std::vector<Id> candidates = std::move(view_);
        rebuild_view(candidates);
    } else {
        rebuild_view(order_);
    }
    endResetModel();
}

void ResultsModel::added(Id first, Id end) {
    if (first == end)
        return;
    std::vector<Id> passing;
    std::size_t chunk = 0;
    if (filtered_)
        for (Id id = first; id < end; ++id)
            if (passes(id, chunk))
                passing.push_back(id);
    const std::size_t shown_new = filtered_ ? passing.size() : end - first;
    const int row = rowCount();
    if (shown_new > 0)
        beginInsertRows(QModelIndex(), row, row + static_cast<int>(shown_new) - 1);
    for (Id id = first; id < end; ++id)
        order_.push_back(id);
    view_.insert(view_.end(), passing.begin(), passing.end());
    if (shown_new > 0)
        endInsertRows();
    const bool walk_order = sort_column_ == col_found && sort_order_ == Qt::AscendingOrder;
    if (walk_order)
        return;
    if (sort_column_ == col_type)
        rank_types(first, end);
    // The new rows were shown at the end; now they move to their places.
    relayout([this, first, end, shown_new] {
        const auto less = [this](Id a, Id b) { return before(a, b); };
        const auto merge_tail = [&less](std::vector<Id>& list, std::size_t tail) {
            const auto middle = list.end() - static_cast<std::ptrdiff_t>(tail);
            std::sort(middle, list.end(), less);
            std::inplace_merge(list.begin(), middle, list.end(), less);
        };
        merge_tail(order_, end - first);
        if (filtered_)
            merge_tail(view_, shown_new);
    });
}

void ResultsModel::append(Batch& batch) {
    if (batch.empty())
        return;
    const Id first = paths_.count();
    paths_.take_all(batch.paths);
    sizes_.insert(sizes_.end(), batch.sizes.begin(), batch.sizes.end());
    stamps_.insert(stamps_.end(), batch.stamps.begin(), batch.stamps.end());
    for (Id id = first; id < paths_.count(); ++id)
        found_.push_back(next_found_++);
    types_.resize(paths_.count(), type_not_read);
    batch.clear();
    added(first, paths_.count());
}

void ResultsModel::append(ResultList& paths) {
    Batch batch;
    batch.paths.take_all(paths);
    batch.sizes.assign(batch.paths.count(), 0);
    batch.stamps.assign(batch.paths.count(), 0);
    append(batch);
}

void ResultsModel::clear() {
    beginResetModel();
    paths_.clear();
    std::vector<uint64_t>().swap(sizes_);
    std::vector<uint64_t>().swap(stamps_);
    std::vector<uint32_t>().swap(found_);
    std::vector<MimeGlobs::TypeId>().swap(types_);
    std::vector<Id>().swap(order_);
    std::vector<Id>().swap(view_);
    next_found_ = 1;
    endResetModel();
}

ResultsModel::Removed ResultsModel::remove_rows(const QList<int>& rows) {
    Removed removed;
    if (rows.isEmpty())
        return removed;
    std::vector<bool> gone(paths_.count(), false);
    for (int row : rows)
        if (row >= 0 && row < rowCount())
            gone[id_of(row)] = true;
    beginResetModel();
    // The kept files keep their walk order and their walk positions.
    std::vector<Id> new_id(paths_.count(), 0);
    ResultList paths;
    std::vector<uint64_t> sizes, stamps;
    std::vector<uint32_t> found;
    std::vector<MimeGlobs::TypeId> types;
    for (Id id = 0; id < paths_.count(); ++id) {
        if (gone[id]) {
            removed.paths.append(path_of(id));
            removed.sizes.push_back(sizes_[id]);
            removed.stamps.push_back(stamps_[id]);
            removed.found.push_back(found_[id]);
            continue;
        }
        new_id[id] = paths.count();
        paths.append(path_of(id));
        sizes.push_back(sizes_[id]);
        stamps.push_back(stamps_[id]);
        found.push_back(found_[id]);
        types.push_back(types_[id]);
    }
    const auto renumber = [&](std::vector<Id>& list) {
        std::vector<Id> kept;
        kept.reserve(list.size());
        for (Id id : list)
            if (!gone[id])
                kept.push_back(new_id[id]);
        list.swap(kept);
    };
    renumber(order_);
    renumber(view_);
    paths_ = std::move(paths);
    sizes_.swap(sizes);
    stamps_.swap(stamps);
    found_.swap(found);
    types_.swap(types);
    endResetModel();
    return removed;
}

void ResultsModel::restore(Removed& removed) {
    if (removed.empty())
        return;
    beginResetModel();
    // Both lists are in walk order: one merge by walk position keeps it.
    ResultList paths;
    std::vector<uint64_t> sizes, stamps;
    std::vector<uint32_t> found;
    std::vector<MimeGlobs::TypeId> types;
    const std::size_t total = paths_.count() + removed.paths.count();
    sizes.reserve(total);
    stamps.reserve(total);
    found.reserve(total);
    types.reserve(total);
    Id kept = 0;
    unsigned back = 0;
    while (kept < paths_.count() || back < removed.paths.count()) {
        const bool take_back = kept == paths_.count() ||
                               (back < removed.paths.count() && removed.found[back] < found_[kept]);
        if (take_back) {
            paths.append(removed.paths.at(back));
            sizes.push_back(removed.sizes[back]);
            stamps.push_back(removed.stamps[back]);
            found.push_back(removed.found[back]);
            // Found again when the row is shown.
            types.push_back(type_not_read);
            ++back;
        } else {
            paths.append(path_of(kept));
            sizes.push_back(sizes_[kept]);
            stamps.push_back(stamps_[kept]);
            found.push_back(found_[kept]);
            types.push_back(types_[kept]);
            ++kept;
        }
    }
    paths_ = std::move(paths);
    sizes_.swap(sizes);
    stamps_.swap(stamps);
    found_.swap(found);
    types_.swap(types);
    order_.resize(paths_.count());
    sort_all();
    if (filtered_)
        rebuild_view(order_);
    removed = Removed();
    endResetModel();
}

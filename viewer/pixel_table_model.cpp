/*
 * Serves the pixel table to Qt views, computing rows on demand. SetTable swaps the table and its
 * columns inside a model reset; data then fetches a row through a one-row cache and lets CellText
 * format it, while headerData takes titles and keys from the column descriptions.
 */
#include "viewer/pixel_table_model.h"

namespace sorvane::viewer {

// m_table is declared before m_columns, so it is already constructed when ColumnsOf reads it.
PixelTableModel::PixelTableModel(QObject* parent) : QAbstractTableModel(parent), m_columns(ColumnsOf(m_table)) {}

void PixelTableModel::SetTable(const PixelTable& table) {
  beginResetModel();
  m_table = table;
  m_columns = ColumnsOf(table);
  // Without this, a row cached from the old table would be shown for the same index in the new
  // one. The largest size_t can't match a listed row.
  m_cachedIndex = static_cast<std::size_t>(-1);
  endResetModel();
}

int PixelTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ListedRows(m_table));  // at most kMaxListedRows
}

int PixelTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// The reference is to the cache and its contents change on the next call for another row, so use
// it at once.
const PixelRow& PixelTableModel::RowAt(std::size_t i) const {
  if (i != m_cachedIndex) {
    m_cachedRow = PixelRowAt(m_table, i);
    m_cachedIndex = i;
  }
  return m_cachedRow;
}

QVariant PixelTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  const std::string text = CellText(RowAt(static_cast<std::size_t>(index.row())), ColumnAt(index.column()));
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant PixelTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
    // The base class numbers vertical sections from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const PixelColumn column = ColumnAt(section);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
      const std::string_view header = HeaderOf(column);
      return QString::fromUtf8(header.data(), static_cast<qsizetype>(header.size()));
    }
    case Qt::ToolTipRole: {
      // The name the copied text and the command line's CSV give this column.
      const std::string_view key = InfoOf(column).key;
      return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
    }
    default:
      return QAbstractTableModel::headerData(section, orientation, role);
  }
}

}  // namespace sorvane::viewer

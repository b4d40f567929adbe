#pragma once

// The pixel table as an item model: one row per listed pixel, the columns of viewer/pixel_table.h.
// Rows are computed when a view asks for them, so a new table costs nothing until it is shown and
// a view of any length scrolls at once.

#include <QAbstractTableModel>
#include <cstddef>
#include <vector>

#include "calc/coverage.h"
#include "viewer/pixel_table.h"

namespace sorvane::viewer {

class PixelTableModel : public QAbstractTableModel {
 public:
  explicit PixelTableModel(QObject* parent = nullptr);

  // Replaces the table (a model reset: views drop their selection).
  void SetTable(const PixelTable& table);
  const PixelTable& Table() const { return m_table; }
  PixelColumn ColumnAt(int section) const { return m_columns[static_cast<std::size_t>(section)]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const PixelRow& RowAt(std::size_t i) const;

  PixelTable m_table;
  std::vector<PixelColumn> m_columns;
  // A view asks for every column of a row in turn: the last row computed is kept.
  mutable std::size_t m_cachedIndex = static_cast<std::size_t>(-1);
  mutable PixelRow m_cachedRow;
};

}  // namespace sorvane::viewer

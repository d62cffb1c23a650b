#pragma once

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include "views/management/garage_search_picker.h"

// The picker's lines, in the caller's order.
class GarageSearchPickerModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { subtitleRole = Qt::UserRole + 1 };

    GarageSearchPickerModel(QList<GarageSearchPickerEntry> entries, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const GarageSearchPickerEntry& entry(int row) const { return _entries.at(row); }

private:
    QList<GarageSearchPickerEntry> _entries;
};

// Keeps the lines whose entry matches the query; an empty query keeps them all. No sorting.
class GarageSearchPickerFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit GarageSearchPickerFilter(QObject* parent);
    // `query` is taken trimmed and lower-cased.
    void setQuery(const QString& query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString _query;
};

// A line at least 48 high: the title in bold, the second line muted under it, a thin divider.
class GarageSearchPickerDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

#pragma once

#include <vector>

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QVariantMap>

// The parked tickets as the list shows them, newest first.
class ParkedOrdersListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ParkedOrdersListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setRows(const QList<QVariantMap>& rows);
    const QVariantMap* row(int index) const;
    QList<QVariantMap> rows() const { return QList<QVariantMap>(_rows.cbegin(), _rows.cend()); }

private:
    std::vector<QVariantMap> _rows;
};

// Paints a parked ticket's card: age colour, name and amount, note, tags, delete and resume.
class ParkedOrdersCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit ParkedOrdersCardDelegate(ParkedOrdersListModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the bin and "Reprendre" are drawn on `card` (the row's rectangle) in a view laid out
    // in `direction`: at the left end of an Arabic card, where they are tapped too.
    QRect deleteRect(const QRect& card, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    QRect resumeRect(const QRect& card, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    // The tags of a row: customer, quantity, time, and the age tag.
    static QStringList tags(const QVariantMap& row, const QDateTime& now);

signals:
    void resumeRequested(int row);
    void deleteRequested(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    ParkedOrdersListModel* _model;
};

#pragma once

#include <QList>
#include <QRect>
#include <QStyledItemDelegate>

#include "views/management/sales_documents_model.h"

// Paints a document card (reference, customer, date, payment and ERP chips, amount, and the
// row's action capsules) and turns a tap on a capsule into `actionTriggered`. Wide cards hold
// everything on one line; compact cards stack the information and the amount above a divider
// and wrap the capsules below it.
class SalesDocumentsDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit SalesDocumentsDelegate(const SalesDocumentsModel& model, QObject* parent = nullptr);

    void setCompact(bool compact) { _compact = compact; }
    bool isCompact() const { return _compact; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the capsules of a row stand, left to right before mirroring (for a right-to-left
    // screen they are mirrored like the rest of the card). Tests tap them there.
    QList<QRect> actionRects(const QRect& rowRect, int count, Qt::LayoutDirection direction) const;
    static constexpr int capsuleSize = 44;
    static constexpr int capsuleGap = 6;

signals:
    void actionTriggered(int row, SalesDocumentsModel::Action action);

private:
    int compactHeight(int width, int count) const;
    int hitAction(const QPoint& pos, const QStyleOptionViewItem& option, int row) const;

    const SalesDocumentsModel& _model;
    bool _compact = false;
};

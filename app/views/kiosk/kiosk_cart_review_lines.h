#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include "models/cart_item.h"
#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_palette.h"

// The kiosk cart's lines, one row each, in the order they were added.
class KioskCartLinesModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setLines(const QList<CartItem>& lines);
    const QList<CartItem>& lines() const { return _lines; }
    const CartItem* lineAt(const QModelIndex& index) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<CartItem> _lines;
};

// Paints one cart line card: the dish, its options and note, the quantity stepper, the line
// total and the remove button; on one row, or two when the screen is compact.
class KioskCartLineDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Look {
        RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
        KioskPalette palette;
        bool compact = false;
    };
    enum class Zone { none, minus, plus, remove };

    using QStyledItemDelegate::QStyledItemDelegate;
    void setLook(const Look& look) { _look = look; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The card's parts inside a cell (the cell holds the 14 between cards).
    struct Parts {
        QRectF card, picture, text, stepper, minus, plus, total, remove;
    };
    Parts partsFor(const QRect& cell, double textHeight, Qt::LayoutDirection direction) const;
    Zone zoneAt(const QRect& cell, const CartItem& line, const QPoint& position, Qt::LayoutDirection direction) const;
    double textHeight(const CartItem& line, double width) const;
    double textWidthFor(double cellWidth) const;

private:
    Look _look;
};

// The list of cart lines; its steppers and remove buttons report the line index they were
// drawn for.
class KioskCartLinesView : public QListView {
    Q_OBJECT

public:
    explicit KioskCartLinesView(QWidget* parent = nullptr);

    void setLines(const QList<CartItem>& lines, const KioskCartLineDelegate::Look& look);
    void setMargins(int left, int top, int right, int bottom) { setViewportMargins(left, top, right, bottom); }
    KioskCartLinesModel* linesModel() const { return _model; }
    KioskCartLineDelegate* lineDelegate() const { return _delegate; }
    // The centre of a line's control, in viewport coordinates.
    QPoint pointOf(int row, KioskCartLineDelegate::Zone zone) const;

signals:
    void quantityChangeRequested(int index, int delta);
    void removeRequested(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KioskCartLinesModel* _model = nullptr;
    KioskCartLineDelegate* _delegate = nullptr;
};

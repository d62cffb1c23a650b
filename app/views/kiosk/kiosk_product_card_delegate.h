#pragma once

#include <QStyledItemDelegate>

#include "models/product.h"
#include "models/restaurant_visual_identity.h"
#include "views/kiosk/kiosk_palette.h"

// Paints the kiosk's dish cards: the grid card (picture over the name, the price and the
// "Personnaliser" and "Ajouter" buttons) or the wide editorial card (picture beside them). Each
// cell holds one card of `cardSize` followed by the spacing to the next cell.
class KioskProductCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Look {
        RestaurantVisualIdentity identity = RestaurantVisualIdentity::defaults();
        KioskPalette palette;
        bool editorial = false;
        QSize cardSize { 240, 320 };
        int spacing = 18;
    };

    enum class Zone { none, card, customize, add };

    explicit KioskProductCardDelegate(QObject* parent = nullptr);

    void setLook(const Look& look) { _look = look; }
    const Look& look() const { return _look; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // A grid card narrower than 210 uses the smaller type and buttons.
    static bool isNarrow(double cardWidth) { return cardWidth < 210; }
    // The card of a cell, and where a tap on it lands.
    QRectF cardRect(const QRect& cell) const;
    Zone zoneAt(const QRect& cell, const QPoint& position, Qt::LayoutDirection direction) const;
    QRectF customizeRect(const QRectF& card, Qt::LayoutDirection direction) const;
    QRectF addRect(const QRectF& card, Qt::LayoutDirection direction) const;

private:
    void paintGrid(QPainter& p, const QRectF& card, const Product& product, Qt::LayoutDirection direction) const;
    void paintEditorial(QPainter& p, const QRectF& card, const Product& product, Qt::LayoutDirection direction) const;
    void paintButtons(QPainter& p, const QRectF& card, bool narrow, Qt::LayoutDirection direction) const;

    Look _look;
};

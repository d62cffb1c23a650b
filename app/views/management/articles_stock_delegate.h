#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QStyledItemDelegate>

#include <functional>

#include "models/product.h"

// Paints one product card of the articles tab: picture, label, "86" badge and price on the
// first line; ref, category, barcode, stock pill, cost and flag badges flowing on the next
// lines; and four touch actions, at the card's end on a wide list or under a divider on a
// narrow one. All rows of one width have one height, so that the list lays out a catalogue of
// any size without measuring each row; the meta line flows over as many lines as that width
// allows. Holds no product data: products come from the ArticlesStockModel it paints.
class ArticlesStockDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { none = -1, edit = 0, label = 1, stock = 2, remove = 3 };

    // From this width of the list on, the actions stand at the end of the card.
    static constexpr int kWideCardWidth = 640;
    static constexpr int kCardMinHeight = 68;
    static constexpr int kActionSize = 44;

    struct RowGeometry {
        QRectF card;
        QRectF picture;
        QRectF info;       // label line and meta lines, picture excluded
        QRectF divider;    // empty on a wide card
        QRectF actions[4]; // in the order of Action
        int metaLines = 1;
        bool wide = true;
    };

    explicit ArticlesStockDelegate(QObject* parent = nullptr);

    // Whether purchase costs are shown, asked at each paint (the answer may change at any time).
    void setCostsVisible(std::function<bool()> costsVisible) { _costsVisible = std::move(costsVisible); }
    // The widget whose palette tells the theme: the list's own is see-through.
    void setThemeContext(const QWidget* context) { _themeContext = context; }

    static int rowHeightFor(int width);
    static RowGeometry geometry(const QRect& cell, Qt::LayoutDirection direction);
    static Action actionAt(const QRect& cell, const QPointF& point, Qt::LayoutDirection direction);
    static QString actionToolTip(Action action);
    // "• Coût HT : " and the cost, or "• Coût : ••••" when costs are hidden.
    static QString costText(const Product& product, bool visible);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    // A tap on one of a card's actions; `anchor` is the action's rectangle in the view's
    // viewport, where a menu opens.
    void actionTriggered(ArticlesStockDelegate::Action action, const QModelIndex& index, const QRect& anchor);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    std::function<bool()> _costsVisible;
    const QWidget* _themeContext = nullptr;
    // The action pressed and not released yet, so that a release elsewhere does nothing.
    Action _pressedAction = Action::none;
    QPersistentModelIndex _pressedIndex;
};

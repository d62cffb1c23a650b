#pragma once

#include <optional>

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

class CartItem;
class QAbstractItemView;
class QHelpEvent;
class CartPanelLinesModel;
class SecondTapFilter;

// Paints one ticket line of the ticket column and turns taps on its controls into signals.
// The controls are drawn, not widgets, so that a ticket of any length costs one view; their
// places come from one geometry function shared by painting and hit testing.
class CartPanelLineDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Part {
        none,
        minus,
        plus,
        discountChip,
        discountClear,
        imeiChip,
        actionDetails,
        actionDiscount,
        actionWeigh,
        actionDuplicate,
        actionDelete,
    };

    struct Chip {
        enum Kind { discount, imei, serial, note } kind = note;
        QRect rect;
        QRect clear; // the discount chip's close button
        QString text;
        QString icon;
    };

    struct Geometry {
        int height = 0;
        QRect label;
        QRect total;
        QRect info;
        QRect minus;
        QRect quantity;
        QRect plus;
        QList<Chip> chips;
        QList<QPair<Part, QRect>> actions;
    };

    // Given its list as parent, it follows the list's double taps (see SecondTapFilter).
    explicit CartPanelLineDelegate(CartPanelLinesModel* model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where each control of row `row` sits inside `rect` (the row's rectangle in the view).
    Geometry geometry(const QRect& rect, int row, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    Part partAt(const QRect& rect, int row, const QPoint& point, Qt::LayoutDirection direction = Qt::LeftToRight) const;

    // The identifier of a drawn control ("cart_item_discount_clear_btn_2", "cart_row_duplicate_btn_2"),
    // empty for the controls that carry none; and the control an identifier names.
    static QString partKey(Part part, int row);
    std::optional<QRect> rectForKey(const QRect& rect, int row, const QString& key, Qt::LayoutDirection direction = Qt::LeftToRight) const;

    // The discount text of a line: "-10%" or "-2.50 DH".
    static QString discountText(const CartItem& line, const QString& currencySymbol);
    static bool hasCustomPrice(const CartItem& line);
    static QString infoText(const CartItem& line);
    // The tooltip of a drawn control of `line`, empty for the controls that carry none.
    static QString tooltipFor(Part part, const CartItem& line, const QString& currencySymbol);

    // Where the icon and the caption of a captioned action button go: side by side in the
    // middle of `button`, the icon leading (on the right under Arabic), the caption free to run
    // to the trailing edge rather than be cut.
    struct ActionContent {
        QRect icon;
        QRect caption;
    };
    static ActionContent actionContent(const QRect& button, int captionAdvance, Qt::LayoutDirection direction);

    // How far row `row` is dragged toward the leading edge, 0 when it is not.
    int swipeOffset(int row) const { return row == _dragRow ? _dragOffset : 0; }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void rowTapped(int row);
    void rowDoubleTapped(int row);
    void partActivated(int row, CartPanelLineDelegate::Part part);
    // A swipe from the trailing edge toward the leading edge.
    void rowSwiped(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The red "Supprimer" band a dragged row uncovers on its trailing side.
    static void paintSwipeBand(QPainter* painter, const QStyleOptionViewItem& option, int offset);
    void endDrag();

    CartPanelLinesModel* _model;
    QPoint _pressPos;
    int _pressRow = -1;
    SecondTapFilter* _secondTaps = nullptr;
    QAbstractItemView* _view = nullptr;
    // Kept apart: its events still come while the view is taken down, when `_view` no longer
    // answers as a view.
    QPointer<QWidget> _viewport;
    int _dragRow = -1;
    int _dragOffset = 0;
};

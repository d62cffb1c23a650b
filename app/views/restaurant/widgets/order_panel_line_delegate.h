#pragma once

#include <algorithm>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class CartItem;
class CartPanelLinesModel;

// Paints one line of the order panel's check: quantity, label and course, the kitchen status
// and the comp, discount and IMEI marks, the options and the note, and the amount. A selected
// line has a light blue ground and a blue bar on its leading edge. The marks are drawn, not
// widgets, so that a long check costs one view; one geometry function serves painting and
// hit testing.
class OrderPanelLineDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Chip {
        enum Kind { kitchen, comp, discount, imei } kind = kitchen;
        QString text;
        QString icon;
        QRect rect;
    };

    struct Geometry {
        int height = 0;
        QRect quantity;
        QRect label;
        QRect courseTag;
        QList<Chip> chips;
        QRect modifiers;
        QRect note;
        QRect amount;
        QRect fullAmount;
    };

    explicit OrderPanelLineDelegate(CartPanelLinesModel* model, QObject* parent = nullptr);

    // Outside table service a main-course line carries no course tag.
    void setTableService(bool on) { _tableService = on; }
    bool tableService() const { return _tableService; }
    // The height the selected row gives its action rows below its content (0: none).
    void setSelectedExtraHeight(int height) { _selectedExtra = std::max(0, height); }
    int selectedExtraHeight() const { return _selectedExtra; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    Geometry geometry(const QRect& rect, int row, const QFont& font, Qt::LayoutDirection direction = Qt::LeftToRight) const;

    // The texts a row shows, for the painting and for tests.
    static QString kitchenStatusText(const CartItem& line);
    static QString discountText(const CartItem& line);
    static QString modifiersText(const CartItem& line);
    static bool isDiscounted(const CartItem& line);
    bool showsCourseTag(const CartItem& line) const;

signals:
    void rowTapped(int row);
    void imeiChipTapped(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    CartPanelLinesModel* _model;
    bool _tableService = true;
    int _selectedExtra = 0;
    int _pressRow = -1;
};

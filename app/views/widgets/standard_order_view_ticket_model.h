#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStyledItemDelegate>

#include "models/cart_item.h"

// The lines of the active ticket for the standard order view: one row per line, the columns of
// the table (number, designation, quantity, unit price, discount, line total, actions). The
// compact layout shows the same rows in one column. A new list of the same length repaints
// only the rows whose line changed.
class StandardOrderTicketModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { number, designation, quantity, unitPrice, discount, lineTotal, actions, columnCount_ };

    explicit StandardOrderTicketModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setLines(const QList<CartItem>& lines, int selectedIndex);
    const CartItem* lineAt(int row) const { return row >= 0 && row < _lines.size() ? &_lines.at(row) : nullptr; }
    int selectedIndex() const { return _selected; }

    // Derived values of a line, shared by both layouts.
    static bool isDiscounted(const CartItem& line);
    static bool priceChanged(const CartItem& line);
    static double totalOf(const CartItem& line);

private:
    QList<CartItem> _lines;
    int _selected = -1;
};

// Paints the rows of the table (regular) or the stacked rows of the compact layout, and tells
// which part of a row a point falls on, so that the view runs the matching action.
class StandardOrderTicketDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    struct Settings {
        bool allowCustomPrice = true;
        bool singleItemDiscountAllowed = true;
        QString currencySymbol = QStringLiteral("DH");
        const QWidget* themeContext = nullptr;
    };
    enum class Part { none, row, minus, plus, unitPrice, discount, discountRemove, details, remove, imei };

    StandardOrderTicketDelegate(bool compact, QObject* parent = nullptr);
    void setSettings(const Settings& settings) { _settings = settings; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The part of the row (or cell) at `point`, in the coordinates of `rect`.
    Part partAt(const QModelIndex& index, const QRect& rect, const QPoint& point, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    // The rectangle of a part, for tests that press it.
    QRect partRect(const QModelIndex& index, const QRect& rect, Part part, Qt::LayoutDirection direction = Qt::LeftToRight) const;
    // The tooltip at `point` (empty for none).
    QString toolTipAt(const QModelIndex& index, const QRect& rect, const QPoint& point) const;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

    static QString formatTableQuantity(double quantity);
    static QString formatCompactQuantity(double quantity);
    static QString formatDiscountValue(double value, DiscountType type, const QString& currencySymbol);

private:
    void paintCell(QPainter& p, const QRect& rect, const CartItem& line, int row, int column, bool selected) const;
    void paintCompact(QPainter& p, const QRect& rect, const CartItem& line, int row, bool selected) const;
    QList<QPair<Part, QRectF>> compactParts(const CartItem& line, const QRect& rect) const;
    QList<QPair<Part, QRectF>> cellParts(const CartItem& line, const QRect& rect, int column) const;

    bool _compact;
    Settings _settings;
};

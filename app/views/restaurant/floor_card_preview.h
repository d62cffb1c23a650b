#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>

struct CartItem;

// One line of a table's check as its card previews it.
struct FloorCardPreviewLine {
    bool sent = false; // every unit already went to the kitchen
    QString quantity;  // "2×", "1.5×"
    QString label;
    QString detail; // the modifiers, then the note
    QString amount;

    static FloorCardPreviewLine of(const CartItem& item);
    // "2" within a millionth of a whole number, else one decimal ("0.5").
    static QString quantityText(double quantity);

    bool operator==(const FloorCardPreviewLine&) const = default;
};

class FloorCardPreviewModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { SentRole = Qt::UserRole + 1, QuantityRole, DetailRole, AmountRole };

    using QAbstractListModel::QAbstractListModel;

    // Resets only when the lines differ, so that the list keeps its scroll.
    void setLines(const QList<FloorCardPreviewLine>& lines);
    const QList<FloorCardPreviewLine>& lines() const { return _lines; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<FloorCardPreviewLine> _lines;
};

class FloorCardPreviewDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The lines of the check, as high as they need up to 150, scrolling beyond.
class FloorCardPreviewList : public QListView {
    Q_OBJECT

public:
    explicit FloorCardPreviewList(QWidget* parent = nullptr);

    FloorCardPreviewModel* previewModel() const { return _model; }
    void setLines(const QList<FloorCardPreviewLine>& lines);

    static constexpr int kMaxHeight = 150;

private:
    void fitHeight();

    FloorCardPreviewModel* _model;
};

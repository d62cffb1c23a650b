#pragma once

#include <functional>

#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

#include "views/management/variant_matrix_editor_model.h"

class QAbstractItemView;
class QLineEdit;

// Paints one card per variant row (colour dot, label, SKU chip, delete button, then the
// barcode with its generator button, the forced price and the stock) and edits the three
// texts in place: a tap on a field opens a line edit over it. Below `compactWidth` the
// price and stock go under the barcode. Mirrors in right-to-left.
class VariantMatrixEditorDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int compactWidth = 560;

    struct Layout {
        QRect dot, label, sku, remove;
        QRect captions[3];
        QRect fields[3];
        QRect generate;
    };
    // Logical (left-to-right) rectangles of a card filling `rect`.
    static Layout layoutOf(const QRect& rect);

    explicit VariantMatrixEditorDelegate(QWidget* themeContext, QObject* parent = nullptr);

    void setPriceHint(const QString& hint) { _priceHint = hint; }
    // Called with each editor made, its hint and whether it takes numbers.
    void setOnEditor(std::function<void(QLineEdit*, const QString&, bool)> onEditor) { _onEditor = std::move(onEditor); }
    // Opens the editor of `field` in the row of `index` (closing one open elsewhere).
    void editField(QAbstractItemView* view, const QModelIndex& index, VariantMatrixEditorModel::Field field);
    QLineEdit* currentEditor() const { return _current; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void removeRequested(int row);
    void generateBarcodeRequested(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

private:
    QPointer<QWidget> _theme;
    QString _priceHint;
    std::function<void(QLineEdit*, const QString&, bool)> _onEditor;
    mutable VariantMatrixEditorModel::Field _active = VariantMatrixEditorModel::barcode;
    mutable QPointer<QLineEdit> _current;
};

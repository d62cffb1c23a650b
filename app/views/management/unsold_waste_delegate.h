#pragma once

#include <QList>
#include <QRect>

#include "views/management/management_card_delegate.h"

// Paints one row of the unsold dialog (label, stock, the typed quantity between its minus and
// plus buttons, and "Tout"), tinted orange once a quantity is typed. A tap on a button is
// reported; a tap on the quantity asks for its field, which the delegate makes.
class UnsoldWasteDelegate : public ManagementCardDelegate {
    Q_OBJECT

public:
    enum class Action { minus, quantity, plus, all, none };

    explicit UnsoldWasteDelegate(QObject* parent = nullptr);

    // minus, quantity, plus, all, left to right.
    QList<QRect> controlRects(const QRect& rowRect) const;
    void setLocked(bool locked) { _locked = locked; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void actionTriggered(int row, UnsoldWasteDelegate::Action action);

private:
    bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) override;
    QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const override;

    bool _locked = false;
};

#pragma once

#include <QPoint>
#include <QPointer>
#include <QStyledItemDelegate>

// What the back office's card lists share: the widget whose theme the cards take (the list
// itself is see-through), rows of one size, and a left-button release or a tooltip request
// handed to what lies under the pointer.
class ManagementCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    void setThemeContext(QWidget* context) { _themeContext = context; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

protected:
    // Rows at least `minWidth` wide and `height` tall, the gaps between the cards included.
    ManagementCardDelegate(QObject* parent, int minWidth, int height);

    const QWidget* themeOf(const QStyleOptionViewItem& option) const;

    // A tap at `pos` on the row: whether it did something (the list then takes the release).
    virtual bool tapped(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) = 0;
    // The tooltip at `pos`; empty hides any tooltip.
    virtual QString tipAt(const QStyleOptionViewItem& option, const QModelIndex& index, QPoint pos) const = 0;

private:
    QPointer<QWidget> _themeContext;
    int _minWidth;
    int _height;
};

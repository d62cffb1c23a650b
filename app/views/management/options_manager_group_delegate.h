#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

// Paints one group card of the options manager (name, edit and delete buttons, scope on two
// lines at most, the requirement, bounds and option-count badges; tinted violet when it is the
// selected group) and tells what a tap hit: a button, or the card itself.
class OptionsManagerGroupDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { select, edit, remove };

    explicit OptionsManagerGroupDelegate(QObject* parent = nullptr);

    void setThemeContext(QWidget* context) { _themeContext = context; }

    // The edit and delete buttons of the card in `rowRect` (laid out left to right).
    QList<QRect> actionRects(const QRect& rowRect) const;
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, OptionsManagerGroupDelegate::Action action);

private:
    QPointer<QWidget> _themeContext;
};

#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStyledItemDelegate>

// Paints one option row of the options manager (a green "add" icon for a paid supplement, a
// blue check for an included choice; the name with its "Par défaut" and "Qté max" badges; the
// price; edit and delete buttons) and tells which button a tap hit.
class OptionsManagerOptionDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class Action { edit, remove };

    explicit OptionsManagerOptionDelegate(QObject* parent = nullptr);

    void setThemeContext(QWidget* context) { _themeContext = context; }

    QList<QRect> actionRects(const QRect& rowRect) const;
    static QString tooltipOf(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void actionTriggered(int row, OptionsManagerOptionDelegate::Action action);

private:
    QPointer<QWidget> _themeContext;
};

#pragma once

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QStyledItemDelegate>

// Paints one shift card of the sessions tab: the cashier and the float, the times and the
// takings (on one line when the card is wide enough, else two), the total, and the state: the
// "Ouverte" button of an open shift, the "Clôturée" frame of any other. Tells when the button
// was tapped.
class SessionsTabDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit SessionsTabDelegate(QObject* parent = nullptr);

    // The widget whose theme the cards take (the list itself is see-through).
    void setThemeContext(QWidget* context) { _themeContext = context; }
    // The width the cards are laid out for; narrower cards put the takings on a line of their own.
    void setCardWidth(int width);
    bool isTwoLine() const;

    // The takings of a card as drawn on a card of that width: on one line when they fit, else
    // broken between two tenders onto as many lines as they need.
    QStringList takingsLines(const QFont& font, const QModelIndex& index, int cardWidth) const;

    // Where the state button or frame sits in a row (logical, left to right).
    QRect stateRect(const QRect& rowRect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;

signals:
    void closeRequested(int row);

private:
    QPointer<QWidget> _themeContext;
    int _cardWidth = 1000;
};

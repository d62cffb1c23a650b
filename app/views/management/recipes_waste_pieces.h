#pragma once

#include <functional>

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QLabel;
class QListView;
class QPushButton;
class QWidget;

// The indicator pill and the filter chip that both tabs of the recipes and waste panel show.
class RecipesWasteKpiPill : public QFrame {
    Q_OBJECT

public:
    RecipesWasteKpiPill(const QString& name, const QString& icon, const QString& label, QWidget* parent);
    void setValue(const QString& value, const QColor& colour);
    QString valueText() const;

private:
    QString _icon;
    QLabel* _iconLabel = nullptr;
    QLabel* _label = nullptr;
    QLabel* _value = nullptr;
};

namespace RecipesWastePieces {

// A checkable chip at least 44 high: selected, tinted with `colour` and bordered in it, bold.
QPushButton* filterChip(const QString& name, const QString& text, QWidget* parent);
void styleFilterChip(QPushButton* chip, const QColor& colour, bool selected);
// A filled button with a white icon, 46 high.
QPushButton* actionButton(const QString& name, const QString& text, const QString& icon, const QColor& colour, QWidget* parent);
// A tab's figures, then the button `makeAction` builds in the row, on one wrapping row; the
// pills made are appended to `pills`.
struct PillSpec {
    QString name;
    QString icon;
    QString label;
};
QWidget* summaryRow(const QList<PillSpec>& specs, QList<RecipesWasteKpiPill*>& pills, const std::function<QPushButton*(QWidget* row)>& makeAction,
                    QWidget* parent);
// The list of a tab's cards, which differ in height (ingredient chips, notes) and grow as the
// width wraps them.
QListView* cardList(const QString& name, QAbstractItemModel* model, QAbstractItemDelegate* delegate, QWidget* parent);
// What stands in the list's place when it is empty: the muted icon, a bold title and a wrapped
// muted text, centred; under them the button `makeAction` builds in the page, if any.
QWidget* emptyState(const QString& name, const QString& icon, const QString& title, const QString& text, QWidget* parent,
                    const std::function<QPushButton*(QWidget* page)>& makeAction = {});

} // namespace RecipesWastePieces

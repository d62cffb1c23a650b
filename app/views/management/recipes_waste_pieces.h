#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;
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

} // namespace RecipesWastePieces

#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPushButton>
#include <QString>

#include <functional>

class QWidget;

// The choice controls of the "Identité & Thème" tab: option pills and colour swatches.
namespace StudioBrandChoices {

// A choice pill 46 high with an icon and a label; filled with the studio accent when selected.
QPushButton* optionPill(const QString& icon, const QString& label, QWidget* parent);
void setPillSelected(QPushButton* pill, bool selected);

// A dot 13 across filled with `colour`, ringed in the border colour.
QWidget* swatchDot(const QColor& colour, QWidget* parent);

} // namespace StudioBrandChoices

// A round colour swatch 42 across; selected: a ring and a check in the readable ink of its colour.
class StudioSwatchButton : public QAbstractButton {
    Q_OBJECT

public:
    StudioSwatchButton(const QString& hex, QWidget* parent = nullptr);

    const QString& hex() const { return _hex; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override { return QSize(42, 42); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _hex;
    QColor _colour;
    QColor _border;
    bool _selected = false;
};

#pragma once

#include <QColor>
#include <QPushButton>

class QLabel;

// A brush of the section dialog: a dot of the waiter's colour, the name, and how many tables
// of all floors are in that section. The chosen brush is filled with its colour (white dot and
// text); the others show the dot on the surface colour. A tap is the button's click.
class WaiterSectionBrushChip : public QPushButton {
    Q_OBJECT

public:
    WaiterSectionBrushChip(const QString& key, const QString& label, QWidget* parent = nullptr);

    void setLook(const QColor& colour, int count, bool selected);
    bool isChosen() const { return _selected; }
    int count() const { return _count; }
    QString label() const { return _label; }
    QColor colour() const { return _colour; }

private:
    QString _label;
    QColor _colour;
    int _count = -1;
    bool _selected = false;
    QLabel* _dot = nullptr;
    QLabel* _name = nullptr;
    QLabel* _badge = nullptr;
};

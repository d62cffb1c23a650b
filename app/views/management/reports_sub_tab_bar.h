#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

// The six views of the reports tab as one sideways-scrolling row of buttons on a recessed band;
// the shown one is tinted blue.
class ReportsSubTabBar : public QWidget {
    Q_OBJECT

public:
    explicit ReportsSubTabBar(QWidget* parent = nullptr);

    void showSelected(int index);
    QPushButton* button(int index) const { return index >= 0 && index < _buttons.size() ? _buttons.at(index) : nullptr; }

signals:
    void selected(int index);

private:
    QList<QPushButton*> _buttons;
};

#pragma once

#include <optional>

#include <QDialog>

#include "models/restaurant_table.h"

class QLabel;
class QPushButton;

// The covers dialog itself: 1 to 8 at a tap, a group count from 9 to 30, or "Ouvrir sans
// couverts" (one cover). Keys 1 to 8 pick too; Escape and the close button answer none.
class FloorCoverPickerWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kGroupMin = 9;
    static constexpr int kGroupMax = 30;

    FloorCoverPickerWindow(const RestaurantTable& table, QWidget* parent);

    std::optional<int> answer() const { return _answer; }
    int groupValue() const { return _group; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader(const RestaurantTable& table);
    QWidget* buildCountGrid(const RestaurantTable& table);
    QWidget* buildGroupRow();
    QPushButton* makeButton(const QString& name, const QString& text);
    void choose(int covers);
    void stepGroup(int delta);
    void refreshGroup();

    std::optional<int> _answer;
    int _group = kGroupMin;
    QPushButton* _minus = nullptr;
    QPushButton* _plus = nullptr;
    QPushButton* _groupButton = nullptr;
    QPushButton* _seatButton = nullptr;
};

#pragma once

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;
class RestaurantProvider;

// What the free and the occupied table cards show alike in their header: the title, the
// subtitle, the close key that deselects the table and the covers row with its two steppers.
// Each card places the title and connects the steppers itself.
struct FloorCardHead {
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
    QPushButton* close = nullptr;
    QLabel* coversCaption = nullptr;
    QPushButton* minus = nullptr;
    QLabel* covers = nullptr;
    QPushButton* plus = nullptr;

    // The title, for the card to lay out.
    QLabel* makeTitle(QWidget* card);
    // Ends `titles` with the subtitle and `header` with `titles` and the close key, adds
    // `header` to `column`, then the covers row, its count at least `coversWidth` wide.
    void build(QVBoxLayout* column, QHBoxLayout* header, QVBoxLayout* titles, int coversWidth,
        RestaurantProvider& restaurant, QWidget* card);
    // Styles these parts for the card's theme; false, touching nothing, when they already are,
    // so that the card restyles its own parts only as the theme changes.
    bool restyle(const QWidget* card);

private:
    bool _styled = false;
    bool _styledDark = false;
};

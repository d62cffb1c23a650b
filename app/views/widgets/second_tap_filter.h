#pragma once

#include <QObject>

class QAbstractItemView;

// Tells a list's delegate that the press it is given is the second tap of a double tap. When the
// row first tapped is gone (the first tap removed it) the view turns the double click into a new
// press on the row now under the finger: that tap was never meant for it.
class SecondTapFilter : public QObject {
public:
    // Watches `view` for as long as it lives.
    explicit SecondTapFilter(QAbstractItemView* view);

    // Whether a double click came since the last real press; answers true once.
    bool takeSecondTap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool _secondTap = false;
};

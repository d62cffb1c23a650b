#pragma once

#include <QColor>
#include <QPushButton>

class QVariantAnimation;

// The "Récents / Top" toggle of the grid: a fire icon and the label in the theme's orange,
// outlined on a light tint when off and filled when on. Switching eases from one look to the
// other over 160 ms; the button is painted here so that every step of the change is drawn.
class RecentTopChip : public QPushButton {
    Q_OBJECT

public:
    static constexpr int kAnimationMs = 160;

    explicit RecentTopChip(QWidget* parent = nullptr);

    // Sets the look. A change of state eases to the new look unless `animate` is false; the
    // same state again changes nothing.
    void setOn(bool on, bool animate = true);
    bool isOn() const { return _on; }
    // 38 high, icon 15 and text 12 when compact; else 44, 17 and 13.
    void setCompact(bool compact);
    bool isCompact() const { return _compact; }
    // How far the look is towards "on", 0 to 1 (the eased value while switching).
    double onAmount() const { return _amount; }
    QVariantAnimation* animation() const { return _animation; }

    // The colours of the look at `amount` (0 off, 1 on) over the theme of `context`.
    struct Look {
        QColor background;
        QColor border;
        double borderWidth = 1;
        QColor ink;
        double shadow = 0; // opacity of the soft shadow (light theme, on)
    };
    static Look lookAt(double amount, const QWidget* context);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QFont glyphFont() const;

    bool _on = false;
    bool _compact = false;
    double _amount = 0;
    QVariantAnimation* _animation = nullptr;
};

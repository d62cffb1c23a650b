#pragma once

#include <QFrame>

class QLabel;
class ToggleSwitch;

// The temporary sold-out (86) card of the edit form: a tap anywhere on it flips the flag, the
// switch sets it. Red while the article is blocked. It holds the flag only to draw it; the form
// owns it and writes it at save.
class ProductEditSoldOutCard : public QFrame {
    Q_OBJECT

public:
    explicit ProductEditSoldOutCard(QWidget* parent = nullptr);

    void setSoldOut(bool soldOut);
    bool isSoldOut() const;
    ToggleSwitch* toggle() const { return _switch; }
    QString subtitle() const;

signals:
    void soldOutChanged(bool soldOut);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paint();

    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    ToggleSwitch* _switch = nullptr;
};

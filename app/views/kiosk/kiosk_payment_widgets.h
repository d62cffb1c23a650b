#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QBoxLayout;
class QTimer;

// The payment choices of the kiosk: side by side, in the order given, when they have at least
// 560 of width, else stacked with the first on top.
class KioskPaymentChoices : public QWidget {
    Q_OBJECT

public:
    explicit KioskPaymentChoices(QWidget* parent = nullptr);

    void setChoices(const QList<QWidget*>& choices);
    bool isSideBySide() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr int kSideBySideWidth = 560;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    QBoxLayout* _layout;
    QList<QWidget*> _choices;
};

// A turning progress ring in one colour; it turns only while shown.
class KioskProgressRing : public QWidget {
    Q_OBJECT

public:
    explicit KioskProgressRing(const QColor& colour, int side, QWidget* parent = nullptr);
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor _colour;
    QTimer* _timer;
    int _angle = 0;
};

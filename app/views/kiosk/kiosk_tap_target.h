#pragma once

#include <QWidget>

// A painted kiosk control that acts like a button: a finger lifted inside it, or Return, Enter
// or Space while it has the focus, reports a click.
class KioskTapTarget : public QWidget {
    Q_OBJECT

public:
    explicit KioskTapTarget(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

#pragma once

#include <QColor>
#include <QLabel>

// A short message at the bottom of a window that goes away by itself.
class ShiftNotice : public QLabel {
    Q_OBJECT

public:
    ShiftNotice(QWidget* window, const QString& text, const QColor& background, int milliseconds);

private:
    void place();
};

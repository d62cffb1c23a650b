#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

// One segment of the preview's mode and orientation selectors: a label (and an icon) on a
// fill that eases in when the segment becomes the current one.
class StudioPreviewSegment : public QAbstractButton {
    Q_OBJECT

public:
    struct Look {
        QColor selectedFill;
        QColor selectedInk;
        QColor ink;
    };

    // `turnIcon`: the icon drawn a quarter turn round (a device held sideways).
    StudioPreviewSegment(const QString& label, const QString& iconName, bool turnIcon = false, QWidget* parent = nullptr);

    void setLook(const Look& look);
    void setCurrent(bool current);
    bool isCurrent() const { return _current; }
    bool isEasing() const { return _fill.state() == QAbstractAnimation::Running; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString _iconName;
    bool _turnIcon = false;
    Look _look;
    bool _current = false;
    QVariantAnimation _fill; // 0 (not current) .. 1 (current)
};

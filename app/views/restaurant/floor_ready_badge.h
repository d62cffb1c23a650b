#pragma once

#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QPainter;

// The green pill of a table whose kitchen ticket waits at the pass: a service bell and
// "Prêt au passe", or "Prêt" when compact.
class FloorReadyBadge : public QWidget {
    Q_OBJECT

public:
    explicit FloorReadyBadge(bool compact, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The same pill drawn by a painted view (the blueprint), its top left at `topLeft`.
    static QSizeF paintedSize(bool compact);
    static void paint(QPainter& painter, const QPointF& topLeft, bool compact);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _compact;
};

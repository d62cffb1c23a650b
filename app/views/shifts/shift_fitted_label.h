#pragma once

#include <QLabel>

class QPaintEvent;

// A one-line figure that keeps its font while it fits and otherwise shrinks it until the whole
// text fits its width (never under 9 px), so that a large amount is never cut on a narrow card.
// text() stays the full text. A label told to elide keeps its font and cuts the text with an
// ellipsis instead (titles, where a smaller font would read worse than a cut).
class ShiftFittedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ShiftFittedLabel(QWidget* parent = nullptr);

    void setElides(bool elides) { _elides = elides; update(); }
    // The text as drawn at the label's current width.
    QString shownText() const;

    QSize minimumSizeHint() const override;
    // The pixel size the text is drawn with at the label's current width.
    int fittedPixelSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont _fittedFont() const;

    bool _elides = false;
};

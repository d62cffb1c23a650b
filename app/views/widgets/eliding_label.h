#pragma once

#include <QLabel>

// A one-line label that, when its room is too short for its text, shows the text cut with an
// ellipsis instead of clipped at the edge. text() stays whole: the label is read by its text.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

    // What the label shows at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

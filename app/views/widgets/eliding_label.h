#pragma once

#include <QLabel>

// A label that, when its room is too short for its text, shows the text cut with an ellipsis
// instead of clipped at the edge: on one line, or on at most `maximumLines` wrapped lines.
// text() stays whole: the label is read by its text.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Word-wrapped over at most `lines` lines, the last one cut with an ellipsis when the text
    // goes on; the label is no taller than those lines. 0 (the default): one line, not wrapped.
    void setMaximumLines(int lines);
    int maximumLines() const { return _maximumLines; }

    // What the label shows at its present width (its lines apart by "\n").
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList shownLines(int width) const;

    int _maximumLines = 0;
};

#pragma once

#include <QLabel>

// The editor's footer hint: wrapped on at most two lines, the second cut with an ellipsis when
// the whole hint needs more, so that no line shows half drawn. accessibleName() keeps it whole.
class FloorPlanEditorHintLabel : public QLabel {
public:
    FloorPlanEditorHintLabel(const QString& text, QWidget* parent = nullptr);

    QString fullText() const { return _fullText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QString _fullText;
};

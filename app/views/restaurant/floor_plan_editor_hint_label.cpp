#include "views/restaurant/floor_plan_editor_hint_label.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QTextLayout>

#include "views/widgets/layout_aligned_label.h"

FloorPlanEditorHintLabel::FloorPlanEditorHintLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , _fullText(text)
{
    setWordWrap(true);
    setAccessibleName(text);
    // Beside its icon in Arabic too: the French hint alone would keep to the left, away from
    // the icon that stands at the right.
    alignAlongLayout(this, Qt::AlignLeading | Qt::AlignVCenter);
}

void FloorPlanEditorHintLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void FloorPlanEditorHintLabel::fit()
{
    const int width = contentsRect().width();
    if (width <= 0)
        return;
    // Where the second line starts, and whether a third would follow.
    QTextLayout layout(_fullText, font());
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    QTextLine second = layout.createLine();
    int secondStart = -1;
    bool third = false;
    if (second.isValid()) {
        second.setLineWidth(width);
        secondStart = second.textStart();
        third = layout.createLine().isValid();
    }
    layout.endLayout();
    const QString shown = third ? _fullText.left(secondStart)
            + QFontMetrics(font()).elidedText(_fullText.mid(secondStart), Qt::ElideRight, width)
                                : _fullText;
    if (shown != text())
        setText(shown);
}

/*
 * Builds the nested widgets that let a tab body scroll as one page, and returns the inner box for
 * the subclass to fill.
 */
#include "views/shifts/shift_tab_body.h"

#include <QBoxLayout>
#include <QFrame>
#include <QScrollArea>

QBoxLayout* ShiftTabBody::scrollingBox(const QMargins& margins, int spacing)
{
    // This layout is installed on the body itself, so a body calls the method once.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    scroll->setWidget(inner);
    outer->addWidget(scroll);
    auto* box = new QBoxLayout(QBoxLayout::LeftToRight, inner);
    box->setContentsMargins(margins);
    box->setSpacing(spacing);
    return box;
}

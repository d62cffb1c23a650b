/*
 * Builds the common frame of a step, a scroll area around a centred column, and the labels that go
 * in it. A step calls scrolledColumn first, then fills the returned column, which comes back
 * without a layout.
 */
#include "views/kiosk/kiosk_step_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "views/widgets/cart_panel_support.h"

namespace KioskStepPage {

// The step must not have a layout yet, as one is installed here.
Frame scrolledColumn(QWidget* step, int maxWidth, const QMargins& margins, Clearing clearing)
{
    auto* outer = new QVBoxLayout(step);
    outer->setContentsMargins(0, 0, 0, 0);
    Frame frame;
    frame.scroll = new QScrollArea(step);
    frame.scroll->setWidgetResizable(true);
    frame.scroll->setFrameShape(QFrame::NoFrame);
    // Viewport clears the area and its viewport by name; the other rule also clears the page
    // inside.
    frame.scroll->setStyleSheet(clearing == Clearing::Viewport
            ? QStringLiteral("QScrollArea { background: transparent; border: none; }"
                             "QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }")
            : QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(frame.scroll);

    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(margins);
    frame.column = new QWidget(page);
    // On a wide screen the layout centres the capped column in the spare width; on a narrow one
    // the column shrinks.
    frame.column->setMaximumWidth(maxWidth);
    centring->addWidget(frame.column);
    // The page has no parent until here, where the scroll area takes ownership.
    frame.scroll->setWidget(page);
    // The scroll area turns the fill on when it takes the page.
    if (clearing == Clearing::Viewport)
        page->setAutoFillBackground(false);
    return frame;
}

QLabel* centredLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QLabel* textLabel(const QString& name, const QString& text, int pixelSize, bool bold, QWidget* parent)
{
    QLabel* label = centredLabel(name, text, parent);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    label->setFont(f);
    return label;
}

// Replaces the label's whole style sheet, but a font set by textLabel stays.
void paintText(QLabel* label, const QColor& colour)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(CartViews::colourText(colour)));
}

} // namespace KioskStepPage

/*
 * Builds the styled widgets that the bakery views share, and arranges the summary grid and the
 * filter chips. The builders create their widget under the given parent, so Qt's object tree owns
 * it and the caller gets a plain pointer. Colours are written into the style sheets at
 * construction, so a later theme change does not reach a finished widget by itself. placeSummary()
 * and clear() work on layouts that already exist.
 */
#include "views/management/bakery_look.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace BakeryLook {

QLabel* chip(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // One colour gives three tones: 12% opacity for the fill, 35% for the border and the full
    // colour for the text.
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: 6px 10px;"
                                        " font-weight: 700; font-size: 12px; }")
                             .arg(colourText(withAlpha(colour, 0.12)), colourText(colour), colourText(withAlpha(colour, 0.35))));
    return label;
}

QWidget* box(const QString& name, const QColor& colour, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setAttribute(Qt::WA_StyledBackground, true);
    // The #name selector keeps the border and tint on this frame; a rule without a selector would
    // also apply to the widgets placed inside it. `name` must therefore be usable as a style sheet
    // id.
    frame->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                             .arg(name, colourText(withAlpha(colour, 0.06)), colourText(withAlpha(colour, 0.45))));
    return frame;
}

// The text colour is read through parent->window(), so `parent` must not be null here, unlike in
// chip().
QLabel* infoBox(const QString& name, const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("#%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 12px; padding: 10px 12px; }")
                             .arg(name, colourText(withAlpha(colour, 0.08)), colourText(AppTheme::textOf(parent->window())),
                                  colourText(withAlpha(colour, 0.35))));
    return label;
}

QWidget* iconHeading(const QString& icon, const QString& text, const QColor& colour, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(iconLabel(icon, 18, colour, row));
    auto* label = new QLabel(text, row);
    label->setWordWrap(true);
    // The transparent background lets the tint of a surrounding box show through.
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; background: transparent; border: none;").arg(colourText(colour)));
    layout->addWidget(label, 1);
    return row;
}

QWidget* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colourText(AppTheme::borderOf(parent->window()))));
    return line;
}

QWidget* twoSidedRow(const QString& title, const QString& subtitle, const QColor& subtitleColour, bool subtitleBold, const QString& figure,
                     const QColor& figureColour, const QString& figureLine, QWidget* parent)
{
    // Put before each label's own rules, so that no label paints a background or border of its own
    // over the box it sits in.
    const QString plain = QStringLiteral("background: transparent; border: none; ");
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout();
    left->setSpacing(2);
    auto* name = new QLabel(title, row);
    name->setStyleSheet(plain + QStringLiteral("font-weight: 700; color: %1;").arg(colourText(AppTheme::textOf(parent->window()))));
    auto* sub = new QLabel(subtitle, row);
    // Rows share this object name, so a search for a subtitle has to start from its own row.
    sub->setObjectName(QStringLiteral("bakeryRowSubtitle"));
    sub->setStyleSheet(plain + QStringLiteral("font-size: 12px; color: %1; font-weight: %2;").arg(colourText(subtitleColour), subtitleBold ? "800" : "400"));
    left->addWidget(name);
    left->addWidget(sub);
    // The left side takes all spare width, which keeps the figures against the right edge at their
    // natural size.
    layout->addLayout(left, 1);
    auto* right = new QVBoxLayout();
    right->setSpacing(2);
    auto* value = new QLabel(figure, row);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(plain + QStringLiteral("font-weight: 800; color: %1;").arg(colourText(figureColour)));
    auto* cost = new QLabel(figureLine, row);
    cost->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cost->setStyleSheet(plain + QStringLiteral("font-size: 12px; color: %1;").arg(colourText(AppTheme::textMutedOf(parent->window()))));
    right->addWidget(value);
    right->addWidget(cost);
    layout->addLayout(right);
    return row;
}

QLabel* boldLine(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("background: transparent; border: none; color: %1; font-weight: 800;").arg(colourText(colour)));
    return label;
}

QWidget* kpiPill(const QColor& colour, const QString& icon, const QString& label, const QString& value, const QString& valueName, QWidget* parent)
{
    auto* pill = new QFrame(parent);
    // The frame's name differs from that of the value label, so a findChild() for `valueName`
    // gives the label, whose text the caller updates later.
    pill->setObjectName(valueName + QStringLiteral("_pill"));
    pill->setAttribute(Qt::WA_StyledBackground, true);
    pill->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                            .arg(pill->objectName(), colourText(withAlpha(colour, 0.08)), colourText(withAlpha(colour, 0.3))));
    auto* row = new QHBoxLayout(pill);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(6);
    row->addWidget(iconLabel(icon, 18, colour, pill));
    auto* caption = new QLabel(label + QStringLiteral(" :"), pill);
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(colourText(colour)));
    row->addWidget(caption);
    auto* figure = new QLabel(value, pill);
    figure->setObjectName(valueName);
    figure->setFont(figuresFont(figure->font(), 15, true));
    figure->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(colourText(colour)));
    row->addWidget(figure);
    row->addStretch();
    return pill;
}

// Places the pills and the button anew for a mode: 0 puts all on one line, 1 wraps the pills after
// `mediumColumns` with the button below, and 2 stacks everything in one column. `mediumColumns`
// must be above zero in mode 1, as it is a divisor.
void placeSummary(QGridLayout* grid, const QList<QWidget*>& pills, QWidget* button, int mode, int mediumColumns)
{
    // removeWidget() takes a widget out of the grid without deleting it, and does nothing for one
    // not yet placed, so the first call needs no special case.
    for (QWidget* pill : pills)
        grid->removeWidget(pill);
    grid->removeWidget(button);
    const int count = int(pills.size());
    for (int i = 0; i < count; ++i) {
        if (mode == 0)
            grid->addWidget(pills.at(i), 0, i);
        else if (mode == 1)
            grid->addWidget(pills.at(i), i / mediumColumns, i % mediumColumns);
        else
            grid->addWidget(pills.at(i), i, 0);
    }
    // In mode 1 the button's row is the number of pill rows, rounded up: 3 pills in 3 columns give
    // (3 + 2) / 3 = 1, and 4 pills give 6 / 3 = 2. It spans all the medium columns.
    if (mode == 0)
        grid->addWidget(button, 0, count);
    else if (mode == 1)
        grid->addWidget(button, (count + mediumColumns - 1) / mediumColumns, 0, 1, mediumColumns);
    else
        grid->addWidget(button, count, 0);
    // With 3 pills, mode 0 stretches columns 0 to 2 and leaves the button's column 3 at its own
    // size; mode 2 stretches column 0 only.
    const int stretched = mode == 0 ? count : (mode == 1 ? mediumColumns : 1);
    // Columns past the stretched ones are set back to 0; otherwise a column emptied by a change of
    // mode would keep its share of the width.
    for (int c = 0; c <= count; ++c)
        grid->setColumnStretch(c, c < stretched ? 1 : 0);
}

// `chips` is an output: the new chips are appended to it in the order of `values`, and the caller
// restyles them through it.
QScrollArea* chipStrip(const QStringList& values, const std::function<QPushButton*(const QString& value, QWidget* holder)>& makeChip,
                       const std::function<void(const QString& value)>& chosen, QList<QPushButton*>& chips, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder grows with the strip, and when the chips need more width than there is, the strip
    // scrolls sideways.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(54);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* holder = new QWidget(scroll);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const QString& value : values) {
        QPushButton* chip = makeChip(value, holder);
        chip->setProperty("filter", value);
        // `chosen` and `value` are captured by copy, so they outlive this call. With `parent` as
        // the context the connection ends when the parent is destroyed, which protects a callback
        // that captured it.
        QObject::connect(chip, &QPushButton::clicked, parent, [chosen, value] { chosen(value); });
        row->addWidget(chip);
        chips << chip;
    }
    row->addStretch();
    scroll->setWidget(holder);
    return scroll;
}

// Empties a layout and deletes its widgets and nested layouts, but not the layout passed in.
// Widgets are deleted at once, not through deleteLater(), so this must not be called from a signal
// of a widget inside the layout.
void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        else if (QLayout* inner = item->layout())
            clear(inner);
        // takeAt() gave up ownership of the item. For a nested layout the item is the layout
        // itself, deleted here once its content is gone; a spacer matches neither branch and is
        // just deleted.
        delete item;
    }
}

// The view takes ownership of neither the model nor the delegate; the caller has to keep both
// alive as long as the list.
QListView* cardList(const QString& name, QAbstractItemModel* model, QAbstractItemDelegate* delegate, QWidget* parent)
{
    auto* list = new QListView(parent);
    list->setObjectName(name);
    list->setModel(model);
    list->setItemDelegate(delegate);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // Scrolling by pixel avoids jumps of a whole card at a time.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the cards out again when the view is resized, so that they follow its width.
    list->setResizeMode(QListView::Adjust);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    return list;
}

// Colours come from `theme`, which may be another widget than `parent`. `makeIcon` receives the
// new page, so the icon can be created as its child.
QWidget* emptyPage(const QString& name, const std::function<QLabel*(QWidget* page)>& makeIcon, const QString& title, const QString& hint,
                   const QWidget* theme, QWidget* parent)
{
    auto* empty = new QWidget(parent);
    empty->setObjectName(name);
    auto* emptyColumn = new QVBoxLayout(empty);
    // This stretch and the one at the end share the spare height and keep the content centred
    // vertically.
    emptyColumn->addStretch();
    emptyColumn->addWidget(makeIcon(empty), 0, Qt::AlignCenter);
    auto* titleLabel = new QLabel(title, empty);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 16px; color: %1;").arg(colourText(AppTheme::textOf(theme))));
    auto* hintLabel = new QLabel(hint, empty);
    hintLabel->setWordWrap(true);
    hintLabel->setAlignment(Qt::AlignCenter);
    hintLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(theme))));
    emptyColumn->addWidget(titleLabel);
    emptyColumn->addWidget(hintLabel);
    emptyColumn->addStretch();
    return empty;
}

} // namespace BakeryLook

/*
 * Builds the small widgets that the studio's cards share. Colours are read from the theme through
 * a widget and written into style sheets as fixed values, so a label keeps the colours it was
 * built with.
 */
#include "views/restaurant/studio/studio_catalog_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/studio/studio_look.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

namespace StudioCatalogLook {

QFrame* fillWithCard(QWidget* host)
{
    // The layout is installed on the host itself, so the host must not have one yet.
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* card = StudioLook::sectionCard(host);
    outer->addWidget(card);
    return card;
}

SwitchRow switchRow(const QString& title, const QString& subtitle, QWidget* parent)
{
    SwitchRow made;
    made.row = new QWidget(parent);
    auto* line = new QHBoxLayout(made.row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    QLabel* head = boldText(title, 15, made.row);
    // boldText leaves wrapping off; a long title has to wrap here or it would push the switch
    // aside.
    head->setWordWrap(true);
    texts->addWidget(head);
    if (!subtitle.isEmpty())
        texts->addWidget(mutedText(subtitle, made.row));
    // The texts take the spare width, which keeps the switch at the end of the line.
    line->addLayout(texts, 1);
    made.toggle = new ToggleSwitch(made.row);
    // The title sits in a separate label, so the switch needs it as its accessible name.
    made.toggle->setAccessibleName(title);
    line->addWidget(made.toggle, 0, Qt::AlignVCenter);
    return made;
}

void stylePill(QPushButton* pill, bool selected, const QColor& fill, const QColor& ink, int height)
{
    // The fill doubles as the border colour when selected.
    if (selected)
        CartViews::styleButton(pill, fill, ink, height, fill, true);
    else
        CartViews::styleButton(pill, AppTheme::tableHeaderOf(pill), AppTheme::textOf(pill), height, AppTheme::borderOf(pill), false);
}

QLabel* mutedText(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(AppTheme::textMutedOf(parent).name()));
    return label;
}

QLabel* boldText(const QString& text, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: 700;").arg(AppTheme::textOf(parent).name()).arg(pixelSize));
    return label;
}

} // namespace StudioCatalogLook

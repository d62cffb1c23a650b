/*
 * Builds the small labelled pieces that the tab's sections share and names its text fields. The
 * colours are taken from the parent's theme at the time of the call and written into style sheets,
 * so a widget keeps them until it is styled again. The caller adds the returned widget to a
 * layout.
 */
#include "views/restaurant/studio/studio_brand_texts.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/studio/studio_state.h"

namespace StudioBrandTexts {

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // The transparent background and absent border keep the style of an enclosing card from
    // showing on the label.
    label->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: 700; color: %1; background: transparent; border: none;")
                             .arg(AppTheme::textOf(parent).name()));
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::borderOf(parent).name()));
    return line;
}

QWidget* switchRow(QAbstractButton* toggle, const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 0);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    QLabel* heading = caption(title, row);
    auto* sub = new QLabel(subtitle, row);
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("font-size: 11pt; color: %1; background: transparent; border: none;").arg(AppTheme::textMutedOf(parent).name()));
    texts->addWidget(heading);
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    // The row becomes the switch's parent and so its owner. The title also names the switch for
    // assistive tools, as the visible heading is a separate label.
    toggle->setParent(row);
    toggle->setAccessibleName(title);
    line->addWidget(toggle, 0, Qt::AlignVCenter);
    return row;
}

QString objectName(StudioText text)
{
    // Indexed by the enum's numeric value, so the names must keep the order of StudioText; value 0
    // gives studioField_brandName. A new enumerator needs its name at the same position.
    static const char* const names[] = { "brandName",     "brandSlogan",      "welcomeHeadline", "ctaButton",   "dineInTitle",
                                         "dineInSubtitle", "takeawayTitle", "takeawaySubtitle", "upsellTitle", "tvTicker" };
    return QStringLiteral("studioField_") + QString::fromLatin1(names[int(text)]);
}

} // namespace StudioBrandTexts

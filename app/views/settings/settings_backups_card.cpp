/*
 * Builds the visual parts shared by the backups panel: a titled card, a touch button, a result
 * banner, a muted label, a row that can shrink and a monospace font. Colours are looked up in the
 * theme through the parent widget, or through the banner itself, at the moment a part is built or
 * shown. A caller first makes a card, then puts rows, buttons and banners into the body layout it
 * gets back. Nothing is stored here, so a theme change reaches existing parts only if they are
 * styled again.
 */
#include "views/settings/settings_backups_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "utils/material_icons.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsBackupsCard {

// The returned frame is a child of `parent` but sits in no layout yet, so the caller has to place
// it. Content goes into `body`; adding to the frame's own layout would also land below the divider
// but outside the body's spacing.
Card sectionCard(const QString& icon, const QColor& accent, const QString& title, const QString& subtitle, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("backupsCard"));
    // The rule is bound to the object name, so the border and radius do not cascade to the labels
    // and rows inside the card.
    frame->setStyleSheet(QStringLiteral("#backupsCard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                             .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    QLabel* square = iconLabel(icon, 22, accent, frame);
    square->setFixedSize(40, 40);
    square->setAlignment(Qt::AlignCenter);
    // The icon is drawn in the full accent and its square in the same accent at 15 % opacity, so
    // one colour argument tints both.
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; border: none;").arg(colourText(withAlpha(accent, 0.15))));
    header->addWidget(square, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, frame);
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 16px; background: transparent; border: none;")
                                  .arg(colourText(AppTheme::textOf(parent))));
    texts->addWidget(titleLabel);
    texts->addWidget(muted(subtitle, frame));
    header->addLayout(texts, 1);
    column->addLayout(header);

    auto* divider = new QFrame(frame);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colourText(AppTheme::borderOf(parent))));
    column->addWidget(divider);

    auto* body = new QVBoxLayout;
    body->setSpacing(12);
    column->addLayout(body);
    return { frame, body };
}

QPushButton* button(const QString& text, const QString& icon, const QColor& colour, ButtonLook look, const QString& name, QWidget* parent)
{
    // Looks by example: a filled green button gets a green background with white text and icon, an
    // outlined blue one gets the theme surface with blue text and icon.
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter could then
    // trigger it.
    b->setAutoDefault(false);
    const bool filled = look == ButtonLook::filled;
    const QColor foreground = filled ? QColor(Qt::white) : colour;
    b->setIcon(glyphIcon(icon, foreground, 18));
    b->setIconSize(QSize(18, 18));
    styleButton(b, filled ? colour : AppTheme::surfaceOf(parent), foreground, 48, colour, true);
    return b;
}

// The label starts hidden and takes no room in its layout until showBanner gives it a text.
QLabel* banner(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->hide();
    return label;
}

// May be called again on the same banner: text, colours and the `plainText` property are replaced
// together.
void showBanner(QLabel* banner, const QString& text, bool ok)
{
    const QColor colour = ok ? AppTheme::primaryGreenOf(banner) : AppTheme::accentRedOf(banner);
    const QString icon = iconText(ok ? QStringLiteral("verified") : QStringLiteral("gpp_maybe"));
    banner->setTextFormat(Qt::RichText);
    // The icon is a glyph of the icon font, hence the span with its own family. The message is
    // escaped so that "<" or "&" in it shows literally, and the three values go in with one arg
    // call so that a "%3" inside the message is not taken for a placeholder.
    banner->setText(QStringLiteral("<span style=\"font-family:'%3'; font-size:18px;\">%1</span>&nbsp; %2")
                        .arg(icon, text.toHtmlEscaped(), MaterialIcons::fontFamily()));
    // text() now returns markup, so the bare message is kept as a property.
    banner->setProperty("plainText", text);
    banner->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 10px; padding: 10px; font-weight: 600; }")
                              .arg(colourText(colour), colourText(withAlpha(colour, 0.10)), colourText(withAlpha(colour, 0.45))));
    banner->show();
}

QWidget* wrappingRow(int threshold, QWidget* parent, int spacing)
{
    QWidget* row = SettingsRows::responsiveRow(threshold, parent, spacing);
    // With Ignored, the layout disregards the row's width hints and can squeeze it below the
    // threshold, which is what lets it stack. Height still follows the content.
    row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return row;
}

QLabel* muted(const QString& text, QWidget* parent, int pixelSize)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent; border: none;")
                             .arg(colourText(AppTheme::textMutedOf(parent)))
                             .arg(pixelSize));
    return label;
}

// Keeps the other attributes of `base`. The families are tried in order, and the style hint guides
// the fallback when none is installed.
QFont monospace(const QFont& base, int pixelSize, bool bold)
{
    QFont f = base;
    f.setFamilies({ QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"), QStringLiteral("monospace") });
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace SettingsBackupsCard

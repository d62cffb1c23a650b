/*
 * Draws a clickable card and keeps its look in step with one flag, _selected. The constructor
 * builds the labels and ends with paint(); setSelected() changes the flag and calls paint() again,
 * which rewrites the style sheets and pixmaps from the theme. Mouse and key input only emits
 * clicked(), so a card does not look selected until its owner calls setSelected().
 */
#include "views/settings/settings_choice_card.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

SettingsChoiceCard::SettingsChoiceCard(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QFrame(parent)
    , _icon(icon)
{
    // Lets both Tab and a click give the card focus; without it keyPressEvent() would get no keys
    // and the :focus border would not show.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(48);
    setAccessibleName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // Without an icon _tile stays null, which is why paint() tests it.
    if (!icon.isEmpty()) {
        _tile = new QLabel(this);
        _tile->setFixedSize(44, 44);
        _tile->setAlignment(Qt::AlignCenter);
        row->addWidget(_tile, 0, Qt::AlignTop);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _title = new QLabel(title, this);
    _title->setWordWrap(true);
    _subtitle = new QLabel(subtitle, this);
    _subtitle->setWordWrap(true);
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    // A card stretched to its taller neighbour keeps its texts together at the top.
    texts->addStretch(1);
    row->addLayout(texts, 1);
    _check = new QLabel(this);
    _check->setFixedSize(22, 22);
    row->addWidget(_check, 0, Qt::AlignTop);
    column->addLayout(row);
    _extra = new QVBoxLayout;
    _extra->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_extra);
    column->addStretch(1);
    // Clicks over a text or the icon then land on the card itself. This covers the labels that
    // exist now; those added later through extraArea() have to set the attribute themselves.
    for (QLabel* l : findChildren<QLabel*>())
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    paint();
}

void SettingsChoiceCard::setSelected(bool selected)
{
    _selected = selected;
    paint();
}

void SettingsChoiceCard::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the card and released outside does not count. On a card 200 wide, a
    // release at x = 210 emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void SettingsChoiceCard::keyPressEvent(QKeyEvent* event)
{
    // These keys stop here; others go to the base class, which lets the parent have them, such as
    // Escape for a dialog.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

void SettingsChoiceCard::paint()
{
    const QColor accent = AppTheme::accentBlueOf(this);
    setStyleSheet(QStringLiteral("SettingsChoiceCard { background: %1; border: %2px solid %3; border-radius: 12px; }"
                                 "SettingsChoiceCard:focus { border: 2px solid %4; }")
                      .arg(colourText(_selected ? withAlpha(accent, 0.08) : AppTheme::cardOf(this)), _selected ? QStringLiteral("2") : QStringLiteral("1"),
                           colourText(_selected ? accent : AppTheme::borderOf(this)), colourText(accent)));
    if (_tile) {
        _tile->setPixmap(glyphIcon(_icon, _selected ? QColor(Qt::white) : AppTheme::textMutedOf(this), 24).pixmap(24, 24));
        _tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(colourText(_selected ? accent : AppTheme::chipBgOf(this))));
    }
    _title->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 14px; background: transparent; border: none;").arg(colourText(AppTheme::textOf(this))));
    _subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(colourText(AppTheme::textMutedOf(this))));
    // An empty pixmap removes the mark, while the label's fixed 22 by 22 size keeps its room, so
    // the texts do not reflow on selection.
    _check->setPixmap(_selected ? glyphIcon(QStringLiteral("check_circle"), AppTheme::primaryGreenOf(this), 22).pixmap(22, 22) : QPixmap());
    _check->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
}

/*
 * Builds a card around one switch and redraws it whenever the flag changes. The switch's checked
 * state is the single copy of the flag here: a tap on the card, a tap on the switch and setSoldOut
 * all go through it. The first two also emit soldOutChanged, while setSoldOut stays silent.
 */
#include "views/management/product_edit_sold_out_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

ProductEditSoldOutCard::ProductEditSoldOutCard(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("editProductSoldOutCard"));
    setMinimumHeight(54);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    _icon = iconLabel(QStringLiteral("block"), 22, AppTheme::textMutedOf(this), this);
    row->addWidget(_icon);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    _title = new QLabel(QStringLiteral("Rupture temporaire (86)"), this);
    _title->setWordWrap(true);
    texts->addWidget(_title);
    _subtitle = new QLabel(this);
    _subtitle->setObjectName(QStringLiteral("editProductSoldOutSubtitle"));
    _subtitle->setWordWrap(true);
    texts->addWidget(_subtitle);
    row->addLayout(texts, 1);
    _switch = new ToggleSwitch(this);
    _switch->setObjectName(QStringLiteral("edit_switch_is_86"));
    row->addWidget(_switch);
    // The card is repainted before the signal goes out, so a listener that reads the subtitle
    // already gets the text of the new state.
    connect(_switch, &QCheckBox::toggled, this, [this](bool on) {
        paint();
        emit soldOutChanged(on);
    });
    paint();
}

void ProductEditSoldOutCard::setSoldOut(bool soldOut)
{
    // Blocking the switch's signals keeps a value set by code from being reported as a user's
    // change. It also silences the handler that repaints, hence the explicit paint below.
    const QSignalBlocker block(_switch);
    _switch->setChecked(soldOut);
    paint();
}

bool ProductEditSoldOutCard::isSoldOut() const
{
    return _switch->isChecked();
}

QString ProductEditSoldOutCard::subtitle() const
{
    return _subtitle->text();
}

void ProductEditSoldOutCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must still lie inside the card, so dragging off it before letting go cancels the
    // tap. The click is passed to the switch, which then emits toggled as if it had been pressed
    // itself.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        _switch->click();
    QFrame::mouseReleaseEvent(event);
}

// Derives the whole look from the switch, so it can be called at any time after the widgets exist
// and gives the same result when repeated.
void ProductEditSoldOutCard::paint()
{
    const bool on = _switch->isChecked();
    const QColor red = AppTheme::accentRedOf(this);
    const QColor border = on ? red : AppTheme::borderOf(this);
    const QColor fill = on ? withAlpha(red, 0.08) : AppTheme::cardOf(this);
    // The rule names this object because QLabel is itself a QFrame: a plain QFrame rule would draw
    // the border around the labels inside too.
    setStyleSheet(QStringLiteral("QFrame#editProductSoldOutCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(colourText(fill), colourText(border)));
    _icon->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(on ? red : AppTheme::textMutedOf(this))));
    _title->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colourText(on ? red : AppTheme::textOf(this))));
    _subtitle->setText(on ? QStringLiteral("Article bloqué sur la caisse jusqu'à réactivation manuelle.")
                          : QStringLiteral("Activez pour bloquer temporairement la vente sans modifier le stock."));
    _subtitle->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
}

/*
 * Draws a row of three checkable buttons and reports clicks with tabClicked. The labels' order
 * sets the index used for buttons, icons and the signal. Changes of tab or compact mode go through
 * paintTabs(), which restyles the buttons and then shortens their texts; a resize only shortens
 * them again.
 */
#include "views/pos/widgets/auto_parts_lookup_tab_bar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

using CartViews::colourText;

QStringList AutoPartsLookupTabBar::labels()
{
    return { QStringLiteral("1. Par Carte Grise (VIN) & Clients"), QStringLiteral("2. Choisir Marque & Modèle"),
        QStringLiteral("3. Recherche directe Réf. / Pièce") };
}

AutoPartsLookupTabBar::AutoPartsLookupTabBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("autoPartsLookupTabBar"));
    // A QWidget subclass needs this attribute to paint a style sheet background. The id selector
    // keeps the border off the buttons inside.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#autoPartsLookupTabBar { background: %1; border-bottom: 1px solid %2; }")
                      .arg(colourText(AppTheme::surfaceOf(this)), colourText(AppTheme::borderOf(this))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    const QStringList texts = labels();
    for (int i = 0; i < texts.size(); ++i) {
        // A lone "&" would be taken for a shortcut mark.
        auto* tab = new QPushButton(literalAmpersands(texts.at(i)), this);
        tab->setObjectName(QStringLiteral("autoPartsTab%1").arg(i));
        tab->setCheckable(true);
        // In a dialog, an auto-default button could be pressed by Enter typed in another field.
        tab->setAutoDefault(false);
        // Ignoring the text's width lets the equal stretch factors give equal tabs; elideTabs()
        // deals with labels that do not fit.
        tab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        tab->setCursor(Qt::PointingHandCursor);
        connect(tab, &QPushButton::clicked, this, [this, i] {
            // A click toggles a checkable button, so clicking the current tab would uncheck it.
            // setCurrent() checks it again before listeners are told.
            setCurrent(i);
            emit tabClicked(i);
        });
        row->addWidget(tab, 1);
        _tabs.append(tab);
    }
    setFixedHeight(52);
    paintTabs();
}

void AutoPartsLookupTabBar::setCurrent(int index)
{
    // No signal is sent, so the owner can set the tab from its own state without getting a click
    // back.
    _current = index;
    paintTabs();
}

void AutoPartsLookupTabBar::setCompact(bool compact)
{
    _compact = compact;
    setFixedHeight(compact ? 46 : 52);
    paintTabs();
}

void AutoPartsLookupTabBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideTabs();
}

void AutoPartsLookupTabBar::elideTabs()
{
    const QStringList texts = labels();
    for (int i = 0; i < _tabs.size(); ++i) {
        QPushButton* tab = _tabs.at(i);
        // With a 20 px icon, a tab 300 px wide leaves 252 px for text. Before layout the result
        // can be negative, hence the lower bound of 0 in the next step.
        const int room = tab->width() - tab->iconSize().width() - 28;
        // Shortening starts from the full label each time, not from the button's text, so a wider
        // tab gets its words back.
        const QString shown = tab->fontMetrics().elidedText(texts.at(i), Qt::ElideRight, qMax(room, 0));
        // Under Arabic the number would move after the French title ("Par ... .1").
        tab->setText(leftToRightText(literalAmpersands(shown)));
        // The tooltip gives the full label only when it was cut.
        tab->setToolTip(shown == texts.at(i) ? QString() : texts.at(i));
    }
}

void AutoPartsLookupTabBar::paintTabs()
{
    static const QStringList icons { QStringLiteral("qr_code_scanner"), QStringLiteral("directions_car"), QStringLiteral("search") };
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    for (int i = 0; i < _tabs.size(); ++i) {
        const bool selected = i == _current;
        QPushButton* tab = _tabs.at(i);
        tab->setChecked(selected);
        tab->setIcon(glyphIcon(icons.at(i), selected ? blue : muted, _compact ? 18 : 20));
        tab->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-bottom: 3px solid %2;"
                                          " font-weight: %3; font-size: %4px; padding: 0 6px; }"
                                          "QPushButton:focus { background: %5; }")
                               .arg(colourText(selected ? blue : muted), selected ? colourText(blue) : QStringLiteral("transparent"),
                                   selected ? QStringLiteral("800") : QStringLiteral("600"), QString::number(_compact ? 13 : 14),
                                   colourText(AppTheme::chipBgOf(this))));
        // Size and bold are also set on the font, because elideTabs() measures with the tab's font
        // metrics.
        QFont f = tab->font();
        f.setPixelSize(_compact ? 13 : 14);
        f.setBold(selected);
        tab->setFont(f);
    }
    // This comes last, as the measuring depends on the icon and font settings made above.
    elideTabs();
}

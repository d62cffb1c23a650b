/*
 * Lays out a row of checkable buttons in a strip that scrolls sideways and keeps one of them
 * marked. A click marks its button first and then emits selected with its index. Calling
 * showSelected from code changes the marking without emitting, so the owner can answer the signal
 * by calling it again without starting a loop.
 */
#include "views/management/reports_sub_tab_bar.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "config/app_theme.h"
#include "views/widgets/form_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"

ReportsSubTabBar::ReportsSubTabBar(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("reportsSubTabBar"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#reportsSubTabBar { background: %1; border-radius: 12px; }")
                      .arg(CartViews::colourText(AppTheme::panelRecessedOf(parent))));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* strip = new QWidget(scroller);
    strip->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The position in this list is the index sent by selected(), and ReportsTab::rebuildView
    // chooses the view by it: 0 is the overview, 1 the products. Reorder both together.
    const QList<std::pair<QString, QString>> views = {
        {QStringLiteral("Vue d'ensemble & CA"), QStringLiteral("dashboard")},
        {QStringLiteral("Ventes par Article & Marges"), QStringLiteral("inventory_2")},
        {QStringLiteral("Modes de Règlement"), QStringLiteral("payments")},
        {QStringLiteral("Performance Caissiers"), QStringLiteral("badge")},
        {QStringLiteral("Chiffre d'Affaires & TVA"), QStringLiteral("receipt")},
        {QStringLiteral("Évolution Journalière & Top Clients"), QStringLiteral("summarize")},
    };
    const QColor blue = AppTheme::accentBlueOf(this);
    const QString ink = CartViews::colourText(AppTheme::textMutedOf(this));
    for (int i = 0; i < views.size(); ++i) {
        // "&" would read as a keyboard mnemonic on a button.
        auto* b = new QPushButton(literalAmpersands(views.at(i).first), strip);
        b->setObjectName(QStringLiteral("reportsSubTab%1").arg(i));
        // Kept on the button because showSelected draws the icon again in another colour at each
        // change.
        b->setProperty("glyph", views.at(i).second);
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumHeight(44);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid transparent; border-radius: 10px;"
                                        " padding: 0 12px; font-weight: 600; }"
                                        "QPushButton:checked { background: %2; color: %3; border-color: %3; font-weight: 800; }"
                                        "QPushButton:focus { border: 2px solid %3; }")
                             .arg(ink, CartViews::colourText(CartViews::withAlpha(blue, 0.14)), CartViews::colourText(blue)));
        // A click toggles a checkable button, so clicking the tab already shown would uncheck it;
        // showSelected checks it again.
        connect(b, &QPushButton::clicked, this, [this, i] {
            showSelected(i);
            emit selected(i);
        });
        row->addWidget(b);
        _buttons << b;
    }
    row->addStretch(1);
    scroller->setWidget(strip);
    // Room for the scroll bar is reserved in advance, so that it does not cover the buttons when
    // the window is narrow: a row of 44 and a bar of 15 give 59.
    scroller->setFixedHeight(strip->sizeHint().height() + scroller->horizontalScrollBar()->sizeHint().height());
    outer->addWidget(scroller);
    showSelected(0);
}

// An index outside the list leaves every button unchecked and muted.
void ReportsSubTabBar::showSelected(int index)
{
    const QColor blue = AppTheme::accentBlueOf(this);
    const QColor muted = AppTheme::textMutedOf(this);
    for (int i = 0; i < _buttons.size(); ++i) {
        QPushButton* b = _buttons.at(i);
        b->setChecked(i == index);
        b->setIcon(glyphIcon(b->property("glyph").toString(), i == index ? blue : muted, 18));
        FormLook::keepWhole(b); // checked, its words are bolder
    }
}

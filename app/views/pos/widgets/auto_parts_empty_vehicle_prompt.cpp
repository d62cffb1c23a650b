/*
 * Lays out one centred card inside a scroll area: an icon, a heading, a hint and two buttons. It
 * is all built once in the constructor, with the colours read from the theme at that moment. The
 * buttons change nothing in this widget: each emits a tab request on the shared lookup state, and
 * what listens to that signal does the switching.
 */
#include "views/pos/widgets/auto_parts_empty_vehicle_prompt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/pos/widgets/auto_parts_lookup_look.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

AutoPartsEmptyVehiclePrompt::AutoPartsEmptyVehiclePrompt(AutoPartsLookupState& state, QWidget* parent)
    : QWidget(parent)
    , _state(state)
{
    setObjectName(QStringLiteral("AutoPartsEmptyVehiclePrompt"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page fill the viewport, which gives the stretches around the card the height and
    // width they need to centre it.
    scroll->setWidgetResizable(true);
    // The second selector reaches the page, a child of the viewport once setWidget() has run. The
    // card lies one level deeper, so it keeps its own background.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(scroll);

    auto* page = new QWidget(scroll);
    auto* centre = new QVBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 16);
    centre->addStretch(1);
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("emptyVehicleCard"));
    card->setMaximumWidth(540);
    // Selecting by object name keeps the border on the card; a bare declaration would also reach
    // the labels and buttons inside it.
    card->setStyleSheet(QStringLiteral("#emptyVehicleCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    const QColor blue = AppTheme::accentBlueOf(this);
    QColor tint = blue;
    tint.setAlphaF(0.12);
    auto* icon = new QLabel(card);
    icon->setFixedSize(64, 64);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(glyphIcon(QStringLiteral("directions_car"), blue, 34).pixmap(34, 34));
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(colourText(tint)));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto* heading = AutoPartsLookupLook::text(QStringLiteral("Sélectionnez un véhicule pour voir ses pièces"), 17, true, card);
    heading->setObjectName(QStringLiteral("emptyVehicleHeading"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* hint = AutoPartsLookupLook::text(QStringLiteral("Saisissez les 17 caractères du châssis (VIN) à gauche, ou touchez un des "
                                                         "boutons ci-dessous pour choisir la marque et le modèle."),
        14, false, card);
    hint->setAlignment(Qt::AlignCenter);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(hint);

    auto* buttons = new QWidget(card);
    auto* flow = new QHBoxLayout(buttons);
    flow->setContentsMargins(0, 4, 0, 0);
    flow->setSpacing(10);
    flow->addStretch(1);
    // In a button's text "&&" shows as one "&"; a single one would mark a shortcut.
    auto* makeModel = AutoPartsLookupLook::filledButton(QStringLiteral("Choisir Marque && Modèle"), QStringLiteral("directions_car"), blue, 48, buttons);
    makeModel->setObjectName(QStringLiteral("emptyVehicleMakeModel"));
    auto* reference = AutoPartsLookupLook::outlinedButton(QStringLiteral("Chercher une Référence"), QStringLiteral("search"), blue, 48, buttons);
    reference->setObjectName(QStringLiteral("emptyVehicleReference"));
    flow->addWidget(makeModel);
    flow->addWidget(reference);
    flow->addStretch(1);
    column->addWidget(buttons);
    connect(makeModel, &QPushButton::clicked, this, [this] { emit _state.tabRequested(1); });
    connect(reference, &QPushButton::clicked, this, [this] { emit _state.tabRequested(2); });

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    // With stretches 1, 100 and 1 the card takes nearly the full width until it meets its 540 px
    // maximum. On an 800 px page, 768 px remain inside the margins, so about 114 px are left on
    // either side.
    row->addWidget(card, 100);
    row->addStretch(1);
    centre->addLayout(row);
    centre->addStretch(1);
    // Handed over last, once its layout is in place; the scroll area then owns the page.
    scroll->setWidget(page);
}

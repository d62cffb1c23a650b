/*
 * Shows one rate as a label and an amount between a minus and a plus button. A click never alters
 * the held value: it emits valueChosen with the proposed one, and the display moves only when the
 * owner answers through setValue. Both setValue and the constructor end in restyle, which rebuilds
 * the text, colours and button states from the current value.
 */
#include "views/restaurant/floor_edit_tariff_stepper.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "views/restaurant/floor_edit_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

FloorEditTariffStepper::FloorEditTariffStepper(const QString& label, double step, QWidget* parent)
    : QFrame(parent)
    , _step(step)
{
    setObjectName(QStringLiteral("floorEditTariffStepper"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    _label = new QLabel(label, this);
    _label->setObjectName(QStringLiteral("floorEditTariffLabel"));
    _amount = new QLabel(this);
    _amount->setObjectName(QStringLiteral("floorEditTariffAmount"));
    texts->addWidget(_label);
    texts->addWidget(_amount);
    row->addLayout(texts, 1);
    _minus = new QPushButton(this);
    _minus->setObjectName(QStringLiteral("floorEditTariffMinus"));
    _minus->setAccessibleName(QStringLiteral("Diminuer"));
    _plus = new QPushButton(this);
    _plus->setObjectName(QStringLiteral("floorEditTariffPlus"));
    _plus->setAccessibleName(QStringLiteral("Augmenter"));
    for (QPushButton* button : {_minus, _plus}) {
        button->setFixedSize(44, 44);
        button->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(button);
    }
    // Values at or below one step are refused, so minus never proposes zero. With a step of 5, 7
    // proposes 2, while 5 does nothing.
    connect(_minus, &QPushButton::clicked, this, [this] {
        if (_value <= _step)
            return;
        SoundService::instance().playClick();
        emit valueChosen(std::clamp(_value - _step, 0.0, kMaximum));
    });
    // The clamp caps the last step: 9998 plus 5 proposes 10000. At the maximum the button stays
    // active and proposes 10000 again.
    connect(_plus, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        emit valueChosen(std::clamp(_value + _step, 0.0, kMaximum));
    });
    restyle();
}

// Stores the value as given, without clamping or emitting, so the owner can call it from its
// valueChosen handler without starting a loop.
void FloorEditTariffStepper::setValue(double value)
{
    _value = value;
    restyle();
}

void FloorEditTariffStepper::restyle()
{
    _amount->setText(AppTheme::formatCurrency(_value));
    QFont amountFont = _amount->font();
    amountFont.setPointSizeF(14);
    amountFont.setWeight(QFont::ExtraBold);
    _amount->setFont(amountFont);
    FloorEditStyle::sectionTitle(_label, 11.5);
    _amount->setStyleSheet(QStringLiteral("QLabel { color: %1; background: transparent; }").arg(colourText(AppTheme::textOf(window()))));
    setStyleSheet(QStringLiteral("FloorEditTariffStepper { background: %1; border: 1px solid %2; border-radius: 10px; }")
                      .arg(colourText(AppTheme::tableHeaderOf(window())), colourText(AppTheme::borderOf(window()))));
    // Same limit as the click handler. It must be set before the icon below, whose ink is chosen
    // from isEnabled().
    _minus->setEnabled(_value > _step);
    const QColor ink = AppTheme::textOf(window());
    _minus->setIcon(glyphIcon(QStringLiteral("remove"), _minus->isEnabled() ? ink : CartViews::withAlpha(AppTheme::textMutedOf(window()), 0.35), 20));
    _plus->setIcon(glyphIcon(QStringLiteral("add"), ink, 20));
    FloorEditStyle::outlined(_minus, 44);
    FloorEditStyle::outlined(_plus, 44);
}

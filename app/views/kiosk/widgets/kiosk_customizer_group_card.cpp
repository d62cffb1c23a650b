/*
 * Builds the card for one modifier group and restyles it from the current selection. The
 * constructor lays out the labels and option chips, while refresh() supplies the state-dependent
 * text, colours and visibility, so it has to run before the card is shown and after each change of
 * selection. The card does not store the selection: a chip click is passed on as optionTapped, and
 * the chips change when the owner calls refresh() with the new list.
 */
#include "views/kiosk/widgets/kiosk_customizer_group_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "views/kiosk/widgets/kiosk_customizer_option_chip.h"
#include "views/kiosk/widgets/kiosk_customizer_rules.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

namespace {

const QColor kRed(KioskPalette::errorRed);
const QColor kGreen(0xFF059669);

} // namespace

KioskCustomizerGroupCard::KioskCustomizerGroupCard(const ModifierGroup& group, int number, const KioskPalette& palette,
                                                   double radius, QWidget* parent)
    : QFrame(parent)
    , _group(group)
    , _number(number)
    , _palette(palette)
    , _radius(radius)
{
    setObjectName(QStringLiteral("kioskCustomizerGroup_%1").arg(number));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    _marker = new QLabel(this);
    _marker->setObjectName(QStringLiteral("kioskCustomizerGroupMarker"));
    _marker->setFixedSize(30, 30);
    _marker->setAlignment(Qt::AlignCenter);
    head->addWidget(_marker);
    _name = new QLabel(group.name, this);
    _name->setObjectName(QStringLiteral("kioskCustomizerGroupName"));
    QFont f = _name->font();
    f.setPixelSize(18);
    f.setBold(true);
    _name->setFont(f);
    _name->setWordWrap(true);
    head->addWidget(_name, 1);
    _status = new QLabel(this);
    _status->setObjectName(QStringLiteral("kioskCustomizerGroupStatus"));
    QFont s = CartViews::figuresFont(font(), 12, true);
    _status->setFont(s);
    head->addWidget(_status, 0, Qt::AlignVCenter);
    column->addLayout(head);

    // The message depends on the group alone, so it is set once here and refresh() merely shows or
    // hides it.
    _error = new QLabel(KioskCustomizerRules::missingText(group), this);
    _error->setObjectName(QStringLiteral("kioskCustomizerGroupError"));
    _error->setWordWrap(true);
    QFont e = _error->font();
    e.setPixelSize(14);
    e.setBold(true);
    _error->setFont(e);
    _error->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(kRed)));
    column->addWidget(_error);

    auto* chipsHost = new QWidget(this);
    auto* flow = new ComboBuilderFlowLayout(chipsHost, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    // A group limited to one choice gives its chips the radio-style dot, other groups get the
    // check mark.
    const bool single = group.max_selections == 1;
    for (const ProductModifier& option : group.modifiers) {
        auto* chip = new KioskCustomizerOptionChip(option, group.name, single, palette, chipsHost);
        flow->addWidget(chip);
        _chips << chip;
        // The option is captured by value because the click arrives long after the loop variable
        // is gone.
        connect(chip, &QAbstractButton::clicked, this, [this, option] { emit optionTapped(option, _group); });
    }
    column->addWidget(chipsHost);
}

void KioskCustomizerGroupCard::refresh(const QList<ProductModifier>& selected, bool showValidation)
{
    const bool satisfied = KioskCustomizerRules::isSatisfied(_group, selected);
    const bool isShort = KioskCustomizerRules::isShort(_group, selected);
    const bool required = KioskCustomizerRules::neededFor(_group) > 0;
    // A short group stays unflagged until the owner asks for validation, so customers do not start
    // out facing errors.
    const bool flagged = showValidation && isShort;

    // The order of the tests sets the priority: red for a flagged group, then green for a
    // satisfied one, then the primary colour for a required one, and grey for the rest.
    QColor tone = _palette.textSecondary;
    if (flagged)
        tone = kRed;
    else if (satisfied)
        tone = kGreen;
    else if (required)
        tone = _palette.primary;

    // The selector names this card's object, which keeps the border and background off the labels
    // inside, as QLabel is itself a QFrame. Card number 3 is matched as kioskCustomizerGroup_3.
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: %3px solid %4; border-radius: %5px; }")
                      .arg(objectName(), colourText(_palette.surface))
                      .arg(flagged ? 2 : 1)
                      .arg(colourText(flagged ? kRed : (satisfied ? withAlpha(kGreen, 0.6) : _palette.border)))
                      .arg(_radius));
    _name->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(_palette.textPrimary)));

    // Font and text are switched together, since the check needs the icon font and the number the
    // figures font. Both branches set them because a group can become unsatisfied again.
    if (satisfied) {
        _marker->setFont(CartViews::iconFont(18));
        _marker->setText(CartViews::iconText(QStringLiteral("check")));
    } else {
        _marker->setFont(CartViews::figuresFont(font(), 14, true));
        _marker->setText(QString::number(_number));
    }
    // An optional, unflagged group keeps a faint grey marker even when it shows the check, so the
    // strong fills are left to required or flagged groups. The 15px radius below is half the 30px
    // label, which makes it a circle.
    const QColor markerFill = required || flagged ? tone : withAlpha(_palette.textSecondary, 0.25);
    _marker->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 15px;")
                               .arg(colourText(required || flagged ? KioskPalette::inkOn(markerFill) : _palette.textPrimary),
                                    colourText(markerFill)));

    _status->setText(KioskCustomizerRules::statusText(_group, selected));
    _status->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 4px 10px;")
                               .arg(colourText(tone), colourText(withAlpha(tone, 0.14))));
    // A hidden label takes no room in the layout, so the card grows when the error appears and
    // shrinks when it goes.
    _error->setVisible(flagged);
    for (KioskCustomizerOptionChip* chip : std::as_const(_chips))
        chip->setChosen(KioskCustomizerRules::isSelected(chip->option(), selected));
}

/*
 * Builds the widgets that the recipes and waste tabs have in common: figure pills, filter chips,
 * action buttons, the card list and the empty page. Apart from the pill class these are factories
 * that create a widget under the given parent, name it and return it, leaving signals to the
 * caller. Colours are taken from the theme when a style sheet is written, so a later theme change
 * shows only once the styling is applied again. Where a button is needed inside a container, the
 * caller's makeAction builds it with that container as parent.
 */
#include "views/management/recipes_waste_pieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/form_look.h"
#include "views/management/management_list_tab.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

RecipesWasteKpiPill::RecipesWasteKpiPill(const QString& name, const QString& icon, const QString& label, QWidget* parent)
    : QFrame(parent)
    , _icon(icon)
{
    setObjectName(name);
    // The sheet is tied to the object name so that the border and background stay on the frame. A
    // QLabel is itself a QFrame, so a selector by that class would box the three labels too. The
    // name must therefore be usable as a style sheet id.
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                      .arg(name, colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    setMinimumHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    _iconLabel = new QLabel(this);
    _label = new QLabel(label + QStringLiteral(" : "), this);
    _label->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textSubtleOf(parent))));
    _value = new QLabel(this);
    _value->setObjectName(name + QStringLiteral("Value"));
    _value->setFont(figuresFont(font(), 15, true));
    row->addWidget(_iconLabel);
    row->addWidget(_label);
    row->addWidget(_value);
}

// The icon is set here and not in the constructor, so until the first call a pill shows its label
// alone. Icon and figure share one colour, which lets a margin band tint both.
void RecipesWasteKpiPill::setValue(const QString& value, const QColor& colour)
{
    _iconLabel->setText(iconText(_icon));
    _iconLabel->setFont(iconFont(18));
    _iconLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(colour)));
    _value->setText(value);
    _value->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(colour)));
}

QString RecipesWasteKpiPill::valueText() const
{
    return _value->text();
}

namespace RecipesWastePieces {

QPushButton* filterChip(const QString& name, const QString& text, QWidget* parent)
{
    auto* chip = new QPushButton(text, parent);
    chip->setObjectName(name);
    // Being checkable, the chip toggles itself on a click; the owner calls styleFilterChip
    // afterwards to make the check state and the look agree with the real selection.
    chip->setCheckable(true);
    // Without this, Enter pressed in a dialog could trigger the chip.
    chip->setAutoDefault(false);
    chip->setMinimumHeight(44);
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

void styleFilterChip(QPushButton* chip, const QColor& colour, bool selected)
{
    // The chip's own style sheet colours it: the theme is read from what holds it.
    const QWidget* theme = chip->parentWidget() ? chip->parentWidget() : chip;
    // setChecked emits toggled when the state changes but does not emit clicked, so a handler that
    // restyles chips belongs on clicked.
    chip->setChecked(selected);
    // The background is repeated for hover, checked and pressed so that those states do not alter
    // the tint. Focus keeps it as well and changes just the border colour. The six texts go in
    // with one arg call, where %1 fills each of its places.
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 12px; "
                                       "padding: 6px 14px; font-weight: %5; } QPushButton:hover, QPushButton:checked, QPushButton:pressed { background: %1; } "
                                       "QPushButton:focus { background: %1; border-color: %6; }")
                            .arg(colourText(selected ? withAlpha(colour, 0.14) : AppTheme::cardOf(theme)),
                                colourText(selected ? colour : AppTheme::textOf(theme)), selected ? QStringLiteral("1.5") : QStringLiteral("1"),
                                colourText(selected ? colour : AppTheme::borderOf(theme)), selected ? QStringLiteral("bold") : QStringLiteral("normal"),
                                colourText(AppTheme::accentBlueOf(theme))));
    FormLook::keepWhole(chip);
}

QPushButton* actionButton(const QString& name, const QString& text, const QString& icon, const QColor& colour, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setIcon(glyphIcon(icon, Qt::white, 20));
    button->setIconSize(QSize(20, 20));
    styleButton(button, colour, Qt::white, 46, std::nullopt, true);
    return button;
}

QWidget* summaryRow(const QList<PillSpec>& specs, QList<RecipesWasteKpiPill*>& pills, const std::function<QPushButton*(QWidget* row)>& makeAction,
                    QWidget* parent)
{
    auto* summary = new QWidget(parent);
    auto* summaryFlow = new ComboBuilderFlowLayout(summary, 10);
    // Pills are appended in the order of the specs, so with a list that came in empty, pills[i]
    // belongs to specs[i]. The row widget owns them; the list holds plain pointers that end with
    // the row.
    for (const PillSpec& spec : specs) {
        auto* pill = new RecipesWasteKpiPill(spec.name, spec.icon, spec.label, summary);
        pills.append(pill);
        summaryFlow->addWidget(pill);
    }
    // makeAction is called without a test, so unlike in emptyState it must be set.
    summaryFlow->addWidget(makeAction(summary));
    return summary;
}

QListView* cardList(const QString& name, QAbstractItemModel* model, QAbstractItemDelegate* delegate, QWidget* parent)
{
    QListView* list = ManagementListTab::cardList(name, model, delegate, parent);
    // With uniform sizes the view would apply one item's size to the whole list and cut off the
    // taller cards.
    list->setUniformItemSizes(false);
    // Adjust lays the items out again when the view is resized, which is needed because a new
    // width wraps the chips differently and changes the card heights.
    list->setResizeMode(QListView::Adjust);
    return list;
}

QWidget* emptyState(const QString& name, const QString& icon, const QString& title, const QString& text, QWidget* parent,
                    const std::function<QPushButton*(QWidget* page)>& makeAction)
{
    auto* empty = new QWidget(parent);
    empty->setObjectName(name);
    auto* column = new QVBoxLayout(empty);
    // This stretch and the one at the end share the spare height, which centres the block
    // vertically.
    column->addStretch();
    column->addWidget(iconLabel(icon, 48, AppTheme::textMutedOf(parent), empty), 0, Qt::AlignHCenter);
    auto* titleLabel = new QLabel(title, empty);
    titleLabel->setFont(figuresFont(titleLabel->font(), 17, true));
    titleLabel->setAlignment(Qt::AlignCenter);
    auto* textLabel = new QLabel(text, empty);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignCenter);
    // The cap keeps long texts in short lines on a wide page, and the centred alignment below then
    // places the narrower label in the middle.
    textLabel->setMaximumWidth(520);
    textLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    // makeAction may be left out, and may also return null; in both cases the button and the gap
    // above it are skipped. Building the button this early does not affect its place, which is
    // decided by the addWidget calls.
    QPushButton* action = makeAction ? makeAction(empty) : nullptr;
    column->addWidget(titleLabel);
    column->addWidget(textLabel, 0, Qt::AlignHCenter);
    if (action) {
        column->addSpacing(8);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return empty;
}

} // namespace RecipesWastePieces

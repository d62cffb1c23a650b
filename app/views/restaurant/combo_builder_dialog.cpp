/*
 * Shows one card per step of a menu, a quantity stepper and a confirm button, all driven by a
 * single ComboBuilderSelection. A tap on a product or on the stepper changes that selection first,
 * and _refresh then redraws the cards, the quantity and the confirm button from it, so the widgets
 * hold no choices of their own. Confirming stores the composed result before the dialog closes,
 * and the static show() hands it to the caller. The constructor derives the layout from the
 * window's size, and showEvent settles the height once the real width is known.
 */
#include "views/restaurant/combo_builder_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/combo_builder_step_card.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

constexpr int kMaxHeight = 680;

// fromRgba keeps the alpha byte, so a colour passed here needs it set: 0x00RRGGBB would come out
// fully transparent.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// The body asks for the height its cards take at the width they get, so that the dialog is as
// high as its steps (up to its cap) before it scrolls.
class BodyScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The width the body will have once shown: before that its own width is not laid out yet.
    void setMeasureWidth(int width)
    {
        _measureWidth = width;
        // The size hint depends on the measure width, so the parent layout has to be told that it
        // changed.
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        QWidget* content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        const int bar = verticalScrollBar()->sizeHint().width();
        // Measured without the scroll bar: a body that needs it is taller than the cap anyway.
        const int width = _measureWidth > 0 ? _measureWidth - frame : content->sizeHint().width();
        // Cards that wrap grow taller as they get narrower, so the plain size hint would give the
        // height for the wrong width.
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        return {content->sizeHint().width() + frame + bar, height + frame};
    }

private:
    int _measureWidth = 0;
};

// A layout forgets the hints it holds, and so do the layouts inside it (an invalidate stops at
// the layout it is called on).
void invalidateNested(QLayout* layout)
{
    if (!layout)
        return;
    // A widget item has no layout() and passes null, which ends the recursion there; layouts owned
    // by child widgets are not visited.
    for (int i = 0; i < layout->count(); ++i)
        invalidateNested(layout->itemAt(i)->layout());
    layout->invalidate();
}

// The docked on-screen keyboard of the window, when it is up: the dialog stays above it.
int keyboardInsetOf(const QWidget* parent)
{
    // The panel is searched by object name among all descendants of the window. No parent, no
    // panel or a hidden one gives an inset of 0.
    QWidget* host = parent ? parent->window() : nullptr;
    QWidget* keyboard = host ? host->findChild<QWidget*>(QStringLiteral("virtualKeyboardPanel")) : nullptr;
    return keyboard && keyboard->isVisible() ? keyboard->height() : 0;
}

QString menuSubtitle(const ComboMenu& menu)
{
    // A missing description and one of blanks only both lead to the default text.
    const QString description = menu.description.value_or(QString()).trimmed();
    return description.isEmpty() ? QStringLiteral("Composez chaque étape de la formule") : description;
}

QPushButton* stepButton(const QString& icon, const QString& tip, const char* name, int height, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    // Push buttons in a dialog are auto-default, and a focused one would take Enter for itself.
    // Switching that off leaves Enter to the confirm button.
    button->setAutoDefault(false);
    button->setIcon(glyphIcon(icon, AppTheme::textOf(parent), 22));
    button->setIconSize(QSize(22, 22));
    button->setFixedWidth(height);
    styleButton(button, AppTheme::cardOf(parent), AppTheme::textOf(parent), height, AppTheme::borderOf(parent), true);
    button->setFixedHeight(height);
    return button;
}

} // namespace

ComboBuilderDialog::ComboBuilderDialog(const QList<Product>& products, const ComboMenu& menu, QWidget* parent)
    : PosDialogShell({menu.name, menuSubtitle(menu), QStringLiteral("restaurant"), rgb(OrderPanelStyle::green), 720, kMaxHeight, true},
                     parent)
    , _selection(menu)
{
    // The size figures come first because the cards take _compact and the footer reads _short and
    // _widthLimit while they are being built.
    setObjectName(QStringLiteral("combo_builder_dialog"));
    const QSize window = OrderPanelStyle::windowSizeOf(parent);
    _compact = window.width() < 520;
    _margin = _compact ? 12 : 20;
    // A window 1280 wide leaves 1240 and is held to 720. One 480 wide is compact with a margin of
    // 12 and gives 456, still enough for a single-row footer; one 400 wide gives 376 and stacks
    // the footer.
    _widthLimit = std::clamp(window.width() - 2 * _margin, 260, 720);
    // In a window 600 high with a 250 high keyboard and margins of 20, 310 is left, so the dialog
    // counts as short. The floor of 240 keeps the height usable in tiny windows.
    const int availableHeight = std::max(240, window.height() - keyboardInsetOf(parent) - 2 * _margin);
    _short = availableHeight < 430;
    setPreferredWidth(_widthLimit);

    auto* price = new QLabel(AppTheme::formatCurrency(menu.priceTtc), this);
    price->setObjectName(QStringLiteral("combo_price_chip"));
    price->setFont(figuresFont(price->font(), _compact ? 13 : 15, true));
    const QColor green = rgb(OrderPanelStyle::green);
    price->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 12px; padding: 4px 12px;")
                             .arg(colourText(green), colourText(withAlpha(green, 0.12)), colourText(withAlpha(green, 0.4))));
    addHeaderAction(price);

    auto* scroll = new BodyScroll;
    scroll->setObjectName(QStringLiteral("combo_body_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    const int spacing = _compact || _short ? 10 : 14;
    column->setContentsMargins(_margin - 4, spacing, _margin - 4, spacing);
    column->setSpacing(spacing);
    if (menu.comboSlots.empty()) {
        auto* none = new QLabel(QStringLiteral("Cette formule ne comporte aucune étape de choix."), body);
        none->setObjectName(QStringLiteral("combo_no_steps"));
        none->setWordWrap(true);
        none->setAlignment(Qt::AlignCenter);
        none->setMinimumHeight(80);
        none->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
        column->addWidget(none);
    }
    for (std::size_t i = 0; i < menu.comboSlots.size(); ++i) {
        const ComboSlot& slot = menu.comboSlots.at(i);
        // The card gets the step's index in the menu and passes it back with each tap, so it must
        // match the index used by the selection. Candidates are worked out once, here, and later
        // changes to the product list do not reach an open dialog.
        auto* card = new ComboStepCard(int(i), slot, ComboBuilderSelection::candidatesForSlot(slot, products), _compact,
                                       [this](int slotIndex, const Product& product) { _toggleSelection(slotIndex, product); }, body);
        column->addWidget(card);
        _cards.append(card);
    }
    // Takes up the spare height, so that a few cards stay at the top instead of being spread out.
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);
    setFooter(_buildFooter());
    // Has to come last: it writes to the cards, the quantity label and the buttons, which exist
    // only after the loop and _buildFooter.
    _refresh();
}

// The dialog lives on the stack and exec() blocks until it closes, so its result is copied out
// before it is destroyed. A null context opens it without a parent.
std::optional<ComboSelectionResult> ComboBuilderDialog::show(QWidget* context, const QList<Product>& products, const ComboMenu& menu)
{
    ComboBuilderDialog dialog(products, menu, context ? context->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.result();
}

// Runs the base first, since the width it sets is the one the cards are measured at. The cap is
// worked out again because the window or the keyboard may have changed since construction.
void ComboBuilderDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    const QSize window = OrderPanelStyle::windowSizeOf(parentWidget());
    const int cap = std::min(kMaxHeight, std::max(240, window.height() - keyboardInsetOf(parentWidget()) - 2 * _margin));
    setMaximumHeight(cap);
    // The cards' height follows the width the shell has just fixed: ask again at that width.
    if (auto* scroll = dynamic_cast<BodyScroll*>(body()))
        scroll->setMeasureWidth(width());
    // The layouts may still hold hints from before the measure width was set; without this,
    // sizeHint() below could return the old height.
    invalidateNested(layout());
    const int wanted = std::min(sizeHint().height(), cap);
    if (wanted != height())
        resize(width(), wanted);
    if (QWidget* host = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = host->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

QWidget* ComboBuilderDialog::_buildQtyStepper(int height, QWidget* parent)
{
    auto* stepper = new QWidget(parent);
    stepper->setObjectName(QStringLiteral("combo_qty_stepper"));
    auto* row = new QHBoxLayout(stepper);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    _decButton = stepButton(QStringLiteral("remove"), QStringLiteral("Diminuer la quantité"), "combo_qty_dec", height, stepper);
    _incButton = stepButton(QStringLiteral("add"), QStringLiteral("Augmenter la quantité"), "combo_qty_inc", height, stepper);
    _qtyLabel = new QLabel(stepper);
    _qtyLabel->setObjectName(QStringLiteral("combo_qty_value"));
    _qtyLabel->setAlignment(Qt::AlignCenter);
    _qtyLabel->setFont(figuresFont(_qtyLabel->font(), 18, true));
    _qtyLabel->setMinimumWidth(40);
    _qtyLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(parent))));
    row->addWidget(_decButton);
    row->addWidget(_qtyLabel);
    row->addWidget(_incButton);
    connect(_decButton, &QPushButton::clicked, this, [this] { _stepQuantity(-1); });
    connect(_incButton, &QPushButton::clicked, this, [this] { _stepQuantity(1); });
    return stepper;
}

// Also creates the stepper's buttons and label through _buildQtyStepper, so all the members
// _refresh needs are set in either arrangement.
QWidget* ComboBuilderDialog::_buildFooter()
{
    auto* footer = new QWidget;
    const int stepperHeight = _short ? 46 : 50;
    const int buttonHeight = _short ? 46 : 52;
    _confirmButton = new QPushButton(footer);
    _confirmButton->setObjectName(QStringLiteral("combo_confirm_btn"));
    _confirmButton->setIcon(glyphIcon(QStringLiteral("check_circle"), Qt::white, 20));
    styleButton(_confirmButton, rgb(OrderPanelStyle::green), Qt::white, buttonHeight, std::nullopt, true);
    _confirmButton->setMinimumWidth(0);
    // Enter confirms wherever the focus is, a tile, the stepper or the confirm itself.
    _confirmButton->setDefault(true);
    connect(_confirmButton, &QPushButton::clicked, this, &ComboBuilderDialog::_confirm);
    QWidget* stepper = _buildQtyStepper(stepperHeight, footer);
    if (isSingleRowFooter()) {
        auto* row = new QHBoxLayout(footer);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(stepper);
        // The stretch of 1 gives the confirm button all the width the stepper leaves.
        row->addWidget(_confirmButton, 1);
        return footer;
    }
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* caption = new QLabel(QStringLiteral("Quantité"), footer);
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(footer))));
    row->addWidget(caption);
    row->addStretch();
    row->addWidget(stepper);
    // The row was created without a parent; adding it here makes the column its owner.
    column->addLayout(row);
    column->addWidget(_confirmButton);
    return footer;
}

// An is86 product is refused before the click sound, so the tap stays silent. Tapping the chosen
// product of a required single-choice step does sound, but toggle reports no change and nothing is
// redrawn.
void ComboBuilderDialog::_toggleSelection(int slotIndex, const Product& product)
{
    if (product.is86)
        return;
    playClick(this);
    if (_selection.toggle(slotIndex, product))
        _refresh();
}

void ComboBuilderDialog::_stepQuantity(int delta)
{
    // The selection clamps the quantity, so comparing before and after shows whether the step did
    // anything. At either limit there is no sound and no redraw.
    const int before = _selection.quantity();
    _selection.setQuantity(before + delta);
    if (_selection.quantity() == before)
        return;
    playClick(this);
    _refresh();
}

// Checks the required steps itself instead of relying on the button being disabled. The result is
// stored before accept(), because show() reads it as soon as exec() returns.
void ComboBuilderDialog::_confirm()
{
    if (!_selection.allRequiredSatisfied())
        return;
    _result = _selection.result();
    accept();
}

void ComboBuilderDialog::_refresh()
{
    for (ComboStepCard* card : std::as_const(_cards))
        card->refresh(_selection);
    const int quantity = _selection.quantity();
    _qtyLabel->setText(QString::number(quantity));
    // Each button is enabled only while a step of one stays within the limits.
    _decButton->setEnabled(quantity >= ComboBuilderSelection::kMinQuantity + 1);
    _incButton->setEnabled(quantity <= ComboBuilderSelection::kMaxQuantity - 1);
    const bool ready = _selection.allRequiredSatisfied();
    _confirmButton->setEnabled(ready);
    // The amount covers all the menus: a price of 12.50 and a quantity of 3 show 37.50. While a
    // required step is incomplete, the text says so instead.
    _confirmButton->setText(ready ? QStringLiteral("Ajouter la formule · ") + AppTheme::formatCurrency(_selection.menu().priceTtc * quantity)
                                  : QStringLiteral("Complétez les choix obligatoires"));
}

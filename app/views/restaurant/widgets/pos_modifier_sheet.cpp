// The modifier sheet's frame: its size, header, course bar and footer, the loading of the
// groups and the quantity and course taps.

#include "views/restaurant/widgets/pos_modifier_sheet.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "core/hardware/hospitality_tokens.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "utils/category_artwork.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/product_image_widget.h"

using namespace CartViews;

namespace {

// Sheets narrower than this drop the header's price box and use smaller margins, picture and
// captions. A window 520 wide leaves a sheet of 480, which is compact; one 540 wide leaves 500,
// which is not.
constexpr int kCompactWidth = 500;

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// The courses in the order the bar offers them.
const CourseType kCourseOrder[] = {CourseType::starter, CourseType::main, CourseType::dessert, CourseType::drinks, CourseType::side};

// The glyph is a character of the icon font, so the label needs iconFont() to draw it as an icon.
QLabel* glyphLabel(const IconGlyph& glyph, int pixelSize, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(glyph.text(), parent);
    label->setFont(iconFont(pixelSize));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(colour)));
    return label;
}

QPushButton* plainButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter belongs to the sheet's confirm, never to the button that had the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Takes a margin off both sides of the window, then keeps the result within fixed limits. A window
// of 1366 by 768 without keyboard gives 1326, cut to 860, by 732; one 400 wide counts as narrow
// and gives 384. The keyboard reduces the height only. The lower limits can exceed a very small
// window, which is why the frame's own size has the last word.
QSize PosModifierSheet::sheetSizeFor(QSize window, int keyboardInset)
{
    const bool narrow = window.width() < 520;
    const int width = std::clamp(window.width() - 2 * (narrow ? 8 : 20), 260, 860);
    const int height = std::clamp(window.height() - keyboardInset - 2 * (narrow ? 8 : 18), 240, 800);
    // Never past what the dialog frame allows on that window.
    const QSize frame = PosDialogShell::sizeFor(window, keyboardInset, width, height);
    return {std::min(width, frame.width()), std::min(height, frame.height())};
}

// Runs in a fixed order: the sizes first, because the header, course bar and footer read
// `_compact` and `_wideFooter` while they are built; then the starting state; then the widgets;
// and last the first refresh, which writes into them. The index and the item count only as a pair:
// if either is missing, both are dropped and the sheet starts as for a new dish.
PosModifierSheet::PosModifierSheet(const Product& product, std::optional<int> existingIndex, const std::optional<CartItem>& existingItem,
                                   QWidget* parent)
    : PosDialogShell({product.label, QString(), QStringLiteral("tune"), AppTheme::accentBlueOf(parent), 860, 800, false}, parent)
    , _product(product)
    , _existingIndex(existingItem ? existingIndex : std::nullopt)
    , _existingItem(existingIndex ? existingItem : std::nullopt)
{
    setObjectName(QStringLiteral("pos_modifier_sheet"));
    // The sheet draws its own header: the dish, its prices and the close button.
    if (auto* shellHeader = findChild<QFrame*>(QStringLiteral("posDialogShellHeader")))
        shellHeader->hide();

    // Without a parent this is the fallback size of 1366 by 768, so the sheet can still be laid
    // out.
    const QSize window = OrderPanelStyle::windowSizeOf(parent);
    _sheetSize = sheetSizeFor(window, 0);
    _compact = _sheetSize.width() < kCompactWidth;
    // The shell's footer bar keeps 16 on each side.
    _wideFooter = _sheetSize.width() - 32 >= 520;
    setPreferredWidth(_sheetSize.width());

    CartProvider* theCart = cart(parent);
    // The line reference is taken now, while the index still points at the right line; later steps
    // use it to find the line after the check has changed. An index outside the cart leaves
    // `_line` empty, and editedLineNow() then closes the sheet.
    if (theCart) {
        _tabId = theCart->activeTab().id;
        if (_existingIndex && *_existingIndex >= 0 && *_existingIndex < theCart->items().size())
            _line = theCart->lineRef(*_existingIndex);
    }
    _state.quantity = _existingItem ? _existingItem->quantity : 1;
    // The line's own course wins, then the course forced on the active tab, and only then the one
    // inferred from the product. Editing a line therefore does not move it to the tab's current
    // course.
    if (_existingItem)
        _state.selectedCourse = _existingItem->course;
    else if (theCart && theCart->activeTab().activeCourseOverride)
        _state.selectedCourse = *theCart->activeTab().activeCourseOverride;
    else
        _state.selectedCourse = HospitalityTokens::inferCourseForProduct(_product);
    _state.note = _existingItem ? _existingItem->note.value_or(QString()) : QString();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader());
    // Outside table service there is no bar and `_courseChips` stays empty, but the course picked
    // above is still held in the state.
    SettingsProvider* station = settings(parent);
    if (station && station->isTableServiceMode())
        column->addWidget(_buildCourseBar());
    column->addWidget(_buildBody(), 1);
    setBody(content);
    setFooter(_buildFooter());

    // Has to follow the building of the body, since `_noteField` is used here without a check.
    _keyboard = VirtualKeyboardProvider::of(parent);
    if (_keyboard)
        _noteField->installEventFilter(this);
    // The keyboard lets go of the note once this frame is over, before the field is deleted.
    connect(this, &QDialog::finished, this, [this] {
        // The delayed call works on copies of these guarded pointers and not on `this`, because
        // the sheet may be gone when it runs. Each one is tested again there.
        QPointer<VirtualKeyboardProvider> keyboard = _keyboard;
        QPointer<QLineEdit> note = _noteField;
        QTimer::singleShot(0, keyboard, [keyboard, note] {
            if (!keyboard)
                return;
            // Detached only while the note is still the field being typed into, so the attachment
            // of another field is left alone.
            if (note && keyboard->activeController() == note)
                keyboard->detach(note);
            if (keyboard->isVisible())
                keyboard->hide();
        });
    });

    // Fills in the prices, the quantity and the chip colours. It writes to the header's and
    // footer's labels unchecked, so both must exist by now.
    _refresh();
    // Shown first with its progress indicator; the groups follow once read.
    QPointer<PosModifierSheet> self(this);
    // A zero timer fires once control is back in the event loop, so the database is read after the
    // constructor has returned and not inside it.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->_loadModifierGroups();
    });
}

PosModifierSheet::~PosModifierSheet() = default;

// Blocks until the sheet closes and tells whether it was confirmed; cancelling, the close button
// and Escape give false. The sheet lives on the stack and is gone on return. Its parent is the
// window of `context`, from which the theme, cart and settings are then looked up.
bool PosModifierSheet::show(QWidget* context, const Product& product, std::optional<int> existingIndex,
                            const std::optional<CartItem>& existingItem)
{
    PosModifierSheet sheet(product, existingIndex, existingItem, context ? context->window() : nullptr);
    sheet.exec();
    return sheet._confirmed;
}

// Returns at once with the sheet open. The sheet deletes itself when it closes, so a caller that
// keeps the pointer needs a QPointer and must not delete it.
PosModifierSheet* PosModifierSheet::open(QWidget* context, const Product& product, std::optional<int> existingIndex,
                                         const std::optional<CartItem>& existingItem)
{
    auto* sheet = new PosModifierSheet(product, existingIndex, existingItem, context ? context->window() : nullptr);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The qualified name is needed: the static open() of this class hides the one of QDialog,
    // which shows the dialog without blocking.
    sheet->QDialog::open();
    return sheet;
}

// The shell handles the event first, so the size and place given here are the last ones set.
void PosModifierSheet::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The sheet takes the height its window gives it; its body scrolls inside.
    OrderPanelStyle::fillHeightCentred(this);
}

bool PosModifierSheet::eventFilter(QObject* watched, QEvent* event)
{
    // A tap on the note types into it from the on-screen keyboard, once the press has focused it.
    if (watched == _noteField && event->type() == QEvent::MouseButtonRelease && _keyboard) {
        // The attachment waits for the next turn of the event loop, so the field finishes handling
        // the release first. In between the sheet can close or the keyboard can go away, hence the
        // checks inside.
        QPointer<PosModifierSheet> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self || !self->_keyboard || !self->isVisible())
                return;
            VirtualKeyboardProvider::AttachOptions options;
            options.autoShow = true;
            options.hint = QStringLiteral("Note pour la cuisine");
            options.isNumeric = false;
            self->_keyboard->attach(self->_noteField, options);
        });
    }
    // The tap is not swallowed: the shell's filter decides, as for the other events.
    return PosDialogShell::eventFilter(watched, event);
}

// Asked after a nested dialog returns: a sheet closed or confirmed in the meantime must not carry
// on with the step. It reads members, so a guarded pointer has to be tested before it.
bool PosModifierSheet::stillOpen() const
{
    return isVisible() && !_confirmed;
}

// The flag is set before accept() or reject(), because these emit finished() and end exec(), after
// which show() reads it.
void PosModifierSheet::closeWith(bool confirmed)
{
    _confirmed = confirmed;
    if (confirmed)
        accept();
    else
        reject();
}

// Prefers the groups stored for the product and its category and leaves out those without any
// modifier, which would give the cashier nothing to pick. When none remain, built-in groups
// derived from the product take their place, so a failed read does not stop the order.
void PosModifierSheet::_loadModifierGroups()
{
    QList<ModifierGroup> shown;
    RootHolders* root = holders(this);
    try {
        if (root)
            for (const ModifierGroup& group : root->database().hospitality().getModifierGroups(_product.id, _product.category))
                if (!group.modifiers.isEmpty())
                    shown << group;
    } catch (const std::exception& error) {
        // Unreadable groups: the dish is composed with the built-in ones.
        qWarning().noquote() << "[PosModifierSheet] Option groups not read:" << error.what();
        // Drops what was collected before the failure, so that stored and missing groups do not
        // make a partial set.
        shown.clear();
    }
    // Also the way taken when there is no root holder or the product simply has no stored groups.
    if (shown.isEmpty())
        shown = buildContextualGroupsForProduct(_product);
    // The selections are set up before the sections are built, and loading ends before the
    // refresh, because _refresh() keeps the confirm button disabled while that flag is set.
    _state._initializeSelections(shown, _existingItem);
    _state.loading = false;
    _buildGroupSections();
    _refresh();
}

// Options are charged per unit: a dish at 12.00 with options adding 1.50 gives 13.50. The base is
// the product's current price, also when an existing line is edited.
double PosModifierSheet::_unitPriceWithOptions() const
{
    return _product.priceTtc + _state._modifiersDelta();
}

// The amount on the confirm button: 13.50 per unit with a quantity of 2 gives 27.00.
double PosModifierSheet::_totalPriceWithOptions() const
{
    return _unitPriceWithOptions() * _state.quantity;
}

// Creates `_priceLine` in both layouts but `_optionsPrice` only in the wide one. _refresh()
// branches on the same `_compact` flag, so that flag must not change once the header is built.
QWidget* PosModifierSheet::_buildHeader()
{
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("modifier_sheet_header"));
    header->setStyleSheet(QStringLiteral("#modifier_sheet_header { background: %1; border-bottom: 1px solid %2; }")
                              .arg(colourText(AppTheme::panelRecessedOf(parentWidget())), colourText(AppTheme::borderOf(parentWidget()))));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(_compact ? 10 : 16, _compact ? 8 : 12, _compact ? 8 : 12, _compact ? 8 : 12);
    row->setSpacing(_compact ? 8 : 12);

    // A product without a category gets its icon from its label instead.
    const IconGlyph categoryIcon = HospitalityCulinaryArt::iconForCategory(_product.category.isEmpty() ? _product.label : _product.category,
                                                                           &AppTheme::categoryIconFor);
    const int side = _compact ? 44 : 60;
    ProductImageWidget::Options picture;
    picture.imagePath = _product.effectiveImagePath();
    picture.width = side;
    picture.height = side;
    picture.radius = 12;
    picture.fallbackLabel = _product.label;
    picture.fallbackIcon = categoryIcon;
    auto* image = new ProductImageWidget(picture, header);
    image->setObjectName(QStringLiteral("modifier_sheet_picture"));
    image->setFixedSize(side, side);
    row->addWidget(image, 0, Qt::AlignTop);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(_product.label, header);
    title->setObjectName(QStringLiteral("modifier_sheet_title"));
    title->setWordWrap(true);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(_compact ? 15 : 18);
    title->setFont(titleFont);
    // At most two lines of the label.
    title->setMaximumHeight(QFontMetrics(titleFont).lineSpacing() * 2 + 2);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(parentWidget()))));
    titles->addWidget(title);

    auto* info = new QHBoxLayout;
    info->setSpacing(6);
    if (!_product.category.trimmed().isEmpty()) {
        info->addWidget(glyphLabel(categoryIcon, 16, AppTheme::textMutedOf(parentWidget()), header));
        auto* category = new ElidingLabel(_product.category, header);
        category->setObjectName(QStringLiteral("modifier_sheet_category"));
        category->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parentWidget()))));
        info->addWidget(category);
    }
    // Left empty here; _refresh() writes the text and its colour after each change.
    _priceLine = new QLabel(header);
    _priceLine->setObjectName(QStringLiteral("modifier_sheet_price_line"));
    info->addWidget(_priceLine);
    info->addStretch(1);
    titles->addLayout(info);
    row->addLayout(titles, 1);

    if (!_compact) {
        auto* box = new QFrame(header);
        box->setObjectName(QStringLiteral("modifier_sheet_price_box"));
        box->setStyleSheet(QStringLiteral("#modifier_sheet_price_box { background: %1; border: 1px solid %2; border-radius: 10px; }")
                               .arg(colourText(AppTheme::cardOf(parentWidget())), colourText(AppTheme::borderOf(parentWidget()))));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(12, 6, 12, 6);
        boxColumn->setSpacing(0);
        auto* caption = new QLabel(QStringLiteral("Prix avec options"), box);
        caption->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(colourText(AppTheme::textMutedOf(parentWidget()))));
        boxColumn->addWidget(caption, 0, Qt::AlignRight);
        _optionsPrice = new QLabel(box);
        _optionsPrice->setObjectName(QStringLiteral("modifier_sheet_options_price"));
        _optionsPrice->setFont(figuresFont(_optionsPrice->font(), 18, true));
        boxColumn->addWidget(_optionsPrice, 0, Qt::AlignRight);
        row->addWidget(box, 0, Qt::AlignVCenter);
    }

    auto* close = new QToolButton(header);
    close->setObjectName(QStringLiteral("modifier_close_btn"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setFont(iconFont(22));
    close->setText(iconText(QStringLiteral("close")));
    close->setMinimumSize(44, 44);
    // The button can be reached with Tab, but a click does not take the focus away from the note.
    close->setFocusPolicy(Qt::TabFocus);
    connect(close, &QToolButton::clicked, this, [this] { closeWith(false); });
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

// Builds one chip per course and keeps each with its course in `_courseChips`, so that _refresh()
// can restyle them all after a tap. The row scrolls sideways when the sheet is too narrow for it.
QWidget* PosModifierSheet::_buildCourseBar()
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("modifier_course_bar"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* bar = new QWidget(scroll);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(_compact ? 10 : 16, 8, _compact ? 10 : 16, 8);
    row->setSpacing(_compact ? 6 : 8);
    auto* caption = new QLabel(_compact ? QStringLiteral("ENVOI") : QStringLiteral("ORDRE D'ENVOI"), bar);
    caption->setObjectName(QStringLiteral("modifier_course_caption"));
    caption->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 11px; letter-spacing: 1px;")
                               .arg(colourText(AppTheme::textMutedOf(parentWidget()))));
    row->addWidget(caption);
    for (CourseType course : kCourseOrder) {
        const OrderPanelStyle::Course look = OrderPanelStyle::course(course);
        QPushButton* chip = plainButton(look.shortLabel, QStringLiteral("modifier_course_") + enumName(course), bar);
        chip->setMinimumWidth(_compact ? 64 : 84);
        // The course is captured by value, as the loop variable is gone by the time of the tap.
        connect(chip, &QPushButton::clicked, this, [this, course] { _selectCourse(course); });
        _courseChips.append({course, chip});
        row->addWidget(chip);
    }
    row->addStretch(1);
    scroll->setWidget(bar);
    // Measured after the chips are in, since the height comes from the row's contents; the 6 extra
    // pixels are added to that hint.
    scroll->setFixedHeight(bar->sizeHint().height() + 6);
    return scroll;
}

// Creates the stepper, the cancel button and the confirm button, then places them in one row or
// two. Quantity and confirm text are left empty for _refresh(), which needs all of these widgets.
QWidget* PosModifierSheet::_buildFooter()
{
    auto* footer = new QWidget;
    auto* grid = new QGridLayout(footer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const int height = 52;

    auto* stepper = new QFrame(footer);
    stepper->setObjectName(QStringLiteral("modifier_qty_stepper"));
    stepper->setStyleSheet(QStringLiteral("#modifier_qty_stepper { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(colourText(AppTheme::cardOf(parentWidget())), colourText(AppTheme::borderOf(parentWidget()))));
    auto* steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(4, 2, 4, 2);
    steps->setSpacing(4);
    _qtyMinus = plainButton(iconText(QStringLiteral("remove")), QStringLiteral("modifier_qty_minus"), stepper);
    _qtyMinus->setToolTip(QStringLiteral("Diminuer la quantité"));
    _qtyPlus = plainButton(iconText(QStringLiteral("add")), QStringLiteral("modifier_qty_plus"), stepper);
    _qtyPlus->setToolTip(QStringLiteral("Augmenter la quantité"));
    for (QPushButton* step : {_qtyMinus, _qtyPlus}) {
        step->setFont(iconFont(22));
        step->setFixedSize(46, 46);
        step->setFlat(true);
    }
    _qtyLabel = new QLabel(stepper);
    _qtyLabel->setObjectName(QStringLiteral("modifier_qty_label"));
    _qtyLabel->setAlignment(Qt::AlignCenter);
    _qtyLabel->setMinimumWidth(44);
    _qtyLabel->setFont(figuresFont(_qtyLabel->font(), 18, true));
    steps->addWidget(_qtyMinus);
    steps->addWidget(_qtyLabel);
    steps->addWidget(_qtyPlus);
    connect(_qtyMinus, &QPushButton::clicked, this, &PosModifierSheet::_decrementQuantity);
    connect(_qtyPlus, &QPushButton::clicked, this, &PosModifierSheet::_incrementQuantity);

    auto* cancel = plainButton(QStringLiteral("Annuler"), QStringLiteral("modifier_cancel_btn"), footer);
    styleButton(cancel, AppTheme::cardOf(parentWidget()), AppTheme::textOf(parentWidget()), height, AppTheme::borderOf(parentWidget()));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });

    _confirmButton = plainButton(QString(), QStringLiteral("modifier_confirm_btn"), footer);
    _confirmButton->setIcon(glyphIcon(isEditing() ? QStringLiteral("check_circle") : QStringLiteral("add_shopping_cart"), Qt::white, 20));
    styleButton(_confirmButton, rgb(OrderPanelStyle::green), Qt::white, height, std::nullopt, true);
    // Enter confirms wherever the focus is.
    _confirmButton->setDefault(true);
    connect(_confirmButton, &QPushButton::clicked, this, &PosModifierSheet::_handleConfirm);

    // The sheet's width less 32 must reach 520: a window 600 wide gives a sheet of 560 and 528
    // here, so one row; a window 580 wide gives 508, so two.
    if (_wideFooter) {
        grid->addWidget(stepper, 0, 0);
        grid->addWidget(cancel, 0, 1);
        grid->addWidget(_confirmButton, 0, 2);
        // The spare width is shared 2 to 3 between cancel and confirm; the stepper keeps its own
        // width.
        grid->setColumnStretch(1, 2);
        grid->setColumnStretch(2, 3);
    } else {
        grid->addWidget(stepper, 0, 0);
        grid->addWidget(cancel, 0, 1);
        // Confirm takes a row of its own across both columns, so its caption with the total has
        // the full width.
        grid->addWidget(_confirmButton, 1, 0, 1, 2);
        grid->setColumnStretch(1, 1);
    }
    return footer;
}

// Brings the widgets in line with `_state`, without changing it. Whoever changes the quantity, the
// course or the options calls this afterwards; otherwise the prices and the confirm button keep
// showing the old values.
void PosModifierSheet::_refresh()
{
    const double delta = _state._modifiersDelta();
    // The tolerance keeps a rounding remainder of sums such as 0.1 + 0.2 - 0.3 from counting as a
    // change. The absolute value lets options that lower the price count too.
    const bool changed = std::abs(delta) > 0.001;
    const QColor accent = AppTheme::accentBlueOf(parentWidget());
    const QColor muted = AppTheme::textMutedOf(parentWidget());
    const QString unit = AppTheme::formatCurrency(_unitPriceWithOptions());
    // The compact header has room for one price, the one with options; the wide one shows the base
    // price and the price with options side by side.
    if (_compact) {
        _priceLine->setText(unit);
        _priceLine->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(changed ? accent : muted)));
    } else {
        _priceLine->setText(QStringLiteral("• Base ") + AppTheme::formatCurrency(_product.priceTtc));
        _priceLine->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(muted)));
        _optionsPrice->setText(unit);
        _optionsPrice->setStyleSheet(
            QStringLiteral("color: %1; background: transparent;").arg(colourText(changed ? accent : AppTheme::textOf(parentWidget()))));
    }

    const QColor card = AppTheme::cardOf(parentWidget());
    for (const auto& [course, chip] : _courseChips) {
        const QColor colour = rgb(OrderPanelStyle::course(course).colour);
        const bool chosen = course == _state.selectedCourse;
        chip->setProperty("selected", chosen);
        if (chosen)
            styleButton(chip, withAlpha(colour, 0.14), colour, 40, colour, true);
        else
            styleButton(chip, card, AppTheme::textOf(parentWidget()), 40, AppTheme::borderOf(parentWidget()));
    }

    _qtyLabel->setText(OrderPanelStyle::formatQty(_state.quantity));
    // Same limit as the guard in _decrementQuantity(): at 1 or below, for example on a line of
    // 0.5, there is no step down.
    _qtyMinus->setEnabled(_state.quantity > 1);
    _confirmButton->setText((isEditing() ? QStringLiteral("Mettre à jour") : QStringLiteral("Ajouter")) + QStringLiteral(" · ")
                            + AppTheme::formatCurrency(_totalPriceWithOptions()));
    // Confirming before the groups are read would skip the choice of options.
    _confirmButton->setEnabled(!_state.loading);
    _refreshOptions();
    _refreshKitchenInstructions();
}

// Changes the sheet's own state and its display; the cart is not touched by the tap.
void PosModifierSheet::_selectCourse(CourseType course)
{
    playClick(this);
    _state.selectedCourse = course;
    _refresh();
}

void PosModifierSheet::_decrementQuantity()
{
    if (_state.quantity <= 1)
        return;
    playClick(this);
    // From 3 this gives 2; from 1.5 it gives 0.5, raised to 1, so the quantity cannot fall below
    // one this way. No stock question is needed, as less is being asked for.
    _state.quantity = std::clamp(_state.quantity - 1, 1.0, 999.0);
    _state.errorText.reset();
    _refresh();
}

// Asks about stock before the state changes, so a refusal leaves the quantity as it was. When a
// line is being edited, its present position is looked up first.
void PosModifierSheet::_incrementQuantity()
{
    playClick(this);
    const QPointer<PosModifierSheet> self(this);
    std::optional<int> exclude;
    if (_existingIndex) {
        const int now = editedLineNow();
        // editedLineNow() has already closed the sheet in this case, so there is nothing left to
        // do.
        if (now < 0)
            return;
        // The edited line is already in the cart, so its current position goes to the stock check
        // along with the new quantity.
        exclude = now;
    }
    // The whole new quantity is passed, not the step: from 2 the check is about 3. The guarded
    // pointer is tested before stillOpen(), because the sheet may have been deleted while the
    // question was up.
    if (!OutOfStockDialog::checkAndConfirm(this, _product, _state.quantity + 1, exclude) || !self || !stillOpen())
        return;
    _state.quantity += 1;
    _state.errorText.reset();
    _refresh();
}

// Gives the edited line's present position in the cart, or closes the sheet as not confirmed and
// returns -1; a caller that gets -1 must stop. It is meant for an edited line only: a new dish has
// no `_line`, and calling this would close its sheet.
int PosModifierSheet::editedLineNow()
{
    CartProvider* theCart = cart(this);
    if (!theCart || !_line) {
        closeWith(false);
        return -1;
    }
    // The position is looked up anew from the reference, because `_existingIndex` dates from the
    // sheet's opening and may point at another line by now.
    const int now = lineAfterDialog(parentWidget(), *theCart, *_line);
    if (now < 0)
        closeWith(false);
    return now;
}

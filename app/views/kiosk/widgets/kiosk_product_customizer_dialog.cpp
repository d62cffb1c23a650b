/*
 * Shows a product's option groups, a note field and a footer with quantity and total in a
 * frameless modal dialog. Taps and typed notes are written to the kiosk provider, and refresh()
 * then reads the provider back to update the cards, warning, total and button. Construction must
 * finish the body and footer before the first refresh, which uses their widgets. Accepting,
 * cancelling and destruction all end in finishClosing(), which clears the customiser at most once
 * and not at all after a confirmed add.
 */
#include "views/kiosk/widgets/kiosk_product_customizer_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "models/restaurant_visual_identity.h"
#include "providers/keyboard_provider.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/widgets/kiosk_customizer_group_card.h"
#include "views/kiosk/widgets/kiosk_customizer_note_panel.h"
#include "views/kiosk/widgets/kiosk_customizer_rules.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

namespace {

const QColor kRed(KioskPalette::errorRed);

} // namespace

KioskProductCustomizerDialog::KioskProductCustomizerDialog(const KioskScreenContext& context, const Product& product,
                                                           QWidget* parent)
    // Held by the window, not by the step view that opens it: the kiosk screen retires that view
    // when an inactivity reset returns it to its welcome step, and the dialog stays up meanwhile.
    : QDialog(parent ? parent->window() : nullptr)
    , _context(context)
    , _product(product)
    , _palette(KioskPalette::of(context.settings.visualIdentity()))
    , _groups(context.kiosk.customizerGroups())
    , _keyboard(VirtualKeyboardProvider::of(parent))
{
    setObjectName(QStringLiteral("kioskProductCustomizerDialog"));
    setModal(true);
    setWindowFlag(Qt::FramelessWindowHint);
    // Leaves the window transparent outside the frame's rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    const RestaurantVisualIdentity identity = context.settings.visualIdentity();
    // Card radius plus 4, held between 16 and 28: a radius of 10 gives 16, 20 gives 24 and 30
    // gives 28.
    const double radius = std::clamp(identity.cardBorderRadius + 4, 16.0, 28.0);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("kioskCustomizerFrame"));
    // The object name in the selector keeps this border and background off the child widgets. The
    // first arg() call fills the two colours and leaves %3 for the radius.
    frame->setStyleSheet(QStringLiteral("QFrame#kioskCustomizerFrame { background: %1; border: 1px solid %2; border-radius: %3px; }")
                             .arg(colourText(_palette.surface), colourText(_palette.border))
                             .arg(radius));
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    // Keeps the header, body and footer off the frame's 1 px border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(buildHeader(identity));
    // Only the body stretches, so extra height goes to the options while the header and footer
    // keep theirs.
    column->addWidget(buildBody(std::clamp(identity.cardBorderRadius, 10.0, 22.0)), 1);
    column->addWidget(buildFooter());

    const QWidget* host = parent ? parent->window() : nullptr;
    // Measured from the window that hosts the dialog, then from the screen, and last from a fixed
    // size when there is neither.
    const QSize display = host ? host->size() : (screen() ? screen()->availableGeometry().size() : QSize(1280, 800));
    resize(sizeFor(display));

    // Connected only now because refresh() uses widgets made by buildBody() and buildFooter(). The
    // direct call fills in the first state, since connecting emits nothing.
    connect(&_context.kiosk, &KioskProvider::changed, this, &KioskProductCustomizerDialog::refresh);
    refresh();
}

// Covers a dialog deleted without going through done(), for example along with its parent window.
// The note panel is still alive here, as child widgets are deleted later, by the base class
// destructor.
KioskProductCustomizerDialog::~KioskProductCustomizerDialog()
{
    _notes->releaseKeyboard();
    finishClosing();
}

// Leaves 16 px free on each side within fixed limits: a 1280 x 800 display gives 840 x 768. Below
// 352 px of width the minimum of 320 wins over the margin.
QSize KioskProductCustomizerDialog::sizeFor(const QSize& display)
{
    return { std::clamp(display.width() - 32, 320, 840), std::clamp(display.height() - 32, 360, 860) };
}

// Returns a scroll area without a parent; the layout it is added to takes ownership. Also fills
// `_cards` and sets `_notes`, which refresh(), done() and the destructor rely on.
QWidget* KioskProductCustomizerDialog::buildBody(double radius)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("kioskCustomizerBody"));
    // The content follows the viewport's width, so long texts wrap and the hidden horizontal bar
    // is not needed.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"
                                 "QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(14);

    // A product without groups gets a notice in their place. The loop below then adds no cards,
    // and the note panel still follows.
    if (_groups.isEmpty()) {
        auto* standard = new QFrame(content);
        standard->setObjectName(QStringLiteral("kioskCustomizerStandard"));
        standard->setStyleSheet(QStringLiteral("QFrame#kioskCustomizerStandard { background: %1; border: 1px solid %2; border-radius: 14px; }")
                                    .arg(colourText(_palette.panel), colourText(_palette.border)));
        auto* row = new QHBoxLayout(standard);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(12);
        row->addWidget(CartViews::iconLabel(QStringLiteral("check_circle"), 26, QColor(0xFF059669), standard), 0, Qt::AlignTop);
        auto* text = new QLabel(QStringLiteral("Recette standard prête à commander • Vous pouvez ajouter une consigne cuisine ci-dessous."),
                                standard);
        text->setObjectName(QStringLiteral("kioskCustomizerStandardText"));
        text->setWordWrap(true);
        QFont f = text->font();
        f.setPixelSize(15);
        text->setFont(f);
        text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(_palette.textPrimary)));
        row->addWidget(text, 1);
        column->addWidget(standard);
    }
    for (int i = 0; i < _groups.size(); ++i) {
        // Built from the dialog's own copy of the groups and numbered from 1. The content widget
        // owns the cards; `_cards` only points to them for refresh().
        auto* card = new KioskCustomizerGroupCard(_groups.at(i), i + 1, _palette, radius, content);
        connect(card, &KioskCustomizerGroupCard::optionTapped, this, &KioskProductCustomizerDialog::tapOption);
        column->addWidget(card);
        _cards << card;
    }
    _notes = new KioskCustomizerNotePanel(_palette, content);
    _notes->setKeyboard(_keyboard);
    // A note equal to the stored one is not written again, so the provider is called only for a
    // real change.
    connect(_notes, &KioskCustomizerNotePanel::noteChanged, this, [this](const QString& note) {
        if (note != _context.kiosk.customizerNote())
            _context.kiosk.setCustomizerNotes(note);
    });
    column->addWidget(_notes);
    // Takes up the spare height, so that a short list stays at the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(content);
    // Must come after setWidget(), which switches the content's background fill on and would hide
    // the frame's colour.
    content->setAutoFillBackground(false);
    return scroll;
}

QWidget* KioskProductCustomizerDialog::buildFooter()
{
    auto* footer = new QFrame;
    footer->setObjectName(QStringLiteral("kioskCustomizerFooter"));
    // The same formula as the frame's radius in the constructor; the two must change together or
    // the bottom corners stop matching. The style uses 1 less because the footer sits inside the 1
    // px border: 24 outside, 23 here.
    const double radius = std::clamp(_context.settings.visualIdentity().cardBorderRadius + 4, 16.0, 28.0);
    footer->setStyleSheet(QStringLiteral("QFrame#kioskCustomizerFooter { background: %1; border: none; border-top: 1px solid %2;"
                                         " border-bottom-left-radius: %3px; border-bottom-right-radius: %3px; }")
                              .arg(colourText(_palette.panel), colourText(_palette.border))
                              .arg(radius - 1));
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(18, 12, 18, 16);
    column->setSpacing(10);

    _warning = new QLabel(footer);
    _warning->setObjectName(QStringLiteral("kioskCustomizerWarning"));
    _warning->setWordWrap(true);
    QFont wf = _warning->font();
    wf.setPixelSize(14);
    wf.setBold(true);
    _warning->setFont(wf);
    _warning->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(kRed)));
    CartViews::useIconFallback(_warning);
    column->addWidget(_warning);

    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* stepper = new QFrame(footer);
    stepper->setObjectName(QStringLiteral("kioskCustomizerStepper"));
    stepper->setFixedHeight(54);
    stepper->setStyleSheet(QStringLiteral("QFrame#kioskCustomizerStepper { background: %1; border: 1px solid %2; border-radius: 16px; }")
                               .arg(colourText(_palette.surface), colourText(_palette.border)));
    auto* stepRow = new QHBoxLayout(stepper);
    stepRow->setContentsMargins(4, 4, 4, 4);
    stepRow->setSpacing(4);
    const auto key = [&](const QString& name, const QString& icon) {
        auto* b = new QPushButton(CartViews::iconText(icon), stepper);
        b->setObjectName(name);
        b->setFont(CartViews::iconFont(24));
        b->setFixedSize(46, 46);
        // Push buttons in a dialog are auto-default, so without this Enter would press a focused
        // stepper key instead of the add button.
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    _minus = key(QStringLiteral("kioskCustomizerMinus"), QStringLiteral("remove"));
    _minus->setToolTip(QStringLiteral("Moins"));
    // Only this key has a disabled look, because refresh() disables it at a quantity of 1; the
    // plus key stays enabled.
    _minus->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; border-radius: 12px; }"
                                         "QPushButton:disabled { color: %2; }"
                                         "QPushButton:focus { border: 2px solid %1; }")
                              .arg(colourText(_palette.textPrimary), colourText(withAlpha(_palette.textSecondary, 0.40))));
    connect(_minus, &QPushButton::clicked, this, [this] { changeQuantity(-1); });
    stepRow->addWidget(_minus);
    _quantityLabel = new QLabel(stepper);
    _quantityLabel->setObjectName(QStringLiteral("kioskCustomizerQuantity"));
    _quantityLabel->setAlignment(Qt::AlignCenter);
    // Keeps the plus key in place while the number goes from one digit to two.
    _quantityLabel->setMinimumWidth(44);
    _quantityLabel->setFont(CartViews::figuresFont(font(), 20, true));
    _quantityLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(_palette.textPrimary)));
    stepRow->addWidget(_quantityLabel);
    _plus = key(QStringLiteral("kioskCustomizerPlus"), QStringLiteral("add"));
    _plus->setToolTip(QStringLiteral("Plus"));
    const QColor plusInk = KioskPalette::inkOn(_palette.primary);
    _plus->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 12px; }"
                                        "QPushButton:focus { border: 2px solid %3; }")
                             .arg(colourText(plusInk), colourText(_palette.primary), colourText(_palette.textPrimary)));
    connect(_plus, &QPushButton::clicked, this, [this] { changeQuantity(1); });
    stepRow->addWidget(_plus);
    row->addWidget(stepper);

    _add = new QPushButton(footer);
    _add->setObjectName(QStringLiteral("kioskCustomizerAdd"));
    _add->setMinimumHeight(54);
    // Enter adds the product. The button's text, icon and colours are not set here but in
    // refresh(), as they depend on the selection.
    _add->setDefault(true);
    _add->setCursor(Qt::PointingHandCursor);
    _add->setIconSize(QSize(22, 22));
    QFont af = _add->font();
    af.setPixelSize(17);
    af.setBold(true);
    _add->setFont(af);
    connect(_add, &QPushButton::clicked, this, &KioskProductCustomizerDialog::add);
    row->addWidget(_add, 1);
    column->addLayout(row);
    return footer;
}

// Rebuilds everything that depends on the selection or quantity from the provider's current state,
// with nothing carried over from the last run. It can therefore run twice for one tap, once from
// the provider's signal and once from the handler.
void KioskProductCustomizerDialog::refresh()
{
    const QList<ProductModifier> selected = _context.kiosk.selectedModifiers();
    for (KioskCustomizerGroupCard* card : std::as_const(_cards))
        card->refresh(selected, _showValidation);

    const QList<ModifierGroup> missing = _context.kiosk.missingRequiredModifierGroups();
    const bool complete = missing.isEmpty();
    // Hidden until an add has been refused, so an untouched dialog does not open with an error.
    // The text names only the first missing group, and is set only when there is one, since
    // first() needs a non-empty list.
    _warning->setVisible(_showValidation && !complete);
    if (!complete)
        _warning->setText(CartViews::iconBeforeWords(QStringLiteral("warning"), KioskCustomizerRules::missingText(missing.first()), QStringLiteral("  ")));

    // Matches the guard in changeQuantity(), which refuses to go below 1.
    _minus->setEnabled(_quantity > 1);
    _quantityLabel->setText(QString::number(qint64(std::trunc(_quantity))));
    // A copy, so the product given to the dialog keeps its own price while the total is worked out
    // from the provider's unit price.
    Product priced = _product;
    priced.priceTtc = _context.kiosk.unitPriceOf(_product); // the price the cart will take
    const double total = KioskCustomizerRules::lineTotal(priced, selected, _quantity);
    _add->setText(QStringLiteral("Ajouter au panier • ") + AppTheme::formatCurrency(total));
    // An incomplete selection only fades the button. It stays enabled because pressing it is what
    // brings up the warning.
    const QColor fill = complete ? _palette.primary : withAlpha(_palette.primary, 0.72);
    const QColor ink = KioskPalette::inkOn(_palette.primary);
    _add->setIcon(glyphIcon(QStringLiteral("shopping_bag"), ink, 22));
    _add->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 16px; padding: 0 18px; }"
                                       "QPushButton:focus { border: 3px solid %3; }")
                            .arg(colourText(fill), colourText(ink), colourText(_palette.textPrimary)));
}

void KioskProductCustomizerDialog::tapOption(const ProductModifier& option, const ModifierGroup& group)
{
    _context.kiosk.toggleModifier(option, group);
    // Once the selection is valid the errors are dropped, and breaking it again shows nothing
    // until the next refused add. The refresh below is needed because one set off during the
    // toggle would still have seen the old flag.
    if (_showValidation && _context.kiosk.isCustomizerSelectionValid())
        _showValidation = false;
    refresh();
}

// Never goes below 1 and has no upper limit here. The quantity is the dialog's own and reaches the
// provider only in add(), so no signal follows and refresh() is called directly.
void KioskProductCustomizerDialog::changeQuantity(int delta)
{
    if (delta < 0 && _quantity <= 1)
        return;
    _quantity = std::max(1.0, _quantity + delta);
    refresh();
}

// Checks the selection on every press, since the button is never disabled. A refusal plays the
// error sound, turns the warnings on and leaves the dialog open with its choices.
void KioskProductCustomizerDialog::add()
{
    if (!_context.kiosk.isCustomizerSelectionValid()) {
        _context.sounds.playError();
        _showValidation = true;
        refresh();
        return;
    }
    // Set before accept(), which runs done() and then finishClosing(); with the flag still false,
    // that would schedule a clearing of the customiser after a successful add.
    _confirmed = true;
    _notes->releaseKeyboard();
    _context.kiosk.confirmCustomizer(_quantity);
    accept();
}

// Accepting, rejecting and the Escape key all arrive here, so the keyboard is released and the
// customiser dealt with however the dialog closes.
void KioskProductCustomizerDialog::done(int result)
{
    _notes->releaseKeyboard();
    QDialog::done(result);
    finishClosing();
}

// Called from done() and again from the destructor; the flag lets only the first call act. After a
// confirmed add it does nothing more.
void KioskProductCustomizerDialog::finishClosing()
{
    if (_closingDone)
        return;
    _closingDone = true;
    if (_confirmed)
        return;
    // After the dialog's own event: the provider's listeners must not run while it is torn down.
    KioskProvider* kiosk = &_context.kiosk;
    // The lambda holds the provider and not the dialog, which may be gone by the time it runs.
    // With the provider as context, the call is dropped if the provider is destroyed first.
    QTimer::singleShot(0, kiosk, [kiosk] { kiosk->closeCustomizer(); });
}

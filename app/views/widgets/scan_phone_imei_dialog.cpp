/*
 * Captures one IMEI per phone unit in a modal dialog, checks them together, and writes them onto
 * the cart line or hands them back to the caller. showList and showMulti fill a Params and run the
 * dialog; the constructor builds the fixed parts once, and _loadCurrentItem rebuilds the slots for
 * each step. Enter in a field, the on-screen keyboard and the scanner all meet in
 * _handleSlotSubmitted, which moves to the next slot or, from the last one, calls _submitImei. A
 * passed check or a granted skip then goes through _advanceOrClose in list mode and closes at once
 * in multi mode. The _submitting flag holds off scans, Escape and a second submission, and has to
 * be down before the next step is loaded.
 */
#include "views/widgets/scan_phone_imei_dialog.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/hardware/barcode_scanner_service.h"
#include "core/database/audit_log_options.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"

namespace {

// Writes the colour as "#aarrggbb", the eight-digit order Qt style sheets read, so a translucent
// theme colour keeps its alpha.
QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// Rounds a quantity up to whole phones, so 1.5 asks for 2 codes. The small subtraction absorbs
// floating-point noise: 2.0000000001 stays 2 instead of becoming 3.
int unitsOf(double quantity)
{
    return int(std::ceil(quantity - 1e-9));
}

// A slot keeps ASCII letters, digits and dashes and drops any other character. A validator that
// refused such a text would refuse it whole: an IMEI pasted in the groups the box prints it in
// left the slot empty.
class ImeiCharacters : public QValidator {
public:
    using QValidator::QValidator;

    // Rewrites the text in place and moves the cursor back by one for each character dropped
    // before it. With "35 12" and the cursor at 4, the space goes, the text becomes "3512" and the
    // cursor lands at 3, still after the same digit.
    State validate(QString& input, int& position) const override
    {
        QString kept;
        int cursor = position;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if ((c.isDigit() || c.isLetter() || c == u'-') && c.unicode() < 128)
                kept += c;
            else if (i < position)
                --cursor;
        }
        input = kept;
        position = cursor;
        // Never refuses, whatever the length. QLineEdit emits returnPressed only for acceptable
        // input, so Enter on an empty or short slot still gets through and _submitImei can show
        // its message.
        return Acceptable;
    }
};

} // namespace

// Letter case is kept here: this is the form that is saved and looked up as sold, while the
// duplicate checks compare the lower-cased one. "35-20 99" becomes "352099".
QString ScanPhoneImeiDialog::storedForm(const QString& text)
{
    QString out;
    for (QChar ch : text.trimmed())
        if (!ch.isSpace() && ch != u'-')
            out += ch;
    return out;
}

ScanPhoneImeiDialog::ScanPhoneImeiDialog(Params params, QWidget* parent)
    : PosDialogShell({QStringLiteral("SCAN DU CODE IMEI REQUIS"), QStringLiteral(" "), QStringLiteral("phone_iphone"),
                      AppTheme::accentBlueOf(parent), 520, std::nullopt, false},
                     parent)
    , _params(std::move(params))
{
    setObjectName(QStringLiteral("scanPhoneImeiDialog"));
    // Null if the shell has no label of that name, which is why _loadCurrentItem tests it before
    // writing the step into it.
    _subtitle = findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    _productCard = new QLabel(body);
    _productCard->setObjectName(QStringLiteral("imeiProductCard"));
    _productCard->setWordWrap(true);
    _productCard->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 10px; padding: 10px; }")
                                    .arg(css(AppTheme::panelRecessedOf(parent)), css(AppTheme::borderOf(parent))));
    column->addWidget(_productCard);
    _instruction = new QLabel(body);
    _instruction->setObjectName(QStringLiteral("imeiInstruction"));
    _instruction->setWordWrap(true);
    column->addWidget(_instruction);
    // The slots get a layout of their own, so that _loadCurrentItem can empty and refill it while
    // the error box keeps its place underneath.
    _slotColumn = new QVBoxLayout;
    column->addLayout(_slotColumn);
    _errorBox = new QLabel(body);
    _errorBox->setObjectName(QStringLiteral("imeiErrorBox"));
    _errorBox->setWordWrap(true);
    _errorBox->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: 8px; padding: 8px; font-weight: bold; }")
                                 .arg(css(AppTheme::outcomeColor(AppTheme::Outcome::refusal))));
    _errorBox->hide();
    column->addWidget(_errorBox);
    column->addStretch();
    // Scrolls rather than push the dialog past the window: a line of many phones has many slots,
    // and the dialog's keyboard takes its share.
    auto* scroll = new FormScroll(this);
    scroll->setWidget(body);
    setBody(scroll);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("imeiCancel"));
    _skip = new QPushButton(QStringLiteral("Ignorer (Sans IMEI)"), footer);
    _skip->setObjectName(QStringLiteral("imeiSkip"));
    _validate = new QPushButton(footer);
    _validate->setObjectName(QStringLiteral("imeiValidate"));
    _validate->setProperty("filled", true);
    for (QPushButton* b : {_cancel, _skip, _validate}) {
        b->setMinimumHeight(48);
        // An auto-default button in a QDialog is clicked by Enter from a line edit. Enter in a
        // slot must only move the capture on, not press a button as well.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    setFooter(footer);
    // Calls the base version, so the _submitting test of the override does not apply to this
    // button; _showErrors disables the button when it runs with that flag up.
    connect(_cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(_skip, &QPushButton::clicked, this, &ScanPhoneImeiDialog::_handleAuthorizedSkip);
    connect(_validate, &QPushButton::clicked, this, &ScanPhoneImeiDialog::_submitImei);

    _stepBadge = new QLabel;
    _stepBadge->setObjectName(QStringLiteral("imeiStepBadge"));
    _stepBadge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 4px 10px; font-weight: bold; }")
                                  .arg(css(AppTheme::accentBlueOf(parent)), css(AppTheme::chipBgOf(parent))));
    addHeaderAction(_stepBadge);
    _keyboard = new DialogKeyboard(this, {520, 780, 0, 0});
    // The same button closes a visible keyboard or opens it on the active slot. The returned
    // button can be null, and the header then simply goes without it.
    if (QToolButton* button = _keyboard->headerButton(QStringLiteral("Clavier virtuel"), [this] {
            if (_keyboard->isVisible())
                _keyboard->provider()->toggleVisibility();
            else
                _attachKeyboardToSlot(_activeSlot, true);
        }))
        addHeaderAction(button);
    // The slot that has the focus is the one the keyboard and the scanner fill.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (int i = 0; i < _slots.size(); ++i)
            if (_slots[i].field == now)
                _activeSlot = i;
    });
    // Connected to finished, which QDialog emits for an accepted and a rejected dialog alike, so
    // the keyboard lets go of the current fields on either way out.
    connect(this, &QDialog::finished, this, [this] {
        QList<QLineEdit*> fields;
        for (const Slot& slot : _slots)
            fields << slot.field;
        _keyboard->releaseLater(fields);
    });

    // A scan fills the active slot and moves on, whatever has the focus in the dialog.
    QPointer<ScanPhoneImeiDialog> self(this);
    BarcodeScannerService::instance().addListenerCallback(this, [self](const QString& code) {
        // While a skip's reason or PIN is asked the article stays the one being skipped: a scan
        // then would fill it and move on, and the skip granted after would pass the next phone.
        if (!self || self->_slots.isEmpty() || self->_submitting)
            return;
        // The list is known not to be empty here, which std::clamp needs: with no slots the upper
        // bound would be -1, below the lower one.
        const int index = std::clamp(self->_activeSlot, 0, int(self->_slots.size()) - 1);
        self->_slots[index].field->setText(code);
        // A scan counts as text plus Enter. With three slots, the first two scans move the focus
        // on and the third starts the validation.
        self->_handleSlotSubmitted(index);
    });
    _loadCurrentItem();
}

ScanPhoneImeiDialog::~ScanPhoneImeiDialog()
{
    // The slots go before the fields do, and a field that goes moves the focus.
    disconnect(qApp, nullptr, this, nullptr);
    BarcodeScannerService::instance().removeListenerCallback(this);
}

void ScanPhoneImeiDialog::reject()
{
    // Escape is "Annuler"; a skip or a validation in progress keeps the dialog.
    if (!_submitting)
        QDialog::reject();
}

QLineEdit* ScanPhoneImeiDialog::slotField(int index) const
{
    return index >= 0 && index < _slots.size() ? _slots[index].field : nullptr;
}

// An empty string means either that the slot has no error or that the index is out of range.
QString ScanPhoneImeiDialog::slotError(int index) const
{
    return index >= 0 && index < _slots.size() ? _slots[index].error : QString();
}

// Gives a copy of the line at the current step, or nullopt in multi mode, where pendingItems stays
// empty. The methods below use that nullopt to tell the two modes' data apart.
std::optional<CartItem> ScanPhoneImeiDialog::_currentCartItem() const
{
    if (_params.pendingItems.isEmpty() || _step >= _params.pendingItems.size())
        return std::nullopt;
    return _params.pendingItems.at(_step);
}

std::optional<Product> ScanPhoneImeiDialog::_currentProduct() const
{
    if (const std::optional<CartItem> line = _currentCartItem())
        return line->product;
    return _params.lineProduct;
}

int ScanPhoneImeiDialog::_slotCountFor() const
{
    if (const std::optional<CartItem> line = _currentCartItem())
        return std::max({unitsOf(line->quantity), _params.minSlots, 1});
    return std::max(_params.minSlots, 1);
}

// The pending lines are copies taken when the dialog was opened, so the position in the cart is
// looked up afresh each time. A line with an id matches on that id alone; one without matches the
// first cart line that also lacks an id and has the same product and quantity. -1 means no cart or
// no match.
int ScanPhoneImeiDialog::_indexInCart(const CartItem& line) const
{
    if (!_params.cart)
        return -1;
    const QList<CartItem> items = _params.cart->items();
    for (int i = 0; i < items.size(); ++i) {
        const CartItem& candidate = items[i];
        if (line.lineId ? candidate.lineId == line.lineId
                        : (!candidate.lineId && candidate.product.id == line.product.id && candidate.quantity == line.quantity))
            return i;
    }
    return -1;
}

void ScanPhoneImeiDialog::_loadCurrentItem()
{
    // The slot whose Enter moved the capture on is still inside its own key handling here: the
    // old slots leave the dialog now and are deleted once that handling is over.
    for (const Slot& slot : _slots) {
        for (QWidget* old : { static_cast<QWidget*>(slot.caption), static_cast<QWidget*>(slot.field) }) {
            if (!old)
                continue;
            // Until deleteLater takes effect the old field could still send signals whose captured
            // index would now point into the new slots, so they are cut off first. The object name
            // is cleared so that a search for "imeiSlot0" finds the new field and not the one on
            // its way out.
            old->disconnect(this);
            old->setObjectName(QString());
            old->hide();
            _slotColumn->removeWidget(old);
            old->deleteLater();
        }
    }
    _slots.clear();
    const std::optional<Product> product = _currentProduct();
    const int n = _slotCountFor();
    const bool several = n > 1;
    const int stepNumber = _step + 1;
    if (_subtitle) {
        _subtitle->setText(several ? QString::number(n) + QStringLiteral(" codes IMEI distincts requis · Article ") + QString::number(stepNumber)
                                         + QStringLiteral(" sur ") + QString::number(_totalSteps())
                                   : QStringLiteral("Article ") + QString::number(stepNumber) + QStringLiteral(" sur ")
                                         + QString::number(_totalSteps()) + QStringLiteral(" (Téléphones & Smartphones)"));
        _subtitle->setVisible(true);
    }
    if (product) {
        // The card is rich text, so catalogue texts are escaped; a "<" in a label would otherwise
        // be read as the start of a tag.
        QString card = QStringLiteral("<b>") + product->label.toHtmlEscaped() + QStringLiteral("</b><br>REF: ") + product->ref.toHtmlEscaped();
        if (product->barcode && !product->barcode->isEmpty())
            card += QStringLiteral(" • EAN: ") + product->barcode->toHtmlEscaped();
        if (several)
            card += QStringLiteral(" • <b>Qté: ") + QString::number(n) + QStringLiteral("</b>");
        RootHolders* h = RootHolders::of(parentWidget());
        const QString currency = h ? h->settings().currencySymbol() : QStringLiteral("DH");
        card += QStringLiteral("<br><b>") + QString::number(product->priceTtc, 'f', 2) + QLatin1Char(' ') + currency.toHtmlEscaped()
                + QStringLiteral("</b>");
        _productCard->setText(card);
    }
    _instruction->setText(several ? QStringLiteral("Scannez les ") + QString::number(n)
                                        + QStringLiteral(" codes-barres IMEI (15 chiffres, validation Luhn) :")
                                  : QStringLiteral("Scannez le code-barres IMEI (sur la boîte ou l'appareil) :"));
    // Codes already known fill the slots in order: from the line itself in list mode, from the
    // caller in multi mode. With 3 slots and 2 codes the third starts empty, and codes beyond the
    // slot count are not shown.
    const QStringList initial = _currentCartItem() ? _currentCartItem()->effectiveSerialNumbers() : _params.initialSerials;
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(18);
    for (int i = 0; i < n; ++i) {
        Slot slot;
        if (several) {
            slot.caption = new QLabel(QStringLiteral("Appareil ") + QString::number(i + 1) + QStringLiteral(" / ") + QString::number(n)
                                      + QStringLiteral(" — IMEI #") + QString::number(i + 1));
            _slotColumn->addWidget(slot.caption);
        }
        slot.field = new QLineEdit(i < initial.size() ? initial[i] : QString());
        slot.field->setObjectName(QStringLiteral("imeiSlot") + QString::number(i));
        slot.field->setFont(mono);
        slot.field->setMinimumHeight(48);
        slot.field->setClearButtonEnabled(true);
        slot.field->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
        slot.field->setProperty("searchField", true);
        slot.field->setValidator(new ImeiCharacters(slot.field));
        slot.field->setPlaceholderText(several ? QStringLiteral("IMEI #") + QString::number(i + 1) + QStringLiteral(" (15 chiffres)...")
                                               : QStringLiteral("Code IMEI (15 chiffres)..."));
        _slotColumn->addWidget(slot.field);
        connect(slot.field, &QLineEdit::returnPressed, this, [this, i] { _handleSlotSubmitted(i); });
        QLineEdit* field = slot.field;
        _keyboard->onTap(field, [this, i] { _attachKeyboardToSlot(i, true); });
        // The first lambda reports whether the keyboard is open on this very field, the second
        // acts on a press: it hides the keyboard if this slot is the active one, and otherwise
        // brings it to this slot.
        _keyboard->fieldButton(
            field, QStringLiteral("Clavier tactile"),
            [this, field] { return _keyboard->isVisible() && _keyboard->provider()->activeController() == field; },
            [this, i] {
                if (_keyboard->isVisible() && _activeSlot == i)
                    _keyboard->provider()->hide();
                else
                    _attachKeyboardToSlot(i, true);
            });
        // textEdited fires for user edits, not for setText. Editing clears this slot's mark and
        // the shared message, while other slots found bad keep theirs until the next check.
        connect(slot.field, &QLineEdit::textEdited, this, [this, i] {
            if (i < _slots.size() && (!_slots[i].error.isEmpty() || !_error.isEmpty())) {
                _slots[i].error.clear();
                _error.clear();
                _showErrors();
            }
        });
        _slots << slot;
    }
    _activeSlot = 0;
    _error.clear();
    // The final wording appears when this step ends the capture, which is always so in multi mode.
    // The doubled ampersand is how a Qt button shows a literal "&" instead of a shortcut.
    _validate->setText(_params.multiMode || _step + 1 >= _totalSteps() ? QStringLiteral("Valider && Encaisser") : QStringLiteral("Suivant"));
    _showErrors();
    QPointer<ScanPhoneImeiDialog> self(this);
    _stepBadge->setText(QString::number(stepNumber) + QStringLiteral(" / ") + QString::number(_totalSteps()));
    _stepBadge->setVisible(_totalSteps() > 1);
    // Put off to the next turn of the event loop. On the first call the constructor is still
    // running and the dialog isn't shown yet; on later steps the key press that moved the capture
    // on has to finish first. A dialog gone or hidden by then is left alone.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !self->_slots.isEmpty()) {
            self->_slots.first().field->setFocus();
            self->_attachKeyboardToSlot(0, false);
        }
    });
}

// Makes the slot active and gives its field to the keyboard, with a submit callback bound to that
// index. Taps and keyboard buttons pass show as true; moves from slot to slot pass false.
void ScanPhoneImeiDialog::_attachKeyboardToSlot(int index, bool show)
{
    if (index < 0 || index >= _slots.size())
        return;
    _activeSlot = index;
    const QString hint = _slots.size() < 2 ? QStringLiteral("Code IMEI (15 chiffres)...")
                                           : QStringLiteral("Code IMEI #") + QString::number(index + 1) + QStringLiteral(" (15 chiffres)...");
    QPointer<ScanPhoneImeiDialog> self(this);
    _keyboard->attach(_slots[index].field, hint, std::nullopt, [self, index] {
        if (self)
            self->_handleSlotSubmitted(index);
    }, show);
}

// Nothing is checked on leaving a slot, so an empty or wrong code can be passed over for now;
// _submitImei looks at all slots once the last one is submitted.
void ScanPhoneImeiDialog::_handleSlotSubmitted(int index)
{
    if (index + 1 < _slots.size()) {
        _activeSlot = index + 1;
        _slots[_activeSlot].field->setFocus();
        _attachKeyboardToSlot(_activeSlot, false);
        return;
    }
    _submitImei();
}

// Collects, in lower case, the codes that may not be used again. The reserved ones count in both
// modes, those of the cart only in list mode. The current line's index is passed as the one to
// skip, since its own codes fill the slots and would otherwise be refused as duplicates of
// themselves.
QSet<QString> ScanPhoneImeiDialog::_resolveExistingSerialsLower() const
{
    QSet<QString> existing;
    for (const QString& serial : _params.reservedSerials)
        if (!serial.trimmed().isEmpty())
            existing.insert(normalised(serial));
    if (!_params.multiMode && _params.cart) {
        std::optional<int> skip;
        if (const std::optional<CartItem> line = _currentCartItem()) {
            const int index = _indexInCart(*line);
            if (index >= 0)
                skip = index;
        }
        for (const QString& serial : _params.cart->collectCartSerials(skip))
            if (!serial.trimmed().isEmpty())
                existing.insert(normalised(serial));
    }
    return existing;
}

// Brings the whole dialog in line with the stored errors and _submitting. An empty style sheet
// restores a slot's normal look, so a call after clearing the errors removes the red marks, and
// the three buttons follow the flag.
void ScanPhoneImeiDialog::_showErrors()
{
    const QColor red = AppTheme::accentRedOf(this);
    for (const Slot& slot : _slots) {
        const bool bad = !slot.error.isEmpty();
        slot.field->setStyleSheet(bad ? QStringLiteral("QLineEdit { border: 2px solid %1; }").arg(css(red)) : QString());
        slot.field->setToolTip(slot.error);
        if (slot.caption)
            slot.caption->setStyleSheet(bad ? QStringLiteral("color: %1;").arg(css(red)) : QString());
    }
    _errorBox->setText(_error);
    _errorBox->setVisible(!_error.isEmpty());
    for (QPushButton* b : {_cancel, _skip, _validate})
        b->setEnabled(!_submitting);
}

void ScanPhoneImeiDialog::_submitImei()
{
    if (_submitting)
        return;
    const std::optional<Product> product = _currentProduct();
    // With no product there is nothing to capture, and the dialog ends as completed: an empty list
    // in multi mode, true in list mode.
    if (!product) {
        if (_params.multiMode)
            _multiResult = QStringList();
        else
            _listResult = true;
        accept();
        return;
    }
    _submitting = true;
    _error.clear();
    for (Slot& slot : _slots)
        slot.error.clear();
    // Called with the flag already up, so this clears the old marks and disables the buttons in
    // one go.
    _showErrors();

    RootHolders* h = RootHolders::of(parentWidget());
    const QSet<QString> existing = _resolveExistingSerialsLower();
    QSet<QString> seen;
    QStringList result;
    int firstBad = -1;
    QString firstMessage;
    const bool single = _slots.size() == 1;
    // Goes through all slots without stopping at the first failure, so that each bad one gets its
    // own mark. The tests run from the cheapest on: the sales database is only asked about a
    // well-formed code not met before.
    for (int i = 0; i < _slots.size(); ++i) {
        const QString t = storedForm(_slots[i].field->text());
        const QString lower = t.toLower();
        QString error;
        if (t.isEmpty()) {
            error = single ? QStringLiteral("Veuillez scanner ou saisir le code IMEI.")
                           : QStringLiteral("Veuillez scanner ou saisir le code IMEI #") + QString::number(i + 1) + QStringLiteral(".");
        } else if (!CartProvider::isValidImeiLuhn(t)) {
            error = QStringLiteral("IMEI invalide (15 chiffres + clé Luhn requise)");
        } else if (existing.contains(lower) || seen.contains(lower)) {
            error = QStringLiteral("Cet IMEI est déjà dans le panier");
        } else {
            // Recorded before the sold lookup, so a code typed into two slots is reported as a
            // duplicate on the second one even when the first turns out to be sold.
            seen.insert(lower);
            bool sold = false;
            try {
                sold = h && h->database().sales().isSerialAlreadySold(t);
            } catch (const std::exception& failure) {
                kWarning("ScanPhoneImeiDialog") << "sold serial lookup error:" << failure.what();
            }
            if (sold)
                error = QStringLiteral("Cet IMEI a déjà été vendu");
        }
        _slots[i].error = error;
        if (error.isEmpty()) {
            // Only good codes are added, so when no slot is bad the list has exactly one code per
            // slot, in slot order.
            result << t;
        } else if (firstBad < 0) {
            firstBad = i;
            firstMessage = error;
        }
    }
    if (firstBad < 0) {
        if (const std::optional<CartItem> line = _currentCartItem()) {
            const int index = _indexInCart(*line);
            if (index >= 0 && _params.cart)
                _params.cart->setItemSerialNumbers(index, result);
        }
        SoundService::instance().playSuccess();
        // Lowered before moving on: _advanceOrClose may load the next article, and _showErrors
        // would leave its buttons disabled while the flag is up.
        _submitting = false;
        if (_params.multiMode) {
            _multiResult = result;
            accept();
            return;
        }
        _advanceOrClose();
        return;
    }
    SoundService::instance().playError();
    _error = firstMessage;
    _submitting = false;
    // The box shows the message of the first bad slot, and that slot also becomes active, so the
    // next scan replaces the faulty code. With slots 2 and 3 bad, the next scan goes into slot 2.
    _activeSlot = firstBad;
    _showErrors();
    _slots[firstBad].field->setFocus();
}

// Reached in list mode only. With 3 pending lines, steps 0 and 1 load the following one and step 2
// closes with _listResult set, which showList needs besides the accepted state to answer true.
void ScanPhoneImeiDialog::_advanceOrClose()
{
    if (_step + 1 < _params.pendingItems.size()) {
        ++_step;
        _loadCurrentItem();
        return;
    }
    _listResult = true;
    accept();
}

// Returns the trimmed reason, or nullopt when the box is cancelled or closed. A blank reason never
// leaves the box, because submit refuses it and keeps the box open.
std::optional<QString> ScanPhoneImeiDialog::_promptSkipReason(const QString& label)
{
    PosDialogShell dialog({QStringLiteral("Ignorer la saisie IMEI"), QString(), QStringLiteral("gpp_maybe"),
                           AppTheme::accentOrangeOf(this), 420, std::nullopt, false},
                          this);
    dialog.setObjectName(QStringLiteral("imeiSkipReasonDialog"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    auto* intro = new QLabel(QStringLiteral("La vente sans numéro IMEI pour « ") + label
                             + QStringLiteral(" » exige un motif obligatoire et la validation par code PIN Superviseur."));
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(new QLabel(QStringLiteral("Motif obligatoire *")));
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("imeiSkipReason"));
    field->setPlaceholderText(QStringLiteral("Ex : Étiquette IMEI illisible, appareil reconditionné..."));
    field->setMinimumHeight(48);
    column->addWidget(field);
    auto* error = new QLabel;
    error->setObjectName(QStringLiteral("imeiSkipReasonError"));
    error->setStyleSheet(QStringLiteral("color: %1;").arg(css(AppTheme::accentRedOf(this))));
    error->hide();
    column->addWidget(error);
    dialog.setBody(body);
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"));
    cancel->setObjectName(QStringLiteral("imeiSkipReasonCancel"));
    auto* go = new QPushButton(QStringLiteral("Continuer (PIN Superviseur)"));
    go->setObjectName(QStringLiteral("imeiSkipReasonContinue"));
    go->setProperty("filled", true);
    for (QPushButton* b : {cancel, go}) {
        b->setMinimumHeight(48);
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    dialog.setFooter(footer);
    // Captures the local widgets by reference, which holds because exec() below keeps this
    // function on the stack for as long as the button and the field can call it.
    auto submit = [&] {
        if (field->text().trimmed().isEmpty()) {
            SoundService::instance().playError();
            error->setText(QStringLiteral("Veuillez saisir un motif obligatoire."));
            error->show();
            return;
        }
        dialog.accept();
    };
    connect(go, &QPushButton::clicked, &dialog, submit);
    connect(field, &QLineEdit::returnPressed, &dialog, submit);
    connect(field, &QLineEdit::textEdited, error, &QLabel::hide);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    field->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text().trimmed();
}

// Asks for the reason first and the PIN second, journals the skip, then moves on as a validation
// would. It writes no codes to the cart line, and leaving either box returns to the slots as they
// were.
void ScanPhoneImeiDialog::_handleAuthorizedSkip()
{
    const std::optional<Product> product = _currentProduct();
    if (_submitting || !product)
        return;
    QPointer<ScanPhoneImeiDialog> self(this);
    _submitting = true;
    // Lowers the flag on each early return, so a cancelled reason or PIN leaves the dialog usable.
    // It goes through the QPointer because the dialog may be gone by the time this function ends.
    const auto release = qScopeGuard([self] {
        if (self)
            self->_submitting = false;
    });
    const std::optional<QString> reason = _promptSkipReason(product->label);
    // The nested exec() runs an event loop in which this dialog can be destroyed, so self is
    // tested before any member is touched, here and again after the PIN.
    if (!self || !reason || reason->isEmpty())
        return;
    const int n = int(_slots.size());
    const QString counted = product->label + QStringLiteral(" (×") + QString::number(n) + QStringLiteral(")");
    AuthProvider* auth = AuthProvider::of(this);
    SupervisorAuthDialog supervisor(auth, QStringLiteral("VENTE SANS IMEI (SUPERVISEUR)"),
        QStringLiteral("Autoriser la vente sans code IMEI pour ") + counted + QStringLiteral(" — Motif : ") + *reason, std::nullopt, this);
    // Acceptance alone is not enough: the supervisor's identity must be there too, since it is
    // read below for the journal.
    const bool granted = supervisor.exec() == QDialog::Accepted && supervisor.authorizedBy();
    if (!self || !granted)
        return;
    // The journal names the supervisor whose PIN was verified, not a guess.
    const PosUser authoriser = *supervisor.authorizedBy();
    const std::optional<PosUser> current = auth ? auth->currentUser() : std::nullopt;
    AuditLogOptions options;
    options.userRole = current ? current->role : QStringLiteral("cashier");
    options.entityType = QStringLiteral("product");
    options.entityId = QString::number(product->id);
    // The skip covers every unit of the line, so the amount does too: 3 phones at 2500.00 are
    // journaled as 7500.00.
    options.amount = product->priceTtc * n;
    options.authorizedBy = authoriser.name;
    if (RootHolders* h = RootHolders::of(parentWidget()))
        h->database().recordAudit(QStringLiteral("imei_skip"),
            QStringLiteral("Skip IMEI autorisé pour ") + counted + QStringLiteral(" — Motif : ") + *reason,
            current ? current->name : (_params.cart ? _params.cart->cashierName() : QString()), options);
    SoundService::instance().playBeep();
    // The guard would lower the flag only at the end of this function, too late for
    // _advanceOrClose: the next article's buttons would be set up as disabled.
    _submitting = false;
    if (_params.multiMode) {
        // An empty list, as opposed to nullopt, tells the caller that the line goes on without
        // codes and was not cancelled.
        _multiResult = QStringList();
        accept();
        return;
    }
    _advanceOrClose();
}

// Blocks until the dialog closes. The paths that accept in multi mode each set _multiResult first,
// so nullopt comes back for a cancel only. Units below 1 are raised to 1, and a null context gives
// a dialog without a parent.
std::optional<QStringList> ScanPhoneImeiDialog::showMulti(QWidget* context, CartProvider& cart, const Product& product, int units,
                                                          const QSet<QString>& reservedSerials, const QStringList& initialSerials)
{
    Params params;
    params.cart = &cart;
    params.lineProduct = product;
    params.minSlots = std::max(units, 1);
    params.reservedSerials = reservedSerials;
    params.initialSerials = initialSerials;
    params.multiMode = true;
    ScanPhoneImeiDialog dialog(params, context ? context->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.multiResult();
}

// Each validated step is written to the cart straight away, so "Annuler" on the third line answers
// false while the first two keep their codes. The dialog holds only a pointer to the cart, which
// has to outlive this call.
bool ScanPhoneImeiDialog::showList(QWidget* context, CartProvider& cart, const QList<CartItem>& items)
{
    Params params;
    params.cart = &cart;
    params.pendingItems = items;
    ScanPhoneImeiDialog dialog(params, context ? context->window() : nullptr);
    return dialog.exec() == QDialog::Accepted && dialog._listResult;
}

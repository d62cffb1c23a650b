/*
 * Builds the form for a cash in or out and the list of the open shift's movements, and carries a
 * movement from the typed amount to the journal, the drawer and the voucher. What the operator
 * enters lives in the dialog's state, not in the widgets: each input handler writes there and
 * calls refresh(), which redraws the form from it. refresh() ends by reloading the list when the
 * shift's figures have moved. recordMovement() takes the same state through the checks, the
 * supervisor's permission and the journal, and only then opens the drawer.
 */
#include "views/shifts/shift_movements_tab.h"

#include <cmath>

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedLayout>

#include "config/app_theme.h"
#include "core/hardware/printer_service.h"
#include "core/hardware/shift_report_documents.h"
#include "core/hardware/shift_report_figures.h"
#include "core/services/sound_service.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/shifts/shift_dialog.h"
#include "views/shifts/shift_numpad.h"
#include "views/shifts/shift_row_delegate.h"
#include "views/shifts/shift_rows_model.h"

namespace F = ShiftReportFigures;

namespace {

// A button's text is also the reason it stores, and refresh() finds the button to check by
// comparing that text with the typed note, so label and reason have to stay the same string.
const QStringList kQuickReasons{QStringLiteral("Monnaie banque"), QStringLiteral("Fournisseur"), QStringLiteral("Achat urgence"),
                                QStringLiteral("Prélèvement gérant")};
constexpr int kQuickAmounts[] = {50, 100, 200, 500, 1000};

// Returns 0.0 for text that is empty or not a finite number, which recordMovement() then turns
// away as no amount. "12,346" becomes "12.346" and comes back as 12.35.
double readAmount(QString text)
{
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Taken at the centime the voucher and the notice print: a third decimal typed on the numpad
    // would otherwise be journalled and moved into the expected cash unseen.
    return ok && std::isfinite(value) ? Rounding::cents(value) : 0.0;
}

} // namespace

// Only builds and connects the widgets. Texts that depend on the direction or the currency (amount
// label, suffix, quick amounts, record button) stay blank until the first refresh().
ShiftMovementsTab::ShiftMovementsTab(ShiftDialog& dialog, QWidget* parent)
    : ShiftTabBody(dialog, parent)
{
    setObjectName(QStringLiteral("shiftMovementsTab"));
    _main = scrollingBox(QMargins(4, 4, 12, 4), 16);
    auto* form = new QWidget(_main->parentWidget());
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* toggle = new QBoxLayout(QBoxLayout::LeftToRight);
    // Kept as a member because resizeEvent() turns this row into a column when the tab is narrow.
    _toggle = toggle;
    _in = new QPushButton(QStringLiteral("APPORT (+)"), form);
    _in->setObjectName(QStringLiteral("movementInButton"));
    _out = new QPushButton(QStringLiteral("PRÉLÈVEMENT (-)"), form);
    _out->setObjectName(QStringLiteral("movementOutButton"));
    for (QPushButton* button : {_in, _out}) {
        button->setMinimumHeight(48);
        // A click on a checkable button flips it by itself, so a second tap on the active
        // direction would uncheck it. The refresh() in each handler sets both buttons again from
        // isCashIn, which keeps exactly one checked.
        button->setCheckable(true);
        toggle->addWidget(button, 1);
    }
    connect(_in, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _dialog.state().isCashIn = true;
        refresh();
    });
    connect(_out, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _dialog.state().isCashIn = false;
        refresh();
    });
    column->addLayout(toggle);

    _amountLabel = new QLabel(form);
    column->addWidget(_amountLabel);
    auto* amountRow = new QHBoxLayout();
    _amount = new QLineEdit(form);
    _amount->setObjectName(QStringLiteral("movementAmountField"));
    // The field only displays movementAmount. The numpad and the quick amounts write to the state,
    // and refresh() copies it here.
    _amount->setReadOnly(true);
    _amount->setAlignment(Qt::AlignCenter);
    _amount->setMinimumHeight(56);
    _amountLabel->setBuddy(_amount);
    amountRow->addWidget(_amount, 1);
    _suffix = new QLabel(form);
    amountRow->addWidget(_suffix);
    column->addLayout(amountRow);

    auto* quick = new QHBoxLayout();
    quick->setSpacing(4);
    for (int value : kQuickAmounts) {
        auto* button = new QPushButton(form);
        button->setObjectName(QStringLiteral("movementQuick_%1").arg(value));
        // refresh() reads the value back from this property to write the label with the current
        // currency symbol.
        button->setProperty("amount", value);
        button->setMinimumHeight(44);
        // Five side by side in the narrowest dialog (260 wide): no wider than a finger needs.
        button->setMinimumWidth(44);
        // With Ignored the width of the label no longer counts, so the five buttons share the row
        // equally and can shrink to their minimum: 5 x 44 plus 4 gaps of 4 makes 236.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Without focus on the button, a tap leaves the keyboard in the note field if the operator
        // was typing there.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, value] {
            SoundService::instance().playClick();
            // Replaces the amount rather than adding to it: 50 and then 100 gives "100.00", not
            // 150.
            _dialog.state().movementAmount = QString::number(value) + QStringLiteral(".00");
            refresh();
        });
        quick->addWidget(button, 1);
        _quickAmounts << button;
    }
    column->addLayout(quick);

    column->addWidget(new QLabel(QStringLiteral("Motif rapide :"), form));
    auto* reasons = new QGridLayout();
    for (int i = 0; i < kQuickReasons.size(); ++i) {
        auto* button = new QPushButton(kQuickReasons[i], form);
        button->setObjectName(QStringLiteral("movementReason_%1").arg(i));
        button->setCheckable(true);
        button->setMinimumHeight(40);
        button->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; color: white; font-weight: bold; border-radius: 8px; }")
                                  .arg(AppTheme::accentBlueOf(this).name()));
        button->setFocusPolicy(Qt::NoFocus);
        const QString reason = kQuickReasons[i];
        connect(button, &QPushButton::clicked, this, [this, reason] {
            SoundService::instance().playClick();
            _dialog.state().movementReason = reason;
            refresh();
        });
        // Two buttons to a row: index 3 lands in row 1, column 1.
        reasons->addWidget(button, i / 2, i % 2);
        _quickReasons << button;
    }
    column->addLayout(reasons);

    auto* reasonLabel = new QLabel(QStringLiteral("Note libre (optionnelle)"), form);
    column->addWidget(reasonLabel);
    _reason = new QLineEdit(form);
    _reason->setObjectName(QStringLiteral("movementReasonField"));
    _reason->setMinimumHeight(44);
    reasonLabel->setBuddy(_reason);
    // textEdited comes only from the user's typing, not from setText(), so the refresh() called
    // here can write to the field without starting this handler again.
    connect(_reason, &QLineEdit::textEdited, this, [this](const QString& text) {
        _dialog.state().movementReason = text;
        refresh();
    });
    // Enter does not pass through the record button, so its disabled state does not stop this
    // path; recordMovement() repeats the same conditions itself.
    connect(_reason, &QLineEdit::returnPressed, this, &ShiftMovementsTab::recordMovement);
    column->addWidget(_reason);

    _record = new QPushButton(form);
    _record->setObjectName(QStringLiteral("recordMovementButton"));
    _record->setMinimumHeight(54);
    connect(_record, &QPushButton::clicked, this, &ShiftMovementsTab::recordMovement);
    column->addWidget(_record);
    column->addStretch(1);
    // Stretches 11 here and 9 for the right column share the width 55 to 45 when the two stand
    // side by side.
    _main->addWidget(form, 11);

    auto* right = new QVBoxLayout();
    auto* numpad = new ShiftNumpad(54, this);
    connect(numpad, &ShiftNumpad::keyPressed, this, [this](const QString& key) {
        // Called without the untouched flag, so a key always continues the amount shown and never
        // replaces it as a default.
        ShiftNumpad::applyKey(_dialog.state().movementAmount, key);
        refresh();
    });
    right->addWidget(numpad);
    auto* card = new QFrame(this);
    card->setObjectName(QStringLiteral("movementHistoryCard"));
    // The selector names the card, which keeps the border off the widgets inside it.
    card->setStyleSheet(QStringLiteral("#movementHistoryCard { border: 1px solid %1; border-radius: 10px; }")
                            .arg(AppTheme::borderOf(this).name()));
    auto* cardColumn = new QVBoxLayout(card);
    auto* title = new QLabel(QStringLiteral("HISTORIQUE SESSION ACTUELLE"), card);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    cardColumn->addWidget(title);
    auto* pagesHolder = new QWidget(card);
    _historyPages = new QStackedLayout(pagesHolder);
    _empty = new QLabel(QStringLiteral("Aucun mouvement enregistré sur cette session."), pagesHolder);
    _empty->setObjectName(QStringLiteral("movementEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    // The first page added to a stacked layout is the current one, so this message shows until a
    // load chooses otherwise.
    _historyPages->addWidget(_empty);
    _model = new ShiftRowsModel(this);
    _list = new QListView(pagesHolder);
    _list->setObjectName(QStringLiteral("movementList"));
    _list->setModel(_model);
    // A view does not own its delegate; the list is given as parent so that both are destroyed
    // together.
    _list->setItemDelegate(new ShiftRowDelegate(*_model, false, _list));
    _list->setUniformItemSizes(true);
    _list->setMinimumHeight(160);
    _historyPages->addWidget(_list);
    cardColumn->addWidget(pagesHolder, 1);
    right->addWidget(card, 1);
    _main->addLayout(right, 9);
}

// Runs at the end of each refresh(), so at each key typed, and has to cost next to nothing when
// the shift is unchanged. Without a provider or an open shift it returns and leaves the list as it
// stands.
void ShiftMovementsTab::_loadMovementsIfChanged()
{
    const std::optional<Shift> shift = _dialog.shifts() ? _dialog.shifts()->activeShift() : std::nullopt;
    if (!shift)
        return;
    // Seventeen significant digits tell any two doubles apart. With the default six, 12345.60 and
    // 12345.61 would both read "12345.6" and a movement of one centime would not reload the list.
    const QString of = shift->id + QLatin1Char('|') + QString::number(shift->cash_in, 'g', 17) + QLatin1Char('|')
                       + QString::number(shift->cash_out, 'g', 17);
    if (of == _movementsOf)
        return;
    // Stored before the read: if the read throws, it is tried again when the shift's figures next
    // move, not at each key.
    _movementsOf = of;
    ++_loads;
    QList<QVariantMap> movements;
    try {
        movements = _dialog.shifts()->getCashMovements();
    } catch (const std::exception& error) {
        kWarning("ShiftDialog") << "Cash movements load error:" << error.what();
    }
    std::vector<ShiftListRow> rows;
    for (const QVariantMap& movement : movements) {
        const bool in = movement.value(QStringLiteral("type")).toString() == u"in";
        ShiftListRow row;
        row.marker = in ? QStringLiteral("↓") : QStringLiteral("↑");
        row.markerColour = in ? AppTheme::primaryGreenOf(this) : AppTheme::accentRedOf(this);
        const QString reason = movement.value(QStringLiteral("reason")).toString().trimmed();
        row.title = !reason.isEmpty() ? reason : in ? QStringLiteral("Apport de caisse") : QStringLiteral("Prélèvement / Dépense");
        QString time;
        const QVariant created = movement.value(QStringLiteral("created_at"));
        if (created.isValid() && !created.isNull()) {
            const QDateTime at = IsoDateTime::fromVariant(created);
            time = (at.isValid() ? at : QDateTime::currentDateTime()).toString(QStringLiteral("HH:mm"));
        }
        const QString cashier = movement.value(QStringLiteral("cashier_name")).toString();
        row.detail = time + QStringLiteral(" • ") + (cashier.isEmpty() ? QStringLiteral("Caissier") : cashier);
        // The sign comes from the type, since recordMovement() hands over a positive amount in
        // both directions.
        row.value = (in ? QStringLiteral("+") : QStringLiteral("-"))
                    + _dialog.money(movement.value(QStringLiteral("amount")).toDouble());
        row.valueColour = row.markerColour;
        rows.push_back(row);
    }
    _model->setRows(std::move(rows));
    // Decided on movements because rows has just been moved from. The casts give both branches one
    // type, as a QLabel pointer and a QListView pointer have none in common without them.
    _historyPages->setCurrentWidget(movements.isEmpty() ? static_cast<QWidget*>(_empty) : static_cast<QWidget*>(_list));
}

// Can be called at any time and as often as needed: setChecked() and setText() emit neither
// clicked nor textEdited, so redrawing does not come back through the handlers.
void ShiftMovementsTab::refresh()
{
    const ShiftDialogState& state = _dialog.state();
    const QString symbol = _dialog.currencySymbol();
    const QColor colour = state.isCashIn ? AppTheme::primaryGreenOf(this) : AppTheme::accentRedOf(this);
    _in->setChecked(state.isCashIn);
    _out->setChecked(!state.isCashIn);
    _in->setStyleSheet(state.isCashIn ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; border-radius: 8px; }")
                                            .arg(AppTheme::primaryGreenOf(this).name())
                                      : QString());
    _out->setStyleSheet(!state.isCashIn ? QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; border-radius: 8px; }")
                                              .arg(AppTheme::accentRedOf(this).name())
                                        : QString());
    _amountLabel->setText((state.isCashIn ? QStringLiteral("Montant de l'apport (") : QStringLiteral("Montant du prélèvement ("))
                          + symbol + QStringLiteral(")"));
    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    digits.setPixelSize(width() < 520 ? 22 : 26);
    digits.setBold(true);
    _amount->setFont(digits);
    _amount->setStyleSheet(QStringLiteral("QLineEdit { color: %1; }").arg(colour.name()));
    if (_amount->text() != state.movementAmount)
        _amount->setText(state.movementAmount);
    _suffix->setText(symbol);
    for (QPushButton* button : std::as_const(_quickAmounts))
        button->setText(QString::number(button->property("amount").toInt()) + QLatin1Char(' ') + symbol);
    // Trimmed and compared without case, so a typed " fournisseur " checks the "Fournisseur"
    // button, and any other note unchecks all four.
    const QString typed = state.movementReason.trimmed();
    for (QPushButton* button : std::as_const(_quickReasons))
        button->setChecked(typed.compare(button->text(), Qt::CaseInsensitive) == 0);
    // setText() sends the cursor to the end. Without this test, a letter typed in the middle of
    // the note would throw the cursor out of place each time.
    if (_reason->text() != state.movementReason)
        _reason->setText(state.movementReason);
    _reason->setPlaceholderText(state.isCashIn ? QStringLiteral("ex: Monnaie banque, Apport gérant")
                                               : QStringLiteral("ex: Fournisseur, Achat urgence"));
    _record->setText(state.isRecordingMovement ? QStringLiteral("Enregistrement…")
                     : state.isCashIn          ? QStringLiteral("ENREGISTRER L'APPORT (+)")
                                               : QStringLiteral("ENREGISTRER LE PRÉLÈVEMENT (-)"));
    _record->setEnabled(!state.isRecordingMovement && !state.isClosing);
    _record->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; font-size: 16px; "
                                          "border-radius: 10px; } QPushButton:disabled { background: %2; }")
                               .arg(colour.name(), AppTheme::textSubtleOf(this).name()));
    _loadMovementsIfChanged();
}

// The order matters: amount, permission, journal, then drawer and voucher. A refusal or a journal
// error returns before the drawer is opened. Reached from the record button and from Enter in the
// note field.
void ShiftMovementsTab::recordMovement()
{
    ShiftDialogState& state = _dialog.state();
    // A movement recorded after the drawer was counted for a Z close would seal a false difference.
    if (state.isRecordingMovement || _asking || state.isClosing)
        return;
    const double amount = readAmount(state.movementAmount);
    // The journal keeps no movement of half a centime or less: such an amount would open the
    // drawer with nothing recorded.
    if (!Money::isPositive(amount)) {
        _dialog.showNotice(QStringLiteral("Veuillez saisir un montant valide (> 0 ") + _dialog.currencySymbol() + QStringLiteral(")"),
                           ShiftDialog::Notice::warning);
        return;
    }
    // Direction and amount are fixed before the supervisor is asked, so what is recorded is what
    // was on screen at that moment.
    const bool in = state.isCashIn;
    // The tab or the whole dialog may be destroyed while the permission is being asked; these
    // pointers then turn null, where `this` and `state` would dangle.
    QPointer<ShiftMovementsTab> self(this);
    QPointer<ShiftDialog> dialog(&_dialog);
    // Holds off a second call while the supervisor is being asked, as isRecordingMovement is set
    // only once permission is granted.
    _asking = true;
    const bool granted = SupervisorAuthDialog::ensurePermission(&_dialog,
        in ? QStringLiteral("Apport de Caisse") : QStringLiteral("Prélèvement / Dépense Caisse"),
        QStringLiteral("Autorisation requise pour enregistrer une entrée ou sortie d'espèces."),
        QStringLiteral("cashInOut")).has_value();
    if (self)
        _asking = false;
    // Nothing of the dialog, `state` included, may be touched before this test. A dialog hidden
    // meanwhile also records nothing, even with the permission granted.
    if (!self || !dialog || !granted || !dialog->isVisible())
        return;
    QString reason = state.movementReason.trimmed();
    // The same words the list shows for a movement without a reason, so journal, voucher and list
    // agree.
    if (reason.isEmpty())
        reason = in ? QStringLiteral("Apport de caisse") : QStringLiteral("Prélèvement / Dépense");

    // Disables the record button through refresh(). Both ways out from here, the catch and the end
    // of the method, have to clear it, or no further movement could be recorded.
    state.isRecordingMovement = true;
    refresh();
    ShiftProvider* shifts = _dialog.shifts();
    try {
        if (in)
            shifts->recordCashIn(reason, amount);
        else
            shifts->recordCashOut(reason, amount);
    } catch (const std::exception& error) {
        kWarning("ShiftDialog") << "Cash movement error:" << error.what();
        // Amount and reason stay in the state, so the operator can try again without typing them
        // anew.
        state.isRecordingMovement = false;
        _dialog.showNotice(QStringLiteral("Mouvement non enregistré : ") + QString::fromUtf8(error.what()),
                           ShiftDialog::Notice::error);
        refresh();
        return;
    }

    // Read after the journal call, because the expected cash on the voucher has to include this
    // movement.
    const std::optional<Shift> shift = shifts->activeShift();
    // Decides the voucher alone: with printing disabled the drawer still opens.
    const bool voucher = shift && _dialog.settings() && _dialog.settings()->printMode() != u"disabled";
    QByteArray voucherBytes;
    // The balance after the movement is the expected cash: printed only for who may read it here,
    // never under blind close, where the drawer is counted without it.
    if (voucher)
        voucherBytes = _dialog.documents().generateCashMovementReceiptBytes(
            shift->cashier_name, reason, in ? QStringLiteral("in") : QStringLiteral("out"), amount,
            _dialog.figuresVisible() ? std::optional<double>(F::expectedCash(*shift)) : std::nullopt);
    // Run on the application: the voucher prints even when the dialog has closed meanwhile.
    PrinterService* printer = &_dialog.documents().printer();
    // The voucher is sent once the drawer has answered, whether it opened or not; a drawer failure
    // is only logged. The callbacks capture the bytes by value and the dialog through its
    // QPointer, never the tab, which may be gone by then.
    printer->openCashDrawer().then(qApp, [dialog, printer, voucher, voucherBytes](const PrinterResult& drawer) {
        if (!drawer.success)
            kDebug("ShiftDialog") << QStringLiteral("Erreur ouverture tiroir: ") + drawer.errorMessage.value_or(QString());
        if (!voucher)
            return;
        printer->sendBytesToPrinter(voucherBytes).then(qApp, [dialog](const PrinterResult& result) {
            if (result.success)
                return;
            const QString error = result.errorMessage.value_or(QString());
            kDebug("ShiftDialog") << QStringLiteral("Erreur impression mouvement: ") + error;
            if (dialog && dialog->isVisible())
                dialog->showNotice(QStringLiteral("Erreur imprimante : ") + error, ShiftDialog::Notice::warning);
        });
    });
    SoundService::instance().playSuccess();
    // The movement is journalled whatever the printer answers later, so the form is emptied
    // without waiting. An amount left here could be recorded twice by another tap.
    state.movementAmount.clear();
    state.movementReason.clear();
    if (dialog->isVisible())
        _dialog.showNotice((in ? QStringLiteral("Apport de ") : QStringLiteral("Prélèvement de ")) + _dialog.money(amount)
                               + QStringLiteral(" enregistré • Tiroir ouvert"),
                           ShiftDialog::Notice::success);
    state.isRecordingMovement = false;
    // This refresh() also brings the new movement into the list, since the shift's cash in or cash
    // out has changed.
    if (self)
        refresh();
}

void ShiftMovementsTab::resizeEvent(QResizeEvent* event)
{
    // Both limits must hold: 800 x 600 puts form and history side by side, while 700 x 400 stacks
    // them in the scrolling box.
    const bool wide = event->size().width() >= 680 && event->size().height() >= 420;
    _main->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Too narrow for the two directions side by side, they stand one above the other rather
    // than being cut.
    const int sideBySide = _in->sizeHint().width() + _out->sizeHint().width() + _toggle->spacing() + 40;
    // With hints of 120 and 180 and a spacing of 6 the limit is 346: at 346 the buttons share a
    // row, at 345 they stack.
    _toggle->setDirection(event->size().width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    ShiftTabBody::resizeEvent(event);
}

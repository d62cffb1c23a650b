/*
 * Lets the cashier count the drawer and close the shift with that count. The count is kept as text
 * in the dialog's shared state, along with the number of taps per bill. The number pad, the bill
 * buttons, the exact button and the clear buttons change that state and then call refresh(), which
 * brings the widgets in line with it. Pressing the close button turns the text into an amount and
 * hands it to the dialog. While the state says a close is running, the handlers that change the
 * count do nothing, and with blind closing on, the expected figures and the difference are masked.
 */
#include "views/shifts/shift_close_tab.h"

#include <cmath>

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>

#include "config/app_theme.h"
#include "core/hardware/shift_report_figures.h"
#include "core/services/sound_service.h"
#include "providers/shift_provider.h"
#include "utils/rounding.h"
#include "views/shifts/shift_dialog.h"
#include "views/shifts/shift_numpad.h"
#include "views/widgets/layout_aligned_label.h"

namespace F = ShiftReportFigures;

namespace {

// The order here is the order of the buttons, and each value also forms the button's object name
// and its key in _bills.
constexpr int kBills[] = {200, 100, 50, 20, 10, 5};

QString css(const QColor& colour)
{
    // HexArgb keeps the colour's transparency, which the plain name() would drop.
    return colour.name(QColor::HexArgb);
}

// Empties a layout together with its widgets. takeAt() hands each item over to this code, so the
// item must be deleted here. Nested layouts are emptied first, because deleting a layout alone
// would leave its labels visible on the parent. Widgets are deleted at once, not later, so this
// must not run from a signal of a widget inside the layout.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            delete widget;
        if (QLayout* inner = item->layout())
            clearLayout(inner);
        delete item;
    }
}

QLabel* figureLabel(const QString& text, QWidget* parent, const QString& name = QString(), bool bold = false)
{
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

double ShiftCloseTab::countedAmount(const QString& text)
{
    QString normalised = text;
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    // The count is what the tab reads to the centime: a third decimal typed would be stored and
    // sealed unseen, and its gap worked out against an amount nobody was shown.
    return ok && std::isfinite(value) ? Rounding::cents(value) : 0.0;
}

// Adds one bill to the text of the count. From an empty count a 50 gives a whole sum, written
// without decimals, while "12,5" plus 20 gives 32.5, written with two. Text that does not parse
// counts as 0, so the sum is then just the bill.
QString ShiftCloseTab::addBill(const QString& text, int face)
{
    const double sum = Rounding::cents(countedAmount(text) + face);
    // Whole sums are written without decimals by the same text rule as the others: a count too
    // long for a 64-bit integer must not wrap to a negative figure.
    return Rounding::fixedText(sum, sum == std::round(sum) ? 0 : 2);
}

// Builds every fixed widget once and wires it up. Texts that depend on the currency or the state,
// such as the field's label and the bill buttons, stay empty until refresh() runs.
ShiftCloseTab::ShiftCloseTab(ShiftDialog& dialog, QWidget* parent)
    : ShiftTabBody(dialog, parent)
{
    setObjectName(QStringLiteral("shiftCloseTab"));
    _main = scrollingBox(QMargins(4, 4, 12, 4), 16);
    auto* content = new QWidget(_main->parentWidget());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* heading = figureLabel(QStringLiteral("Comptage physique et clôture définitive (Rapport Z)"), content, {}, true);
    heading->setWordWrap(true);
    column->addWidget(heading);
    _fieldLabel = new QLabel(content);
    column->addWidget(_fieldLabel);
    auto* fieldRow = new QHBoxLayout();
    _field = new QLineEdit(content);
    _field->setObjectName(QStringLiteral("countedCashField"));
    // The field only displays the count. Input goes to state.countedCash through the buttons and
    // the number pad, and refresh() copies it here.
    _field->setReadOnly(true);
    _field->setAlignment(Qt::AlignCenter);
    _field->setMinimumHeight(58);
    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    digits.setPixelSize(28);
    digits.setBold(true);
    _field->setFont(digits);
    _fieldLabel->setBuddy(_field);
    fieldRow->addWidget(_field, 1);
    _suffix = new QLabel(content);
    _suffix->setFont(digits);
    fieldRow->addWidget(_suffix);
    column->addLayout(fieldRow);

    auto* actions = new QHBoxLayout();
    _exact = new QPushButton(QStringLiteral("Exact théorique"), content);
    _exact->setObjectName(QStringLiteral("exactExpectedButton"));
    auto* clear = new QPushButton(QStringLiteral("Effacer"), content);
    _clear = clear;
    clear->setObjectName(QStringLiteral("clearCountButton"));
    _billToggle = new QPushButton(QStringLiteral("Comptage billets"), content);
    _billToggle->setObjectName(QStringLiteral("billCounterButton"));
    _billToggle->setCheckable(true);
    _billToggle->setStyleSheet(QStringLiteral("QPushButton:checked { background: %1; color: white; font-weight: bold; border-radius: 8px; }")
                                   .arg(css(AppTheme::accentBlueOf(this))));
    for (QPushButton* button : {_exact, clear, _billToggle}) {
        button->setMinimumHeight(44);
        actions->addWidget(button, 1);
    }
    column->addLayout(actions);
    connect(_exact, &QPushButton::clicked, this, [this] {
        if (_dialog.state().isClosing)
            return;
        SoundService::instance().playClick();
        // Without an active shift there is no expected amount, and the count stays as it was.
        if (const std::optional<Shift> shift = _dialog.shifts()->activeShift()) {
            // The amount no longer comes from tapped bills, so their tallies would be misleading
            // next to it.
            _dialog.state().billCounts.clear();
            _dialog.state().countedCash = Rounding::fixedText(F::expectedCash(*shift), 2);
        }
        refresh();
    });
    connect(clear, &QPushButton::clicked, this, &ShiftCloseTab::_resetCountedCash);
    // The state decides whether the panel is open, and refresh() sets the button to match.
    // Listening to clicked and not toggled matters, because refresh() calls setChecked(), which
    // would otherwise flip the state again. There is no check for a running close, as this changes
    // no amount.
    connect(_billToggle, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        _dialog.state().showBillCounter = !_dialog.state().showBillCounter;
        refresh();
    });

    _billPanel = new QFrame(content);
    _billPanel->setObjectName(QStringLiteral("billCounterPanel"));
    auto* billColumn = new QVBoxLayout(_billPanel);
    billColumn->setContentsMargins(0, 0, 0, 0);
    billColumn->addWidget(new QLabel(QStringLiteral("Comptage billets (taper pour additionner)"), _billPanel));
    auto* billGrid = new QGridLayout();
    int index = 0;
    for (int face : kBills) {
        auto* button = new QPushButton(_billPanel);
        button->setObjectName(QStringLiteral("bill_%1").arg(face));
        button->setMinimumHeight(48);
        // Tapping a bill leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, face] {
            ShiftDialogState& state = _dialog.state();
            if (state.isClosing)
                return;
            SoundService::instance().playClick();
            // The amount grows from the current text and is never recomputed from the tallies.
            // With "100" already entered, a tap on 50 makes the sum 150 and the tally of the 50
            // bill 1. A bill can therefore be added to a typed amount.
            state.countedCash = addBill(state.countedCash, face);
            state.billCounts[face] += 1;
            refresh();
        });
        // Four buttons to a row: 200 to 20 fill the first row, and 10 and 5 start the second. The
        // index is then 6, so the reset button lands in row 1, column 2, right after them.
        billGrid->addWidget(button, index / 4, index % 4);
        _bills.insert(face, button);
        ++index;
    }
    auto* reset = new QPushButton(QStringLiteral("Remise à 0"), _billPanel);
    reset->setObjectName(QStringLiteral("billResetButton"));
    reset->setMinimumHeight(48);
    connect(reset, &QPushButton::clicked, this, &ShiftCloseTab::_resetCountedCash);
    billGrid->addWidget(reset, index / 4, index % 4);
    billColumn->addLayout(billGrid);
    column->addWidget(_billPanel);

    _figuresCard = new QFrame(content);
    _figuresCard->setObjectName(QStringLiteral("closeFiguresCard"));
    _figuresCard->setStyleSheet(QStringLiteral("#closeFiguresCard { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                    .arg(css(AppTheme::cardOf(this)), css(AppTheme::borderOf(this))));
    _figures = new QGridLayout(_figuresCard);
    _figures->setContentsMargins(14, 10, 14, 10);
    _figures->setColumnStretch(0, 1);
    column->addWidget(_figuresCard);
    _blindNotice = new QLabel(QStringLiteral("Clôture à l'aveugle active : les montants théoriques et l'écart seront révélés "
                                             "une fois la clôture validée."),
                              content);
    _blindNotice->setObjectName(QStringLiteral("blindNotice"));
    _blindNotice->setWordWrap(true);
    _blindNotice->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(css(AppTheme::accentOrangeOf(this))));
    column->addWidget(_blindNotice);

    _drivers = new QFrame(content);
    _drivers->setObjectName(QStringLiteral("driversPanel"));
    _driversColumn = new QVBoxLayout(_drivers);
    _driversColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_drivers);

    _printSwitch = new QCheckBox(QStringLiteral("Imprimer le ticket Rapport Z officiel"), content);
    _printSwitch->setObjectName(QStringLiteral("printZSwitch"));
    _printSwitch->setMinimumHeight(40);
    connect(_printSwitch, &QCheckBox::toggled, this, [this](bool on) {
        // refresh() also sets this switch, which emits toggled. The state already holds that value
        // then, so this check keeps the click sound for a change made by the user.
        if (_dialog.state().printZReport == on)
            return;
        SoundService::instance().playClick();
        _dialog.state().printZReport = on;
    });
    column->addWidget(_printSwitch);

    _closeButton = new QPushButton(QStringLiteral("CLÔTURER LA CAISSE (RAPPORT Z)"), content);
    _closeButton->setObjectName(QStringLiteral("closeShiftButton"));
    _closeButton->setMinimumHeight(56);
    _closeButton->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: bold; font-size: 16px; "
                                               "border-radius: 10px; } QPushButton:disabled { background: %2; }")
                                    .arg(css(AppTheme::accentRedOf(this)), css(AppTheme::textSubtleOf(this))));
    // The amount is read from the state at the moment of the press. An empty count is passed on as
    // 0.0.
    connect(_closeButton, &QPushButton::clicked, this,
            [this] { _dialog.handleCloseShift(countedAmount(_dialog.state().countedCash)); });
    column->addWidget(_closeButton);
    column->addStretch(1);
    // Side by side, this part and the number pad share the width 11 to 9.
    _main->addWidget(content, 11);

    auto* numpad = new ShiftNumpad(54, this);
    _numpad = numpad;
    connect(numpad, &ShiftNumpad::keyPressed, this, [this](const QString& key) {
        ShiftDialogState& state = _dialog.state();
        if (state.isClosing)
            return;
        // applyKey() edits the text of the count in place. Only the clear key drops the bill
        // tallies. After any other key they remain as a record of the taps, even though the amount
        // has changed.
        ShiftNumpad::applyKey(state.countedCash, key);
        if (key == ShiftNumpad::kClear)
            state.billCounts.clear();
        refresh();
    });
    _main->addWidget(numpad, 9, Qt::AlignVCenter);
}

// Serves both the clear button and the reset button in the bill panel. The text and the tallies go
// together, so no button keeps a "×2" for bills that are no longer in the amount.
void ShiftCloseTab::_resetCountedCash()
{
    if (_dialog.state().isClosing)
        return;
    SoundService::instance().playDelete();
    _dialog.state().countedCash.clear();
    _dialog.state().billCounts.clear();
    refresh();
}

// Brings the tab in line with the state, and has to run after each change to it. It builds the
// figures and the driver list anew and updates the other widgets in place. Without a provider or
// an active shift it returns early and leaves everything as last shown.
void ShiftCloseTab::refresh()
{
    const std::optional<Shift> shift = _dialog.shifts() ? _dialog.shifts()->activeShift() : std::nullopt;
    if (!shift)
        return;
    const ShiftDialogState& state = _dialog.state();
    const QString symbol = _dialog.currencySymbol();
    const bool masked = _dialog.blindCloseEnabled();
    const double counted = countedAmount(state.countedCash);
    const double difference = F::differenceFor(*shift, counted);

    _fieldLabel->setText(QStringLiteral("Montant réel compté dans le tiroir-caisse (") + symbol + QStringLiteral(")"));
    _suffix->setText(symbol);
    if (_field->text() != state.countedCash)
        _field->setText(state.countedCash);
    // Hidden in blind mode, because pressing it would put the expected amount in the field.
    _exact->setVisible(!masked);
    _billToggle->setChecked(state.showBillCounter);
    _billPanel->setVisible(state.showBillCounter);
    for (auto it = _bills.cbegin(); it != _bills.cend(); ++it) {
        // value() gives 0 for a bill that was never tapped and does not add an entry. After two
        // taps the 50 button reads "+50", the currency symbol and "×2".
        const int taps = state.billCounts.value(it.key());
        it.value()->setText(QStringLiteral("+%1 %2").arg(it.key()).arg(symbol)
                            + (taps > 0 ? QStringLiteral("   ×%1").arg(taps) : QString()));
    }

    // The number of rows varies with the tenders in use and with masking, so the grid is emptied
    // and filled again from row 0.
    clearLayout(_figures);
    const QString maskedText = QStringLiteral("•••••• ") + symbol + QStringLiteral(" (Masqué)");
    const QColor orange = AppTheme::accentOrangeOf(this);
    int row = 0;
    // Adds one line, with the label in column 0 and the value in column 1. The row number advances
    // only with the value, so both land on the same line. An invalid colour, the default, leaves
    // the text in its normal colour.
    auto add = [&](const QString& label, const QString& value, const QString& name, const QColor& colour = QColor(),
                   bool bold = false) {
        QLabel* labelWidget = figureLabel(label, _figuresCard, {}, bold);
        alignAlongLayout(labelWidget, Qt::AlignLeading | Qt::AlignVCenter);
        _figures->addWidget(labelWidget, row, 0);
        QLabel* valueLabel = figureLabel(value, _figuresCard, name, bold);
        // This replaces the font that figureLabel() set, so the weight has to be given again. The
        // size of -1 asks for the default size.
        valueLabel->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), -1, bold ? QFont::Bold : QFont::Normal));
        alignAlongLayout(valueLabel, Qt::AlignTrailing | Qt::AlignVCenter);
        if (colour.isValid())
            valueLabel->setStyleSheet(QStringLiteral("color: %1;").arg(css(colour)));
        _figures->addWidget(valueLabel, row++, 1);
    };
    add(QStringLiteral("Espèces théoriques attendues :"), masked ? maskedText : _dialog.money(F::expectedCash(*shift)),
        QStringLiteral("expectedCashValue"), masked ? orange : QColor());
    add(QStringLiteral("Ventes Carte / TPE théoriques :"), masked ? maskedText : _dialog.money(shift->total_card_sales),
        QStringLiteral("expectedCardValue"), masked ? orange : QColor());
    // These tenders appear only when they have an amount to show, and blind mode leaves them out
    // altogether, since even their presence would tell something about the expected takings. All
    // of these values share one object name.
    if (!masked) {
        const std::pair<const char*, double> tenders[] = {{"Chèque :", shift->total_check_sales},
                                                          {"Virement :", shift->total_transfer_sales},
                                                          {"Mobile Pay :", shift->total_mobile_pay_sales},
                                                          {"Bon d'Avoir :", shift->total_voucher_sales}};
        // The labels are plain char literals with accents, so they are read as UTF-8.
        for (const auto& [label, value] : tenders)
            if (F::isPresent(value))
                add(QString::fromUtf8(label), _dialog.money(value), QStringLiteral("tenderValue"));
    }
    // Shown in blind mode too, as it repeats only what was entered.
    add(QStringLiteral("Espèces réelles comptées :"), _dialog.money(counted), QStringLiteral("countedCashValue"));
    auto* rule = new QFrame(_figuresCard);
    rule->setFrameShape(QFrame::HLine);
    _figures->addWidget(rule, row++, 0, 1, 2);
    QColor differenceColour = difference == 0 ? AppTheme::primaryGreenOf(this)
                              : difference > 0 ? AppTheme::accentBlueOf(this)
                                               : AppTheme::accentRedOf(this);
    // Blind mode also has to replace the colour: green, blue or red would reveal whether the
    // drawer matches, is over or is short even with the amount masked.
    if (masked)
        differenceColour = AppTheme::textMutedOf(this);
    // The plus sign is added here for zero and above, so a balanced drawer shows a "+" as well.
    add(QStringLiteral("Écart de caisse :"),
        masked ? QStringLiteral("Masqué") : (difference >= 0 ? QStringLiteral("+") : QString()) + _dialog.money(difference),
        QStringLiteral("differenceValue"), differenceColour, true);
    _blindNotice->setVisible(masked);

    clearLayout(_driversColumn);
    QList<QVariantMap> drivers;
    // Without a detailed report the list stays empty and the panel is hidden.
    if (state.detailedReport)
        drivers = F::maps(*state.detailedReport, "delivery_driver_stats");
    _drivers->setVisible(!masked && !drivers.isEmpty());
    // The drivers' cash is a theoretical figure too, so blind mode hides it. The old lines are
    // already gone by now, which means no amounts linger in the hidden panel.
    if (!masked && !drivers.isEmpty()) {
        _driversColumn->addWidget(figureLabel(QStringLiteral("Caisse Livreurs — Espèces à récupérer"), _drivers, {}, true));
        double total = 0;
        for (const QVariantMap& driver : drivers) {
            const double cash = F::amount(driver, {"cash_to_collect"});
            total += cash;
            auto* line = new QHBoxLayout();
            // A driver without a name is listed under the general word "Livreur", and the cash
            // still counts towards the total.
            line->addWidget(figureLabel((F::has(driver, "driver_name") ? driver.value(QStringLiteral("driver_name")).toString()
                                                                       : QStringLiteral("Livreur"))
                                            + QStringLiteral(" (") + QString::number(F::count(driver, {"orders_count"}))
                                            + QStringLiteral(" livr.)"),
                                        _drivers),
                            1);
            line->addWidget(figureLabel(_dialog.money(cash), _drivers));
            _driversColumn->addLayout(line);
        }
        auto* line = new QHBoxLayout();
        line->addWidget(figureLabel(QStringLiteral("Total espèces livreurs :"), _drivers, {}, true), 1);
        line->addWidget(figureLabel(_dialog.money(total), _drivers, QStringLiteral("driversTotal"), true));
        _driversColumn->addLayout(line);
    }

    _printSwitch->setChecked(state.printZReport);
    // Disabling _billPanel below also disables the bill buttons and the reset button inside it.
    // The bill toggle and the print switch are not in that list and stay usable during a close.
    _closeButton->setEnabled(!state.isClosing);
    // The close goes on with the count it was pressed with: the count stays as shown meanwhile.
    for (QWidget* control : {static_cast<QWidget*>(_exact), static_cast<QWidget*>(_clear), _billPanel, _numpad})
        control->setEnabled(!state.isClosing);
    _closeButton->setText(state.isClosing ? QStringLiteral("Clôture en cours…") : QStringLiteral("CLÔTURER LA CAISSE (RAPPORT Z)"));
}

void ShiftCloseTab::resizeEvent(QResizeEvent* event)
{
    // Both limits must be met for the number pad to sit beside the count. A window of 900 by 400
    // is wide enough but too low, so the pad goes underneath.
    const bool wide = event->size().width() >= 680 && event->size().height() >= 420;
    _main->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    ShiftTabBody::resizeEvent(event);
}

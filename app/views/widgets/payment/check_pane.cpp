/*
 * Collects a cheque's number, bank and due date into the shared payment state. The number and bank
 * can be typed; a chip fills in a bank name, and the due date comes only from a calendar dialog.
 * refresh() copies the state back into the fields and highlights the chip that matches the bank.
 */
#include "views/widgets/payment/check_pane.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"

namespace {

// These texts are at once the chips' captions, the values stored in the state and what refresh()
// compares with. They are read as UTF-8 because of the accents.
const char* const kBanks[] = { "Attijariwafa Bank", "CIH Bank", "Bank of Africa (BMCE)", "Banque Populaire", "CFG Bank", "Société Générale" };

} // namespace

CheckPane::CheckPane(PaymentModel& model, QWidget* parent)
    : PaymentPane(model, QStringLiteral("checkPane"), parent)
{
    PaymentUi::styleBox(_card, PaymentPalette::checkBlue());
    auto* heading = new QHBoxLayout();
    heading->addWidget(PaymentUi::label(QStringLiteral("Règlement par Chèque Bancaire"), _card, 15, true), 1);
    _amount = PaymentUi::label(QString(), _card, 22, true);
    _amount->setWordWrap(false);
    _amount->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(PaymentPalette::checkBlue())));
    heading->addWidget(_amount);
    _content->addLayout(heading);
    _content->addWidget(PaymentUi::label(QStringLiteral("Numéro de Chèque *"), _card, 13, true));
    // Typing goes straight into the state, and refresh() writes the field only if the two differ.
    _number = textField(QStringLiteral("checkNumberField"), QStringLiteral("Ex: CHQ-0048921"), [this](const QString& t) { _model.state().checkNumber = t; },
                        QStringLiteral("Numéro de chèque..."), true);
    _content->addWidget(_number);
    _content->addWidget(PaymentUi::label(QStringLiteral("Banque émettrice"), _card, 13, true));
    _bank = textField(QStringLiteral("checkBankField"), QStringLiteral("Ex: Attijariwafa Bank, CIH, BMCE..."), [this](const QString& t) { _model.state().checkBank = t; },
                      QStringLiteral("Nom de la banque..."));
    _content->addWidget(_bank);
    auto* chips = new QGridLayout();
    chips->setSpacing(6);
    int i = 0;
    for (const char* bank : kBanks) {
        const QString name = QString::fromUtf8(bank);
        auto* chip = new QPushButton(name, _card);
        chip->setObjectName(QStringLiteral("bankChip_%1").arg(i));
        // The name is captured by value, since the loop variable is gone by the time of a click.
        // The bank field itself is filled by refresh().
        connect(chip, &QPushButton::clicked, this, [this, name] {
            _model.playClick();
            _model.state().update([&](PaymentState& s) { s.checkBank = name; });
        });
        // Three chips to a row: index 4 goes to row 1, column 1, and the six banks fill two rows.
        chips->addWidget(chip, i / 3, i % 3);
        _chips.append(chip);
        ++i;
    }
    _content->addLayout(chips);
    _content->addWidget(PaymentUi::label(QStringLiteral("Date d'échéance (optionnelle)"), _card, 13, true));
    auto* dueRow = new QHBoxLayout();
    _dueDate = new QLineEdit(_card);
    _dueDate->setObjectName(QStringLiteral("checkDueDateField"));
    // Read-only, so the state receives only dates formatted by the picker; the event filter opens
    // it when the field is pressed.
    _dueDate->setReadOnly(true);
    _dueDate->setMinimumHeight(46);
    _dueDate->setPlaceholderText(QStringLiteral("JJ/MM/AAAA (Encaissement immédiat si vide)"));
    _dueDate->installEventFilter(this);
    dueRow->addWidget(_dueDate, 1);
    _clearDue = new QPushButton(PaymentUi::icon(QStringLiteral("close")), _card);
    _clearDue->setObjectName(QStringLiteral("checkDueDateClear"));
    _clearDue->setFont(PaymentUi::iconFont(18));
    _clearDue->setMinimumSize(46, 46);
    // An empty string means no due date. The picker cannot produce one, so this button is the way
    // back to it.
    connect(_clearDue, &QPushButton::clicked, this, [this] { _model.state().update([](PaymentState& s) { s.checkDueDate.clear(); }); });
    dueRow->addWidget(_clearDue);
    _content->addLayout(dueRow);
}

bool CheckPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _dueDate && event->type() == QEvent::MouseButtonPress) {
        QDialog picker(this);
        picker.setWindowTitle(QStringLiteral("Date d'échéance"));
        auto* layout = new QVBoxLayout(&picker);
        auto* calendar = new QCalendarWidget(&picker);
        const QDate today = QDate::currentDate();
        calendar->setSelectedDate(today);
        // Allows a cheque dated up to 30 days back or 365 days ahead; 31 days back or 366 ahead
        // cannot be chosen. Today, selected just above, is inside the range.
        calendar->setMinimumDate(today.addDays(-30));
        calendar->setMaximumDate(today.addDays(365));
        layout->addWidget(calendar);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &picker);
        connect(buttons, &QDialogButtonBox::accepted, &picker, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &picker, &QDialog::reject);
        layout->addWidget(buttons);
        QPointer<CheckPane> self(this);
        // exec() runs its own event loop until the dialog closes. Cancelling leaves the earlier
        // date as it was.
        if (picker.exec() == QDialog::Accepted && self) {
            // Capital MM is the month; in Qt's formats mm stands for minutes.
            const QString text = calendar->selectedDate().toString(QStringLiteral("dd/MM/yyyy"));
            _model.state().update([&](PaymentState& s) { s.checkDueDate = text; });
        }
        // The press is used up even after a cancel, so the line edit does not handle it too.
        return true;
    }
    return PaymentPane::eventFilter(watched, event);
}

void CheckPane::refresh(double total, double change)
{
    PaymentPane::refresh(total, change);
    const PaymentState& s = _model.state();
    _amount->setText(PaymentUi::money(total));
    // Writing the same text again would move the cursor to the end while someone is typing.
    if (_number->text() != s.checkNumber)
        _number->setText(s.checkNumber);
    if (_bank->text() != s.checkBank)
        _bank->setText(s.checkBank);
    // Needs no such test, as nobody types in this read-only field.
    _dueDate->setText(s.checkDueDate);
    _clearDue->setVisible(!s.checkDueDate.isEmpty());
    // Highlights a chip for a typed name as well as a clicked one. Spaces around it are ignored,
    // but the rest must match exactly: "CIH Bank " lights its chip, "CIH" does not.
    for (QPushButton* chip : _chips)
        PaymentUi::styleButton(chip, PaymentPalette::checkBlue(), s.checkBank.trimmed() == chip->text(), 40);
}

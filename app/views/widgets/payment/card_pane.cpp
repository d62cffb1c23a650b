/*
 * Builds two panels once, one for a terminal driven by the till and one for manual entry, and
 * shows the one that fits the terminal's mode. refresh() reads that mode, records it in the shared
 * payment state and rewrites the texts and the launch button from that state. It runs again when
 * the terminal service reports a new mode.
 */
#include "views/widgets/payment/card_pane.h"

#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/tpe_service.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"

CardPane::CardPane(PaymentModel& model, QWidget* parent)
    : PaymentPane(model, QStringLiteral("cardPane"), parent)
{
    _banner = PaymentUi::label(QString(), _card, 13, true);
    _banner->setObjectName(QStringLiteral("tpeModeBanner"));
    _content->addWidget(_banner);

    _electronic = new QWidget(_card);
    auto* e = new QVBoxLayout(_electronic);
    e->setContentsMargins(0, 0, 0, 0);
    e->addWidget(PaymentUi::label(QStringLiteral("Liaison Caisse CMI / Concert ECR"), _electronic, 15, true));
    _address = PaymentUi::label(QString(), _electronic, 12);
    _address->setObjectName(QStringLiteral("tpeAddressChip"));
    e->addWidget(_address);
    _explain = PaymentUi::label(QString(), _electronic, 13);
    e->addWidget(_explain);
    _launch = new QPushButton(_electronic);
    _launch->setObjectName(QStringLiteral("tpeLaunchButton"));
    PaymentUi::styleButton(_launch, PaymentPalette::cardBlue(), true, 52);
    // The amount is read at the click, not taken from the last refresh().
    connect(_launch, &QPushButton::clicked, this, [this] { _model.triggerElectronicTpe(_model.totalToCollect()); });
    e->addWidget(_launch);
    _status = PaymentUi::label(QString(), _electronic, 13, true);
    _status->setObjectName(QStringLiteral("tpeStatusLabel"));
    e->addWidget(_status);
    _content->addWidget(_electronic);

    _manual = new QWidget(_card);
    auto* m = new QVBoxLayout(_manual);
    m->setContentsMargins(0, 0, 0, 0);
    _note = PaymentUi::label(QString(), _manual, 14);
    _note->setTextFormat(Qt::RichText);
    m->addWidget(_note);
    m->addWidget(PaymentUi::label(QStringLiteral("Numéro d'autorisation / Transaction TPE (optionnel)"), _manual, 13, true));
    // Typing writes straight to the state; refresh() copies the other way, and only when the two
    // differ.
    _authCode = textField(QStringLiteral("cardAuthCodeField"), QStringLiteral("Ex: 489201"), [this](const QString& text) {
        _model.state().cardAuthCode = text;
    }, QStringLiteral("Ex: 489201"), false, false);
    QFont mono = _authCode->font();
    mono.setStyleHint(QFont::Monospace);
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    _authCode->setFont(mono);
    m->addWidget(_authCode);
    _content->addWidget(_manual);

    // The pane follows the terminal's mode as soon as it changes.
    connect(&TpeService::instance(), &TpeService::modeChanged, this, [this] { refresh(_model.totalToCollect(), 0); });
}

void CardPane::refresh(double total, double change)
{
    PaymentPane::refresh(total, change);
    PaymentState& s = _model.state();
    const TpeMode mode = TpeService::instance().getTpeMode();
    const bool electronic = mode != TpeMode::manual;
    // The state's flag is set on each refresh, so code reading it sees the mode that this pane
    // shows.
    s.electronicTpe = electronic;
    const TpeLinkSettings link = TpeService::instance().linkSettings();
    // Any mode other than network or serial gets the manual text, in line with the panel shown
    // below.
    _banner->setText(mode == TpeMode::network  ? QStringLiteral("Mode actif : TPE Réseau IP (Autorisation électronique obligatoire)")
                     : mode == TpeMode::serial ? QStringLiteral("Mode actif : TPE Câble Série (Autorisation électronique obligatoire)")
                                               : QStringLiteral("Mode actif : Saisie manuelle (Terminal autonome)"));
    _electronic->setVisible(electronic);
    _manual->setVisible(!electronic);
    const QString amount = PaymentUi::money(total);
    // In manual mode this also takes the serial form, but the label's panel is hidden then.
    _address->setText(mode == TpeMode::network ? QStringLiteral("IP: ") + link.ipAddress + u':' + QString::number(link.networkPort)
                                               : QStringLiteral("Port: ") + link.serialPort);
    _explain->setText(QStringLiteral("Envoi automatique du montant (") + amount
                      + QStringLiteral(") vers le terminal bancaire. La validation de la vente attendra l'accord du TPE."));
    // An approved card locks the button: charging again would take the customer's money twice.
    const bool approvedForThis = s.tpeResult && s.tpeResult->approved && s.tpeAuthorizedAmount && std::abs(*s.tpeAuthorizedAmount - total) < 0.01;
    _launch->setText(s.tpeInProgress ? QStringLiteral("En attente du terminal TPE...") : QStringLiteral("Lancer la transaction (") + amount + u')');
    // Blocked while a request is running, while the sale is being submitted, or once this total is
    // approved. An approval for 120.00 blocks the button at a total of 120.00 but not at 150.00;
    // the 0.01 margin absorbs rounding in the doubles.
    _launch->setEnabled(!s.tpeInProgress && !approvedForThis && !s.isSubmitting);
    _status->setVisible(s.tpeStatusMessage.has_value());
    _status->setText(s.tpeStatusMessage.value_or(QString()));
    // The colour depends on the message's wording: green if it contains "validée", amber
    // otherwise. Rewording the success message without that word would turn it amber.
    _status->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(
        s.tpeStatusMessage.value_or(QString()).contains(QStringLiteral("validée")) ? AppTheme::primaryGreenOf(this) : PaymentPalette::amber())));
    // The label is rich text, so the amount is escaped before it goes into the markup.
    _note->setText(QStringLiteral("Tapez <b style=\"color:%1\">%2</b> sur votre terminal bancaire externe puis appuyez sur ENCAISSER.")
                       .arg(PaymentPalette::success().name(), amount.toHtmlEscaped()));
    // setText() moves the cursor to the end, so writing back identical text would disturb someone
    // correcting a digit in the middle.
    if (_authCode->text() != s.cardAuthCode)
        _authCode->setText(s.cardAuthCode);
}

/*
 * Draws the card terminal settings and runs two background jobs, the link test and the serial port
 * detection. Controls write to the window's draft, and two live blocks redraw from it: one holds
 * the fields of the chosen mode, the other the test result. A job raises its flag in the draft's
 * view, redraws, and gives its future to a watcher owned by the window. When it finishes, the
 * answer goes into the draft first and then to whichever card the window holds at that moment, so
 * a tab switch may destroy this card while a job runs.
 */
#include "views/settings/settings_sales_terminal_card.h"

#include <QComboBox>
#include <QDebug>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "core/hardware/serial_port_bridge.h"
#include "core/hardware/tpe_service.h"
#include "core/utils/exception_text.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_sales_boxes.h"
#include "views/settings/settings_sales_live_block.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Callers pass addresses inside the window's draft, never of locals, so the bound text outlives
// the card. The line edit is returned for callers that size it or listen to it.
QLineEdit* addField(QBoxLayout* into, QWidget* parent, const QString& label, QString* value, const QString& key, bool numeric, int stretch)
{
    const SettingsRows::TextField field = SettingsRows::boundTextField(label, value, key, parent, numeric ? SettingsRows::Entry::numeric : SettingsRows::Entry::text);
    into->addWidget(field.row, stretch, Qt::AlignTop);
    return field.field;
}

// The window and its terminal card as they are when an answer arrives; none once it is closed.
SettingsSalesTerminalCard* liveCard(const QPointer<QuillonSettingsDialog>& dialog)
{
    // The search goes by type through the whole window, so it finds a card built after the job
    // started. Null also covers a window showing another tab; callers then skip the redraw, as the
    // answer is already in the draft.
    return dialog ? dialog->findChild<SettingsSalesTerminalCard*>() : nullptr;
}

} // namespace

SettingsSalesTerminalCard::SettingsSalesTerminalCard(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsTerminalCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* hint = new QLabel(QStringLiteral("Configuration du terminal bancaire pour les encaissements par Carte Bancaire."), this);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(this))));
    column->addWidget(hint);
    const SettingsRows::DropdownRow mode = SettingsRows::dropdownRow(
        { QStringLiteral("manual"), QStringLiteral("network"), QStringLiteral("serial") }, QStringLiteral("Mode de liaison TPE :"), draft().tpeMode,
        [this](const QString& chosen) {
            draft().tpeMode = chosen.isEmpty() ? QStringLiteral("manual") : chosen;
            draft().view.testMessage.reset();
            refresh();
        },
        this,
        { { QStringLiteral("manual"), QStringLiteral("Mode Manuel / Autonome (Saisie sur le clavier du TPE externe)") },
          { QStringLiteral("network"), QStringLiteral("Liaison Réseau Local IP (Wi-Fi / Ethernet - CMI / Concert ECR)") },
          { QStringLiteral("serial"), QStringLiteral("Liaison Câble (USB / Port Série RS-232)") } });
    mode.box->setObjectName(QStringLiteral("settingsTpeModeBox"));
    SettingsBoxes::stackDropdown(mode.row, mode.box);
    column->addWidget(mode.row);
    // The block calls buildMode from its own constructor, before _modeBlock is set, so the
    // building code must not use that member directly.
    _modeBlock = new SettingsLiveBlock([this](QVBoxLayout* c, QWidget* into) { buildMode(c, into); }, this);
    column->addWidget(_modeBlock);
    _test = new QPushButton(QStringLiteral("Tester la communication TPE"), this);
    _test->setObjectName(QStringLiteral("settingsTpeTestButton"));
    _test->setAutoDefault(false);
    connect(_test, &QPushButton::clicked, this, &SettingsSalesTerminalCard::startTest);
    column->addWidget(_test, 0, Qt::AlignLeading);
    _resultBlock = new SettingsLiveBlock([this](QVBoxLayout* c, QWidget* into) { buildResult(c, into); }, this);
    column->addWidget(_resultBlock);
    // Gives the button its first look from the draft: a card created while a test is still running
    // starts with the button disabled.
    refreshTestButton();
}

SettingsSalesDraft& SettingsSalesTerminalCard::draft() const
{
    return _dialog.draft().sales;
}

// Redraws everything that depends on the mode or the test; callers change the draft first.
void SettingsSalesTerminalCard::refresh()
{
    _modeBlock->rebuild();
    _resultBlock->rebuild();
    refreshTestButton();
}

void SettingsSalesTerminalCard::refreshTestButton()
{
    const bool running = draft().view.testRunning;
    _test->setEnabled(!running);
    const QColor accent = AppTheme::accentBlueOf(this);
    _test->setIcon(glyphIcon(running ? QStringLiteral("sync") : QStringLiteral("credit_card"), accent, 20));
    styleButton(_test, AppTheme::surfaceOf(this), accent, 48, accent, true);
}

// A mode other than "network" or "serial" gets the manual explanation, the same rule that
// terminalMode applies when the text is turned into a mode.
void SettingsSalesTerminalCard::buildMode(QVBoxLayout* column, QWidget* into)
{
    const QString mode = draft().tpeMode;
    if (mode == u"network")
        buildNetwork(column, into);
    else if (mode == u"serial")
        buildSerial(column, into);
    else
        column->addWidget(SettingsBoxes::infoBox(
            QStringLiteral("info"),
            QStringLiteral("Mode autonome standard (recommandé sans câble) : Compatible avec 100% des TPE 3G/4G/Wi-Fi du marché. Lors de l'encaissement, "
                           "le caissier tape le montant affiché directement sur le TPE externe, puis valide sur l'écran."),
            AppTheme::accentBlueOf(this), QStringLiteral("settingsTpeManualInfo"), into));
}

// The port and the delay stay in the draft as typed, and the port becomes a number only when it is
// used: left empty, it remains empty here while startTest reads it as 8888.
void SettingsSalesTerminalCard::buildNetwork(QVBoxLayout* column, QWidget* into)
{
    SettingsSalesDraft& d = draft();
    QWidget* address = SettingsRows::responsiveRow(640, into);
    auto* addressLine = static_cast<QBoxLayout*>(address->layout());
    addField(addressLine, address, QStringLiteral("Adresse IP du TPE :"), &d.tpeIp, QStringLiteral("settings_tpe_ip_field"), false, 3);
    QLineEdit* port = addField(addressLine, address, QStringLiteral("Port TCP :"), &d.tpeNetworkPort, QStringLiteral("settings_tpe_port_field"), true, 0);
    // The width goes on the edit's parent, not on the edit itself. With a stretch of 0 against 3,
    // the address takes the remaining width.
    port->parentWidget()->setFixedWidth(130);
    column->addWidget(address);
    QWidget* wait = SettingsRows::responsiveRow(640, into);
    auto* waitLine = static_cast<QBoxLayout*>(wait->layout());
    addField(waitLine, wait, QStringLiteral("Délai d'attente client (sec) :"), &d.tpeTimeout, QStringLiteral("settings_tpe_timeout_field"), true, 2);
    const SettingsRows::DropdownRow currency = SettingsRows::dropdownRow(
        { QStringLiteral("504"), QStringLiteral("978") }, QStringLiteral("Devise monétaire :"), d.tpeCurrency,
        [this](const QString& chosen) { draft().tpeCurrency = chosen.isEmpty() ? QStringLiteral("504") : chosen; }, wait,
        { { QStringLiteral("504"), QStringLiteral("MAD - Dirham Marocain (504)") }, { QStringLiteral("978"), QStringLiteral("EUR - Euro (978)") } });
    currency.box->setObjectName(QStringLiteral("settingsTpeCurrencyBox"));
    waitLine->addWidget(currency.row, 3, Qt::AlignBottom);
    column->addWidget(wait);
    column->addWidget(SettingsBoxes::infoBox(
        QStringLiteral("info"),
        QStringLiteral("Liaison Caisse Directe CMI / Concert ECR : Assurez-vous que l'option « Liaison Caisse » est activée sur votre terminal par votre banque "
                       "ou le CMI, et que le TPE est connecté sur le même réseau Wi-Fi/LAN que cette caisse."),
        AppTheme::accentBlueOf(this), QStringLiteral("settingsTpeNetworkInfo"), into));
}

void SettingsSalesTerminalCard::buildSerial(QVBoxLayout* column, QWidget* into)
{
    SettingsSalesDraft& d = draft();
    QWidget* portRow = SettingsRows::responsiveRow(640, into);
    auto* portLine = static_cast<QBoxLayout*>(portRow->layout());
    QLineEdit* field = addField(portLine, portRow, QStringLiteral("Port Série / USB :"), &d.tpePort, QStringLiteral("settings_tpe_serial_field"), false, 1);
    // Text, icon and enabled state are chosen once from the detecting flag; the block is rebuilt
    // when the flag changes, so the button is not updated in place.
    auto* detect = new QPushButton(d.view.detecting ? QStringLiteral("Détection...") : QStringLiteral("Détecter les ports"), portRow);
    detect->setObjectName(QStringLiteral("settingsTpeDetectButton"));
    detect->setAutoDefault(false);
    detect->setEnabled(!d.view.detecting);
    const QColor accent = AppTheme::accentBlueOf(this);
    detect->setIcon(glyphIcon(d.view.detecting ? QStringLiteral("sync") : QStringLiteral("settings_input_component"), accent, 20));
    styleButton(detect, AppTheme::surfaceOf(this), accent, 48, accent, true);
    connect(detect, &QPushButton::clicked, this, &SettingsSalesTerminalCard::detectPorts);
    portLine->addWidget(detect, 0, Qt::AlignBottom);
    column->addWidget(portRow);
    const QStringList bauds = { QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("115200") };
    const SettingsRows::DropdownRow baud = SettingsRows::dropdownRow(
        bauds, QStringLiteral("Vitesse (Bauds) :"), QString::number(d.tpeBaudRate),
        [this](const QString& chosen) { draft().tpeBaudRate = SettingsSalesDraft::readInteger(chosen, 9600); }, into);
    baud.box->setObjectName(QStringLiteral("settingsTpeBaudBox"));
    column->addWidget(baud.row);
    // Without detected ports there is nothing to pick from, so the chip row is left out.
    if (d.view.detectedPorts.isEmpty())
        return;
    auto* chips = new QWidget(into);
    auto* chipLine = new QHBoxLayout(chips);
    chipLine->setContentsMargins(0, 0, 0, 0);
    chipLine->setSpacing(8);
    QList<QPushButton*> buttons;
    for (const QString& path : d.view.detectedPorts) {
        auto* chip = new QPushButton(path, chips);
        chip->setObjectName(QStringLiteral("settingsTpePortChip"));
        chip->setCheckable(true);
        chip->setAutoDefault(false);
        chip->setMinimumHeight(40);
        chip->setIcon(glyphIcon(QStringLiteral("cable"), accent, 16));
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 18px; padding: 0 12px; }"
                                           "QPushButton:checked { background: %4; border: 2px solid %5; font-weight: 700; }"
                                           "QPushButton:focus { border: 2px solid %5; }")
                                .arg(colourText(AppTheme::chipBgOf(this)), colourText(AppTheme::textOf(this)), colourText(AppTheme::borderOf(this)),
                                     colourText(withAlpha(accent, 0.18)), colourText(accent)));
        // A chip only fills the text field; the field's binding then carries the port to the
        // draft, as if it had been typed.
        connect(chip, &QPushButton::clicked, field, [field, path] { field->setText(path); });
        chipLine->addWidget(chip);
        buttons.append(chip);
    }
    chipLine->addStretch(1);
    // Checks the chip whose path equals the trimmed text: " COM3 " marks COM3, while "com3" marks
    // none because the comparison is case-sensitive.
    const auto highlight = [buttons](const QString& text) {
        for (QPushButton* chip : buttons)
            chip->setChecked(chip->text() == text.trimmed());
    };
    // Needed once by hand, as the connection below reacts only to later changes.
    highlight(field->text());
    // The chip row is the context, so the connection ends with it and the captured button pointers
    // are not used after the chips are deleted.
    connect(field, &QLineEdit::textChanged, chips, highlight);
    column->addWidget(chips);
}

void SettingsSalesTerminalCard::buildResult(QVBoxLayout* column, QWidget* into)
{
    const SettingsSalesDraft::View& view = draft().view;
    // The message is optional so that "no result yet" differs from an empty text; without one, no
    // row is added and the block hides.
    if (!view.testMessage)
        return;
    const QColor tone = view.testSuccess ? AppTheme::primaryGreenOf(this) : AppTheme::accentRedOf(this);
    column->addWidget(SettingsBoxes::infoBox(view.testSuccess ? QStringLiteral("check_circle") : QStringLiteral("error"), *view.testMessage, tone,
                                             QStringLiteral("settingsTpeResult"), into, true));
}

void SettingsSalesTerminalCard::startTest()
{
    SettingsSalesDraft& d = draft();
    // The flag is in the draft, so this also holds for a new card opened while the test of an
    // earlier one is running.
    if (d.view.testRunning)
        return;
    d.view.testRunning = true;
    d.view.testMessage.reset();
    _resultBlock->rebuild();
    refreshTestButton();
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    // Owned by the window, so the answer still lands after a tab switch.
    auto* watcher = new QFutureWatcher<TpeTestResult>(&_dialog);
    // Captures the window and the watcher but not this, since the card may be deleted before the
    // answer comes.
    connect(watcher, &QFutureWatcherBase::finished, &_dialog, [dialog, watcher] {
        // Deferred because the watcher is still emitting the signal that runs this handler.
        watcher->deleteLater();
        // An answer for a destroyed or hidden window is dropped, with no sound and no change to
        // the draft.
        if (!dialog || !dialog->isVisible())
            return;
        SettingsSalesDraft::View& view = dialog->draft().sales.view;
        view.testRunning = false;
        try {
            // Rethrows an exception stored in the future. In that case the message is cleared
            // below, so the button becomes usable again and no result box appears.
            const TpeTestResult result = watcher->result();
            view.testSuccess = result.success;
            // A latency is added only when there is one: message "OK" with 42 gives "OK (Latence:
            // 42ms)".
            view.testMessage = result.message
                + (result.latencyMs ? QStringLiteral(" (Latence: ") + QString::number(*result.latencyMs) + QStringLiteral("ms)") : QString());
            result.success ? playSuccess(dialog) : playError(dialog);
        } catch (...) {
            view.testMessage.reset();
        }
        // The mode block is left alone, so text being typed there keeps its focus.
        if (SettingsSalesTerminalCard* card = liveCard(dialog)) {
            card->_resultBlock->rebuild();
            card->refreshTestButton();
        }
    });
    // Started after the connection is made, so that a quick answer is not missed. The values come
    // from the draft at the click, so the test covers settings not yet saved; a port such as "abc"
    // is read as 8888.
    watcher->setFuture(TpeService::testConnection(int(d.tpeBaudRate), d.tpeIp.trimmed(), SettingsSalesDraft::terminalMode(d.tpeMode),
                                                  SettingsSalesDraft::readInteger(d.tpeNetworkPort, 8888), d.tpePort.trimmed()));
}

void SettingsSalesTerminalCard::detectPorts()
{
    SettingsSalesDraft& d = draft();
    if (d.view.detecting)
        return;
    d.view.detecting = true;
    // This replaces the very button whose click is being handled, which works because the block
    // deletes its old content later.
    _modeBlock->rebuild();
    QPointer<QuillonSettingsDialog> dialog(&_dialog);
    auto* watcher = new QFutureWatcher<QStringList>(&_dialog);
    connect(watcher, &QFutureWatcherBase::finished, &_dialog, [dialog, watcher] {
        watcher->deleteLater();
        if (!dialog || !dialog->isVisible())
            return;
        // This local name hides the card's draft() method: the reference comes from the window, as
        // the card may no longer exist.
        SettingsSalesDraft& draft = dialog->draft().sales;
        draft.view.detecting = false;
        try {
            const QStringList ports = watcher->result();
            // The new list replaces the old one even when empty, so chips from an earlier
            // detection disappear.
            draft.view.detectedPorts = ports;
            // The first port is filled in only when the field is blank: with COM3 and COM4 found,
            // a typed COM1 stays.
            if (!ports.isEmpty() && draft.tpePort.trimmed().isEmpty())
                draft.tpePort = ports.first();
            if (ports.isEmpty())
                showNotice(dialog, QStringLiteral("Aucun port série matériel détecté sur ce poste."), NoticeTone::warning, 4000);
            else
                showNotice(dialog, QString::number(ports.size()) + QStringLiteral(" port(s) série détecté(s) : ") + ports.join(QStringLiteral(", ")),
                           NoticeTone::success, 4000);
        } catch (...) {
            // The detection's own failure: the ports stay as they were, the block is redrawn idle.
            qWarning().noquote() << "[SettingsSalesTerminalCard] détection des ports impossible :"
                                 << exceptionText(std::current_exception(), QStringLiteral("erreur inconnue"));
        }
        // Runs after a failure too, since the button must leave its busy look. The rebuild draws
        // the mode chosen by now, which may no longer be the serial one.
        if (SettingsSalesTerminalCard* card = liveCard(dialog))
            card->_modeBlock->rebuild();
    });
    // Listing ports runs on a pool thread, which keeps the window responsive; the watcher brings
    // the result back to the window's thread.
    watcher->setFuture(QtConcurrent::run([] { return SerialPortBridge::listAvailablePorts(); }));
}

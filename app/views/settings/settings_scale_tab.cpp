/*
 * Builds the scale tab and runs its two live checks, a weight reading and a tare. Inputs write
 * straight into the dialog's working copy, and the checks take their port, speed and protocol from
 * there, so unsaved values are what gets tested. A check clears the last result, raises its busy
 * mark, refreshes the buttons and hands the service's future to runScaleCheck(), whose answer
 * stores the result and lowers the mark. Since marks and result live in the session and not in the
 * widgets, refresh() can restore the whole picture in a tab built later.
 */
#include "views/settings/settings_scale_tab.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/scale_service.h"
#include "views/settings/settings_device_answer.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_scale_port_picker.h"
#include "views/settings/settings_scale_session.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

const QStringList kProtocols { QStringLiteral("CAS PD-II / POS-6"), QStringLiteral("Mettler Toledo 8217"), QStringLiteral("Dibal"),
                               QStringLiteral("Generic NCI/TEC") };
const QStringList kBaudRates { QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400") };

QLabel* formatNote(const QStringList& lines, QWidget* parent)
{
    auto* note = new QLabel(lines.join(u'\n'), parent);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: %2; border-radius: 8px; padding: 8px 10px;")
                            .arg(colourText(AppTheme::textMutedOf(parent)), colourText(AppTheme::panelRecessedOf(parent))));
    return note;
}

// Runs `work` for the scale, then tells the window: the tab may be gone or rebuilt meanwhile.
void runScaleCheck(QuillonSettingsDialog& window, bool SettingsDeviceSession::*busy, QFuture<ScaleReadingResult> work)
{
    // The answer works on the session in the window's working copy, never on a widget of the tab.
    // `busy` is a pointer to member that says which mark to lower: `testing` for a reading,
    // `taring` for a tare.
    SettingsDeviceSession* session = &window.draft().scale.session;
    SettingsDeviceViews::whenDeviceAnswers(
        window, QuillonSettingsDialog::kScaleTab, work,
        [session, busy](QuillonSettingsDialog& dialog, const ScaleReadingResult* result) {
            // `result` can be null. Nothing is stored or announced then, and the box stays empty
            // because the check cleared the old result when it started.
            if (result) {
                if (result->ok)
                    playBeep(&dialog);
                else
                    playError(&dialog);
                // The same message goes to the session, which keeps it for later visits of the
                // tab, and to the dialog, which shows it now.
                session->lastResult = SettingsDeviceResult { result->ok, result->message };
                dialog.showMessage(result->message, !result->ok);
            }
            // Lowered with or without a result; a mark left up would keep both buttons disabled
            // and make later checks return at once.
            session->*busy = false;
        });
}

} // namespace

SettingsScaleTab::SettingsScaleTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsScaleTab"));
    // A reference into the dialog's working copy, not a copy of it: the pointers to its fields
    // handed out below must stay valid for as long as the tab lives.
    SettingsScaleDraft& d = dialog.draft().scale;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);

    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Balance Électronique Tactile (RS232 / USB / Pont TCP)"), this));
    column->addWidget(SettingsRows::switchRow(QStringLiteral("Activer la balance connectée"), d.scaleEnabled,
                                              [this](bool on) { _dialog.draft().scale.scaleEnabled = on; }, this, std::nullopt,
                                              QStringLiteral("settings_scale_enabled"))
                          .row);
    // An empty choice is stored as the default protocol, so the draft does not end up with a blank
    // one through this list.
    const SettingsRows::DropdownRow protocol = SettingsRows::dropdownRow(
        kProtocols, QStringLiteral("Protocole de communication :"), d.scaleProtocol,
        [this](const QString& value) { _dialog.draft().scale.scaleProtocol = value.isEmpty() ? QString::fromLatin1(SettingsScaleDraft::kDefaultProtocol) : value; },
        this);
    protocol.box->setObjectName(QStringLiteral("settings_scale_protocol"));
    column->addWidget(protocol.row);

    // The picker shares the port string and the session with this tab, so a detected port is at
    // once the one a test uses.
    _port = new SettingsPortPicker(dialog, QuillonSettingsDialog::kScaleTab,
                                   QStringLiteral("Port Série / COM ou Pont TCP (ex: COM3, /dev/ttyUSB0, 192.168.1.60:4001) :"),
                                   QStringLiteral("settings_scale_port_field"), &d.scalePort, &d.session, this);
    column->addWidget(_port);

    const SettingsRows::DropdownRow baud = SettingsRows::dropdownRow(kBaudRates, QStringLiteral("Vitesse en bauds :"), QString::number(d.scaleBaudRate),
                                                                     [this](const QString& value) {
                                                                         // Text that is not a whole number gives 9600,
                                                                         // whereas "19200" is stored as 19200. The callback
                                                                         // alone writes the speed, so a stored speed outside
                                                                         // the list stays in the draft until something is
                                                                         // picked.
                                                                         bool ok = false;
                                                                         const int rate = value.trimmed().toInt(&ok);
                                                                         _dialog.draft().scale.scaleBaudRate = ok ? rate : 9600;
                                                                     },
                                                                     this);
    baud.box->setObjectName(QStringLiteral("settings_scale_baud_rate"));
    column->addWidget(baud.row);

    QWidget* actions = SettingsRows::responsiveRow(460, this);
    _test = SettingsDeviceViews::actionButton(QStringLiteral("Tester la pesée"), QStringLiteral("monitor_weight"), QStringLiteral("settings_scale_test"), true, actions);
    _tare = SettingsDeviceViews::actionButton(QStringLiteral("Tarer la balance (0.000 kg)"), QStringLiteral("scale"), QStringLiteral("settings_scale_tare"), false, actions);
    // Each ring is coloured to stand out on its button: white on the filled primary one, the
    // accent on the outlined one.
    _testRing = new ButtonProgressRing(_test, Qt::white);
    _tareRing = new ButtonProgressRing(_tare, AppTheme::accentBlueOf(this));
    actions->layout()->addWidget(_test);
    actions->layout()->addWidget(_tare);
    connect(_test, &QPushButton::clicked, this, &SettingsScaleTab::testReading);
    connect(_tare, &QPushButton::clicked, this, &SettingsScaleTab::sendTare);
    column->addWidget(actions);
    _result = SettingsDeviceViews::resultBox(QStringLiteral("settings_scale_result"), false, this);
    column->addWidget(_result);

    buildPrefixes(column);
    column->addStretch(1);
    // Comes last because refresh() uses the picker, both buttons, both rings and the result box.
    // It also brings back a check still running from an earlier visit of the tab.
    refresh();
}

SettingsScaleTab::~SettingsScaleTab() = default;

void SettingsScaleTab::buildPrefixes(QVBoxLayout* column)
{
    // Both prefix fields are bound to the draft by pointer. Clearing one leaves an empty string in
    // the draft, and the default is put in only when SettingsScaleDraft::addTo() prepares the
    // save.
    SettingsScaleDraft& d = _dialog.draft().scale;
    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Codes-barres Balance Poids & Prix Intégré (EAN-13)"), this));
    column->addWidget(SettingsRows::boundTextField(QStringLiteral("Préfixe EAN-13 Balance poids (défaut : 20) :"), &d.scaleBarcodePrefix,
                                                   QStringLiteral("settings_scale_weight_prefix_field"), this, SettingsRows::Entry::numeric)
                          .row);
    // The example in the note splits as 20, 00105 and 01485 before the last digit: prefix, article
    // 00105, then 1485 grams, shown as 1.485 kg.
    column->addWidget(formatNote({ QStringLiteral("Format poids intégré :"),
                                   QStringLiteral("[Préfixe 2 ch.] + [Code article 5 ch.] + [Poids en grammes 5 ch.] + [Checksum 1 ch.]"),
                                   QStringLiteral("Exemple : 2000105014853 -> Article 00105 pesant 1.485 kg.") },
                                 this));

    // Unlike the weight prefix, this field holds a list, so it is not made numeric: the commas
    // between the prefixes have to be typed.
    column->addWidget(SettingsRows::boundTextField(QStringLiteral("Préfixes balance prix (EAN-13) (défaut : 22,23,24,25,26,27,28,29) :"),
                                                   &d.scalePriceBarcodePrefixes, QStringLiteral("settings_scale_price_prefixes_field"), this)
                          .row);
    column->addWidget(formatNote({ QStringLiteral("Format prix intégré (séparés par virgule, 2 chiffres chacun) :"),
                                   QStringLiteral("[Préfixe 2 ch. ex. 22..29] + [Code article 5 ch.] + [Prix en centimes 5 ch.] + [Checksum 1 ch.]") },
                                 this));
}

void SettingsScaleTab::refresh()
{
    // Reads the session and changes nothing in it, so it can run at any time, including through
    // the by-name call of refreshShownTab().
    const SettingsDeviceSession& s = _dialog.draft().scale.session;
    _port->refresh();
    // Either check disables both buttons, since the two talk to the same scale; only the one that
    // is running changes its text and turns its ring.
    const bool busy = s.testing || s.taring;
    _test->setEnabled(!busy);
    _tare->setEnabled(!busy);
    _test->setText(s.testing ? QStringLiteral("Lecture en cours...") : QStringLiteral("Tester la pesée"));
    _tare->setText(s.taring ? QStringLiteral("Tare en cours...") : QStringLiteral("Tarer la balance (0.000 kg)"));
    _testRing->setRunning(s.testing);
    _tareRing->setRunning(s.taring);
    SettingsDeviceViews::showResult(_result, s.lastResult, false);
}

void SettingsScaleTab::testReading()
{
    SettingsScaleDraft& d = _dialog.draft().scale;
    // Both marks are tested, not just this one, because the method is public and can be called
    // without going through the disabled button.
    if (d.session.testing || d.session.taring)
        return;
    // The old result goes before the refresh, so that it is not taken for the answer of the
    // reading now under way.
    d.session.lastResult.reset();
    d.session.testing = true;
    refresh();
    ScaleReadOptions options;
    // The overrides carry the values on screen, with the port trimmed as it would be on saving.
    options.portOverride = d.scalePort.trimmed();
    options.baudRateOverride = int(d.scaleBaudRate);
    options.protocolOverride = d.scaleProtocol;
    // Lets the link be tried before the scale is switched on in the settings.
    options.ignoreEnabledFlag = true;
    runScaleCheck(_dialog, &SettingsDeviceSession::testing, ScaleService::instance().readWeight(options));
}

void SettingsScaleTab::sendTare()
{
    SettingsScaleDraft& d = _dialog.draft().scale;
    if (d.session.testing || d.session.taring)
        return;
    // Same order as in testReading(): clear the result, raise the mark, refresh, and only then
    // start the work, so the buttons are already disabled while the scale is being asked.
    d.session.lastResult.reset();
    d.session.taring = true;
    refresh();
    runScaleCheck(_dialog, &SettingsDeviceSession::taring, ScaleService::instance().sendTare(int(d.scaleBaudRate), d.scalePort.trimmed(), d.scaleProtocol));
}

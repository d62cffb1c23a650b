/*
 * Builds the customer display page and runs its test. The fields write straight into the dialog's
 * draft, so the test uses the values on screen without saving them. The state of a running test
 * also lives in the draft and not in this widget, which lets a rebuilt page pick up a test still
 * in progress. Starting a test sets the busy mark and refreshes the page; the device's answer
 * later stores a result and clears the mark.
 */
#include "views/settings/settings_display_tab.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/customer_display_service.h"
#include "views/settings/settings_device_answer.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rows.h"
#include "views/settings/settings_scale_port_picker.h"
#include "views/settings/settings_scale_session.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

const QStringList kFormats { QStringLiteral("{LABEL} {PRICE}"), QStringLiteral("{QTY}x {PRICE}"), QStringLiteral("{LABEL} - {TOTAL}") };

// Placeholders read in the order they are filled, in Arabic too.
QMap<QString, QString> leftToRight(const QStringList& values)
{
    QMap<QString, QString> shown;
    for (const QString& value : values)
        shown.insert(value, QChar(0x200E) + value + QChar(0x200E));
    return shown;
}

// Quotes make an empty line, or spaces at either end, visible in the test result.
QString quoted(const QString& line)
{
    return u'"' + line + u'"';
}

} // namespace

SettingsDisplayTab::SettingsDisplayTab(QuillonSettingsDialog& dialog, QWidget* parent)
    : QWidget(parent)
    , _dialog(dialog)
{
    setObjectName(QStringLiteral("settingsDisplayTab"));
    // A reference, not a copy: the addresses of its members are handed to the fields below, so the
    // draft must stay in place for as long as these widgets exist.
    SettingsDisplayDraft& d = dialog.draft().display;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 24);
    column->setSpacing(12);

    column->addWidget(SettingsRows::sectionHeader(QStringLiteral("Afficheur Client (Pole Display VFD 2x20 ESC/POS)"), this));
    column->addWidget(SettingsRows::switchRow(QStringLiteral("Activer l'afficheur client"), d.customerDisplayEnabled,
                                              [this](bool on) { _dialog.draft().display.customerDisplayEnabled = on; }, this, std::nullopt,
                                              QStringLiteral("settings_display_enabled"))
                          .row);
    // The picker receives the port text together with the device session, so it works on the same
    // state as the test button.
    _port = new SettingsPortPicker(dialog, QuillonSettingsDialog::kDisplayTab,
                                   QStringLiteral("Port Série VFD ou Pont TCP (ex: COM4, /dev/ttyUSB1, 192.168.1.61:4002) :"),
                                   QStringLiteral("settings_display_port_field"), &d.customerDisplayPort, &d.session, this);
    column->addWidget(_port);

    // The row is bound to the string it is given, so typing changes the draft without a handler
    // here.
    const auto addLine = [this, column](const QString& label, const QString& key, QString* value) {
        column->addWidget(SettingsRows::boundTextField(label, value, key, this).row);
    };
    addLine(QStringLiteral("Message d'accueil - Ligne 1 (Max 20 car.) :"), QStringLiteral("settings_display_line1_field"), &d.customerDisplayLine1);
    addLine(QStringLiteral("Message d'accueil - Ligne 2 (Max 20 car.) :"), QStringLiteral("settings_display_line2_field"), &d.customerDisplayLine2);

    const SettingsRows::DropdownRow format = SettingsRows::dropdownRow(
        kFormats, QStringLiteral("Format de ligne article :"), d.customerDisplayFormat,
        [this](const QString& value) {
            // An empty choice falls back to the default template, so the draft is not left without
            // a format by this control.
            _dialog.draft().display.customerDisplayFormat = value.isEmpty() ? QString::fromLatin1(SettingsDisplayDraft::kDefaultFormat) : value;
        },
        this, leftToRight(kFormats));
    format.box->setObjectName(QStringLiteral("settings_display_format"));
    column->addWidget(format.row);

    _test = SettingsDeviceViews::actionButton(QStringLiteral("Tester l'affichage"), QStringLiteral("desktop_windows"), QStringLiteral("settings_display_test"), true, this);
    _test->setMinimumWidth(240);
    _testRing = new ButtonProgressRing(_test, Qt::white);
    connect(_test, &QPushButton::clicked, this, &SettingsDisplayTab::testDisplay);
    column->addWidget(_test, 0, Qt::AlignLeading);
    _result = SettingsDeviceViews::resultBox(QStringLiteral("settings_display_result"), true, this);
    column->addWidget(_result);
    column->addStretch(1);
    // Comes last because refresh() uses the picker, button, ring and result box created above. It
    // also shows the busy state at once if a test was already running.
    refresh();
}

SettingsDisplayTab::~SettingsDisplayTab() = default;

// Draws everything from the session and changes none of it, so it can be called again at any time
// after construction.
void SettingsDisplayTab::refresh()
{
    const SettingsDeviceSession& s = _dialog.draft().display.session;
    _port->refresh();
    _test->setEnabled(!s.testing);
    _test->setText(s.testing ? QStringLiteral("Envoi au VFD...") : QStringLiteral("Tester l'affichage"));
    _testRing->setRunning(s.testing);
    SettingsDeviceViews::showResult(_result, s.lastResult, true);
}

// Sends the two welcome lines to the display and returns without holding the result; the callback
// handles it when the device answers.
void SettingsDisplayTab::testDisplay()
{
    SettingsWorkingCopy& draft = _dialog.draft();
    SettingsDisplayDraft& d = draft.display;
    // One test at a time: a second press is ignored until the callback clears the mark.
    if (d.session.testing)
        return;
    // The old result is cleared before refresh(), so it does not stay on screen beside the busy
    // button.
    d.session.lastResult.reset();
    d.session.testing = true;
    refresh();

    // The first line is given a text even when the field is blank: the company name is tried next,
    // then a fixed name. With a field of spaces and a company called "Chez Nous", the display gets
    // "Chez Nous". The second line has no such fallback.
    QString line1 = d.customerDisplayLine1.trimmed();
    if (line1.isEmpty())
        line1 = draft.companyName.trimmed();
    if (line1.isEmpty())
        line1 = QStringLiteral("KAVRI POS");

    // The callback keeps the session's address and receives the dialog as an argument. It does not
    // capture this tab, which may have been replaced by the time the device answers.
    SettingsDeviceSession* session = &d.session;
    SettingsDeviceViews::whenDeviceAnswers(
        _dialog, QuillonSettingsDialog::kDisplayTab,
        CustomerDisplayService::instance().testDisplay(d.customerDisplayPort.trimmed(), line1, d.customerDisplayLine2.trimmed()),
        [session](QuillonSettingsDialog& dialog, const CustomerDisplayResult* result) {
            // Without a result there is nothing to report, but the busy mark below is still
            // cleared so another test can start.
            if (result) {
                if (result->ok)
                    playBeep(&dialog);
                else
                    playError(&dialog);
                QString text = result->message;
                // On success the box also lists the two lines reported by the service, while the
                // dialog's brief message keeps the service's text alone.
                if (result->ok)
                    text += QStringLiteral("\n[L1] ") + quoted(result->line1) + QStringLiteral("\n[L2] ") + quoted(result->line2);
                session->lastResult = SettingsDeviceResult { result->ok, text };
                dialog.showMessage(result->message, !result->ok);
            }
            session->testing = false;
        });
}

/*
 * Starts the printer tests, the device lookups and the logo import, and feeds their answers into
 * the dialog's unsaved printing draft. A typical action marks itself as running in the draft's
 * transient state, redraws, and starts a future; whenAnswered() hands the outcome back to the
 * window, where a callback stores the result and redraws again. The three hardware tests exclude
 * one another through anyTestRunning(), whereas the USB scan and the mobile discovery each have
 * their own flag and queue refreshes are counted. Transport and device choices change the draft
 * directly, without a future.
 */
#include "views/settings/settings_printing_actions.h"

#include <QDir>
#include <QFileDialog>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent>

#include "core/hardware/android_printer_device.h"
#include "core/hardware/printer_service.h"
#include "core/platform/file_selector_call.h"
#include "core/utils/exception_text.h"
#include "core/platform/platform_channels.h"
#include "core/services/kiosk_media_service.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_printing_rules.h"
#include "views/settings/settings_printing_tab.h"
#include "views/settings/settings_restaurant_tab.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsPrintingActions {

namespace {

// One value for the whole process, returned by reference so that setDeviceFolder() can assign
// through it.
QString& deviceFolder()
{
    static QString folder = QStringLiteral("/dev");
    return folder;
}

// Refers to the live draft. Callbacks call this again when an answer arrives rather than holding a
// reference across the wait.
SettingsPrintingDraft& printing(QuillonSettingsDialog& dialog)
{
    return dialog.draft().printing;
}

// The pointer turns null once the dialog is destroyed, so it must be tested before isVisible().
bool stillShown(const QPointer<QuillonSettingsDialog>& dialog)
{
    return dialog && dialog->isVisible();
}

// Either tab may be absent from the dialog's widget tree; findChild() then gives null and that tab
// is skipped.
void redraw(QuillonSettingsDialog& dialog)
{
    if (auto* tab = dialog.findChild<SettingsPrintingTab*>())
        tab->refreshState();
    // Tab 11 shows the same spooler queues on its kitchen-station cards.
    if (auto* tab = dialog.findChild<SettingsRestaurantTab*>())
        tab->refreshState();
}

// `running` selects which test's flag to raise. The success mark of the previous test is cleared
// too, so it does not stand beside the new pending message.
void startTest(QuillonSettingsDialog& dialog, bool SettingsPrintingTransient::*running, const QString& message)
{
    SettingsPrintingTransient& t = printing(dialog).transient;
    t.*running = true;
    t.testMessage = message;
    t.testSuccess = false;
    redraw(dialog);
}

// Must get the same flag that startTest() raised, or that one would stay set. State is updated
// before redraw(), so the tabs are refreshed from the finished result.
void endTest(QuillonSettingsDialog& dialog, bool SettingsPrintingTransient::*running, bool success, const QString& message)
{
    success ? playSuccess(&dialog) : playError(&dialog);
    SettingsPrintingTransient& t = printing(dialog).transient;
    t.*running = false;
    t.testSuccess = success;
    t.testMessage = message;
    redraw(dialog);
}

// Result of a finished future: either `value` is set, or it is empty and `error` holds a text to
// show.
template <typename T>
struct Outcome {
    std::optional<T> value;
    QString error;
};

// Turns a future into a value or an error text, so callbacks need no try block of their own.
// Called on an ended future, it does not block.
template <typename T>
Outcome<T> outcomeOf(QFuture<T> future)
{
    try {
        // Rethrows an exception stored in the future, which the catch below turns into text.
        future.waitForFinished();
        // A cancelled future can end without any result, and result() must not be called on it;
        // that case falls through to the generic error.
        if (future.resultCount() > 0)
            return { future.result(), QString() };
    } catch (...) {
        return { std::nullopt, exceptionText(std::current_exception(), QStringLiteral("Erreur inconnue")) };
    }
    return { std::nullopt, QStringLiteral("Erreur inconnue") };
}

// `done(window, outcome)` on the UI thread once `future` ends. The watcher is the window's
// child: a window destroyed meanwhile takes it along and the late answer goes nowhere, where a
// continuation bound to the dead window would trip on it in the worker.
template <typename T, typename Done>
void whenAnswered(QuillonSettingsDialog& dialog, QFuture<T> future, Done done)
{
    QPointer<QuillonSettingsDialog> guard(&dialog);
    SettingsBackupsAsync::whenDone<T>(&dialog, future, [guard, done](QFuture<T> ended) {
        if (guard)
            done(*guard, outcomeOf(ended));
    });
}

// A device failure comes back as a result; anything thrown on the way is one too.
template <typename Done>
void whenPrinterAnswered(QuillonSettingsDialog& dialog, QFuture<PrinterResult> future, Done done)
{
    whenAnswered(dialog, future, [done](QuillonSettingsDialog& window, const Outcome<PrinterResult>& outcome) {
        // An exception's text is wrapped in an error result, so the test callbacks need to check
        // nothing but result.success.
        if (window.isVisible())
            done(window, outcome.value.value_or(PrinterResult::error(outcome.error)));
    });
}

} // namespace

// Takes effect at the next scan, because a running scan works on its own copy of the folder.
void setDeviceFolder(const QString& folder)
{
    deviceFolder() = folder;
}

// Checks the connection to the printer described by the draft, so unsaved address, port, type and
// queue are what gets tested. Does nothing while any of the three tests is running.
void testPrinter(QuillonSettingsDialog& dialog)
{
    if (printing(dialog).transient.anyTestRunning())
        return;
    startTest(dialog, &SettingsPrintingTransient::connectionTestRunning,
              QStringLiteral("Vérification matérielle et test de communication en cours..."));
    const PrinterTarget t = printing(dialog).target();
    whenPrinterAnswered(dialog, PrinterService::instance().testPrinterConnection(t.address, t.port, t.type, t.queue),
                        [](QuillonSettingsDialog& window, const PrinterResult& result) {
            QString message;
            // errorMessage can be filled on success as well and then takes precedence; otherwise
            // the destination is shown, and failing that a fixed text.
            if (result.success)
                message = result.errorMessage.value_or(result.destination.value_or(QStringLiteral("Imprimante prête à l'emploi.")));
            else
                message = QStringLiteral("ERREUR : ") + result.errorMessage.value_or(QString());
            endTest(window, &SettingsPrintingTransient::connectionTestRunning, result.success, message);
        });
}

// Prints a test receipt with the paper width and target of the draft. It shares the
// one-test-at-a-time rule with the connection and drawer tests.
void printTestReceipt(QuillonSettingsDialog& dialog)
{
    if (printing(dialog).transient.anyTestRunning())
        return;
    startTest(dialog, &SettingsPrintingTransient::testReceiptRunning, QStringLiteral("Impression du ticket de test physique en cours..."));
    const SettingsPrintingDraft& d = printing(dialog);
    const PrinterTarget t = d.target();
    whenPrinterAnswered(dialog, PrinterService::instance().printTestReceipt(d.printerWidth, t.address, t.port, t.type, t.queue),
                        [](QuillonSettingsDialog& window, const PrinterResult& result) {
            // When the service names no destination, the message falls back to the queue selected
            // at the time the answer arrives.
            const QString where = result.destination.value_or(printing(window).selectedSystemPrinter);
            const QString message = result.success
                ? QStringLiteral("Ticket de test imprimé avec succès sur \"") + where + QStringLiteral("\" !")
                : QStringLiteral("ERREUR D'IMPRESSION PHYSIQUE : ") + result.errorMessage.value_or(QString());
            endTest(window, &SettingsPrintingTransient::testReceiptRunning, result.success, message);
        });
}

// Also returns silently when the drawer is switched off in the draft, before any state changes.
void testCashDrawer(QuillonSettingsDialog& dialog)
{
    if (printing(dialog).transient.anyTestRunning() || !dialog.draft().cashDrawerEnabled)
        return;
    startTest(dialog, &SettingsPrintingTransient::drawerTestRunning, QStringLiteral("Envoi de l'impulsion RJ11/ESC-POS au tiroir-caisse..."));
    const SettingsProvider& saved = dialog.settings();
    const SettingsPrintingDraft& d = printing(dialog);
    PrinterService& printer = PrinterService::instance();
    QFuture<PrinterResult> pulse;
    // openCashDrawer() is given no target here, so it is used only while the draft still matches
    // the saved printer. Once the draft differs, the pulse bytes are sent to the draft's target
    // through overrides.
    if (SettingsPrintingRules::targetsSavedPrinter(d, saved.printerType(), saved.printerIp(), int(saved.printerPort()), saved.selectedSystemPrinter())) {
        pulse = printer.openCashDrawer(true);
    } else {
        const PrinterTarget t = d.target();
        // The four overrides are filled together from one target, so type, address, port and queue
        // all describe the same printer.
        PrintOverrides overrides;
        overrides.printerTypeOverride = t.type;
        overrides.printerIpOverride = t.address;
        overrides.printerPortOverride = t.port;
        overrides.systemPrinterOverride = t.queue;
        pulse = printer.sendBytesToPrinter(PrinterService::getCashDrawerPulseBytes(), overrides);
    }
    whenPrinterAnswered(dialog, pulse, [](QuillonSettingsDialog& window, const PrinterResult& result) {
        const QString where = result.destination.value_or(printing(window).selectedSystemPrinter);
        const QString message = result.success
            ? QStringLiteral("Impulsion tiroir-caisse envoyée avec succès (") + where + QStringLiteral(") !")
            : QStringLiteral("Échec d'ouverture du tiroir-caisse : ") + result.errorMessage.value_or(QString());
        endTest(window, &SettingsPrintingTransient::drawerTestRunning, result.success, message);
        // Unlike the other two tests, this one also reports through the window's message; the
        // second argument marks it as an error.
        window.showMessage(message, !result.success);
    });
}

// Fetches the queue list, then the default queue, and publishes both together. There is no early
// return, so refreshes may overlap; hence a counter instead of a flag. Two quick clicks bring it
// to 2, and it falls to 1 and then 0 as the answers arrive.
void refreshSystemPrinters(QuillonSettingsDialog& dialog)
{
    ++printing(dialog).transient.systemRefreshes;
    redraw(dialog);
    whenAnswered(dialog, PrinterService::instance().getAvailableSystemPrinters(), [](QuillonSettingsDialog& window, const Outcome<QStringList>& listed) {
        // A failed listing counts as an empty list, and the default queue is still requested so
        // that the chain reaches the step that lowers the counter.
        const QStringList printers = listed.value.value_or(QStringList());
        whenAnswered(window, PrinterService::instance().getDefaultSystemPrinter(),
                     [printers](QuillonSettingsDialog& shown, const Outcome<std::optional<QString>>& defaulted) {
                         const std::optional<QString> defaultQueue = defaulted.value.value_or(std::nullopt);
                         SettingsPrintingDraft& d = printing(shown);
                         // Lowered before the visibility check, so a hidden window does not keep a
                         // refresh pending; the clamp keeps the counter from going below zero.
                         d.transient.systemRefreshes = std::max(0, d.transient.systemRefreshes - 1);
                         if (shown.isVisible()) {
                             d.transient.systemPrinters = printers;
                             d.transient.defaultSystemPrinter = defaultQueue;
                             // Works from the selection as it is now, so a queue picked while the
                             // refresh was running is the one taken into account.
                             d.selectedSystemPrinter = SettingsPrintingRules::systemPrinterAfterRefresh(d.selectedSystemPrinter, printers, defaultQueue);
                         }
                         redraw(shown);
                     });
    });
}

// Scans for USB printer paths on a worker thread. A second call during a scan is ignored, so at
// most one scan runs per draft.
void refreshUsbPrinterPaths(QuillonSettingsDialog& dialog)
{
    SettingsPrintingTransient& t = printing(dialog).transient;
    if (t.usbScanRunning)
        return;
    t.usbScanRunning = true;
    redraw(dialog);
    // Copied on the UI thread, so the worker never touches the shared static.
    const QString folder = deviceFolder();
    whenAnswered(dialog, QtConcurrent::run([folder] { return SettingsPrintingRules::scanUsbPrinterPaths(folder); }),
                 [](QuillonSettingsDialog& window, const Outcome<QStringList>& scanned) {
                     SettingsPrintingTransient& state = printing(window).transient;
                     // Cleared even when the window is hidden; otherwise the check at the top
                     // would refuse later scans. The paths are replaced only in a visible window,
                     // and a failed scan leaves an empty list.
                     state.usbScanRunning = false;
                     if (window.isVisible())
                         state.usbPaths = scanned.value.value_or(QStringList());
                     redraw(window);
                 });
}

// Searches for mobile printers on a worker thread. The running check comes before the click sound,
// so a repeated press during a search is silent.
void discoverAndroidPrinters(QuillonSettingsDialog& dialog)
{
    SettingsPrintingTransient& t = printing(dialog).transient;
    if (t.discoveryRunning)
        return;
    playClick(&dialog);
    t.discoveryRunning = true;
    t.discoveryMessage = QStringLiteral("Recherche des imprimantes Bluetooth, USB OTG et Sunmi/iMin...");
    redraw(dialog);
    whenAnswered(dialog, QtConcurrent::run([] { return AndroidHardwareBridge::listPrinters(); }),
                 [](QuillonSettingsDialog& window, const Outcome<QList<AndroidPrinterDevice>>& found) {
                     if (!window.isVisible())
                         return;
                     SettingsPrintingTransient& state = printing(window).transient;
                     state.discoveryRunning = false;
                     state.discoveryDone = true;
                     // No value means the search itself failed, which is different from an empty
                     // list. The devices found earlier stay in the draft in this case.
                     if (!found.value) {
                         playError(&window);
                         state.discoveryMessage = QStringLiteral("Erreur lors de la recherche matérielle : ") + found.error;
                         redraw(window);
                         return;
                     }
                     const QList<AndroidPrinterDevice>& devices = *found.value;
                     state.discovered = devices;
                     // Finding nothing is a normal answer: it gets its own message and no sound,
                     // while one or more devices also play the success sound.
                     state.discoveryMessage = devices.isEmpty()
                         ? QStringLiteral("Aucune imprimante Android détectée sur ce poste (disponible sur terminal Android).")
                         : QString::number(devices.size()) + QStringLiteral(" imprimante(s) détectée(s). Sélectionnez un périphérique ci-dessous :");
                     if (!devices.isEmpty())
                         playSuccess(&window);
                     redraw(window);
                 });
}

// Stores the normalised transport and derives the printer type from it. " USB " becomes "usb" for
// both, while "bluetooth" is kept as the transport but gives the type "system", as does any value
// other than network or usb.
void selectAndroidTransport(QuillonSettingsDialog& dialog, const QString& transport)
{
    const QString chosen = transport.trimmed().toLower();
    playClick(&dialog);
    SettingsPrintingDraft& d = printing(dialog);
    d.androidPrinterTransport = chosen;
    d.printerType = chosen == QLatin1String("network") ? QStringLiteral("network")
                  : chosen == QLatin1String("usb")     ? QStringLiteral("usb")
                                                       : QStringLiteral("system");
    redraw(dialog);
}

// Files the device under the fields of its transport; the printer type and the chosen transport
// are left alone. A Bluetooth device without an address stores an empty one.
void chooseDiscoveredPrinter(QuillonSettingsDialog& dialog, const AndroidPrinterDevice& device)
{
    playClick(&dialog);
    SettingsPrintingDraft& d = printing(dialog);
    if (device.transport == QLatin1String("bluetooth")) {
        d.androidBtPrinterAddress = device.address.value_or(QString());
        d.androidBtPrinterName = device.label;
    } else if (device.transport == QLatin1String("usb")) {
        d.androidUsbPrinterName = device.label;
    } else {
        // Other transports are kept as a prefixed name in the system queue field: transport
        // "serial" with label "P1" gives "SERIAL:P1".
        d.selectedSystemPrinter = device.transport.toUpper() + QLatin1Char(':') + device.label;
    }
    redraw(dialog);
}

// Lets the user pick an image, imports it on a worker thread and puts the result in the draft.
// Cancelling the choice changes nothing.
void pickCompanyLogo(QuillonSettingsDialog& dialog)
{
    static const QStringList extensions = { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp") };
    QPointer<QuillonSettingsDialog> guard(&dialog);
    // Used by both the immediate catch below and the later import callback, so it holds a guarded
    // pointer and checks it before playing a sound or showing a message.
    const auto failed = [guard](const QString& why) {
        if (!stillShown(guard))
            return;
        playError(guard);
        guard->showMessage(QStringLiteral("Erreur lors de l'import du logo : ") + why, true);
    };
    std::optional<QString> chosen;
    try {
        // A host that has registered a file selector is asked first; Qt's own dialog is the
        // fallback.
        if (PlatformChannels::instance().hasHandler(QString::fromLatin1(PlatformChannelNames::fileSelector))) {
            chosen = pickFileThroughHost(extensions, QStringLiteral("Images"));
        } else {
            const QString path = QFileDialog::getOpenFileName(&dialog, QStringLiteral("Logo du ticket thermique (PNG / JPG)"), QDir::homePath(),
                                                              QStringLiteral("Images (*.png *.jpg *.jpeg *.webp)"));
            // Qt returns an empty path when the user cancels, so `chosen` stays unset.
            if (!path.trimmed().isEmpty())
                chosen = path;
        }
    } catch (const std::exception& error) {
        failed(QString::fromUtf8(error.what()));
        return;
    }
    // The file dialog runs a nested event loop in which the settings window can be destroyed, so
    // the guard is tested before `dialog` is used again.
    if (!chosen || !guard)
        return;
    const QString picked = *chosen;
    // Read on the UI thread and handed to the worker by value, like the picked path.
    const KioskMediaConfig media = KioskMediaService::config();
    whenAnswered(dialog, QtConcurrent::run([picked, media] { return KioskMediaService::importPickedImage(picked, QStringLiteral("receipt_logo"), media); }),
                 [failed](QuillonSettingsDialog& window, const Outcome<QString>& stored) {
                     if (!stored.value) {
                         failed(stored.error);
                         return;
                     }
                     if (!window.isVisible())
                         return;
                     SettingsPrintingDraft& d = printing(window);
                     // Keeps the path returned by the import, not the one the user picked. Logo
                     // printing is switched on in the same step, so a new logo needs no second
                     // click.
                     d.companyLogoPath = *stored.value;
                     d.printLogo = true;
                     redraw(window);
                 });
}

} // namespace SettingsPrintingActions

#include "views/settings/settings_printing_actions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QtConcurrent>

#include <stdexcept>

#include "core/database/pos_database.h"
#include "core/hardware/android_printer_device.h"
#include "core/hardware/printer_service.h"
#include "core/platform/file_selector_call.h"
#include "core/platform/platform_channels.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_printing_rules.h"
#include "views/settings/settings_printing_tab.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace SettingsPrintingActions {

namespace {

QString& deviceFolder()
{
    static QString folder = QStringLiteral("/dev");
    return folder;
}

SettingsPrintingDraft& printing(QuillonSettingsDialog& dialog)
{
    return dialog.draft().printing;
}

bool stillShown(const QPointer<QuillonSettingsDialog>& dialog)
{
    return dialog && dialog->isVisible();
}

void redraw(QuillonSettingsDialog& dialog)
{
    if (auto* tab = dialog.findChild<SettingsPrintingTab*>())
        tab->refreshState();
}

void startTest(QuillonSettingsDialog& dialog, bool SettingsPrintingTransient::*running, const QString& message)
{
    SettingsPrintingTransient& t = printing(dialog).transient;
    t.*running = true;
    t.testMessage = message;
    t.testSuccess = false;
    redraw(dialog);
}

void endTest(QuillonSettingsDialog& dialog, bool SettingsPrintingTransient::*running, bool success, const QString& message)
{
    success ? playSuccess(&dialog) : playError(&dialog);
    SettingsPrintingTransient& t = printing(dialog).transient;
    t.*running = false;
    t.testSuccess = success;
    t.testMessage = message;
    redraw(dialog);
}

// A device failure comes back as a result; anything thrown on the way is one too.
QFuture<PrinterResult> guarded(QFuture<PrinterResult> future, QuillonSettingsDialog* context)
{
    return future.onFailed(context, [](const std::exception& error) { return PrinterResult::error(QString::fromUtf8(error.what())); })
        .onFailed(context, [] { return PrinterResult::error(QStringLiteral("Erreur inconnue")); });
}

} // namespace

void setDeviceFolder(const QString& folder)
{
    deviceFolder() = folder;
}

void testPrinter(QuillonSettingsDialog& dialog)
{
    if (printing(dialog).transient.anyTestRunning())
        return;
    startTest(dialog, &SettingsPrintingTransient::connectionTestRunning,
              QStringLiteral("Vérification matérielle et test de communication en cours..."));
    const PrinterTarget t = printing(dialog).target();
    QPointer<QuillonSettingsDialog> guard(&dialog);
    guarded(PrinterService::instance().testPrinterConnection(t.address, t.port, t.type, t.queue), &dialog)
        .then(&dialog, [guard](const PrinterResult& result) {
            if (!stillShown(guard))
                return;
            QString message;
            if (result.success)
                message = result.errorMessage.value_or(result.destination.value_or(QStringLiteral("Imprimante prête à l'emploi.")));
            else
                message = QStringLiteral("ERREUR : ") + result.errorMessage.value_or(QString());
            endTest(*guard, &SettingsPrintingTransient::connectionTestRunning, result.success, message);
        });
}

void printTestReceipt(QuillonSettingsDialog& dialog)
{
    if (printing(dialog).transient.anyTestRunning())
        return;
    startTest(dialog, &SettingsPrintingTransient::testReceiptRunning, QStringLiteral("Impression du ticket de test physique en cours..."));
    const SettingsPrintingDraft& d = printing(dialog);
    const PrinterTarget t = d.target();
    QPointer<QuillonSettingsDialog> guard(&dialog);
    guarded(PrinterService::instance().printTestReceipt(d.printerWidth, t.address, t.port, t.type, t.queue), &dialog)
        .then(&dialog, [guard](const PrinterResult& result) {
            if (!stillShown(guard))
                return;
            const QString where = result.destination.value_or(printing(*guard).selectedSystemPrinter);
            const QString message = result.success
                ? QStringLiteral("Ticket de test imprimé avec succès sur \"") + where + QStringLiteral("\" !")
                : QStringLiteral("ERREUR D'IMPRESSION PHYSIQUE : ") + result.errorMessage.value_or(QString());
            endTest(*guard, &SettingsPrintingTransient::testReceiptRunning, result.success, message);
        });
}

void testCashDrawer(QuillonSettingsDialog& dialog)
{
    if (printing(dialog).transient.anyTestRunning() || !dialog.draft().cashDrawerEnabled)
        return;
    startTest(dialog, &SettingsPrintingTransient::drawerTestRunning, QStringLiteral("Envoi de l'impulsion RJ11/ESC-POS au tiroir-caisse..."));
    const SettingsProvider& saved = dialog.settings();
    const SettingsPrintingDraft& d = printing(dialog);
    PrinterService& printer = PrinterService::instance();
    QFuture<PrinterResult> pulse;
    if (SettingsPrintingRules::targetsSavedPrinter(d, saved.printerType(), saved.printerIp(), int(saved.printerPort()), saved.selectedSystemPrinter())) {
        pulse = printer.openCashDrawer(true);
    } else {
        const PrinterTarget t = d.target();
        PrintOverrides overrides;
        overrides.printerTypeOverride = t.type;
        overrides.printerIpOverride = t.address;
        overrides.printerPortOverride = t.port;
        overrides.systemPrinterOverride = t.queue;
        pulse = printer.sendBytesToPrinter(PrinterService::getCashDrawerPulseBytes(), overrides);
    }
    QPointer<QuillonSettingsDialog> guard(&dialog);
    guarded(pulse, &dialog).then(&dialog, [guard](const PrinterResult& result) {
        if (!stillShown(guard))
            return;
        const QString where = result.destination.value_or(printing(*guard).selectedSystemPrinter);
        const QString message = result.success
            ? QStringLiteral("Impulsion tiroir-caisse envoyée avec succès (") + where + QStringLiteral(") !")
            : QStringLiteral("Échec d'ouverture du tiroir-caisse : ") + result.errorMessage.value_or(QString());
        endTest(*guard, &SettingsPrintingTransient::drawerTestRunning, result.success, message);
        guard->showMessage(message, !result.success);
    });
}

void refreshSystemPrinters(QuillonSettingsDialog& dialog)
{
    ++printing(dialog).transient.systemRefreshes;
    redraw(dialog);
    QPointer<QuillonSettingsDialog> guard(&dialog);
    const auto finish = [guard](const QStringList& printers, const std::optional<QString>& defaultQueue) {
        if (!guard)
            return;
        SettingsPrintingDraft& d = printing(*guard);
        d.transient.systemRefreshes = std::max(0, d.transient.systemRefreshes - 1);
        if (guard->isVisible()) {
            d.transient.systemPrinters = printers;
            d.transient.defaultSystemPrinter = defaultQueue;
            d.selectedSystemPrinter = SettingsPrintingRules::systemPrinterAfterRefresh(d.selectedSystemPrinter, printers, defaultQueue);
        }
        redraw(*guard);
    };
    PrinterService::instance()
        .getAvailableSystemPrinters()
        .onFailed([] { return QStringList(); })
        .then(&dialog, [guard, finish](const QStringList& printers) {
            if (!guard)
                return;
            PrinterService::instance()
                .getDefaultSystemPrinter()
                .onFailed([] { return std::optional<QString>(); })
                .then(guard.data(), [printers, finish](const std::optional<QString>& defaultQueue) { finish(printers, defaultQueue); });
        });
}

void refreshUsbPrinterPaths(QuillonSettingsDialog& dialog)
{
    SettingsPrintingTransient& t = printing(dialog).transient;
    if (t.usbScanRunning)
        return;
    t.usbScanRunning = true;
    redraw(dialog);
    const QString folder = deviceFolder();
    QPointer<QuillonSettingsDialog> guard(&dialog);
    QtConcurrent::run([folder] { return SettingsPrintingRules::scanUsbPrinterPaths(folder); })
        .onFailed([] { return QStringList(); })
        .then(&dialog, [guard](const QStringList& paths) {
            if (!guard)
                return;
            SettingsPrintingTransient& state = printing(*guard).transient;
            state.usbScanRunning = false;
            if (guard->isVisible())
                state.usbPaths = paths;
            redraw(*guard);
        });
}

void discoverAndroidPrinters(QuillonSettingsDialog& dialog)
{
    SettingsPrintingTransient& t = printing(dialog).transient;
    if (t.discoveryRunning)
        return;
    playClick(&dialog);
    t.discoveryRunning = true;
    t.discoveryMessage = QStringLiteral("Recherche des imprimantes Bluetooth, USB OTG et Sunmi/iMin...");
    redraw(dialog);
    QPointer<QuillonSettingsDialog> guard(&dialog);
    QtConcurrent::run([] { return AndroidHardwareBridge::listPrinters(); })
        .then(&dialog,
              [guard](const QList<AndroidPrinterDevice>& devices) {
                  if (!stillShown(guard))
                      return;
                  SettingsPrintingTransient& state = printing(*guard).transient;
                  state.discovered = devices;
                  state.discoveryDone = true;
                  state.discoveryRunning = false;
                  state.discoveryMessage = devices.isEmpty()
                      ? QStringLiteral("Aucune imprimante Android détectée sur ce poste (disponible sur terminal Android).")
                      : QString::number(devices.size()) + QStringLiteral(" imprimante(s) détectée(s). Sélectionnez un périphérique ci-dessous :");
                  if (!devices.isEmpty())
                      playSuccess(guard);
                  redraw(*guard);
              })
        .onFailed(&dialog, [guard](const std::exception& error) {
            if (!stillShown(guard))
                return;
            playError(guard);
            SettingsPrintingTransient& state = printing(*guard).transient;
            state.discoveryRunning = false;
            state.discoveryDone = true;
            state.discoveryMessage = QStringLiteral("Erreur lors de la recherche matérielle : ") + QString::fromUtf8(error.what());
            redraw(*guard);
        });
}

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
        d.selectedSystemPrinter = device.transport.toUpper() + QLatin1Char(':') + device.label;
    }
    redraw(dialog);
}

void pickCompanyLogo(QuillonSettingsDialog& dialog)
{
    static const QStringList extensions = { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp") };
    QPointer<QuillonSettingsDialog> guard(&dialog);
    const auto failed = [guard](const QString& why) {
        if (!stillShown(guard))
            return;
        playError(guard);
        guard->showMessage(QStringLiteral("Erreur lors de l'import du logo : ") + why, true);
    };
    std::optional<QString> chosen;
    try {
        if (PlatformChannels::instance().hasHandler(QString::fromLatin1(PlatformChannelNames::fileSelector))) {
            chosen = pickFileThroughHost(extensions, QStringLiteral("Images"));
        } else {
            const QString path = QFileDialog::getOpenFileName(&dialog, QStringLiteral("Logo du ticket thermique (PNG / JPG)"), QDir::homePath(),
                                                              QStringLiteral("Images (*.png *.jpg *.jpeg *.webp)"));
            if (!path.trimmed().isEmpty())
                chosen = path;
        }
    } catch (const std::exception& error) {
        failed(QString::fromUtf8(error.what()));
        return;
    }
    if (!chosen || !guard)
        return;
    const QString source = *chosen;
    QtConcurrent::run([source] {
        const QDir folder(QDir(PosDatabase::getPlatformDocumentsPath()).filePath(QStringLiteral("kavri_pos_images")));
        if (!folder.exists() && !QDir().mkpath(folder.path()))
            throw std::runtime_error("impossible de créer le dossier " + folder.path().toStdString());
        const QString suffix = QFileInfo(source).suffix();
        const QString target = folder.filePath(QStringLiteral("receipt_logo_") + QString::number(QDateTime::currentMSecsSinceEpoch())
                                               + (suffix.isEmpty() ? QStringLiteral(".png") : QLatin1Char('.') + suffix));
        QFile file(source);
        if (!file.copy(target))
            throw std::runtime_error(file.errorString().toStdString());
        return target;
    })
        .then(&dialog,
              [guard](const QString& target) {
                  if (!stillShown(guard))
                      return;
                  SettingsPrintingDraft& d = printing(*guard);
                  d.companyLogoPath = target;
                  d.printLogo = true;
                  redraw(*guard);
              })
        .onFailed(&dialog, [failed](const std::exception& error) { failed(QString::fromUtf8(error.what())); });
}

} // namespace SettingsPrintingActions

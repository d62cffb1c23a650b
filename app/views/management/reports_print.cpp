/*
 * Takes one report from the preview to the printer and reports the outcome. The figures are copied
 * into a snapshot first, and the preview and the printed bytes are both made from it. Sending is
 * asynchronous: a future watcher owned by the window waits for the printer's result and turns it
 * into a notice.
 */
#include "views/management/reports_print.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QPointer>
#include <QWidget>

#include "core/hardware/printer_service.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/management/reports_print_preview.h"
#include "views/management/reports_print_snapshot.h"
#include "views/widgets/cart_panel_support.h"

namespace ReportsPrint {

void printAnalyticsReport(QWidget* window, const QVariantMap& stats, const QString& periodLabel)
{
    const ReportsPrintSnapshot snapshot = ReportsPrintSnapshot::of(stats, periodLabel);
    // exec() runs its own event loop, during which the window can be destroyed and take the
    // preview, its child, with it. Both guarded pointers then read null, which makes the delete
    // and the test below harmless.
    QPointer<QWidget> owner(window);
    QPointer<ReportsPrintPreview> preview = new ReportsPrintPreview(snapshot, QDateTime::currentDateTime(), window);
    const int answer = preview->exec();
    delete preview.data();
    if (answer != QDialog::Accepted || !owner)
        return;

    SettingsProvider* settings = CartViews::settings(owner);
    const QString ascii = settings ? settings->asciiCurrencySymbol() : QStringLiteral("DH");
    const QByteArray bytes = ReportsPrintSnapshot::printedBytes(snapshot.printedText(ascii, QDateTime::currentDateTime()));
    // Connected before setFuture, so that a result already there is not missed.
    auto* watcher = new QFutureWatcher<PrinterResult>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [owner, watcher] {
        watcher->deleteLater();
        // A window closed or hidden meanwhile gets no notice.
        if (!owner || !owner->isVisible() || watcher->isCanceled())
            return;
        PrinterResult result;
        try {
            result = watcher->result();
        } catch (const std::exception& error) {
            kWarning("ManagementDialog") << "analytics report print failed:" << error.what();
            return;
        }
        if (result.success)
            CartViews::showNotice(owner, QStringLiteral("Rapport CA & TVA envoyé à l'imprimante."), CartViews::NoticeTone::success, 2000);
        else
            CartViews::showNotice(owner, result.errorMessage.value_or(QStringLiteral("Erreur lors de l'impression du rapport.")),
                                  CartViews::NoticeTone::error, 5000);
    });
    watcher->setFuture(PrinterService::instance().sendBytesToPrinter(bytes));
}

} // namespace ReportsPrint

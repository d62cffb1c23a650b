/*
 * Builds the diagnostics card and runs its two actions, reading the recent incident log and
 * exporting a report to a chosen file. Both get a future from the telemetry service and finish on
 * the UI thread through whenDone, so the panel stays usable meanwhile. The log view is redrawn
 * from `_logsLoading` and `_recentLogs` by refreshLogBox, which needs the widgets made by
 * buildDiagnosticsCard. The export holds `_busyDiagnostics` from the click until it is cancelled,
 * fails or succeeds. Each run that ends while the tab exists emits actionFinished.
 */
#include "views/settings/settings_backups_tab.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "core/utils/exception_text.h"
#include "config/app_theme.h"
#include "core/services/crash_telemetry_service.h"
#include "core/services/export_file.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_backups_card.h"
#include "views/settings/settings_rows.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;
using SettingsBackupsCard::ButtonLook;

// Creates the widgets the other methods here use through members, so it has to run before them.
// The caller places the returned frame.
QWidget* SettingsBackupsTab::buildDiagnosticsCard()
{
    const auto card = SettingsBackupsCard::sectionCard(QStringLiteral("summarize"), AppTheme::accentBlueOf(this), QStringLiteral("Diagnostics Support & Télémétrie Locale"),
                                                       QStringLiteral("60 dernières lignes du journal local d'incidents et export pour le support Kavri."), this);
    QWidget* actions = SettingsBackupsCard::wrappingRow(560, card.frame, 10);
    _refreshLogs = SettingsBackupsCard::button(QStringLiteral("Actualiser le journal"), QStringLiteral("refresh"), AppTheme::accentBlueOf(this), ButtonLook::outlined,
                                               QStringLiteral("backupsRefreshLogs"), actions);
    _exportDiagnostics = SettingsBackupsCard::button(QStringLiteral("Exporter rapport diagnostic (.txt)"), QStringLiteral("download"), AppTheme::accentBlueOf(this),
                                                     ButtonLook::filled, QStringLiteral("backupsExportDiagnostics"), actions);
    // The ring is white because its button is filled with the accent and has a white text.
    _diagnosticsRing = new ButtonProgressRing(_exportDiagnostics, Qt::white);
    actions->layout()->addWidget(_refreshLogs);
    actions->layout()->addWidget(_exportDiagnostics);
    // The cast relies on the responsive row having a box layout. The stretch takes the spare
    // width, so the buttons stay together at the start of the row.
    static_cast<QBoxLayout*>(actions->layout())->addStretch(1);
    card.body->addWidget(actions);
    connect(_refreshLogs, &QPushButton::clicked, this, &SettingsBackupsTab::loadRecentLogs);
    connect(_exportDiagnostics, &QPushButton::clicked, this, &SettingsBackupsTab::exportDiagnosticsReport);

    _logStack = new QStackedWidget(card.frame);
    // A fixed height keeps the card from jumping when the loading label and the log swap places.
    _logStack->setFixedHeight(210);
    auto* loading = new QLabel(QStringLiteral("Lecture du journal..."), _logStack);
    loading->setAlignment(Qt::AlignCenter);
    _logText = new QPlainTextEdit(_logStack);
    _logText->setObjectName(QStringLiteral("backupsLogText"));
    _logText->setReadOnly(true);
    // Log lines stay left to right even when the application's layout is right to left.
    _logText->setLayoutDirection(Qt::LeftToRight);
    _logText->setFont(SettingsBackupsCard::monospace(font(), 11));
    _logText->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; padding: 6px; }")
                                .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::textOf(this)), colourText(AppTheme::borderOf(this))));
    // The order counts: refreshLogBox selects page 0 for the loading label and page 1 for the log.
    _logStack->addWidget(loading);
    _logStack->addWidget(_logText);
    card.body->addWidget(_logStack);
    return card.frame;
}

// Draws the state held in the members and changes none of it, so it can be called at both ends of
// a load. While loading, the earlier text is still written to the hidden page; a blank log is
// replaced by a short notice.
void SettingsBackupsTab::refreshLogBox()
{
    _refreshLogs->setEnabled(!_logsLoading);
    _logStack->setCurrentIndex(_logsLoading ? 0 : 1);
    _logText->setPlainText(_recentLogs.trimmed().isEmpty() ? QStringLiteral("Aucun événement technique récent.") : _recentLogs);
}

void SettingsBackupsTab::loadRecentLogs()
{
    // A load already under way will deliver the log, so another request is dropped.
    if (_logsLoading)
        return;
    _logsLoading = true;
    refreshLogBox();
    SettingsBackupsAsync::whenDone(this, CrashTelemetryService::instance().readRecentLogs(60), [this](const QFuture<QString>& future) {
        // result() rethrows an exception stored in the future. Catching it puts the error text
        // where the log would be and still lets the lines below clear the loading state.
        try {
            _recentLogs = future.result();
        } catch (const std::exception& error) {
            _recentLogs = QStringLiteral("Erreur de lecture du journal : ") + exceptionText(error);
        }
        _logsLoading = false;
        refreshLogBox();
        emit actionFinished();
    });
}

// Runs in three stages: the save picker, the question about replacing a file, then the writing in
// the background. Every early exit with the tab alive must release the busy state, or the button
// would stay blocked.
void SettingsBackupsTab::exportDiagnosticsReport()
{
    if (_busyDiagnostics)
        return;
    playClick(this);
    // Set before the picker opens, because its event loop keeps handling events and could let a
    // second export in.
    setBusy(_exportDiagnostics, _diagnosticsRing, _busyDiagnostics, true);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed = QStringLiteral("kavri_diagnostic_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".txt");
    // The tab may be destroyed while a modal dialog runs its own event loop. After each dialog
    // this pointer is tested before any member is touched.
    const QPointer<SettingsBackupsTab> self(this);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter le rapport diagnostic support (.txt)"), QDir(folder).filePath(proposed),
                                                QStringLiteral("Rapport (*.txt *.log)"));
    if (!self)
        return;
    if (path.trimmed().isEmpty()) {
        setBusy(_exportDiagnostics, _diagnosticsRing, _busyDiagnostics, false);
        emit actionFinished();
        return;
    }
    // The picked name is kept because the next step may change it: "rapport" becomes
    // "rapport.txt", while "rapport.log" stays. The picker could ask about overwriting only the
    // name it saw, so the check gets both.
    const QString chosen = path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    const bool replace = ExportFile::confirmReplacing(this, chosen, path);
    if (!self)
        return;
    if (!replace) {
        setBusy(_exportDiagnostics, _diagnosticsRing, _busyDiagnostics, false);
        emit actionFinished();
        return;
    }
    SettingsBackupsAsync::whenDone(this, CrashTelemetryService::instance().exportDiagnosticsReport(path), [this](const QFuture<std::optional<QString>>& future) {
        const std::optional<QString> written = future.result();
        // The service reports a failed export as an empty optional; otherwise the value is the
        // text shown as the exported file.
        if (!written) {
            playError(this);
            showSnack(QStringLiteral("Impossible d'exporter le rapport diagnostic."), Tone::error);
        } else {
            playSuccess(this);
            showSnack(QStringLiteral("Rapport diagnostic exporté : ") + *written, Tone::success);
        }
        setBusy(_exportDiagnostics, _diagnosticsRing, _busyDiagnostics, false);
        emit actionFinished();
    });
}

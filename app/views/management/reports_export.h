#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class ManagementContext;
class PosDatabase;
class QWidget;

// The accounting CSV exports of the management window. One per window (a child of its
// context), so that an export started from one tab greys the menu out on every tab. The
// records are read and the text built on a worker, the destination asked on the UI thread,
// and the file written on a worker again: the till stays responsive on a large history.
class ReportsExport : public QObject {
    Q_OBJECT

public:
    // What one export covers. The period bounds are used by the sales journal only, and only
    // with `respectAnalyticsPeriod`; the figures map and its label by the BI summary only.
    struct Request {
        QString key;
        bool respectAnalyticsPeriod = false;
        std::optional<QDateTime> start;
        std::optional<QDateTime> end;
        QVariantMap stats;
        QString periodLabel;
    };

    // The window's one exporter, created on first use.
    static ReportsExport& of(ManagementContext& context);

    explicit ReportsExport(QObject* parent = nullptr);
    // Waits for the work still running, so that none outlives the database it reads.
    ~ReportsExport() override;

    bool isExporting() const { return _exporting; }

    // Runs one export; ignored while another runs. `window` receives the dialogs and the
    // messages; once it is closed or gone, the outcome is dropped without message.
    void start(PosDatabase& database, const Request& request, QWidget* window);

    // The save dialog, replaced in tests: answers the chosen path, empty for a cancel.
    using SavePathChooser = std::function<QString(QWidget* parent, const QString& proposedName)>;
    static void setSavePathChooserForTests(SavePathChooser chooser);

    // The suggested name: prefix by key, then the stamp "yyyyMMdd_HHmm" and ".csv".
    static QString suggestedFileName(const QString& key, const QDateTime& stamp);

signals:
    void exportingChanged();
    // The export ended: saved, cancelled or failed (for whoever waits on it).
    void finished(bool saved);

private:
    struct Built;
    void onBuilt(const Built& built);
    void onWritten(const QString& label, const QString& path, const QString& error);
    void fail(const QString& error);
    void finish(bool saved);
    bool windowOpen() const;

    QPointer<QWidget> _window;
    QList<QFuture<void>> _work;
    bool _exporting = false;
};

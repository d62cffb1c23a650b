#pragma once

#include <optional>

#include <QWidget>

#include "core/services/csv_import_dry_run.h"

class QLabel;
class QProgressBar;
class QStackedWidget;
namespace BulkCsvImportLook {
class ErrorBanner;
class MetricCard;
}

// The import's third step: the progress while it runs, then its error or its figures and the
// first lines skipped.
class BulkCsvImportResultPane : public QWidget {
    Q_OBJECT

public:
    static constexpr int kListedErrors = 15;

    explicit BulkCsvImportResultPane(QWidget* parent);

    void showProgress(int done, int total);
    void showError(const QString& message);
    void showResult(const BulkCsvImportResult& result);

    QString errorText() const;
    QString errorLines() const;
    QString metric(int index) const;
    bool isProgressShown() const;

private:
    QStackedWidget* _pages = nullptr;
    QProgressBar* _progress = nullptr;
    QLabel* _progressText = nullptr;
    BulkCsvImportLook::ErrorBanner* _banner = nullptr;
    QList<BulkCsvImportLook::MetricCard*> _cards;
    QWidget* _errorsPanel = nullptr;
    QLabel* _errors = nullptr;
};

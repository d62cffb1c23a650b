#pragma once

#include <QWidget>

class ButtonProgressRing;
class QPushButton;
namespace BulkCsvImportLook {
class ErrorBanner;
}

// The import's first step: what the import reads, the template card and the file card, and
// the error banner of the last attempt. It holds no state: the dialog sets what it shows.
class BulkCsvImportFilePane : public QWidget {
    Q_OBJECT

public:
    explicit BulkCsvImportFilePane(QWidget* parent);

    void setBusy(bool busy);
    void setErrorMessage(const QString& message);
    QPushButton* templateButton() const { return _template; }
    QPushButton* fileButton() const { return _file; }

signals:
    void templateAsked();
    void fileAsked();

private:
    QWidget* actionCard(const QString& name, const QString& icon, const QString& title, const QString& description,
                        QPushButton* button, bool isPrimary);

    QPushButton* _template = nullptr;
    QPushButton* _file = nullptr;
    ButtonProgressRing* _ring = nullptr;
    BulkCsvImportLook::ErrorBanner* _banner = nullptr;
};

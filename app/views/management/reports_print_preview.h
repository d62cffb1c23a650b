#pragma once

#include <QDateTime>
#include <QDialog>

#include "views/management/reports_print_snapshot.h"

class QGridLayout;
class QPushButton;
class QVBoxLayout;

// The preview of the printed sales and VAT report: a white receipt-like sheet of the
// snapshot, with the screen's money format. "Imprimer Ticket/Rapport" accepts, "Fermer" and
// Escape reject; printing itself is the caller's.
class ReportsPrintPreview : public QDialog {
    Q_OBJECT

public:
    ReportsPrintPreview(const ReportsPrintSnapshot& snapshot, const QDateTime& now, QWidget* parent = nullptr);

    QPushButton* printButton() const { return _print; }
    QPushButton* closeButton() const { return _close; }

private:
    QWidget* buildSheet(const ReportsPrintSnapshot& snapshot, const QDateTime& now);
    void addRow(const QString& label, const QString& value, const QColor& colour, int weight, int size = 14);
    void addDivider();

    QVBoxLayout* _sheet = nullptr;
    QPushButton* _print = nullptr;
    QPushButton* _close = nullptr;
};

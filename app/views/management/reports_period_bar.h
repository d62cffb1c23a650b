#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "views/management/reports_period.h"

class QPushButton;

// The reports tab's period row: the five fixed period chips and the custom one in a part that
// scrolls sideways when space is short, then, always visible, the accounting exports and the
// printed report. It shows the period it is given and tells what was tapped.
class ReportsPeriodBar : public QWidget {
    Q_OBJECT

public:
    explicit ReportsPeriodBar(QWidget* parent = nullptr);

    void showPeriod(const ReportsPeriod& period);
    QPushButton* chip(const QString& code) const;
    QPushButton* exportsButton() const { return _exports; }

signals:
    void fixedPeriodChosen(const QString& code);
    void customPeriodAsked();
    void exportsAsked();
    void printAsked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showChipText(QPushButton* chip, const QString& text);
    void showCustomText(const QString& text);

    QList<QPushButton*> _chips;
    QPushButton* _custom = nullptr;
    QString _customText;
    QPushButton* _exports = nullptr;
    QPushButton* _print = nullptr;
};

#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class SetupRecoveryCodeCard;
class SetupWizardState;

// Step 4: what the wizard is about to save, the recovery code again, the progress of the
// final save and the button that runs it.
class SetupSummaryStep : public QWidget {
    Q_OBJECT

public:
    SetupSummaryStep(SetupWizardState& state, QWidget* parent);

    SetupRecoveryCodeCard* recoveryCard() const { return _recovery; }
    QPushButton* finishButton() const { return _finish; }
    // The rows shown, as label and value (what a cashier reads).
    QList<QPair<QString, QString>> rows() const;

    void refresh();

private:
    void _addRow(int& line, const QString& label, const QString& value, bool highlight = false);
    void _addDivider(int& line);

    SetupWizardState& _state;
    QWidget* _box = nullptr;
    QGridLayout* _grid = nullptr;
    SetupRecoveryCodeCard* _recovery = nullptr;
    QWidget* _progress = nullptr;
    QLabel* _progressText = nullptr;
    QPushButton* _finish = nullptr;
    QList<QPair<QString, QString>> _rows;
};

#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class SetupWizardState;

// The administrator recovery code: generates it, shows it once (this card lives on the store
// step and on the summary) and copies it.
class SetupRecoveryCodeCard : public QWidget {
    Q_OBJECT

public:
    SetupRecoveryCodeCard(SetupWizardState& state, const QString& key, QWidget* parent);
    void refresh();

signals:
    void copied();

private:
    SetupWizardState& _state;
    QWidget* _empty = nullptr;
    QWidget* _shown = nullptr;
    QPushButton* _generate = nullptr;
    QLineEdit* _code = nullptr;
    QPushButton* _regenerate = nullptr;
};

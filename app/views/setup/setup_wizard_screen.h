#pragma once

#include <QWidget>

// The first-run setup wizard. Until the wizard is built, a plain page with its title.
class SetupWizardScreen : public QWidget {
    Q_OBJECT

public:
    explicit SetupWizardScreen(QWidget* parent = nullptr);
};

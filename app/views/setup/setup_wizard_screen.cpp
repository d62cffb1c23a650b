#include "views/setup/setup_wizard_screen.h"

#include <QLabel>
#include <QVBoxLayout>

SetupWizardScreen::SetupWizardScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("setupWizardScreen"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Configuration initiale"), this);
    title->setObjectName(QStringLiteral("setupWizardTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(24);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
}

#include "views/sales_screen/sales_screen.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "providers/auth_provider.h"
#include "views/auth/lock_screen_dialog.h"

SalesScreen::SalesScreen(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("salesScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("Écran de vente"), this);
    title->setObjectName(QStringLiteral("salesScreenTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(24);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
}

void SalesScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    _updateBody();
}

void SalesScreen::_updateBody()
{
    AuthProvider* auth = AuthProvider::of(this);
    if (!auth || auth->currentUser() || _lockScreen || LockScreenDialog::isOpen())
        return;
    QPointer<SalesScreen> self(this);
    _lockScreen = new LockScreenDialog(auth, std::nullopt, true,
        [self](const QString&) {
            // The login ends the embedded lock screen after its own notice has been handled.
            QTimer::singleShot(0, [self] {
                if (self && self->_lockScreen)
                    self->_lockScreen->deleteLater();
            });
        },
        this);
    layout()->addWidget(_lockScreen);
    _lockScreen->show();
}

#pragma once

#include <QApplication>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "../../providers/auth_test_fixture.h"
#include "core/services/admin_recovery_service.h"
#include "providers/cart_cashier.h"
#include "views/auth/admin_pin_recovery_dialog.h"

// The cashier name of a cart, as the cart state holder will keep it.
class TestCart : public QObject, public CartCashier {
    Q_OBJECT
    Q_INTERFACES(CartCashier)

public:
    QString cashierName() const override { return name; }
    void setCashierName(const QString& value) override
    {
        name = value;
        ++changes;
    }
    QString name = QStringLiteral("Admin");
    int changes = 0;
};

// Where the recovery code's hash is kept, in memory.
class RecoveryHash : public AdminRecoverySettings {
public:
    QString adminRecoveryCodeHash() const override { return hash; }
    void setAdminRecoveryCodeHash(const QString& value) override { hash = value; }
    QString hash;
};

// A main window with the authentication state, the cart and the recovery code provided on it.
struct ViewFixture : AuthFixture {
    QWidget window;
    TestCart cart;
    RecoveryHash recoveryHash;
    AdminRecoveryService recovery{*db, recoveryHash};

    ViewFixture()
    {
        window.resize(1024, 768);
        AuthProvider::provide(&window, auth.get());
        CartCashier::provide(&window, &cart);
        AdminPinRecoveryDialog::provideRecovery(&window, &recovery);
        window.show();
    }
};

// Runs `actions` on the modal dialog of type T that `open` brings up, then rejects it if the
// actions left it open, so that a blocking open() always returns.
template <typename T>
void whenModal(const std::function<void(T*)>& actions, bool* seen = nullptr)
{
    QTimer::singleShot(0, [actions, seen] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (seen)
            *seen = dialog != nullptr;
        if (!dialog)
            return;
        QPointer<T> guard(dialog);
        actions(dialog);
        if (guard && guard->isVisible())
            guard->reject();
    });
}

template <typename W = QWidget>
W* child(QWidget* parent, const char* name)
{
    return parent->findChild<W*>(QString::fromLatin1(name));
}

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/product.h"
#include "providers/ticket_follower.h"

class AuthProvider;
class CartProvider;
class CatalogProvider;
class TypedEntryGuard;

// A product by its barcode or reference, waited for on the event loop (the ERP may answer
// seconds later); for an entry, that wait is the one whose events move it. `owner` names the
// screen in the log.
std::optional<Product> lookUpTypedCode(CatalogProvider& catalog, const QString& code, const char* owner, TypedEntryGuard* entry = nullptr);

// What a code typed in a search and entered was made for: the ticket in front, the cashier at the
// till, nothing opened over the screen. The ERP may answer the entry seconds later; an answer
// coming back after any of them changed (the ticket paid, emptied, parked or switched, a dialog
// opened meanwhile, even one closed since) is given up, and the cashier told so once.
class TypedEntryGuard : public QObject {
public:
    TypedEntryGuard(QWidget* view, CartProvider& cart, const QString& text);
    ~TypedEntryGuard() override;

    // True, and said on the view the first time, once the entry's ticket, cashier or screen moved.
    bool moved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Only what happens while the entry waits for its answer moves it, not the dialogs the entry
    // opens itself afterwards.
    friend std::optional<Product> lookUpTypedCode(CatalogProvider&, const QString&, const char*, TypedEntryGuard*);
    std::optional<qint64> _operatorNow() const;
    void _followTicket();

    QPointer<QWidget> _view;
    CartProvider& _cart;
    QPointer<AuthProvider> _auth;
    QString _text;
    TicketFollower _ticket;
    std::optional<qint64> _typedBy;
    QPointer<QWidget> _window;
    bool _waiting = false;
    bool _movedMeanwhile = false;
    bool _moved = false;
};

#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AuthProvider;
class CartProvider;

// What a code typed in a search and entered was made for: the ticket in front, the cashier at the
// till, nothing opened over the screen. The ERP may answer the entry seconds later; an answer
// coming back after any of them changed is given up, and the cashier told so once.
class TypedEntryGuard {
public:
    TypedEntryGuard(QWidget* view, CartProvider& cart, const QString& text);

    // True, and said on the view the first time, once the entry's ticket, cashier or screen moved.
    bool moved();

private:
    std::optional<qint64> _operatorNow() const;

    QPointer<QWidget> _view;
    CartProvider& _cart;
    QPointer<AuthProvider> _auth;
    QString _text;
    QString _tabId;
    std::optional<qint64> _typedBy;
    bool _moved = false;
};

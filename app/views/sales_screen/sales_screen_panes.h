#pragma once

class CartPanel;
class ProductGrid;
class StandardOrderView;
class QWidget;
class VirtualKeyboardProvider;

// Hands the sales screen's panes the dialogs they open and the on-screen keyboard: the stock
// check, the size-and-colour picker, the IMEI capture, the customer picker, the discount
// keypad, the miscellaneous article and the price check. The panes run (and are tested)
// without them; on the till every add and every dialog goes through these ones.
namespace SalesScreenPanes {

void wire(ProductGrid* grid);
void wire(StandardOrderView* view);
void wire(CartPanel* panel);
// Every pane below `scope`, and `scope` itself.
void wireAll(QWidget* scope);
// The root view's on-screen keyboard above `widget`, or null outside a root view.
VirtualKeyboardProvider* keyboardOf(QWidget* widget);

} // namespace SalesScreenPanes

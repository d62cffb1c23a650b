#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "models/restaurant/modifier_group.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_screen_state.h"

class KioskCustomizerGroupCard;
class KioskCustomizerNotePanel;
class QLabel;
class QPushButton;
class VirtualKeyboardProvider;

// The kiosk's product customiser: the product's option groups, a note and the quantity, over
// the kiosk's customiser state. Modal; closed by confirming or cancelling.
//
// The choices live in KioskProvider (opened by KioskProvider::openCustomizer beforehand); the
// dialog keeps only the quantity, the note being typed and whether validation is shown. Closing
// without adding clears the customiser once the dialog's own event is over.
class KioskProductCustomizerDialog : public QDialog {
    Q_OBJECT

public:
    KioskProductCustomizerDialog(const KioskScreenContext& context, const Product& product, QWidget* parent = nullptr);
    ~KioskProductCustomizerDialog() override;

    double quantity() const { return _quantity; }
    bool isValidationShown() const { return _showValidation; }

    // The dialog's size for a display of `display`.
    static QSize sizeFor(const QSize& display);

    void done(int result) override;

private:
    QWidget* buildHeader(const RestaurantVisualIdentity& identity);
    QWidget* buildBody(double radius);
    QWidget* buildFooter();
    void refresh();
    void tapOption(const ProductModifier& option, const ModifierGroup& group);
    void add();
    void changeQuantity(int delta);
    void finishClosing();

    KioskScreenContext _context;
    Product _product;
    KioskPalette _palette;
    // The groups as the dialog opened: an inactivity reset of the kiosk empties the provider's
    // list, and the cards stay.
    QList<ModifierGroup> _groups;
    double _quantity = 1;
    bool _showValidation = false;
    bool _confirmed = false;
    bool _closingDone = false;
    QPointer<VirtualKeyboardProvider> _keyboard;

    QList<KioskCustomizerGroupCard*> _cards;
    KioskCustomizerNotePanel* _notes = nullptr;
    QLabel* _warning = nullptr;
    QPushButton* _minus = nullptr;
    QLabel* _quantityLabel = nullptr;
    QPushButton* _plus = nullptr;
    QPushButton* _add = nullptr;
};

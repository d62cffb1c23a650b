#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include "models/cart_item.h"
#include "models/product.h"
#include "providers/cart_provider.h"
#include "views/restaurant/widgets/pos_modifier_sheet_state.h"
#include "views/widgets/pos_dialog_shell.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class VirtualKeyboardProvider;

// The sheet in which a cashier or waiter composes one restaurant line: the options of the
// dish's groups (the stored ones that apply, else the built-in groups of its words), the course
// it goes to the kitchen with, kitchen instructions and the quantity. It adds a new line to the
// active check, or rewrites the line it was opened on; lowering a line below what the kitchen
// has, or changing the options of a sent line, needs the voidItem right and leaves a trace in
// the void log. It changes the check only through the cart, and only when confirmed.
//
// Every step after a question (the PIN, the stock dialog) checks that the sheet is still open
// and acts on the line it was opened on, found again by its id. UI thread only.
class PosModifierSheet : public PosDialogShell {
    Q_OBJECT

public:
    // `existingIndex` and `existingItem` come together: the line edited, or none for a new one.
    PosModifierSheet(const Product& product, std::optional<int> existingIndex, const std::optional<CartItem>& existingItem,
                     QWidget* parent = nullptr);
    ~PosModifierSheet() override;

    // Modal over `context`'s window; true when the line was added or updated.
    static bool show(QWidget* context, const Product& product, std::optional<int> existingIndex = std::nullopt,
                     const std::optional<CartItem>& existingItem = std::nullopt);
    // The same sheet, not waited for; it deletes itself once closed.
    static PosModifierSheet* open(QWidget* context, const Product& product, std::optional<int> existingIndex = std::nullopt,
                                  const std::optional<CartItem>& existingItem = std::nullopt);
    using QDialog::open;
    using QDialog::show;

    // The built-in groups of a dish, chosen from the words of its category and label.
    static QList<ModifierGroup> buildContextualGroupsForProduct(const Product& product);
    // Whether one of them must be answered before the dish is added.
    static bool contextualGroupsRequired(const Product& product);
    static bool _sameModifierList(const QList<ProductModifier>& a, const QList<ProductModifier>& b)
    {
        return PosModifierSheetState::_sameModifierList(a, b);
    }

    // The sheet's width and height on a window of `window` with the on-screen keyboard taking
    // `keyboardInset` at its bottom.
    static QSize sheetSizeFor(QSize window, int keyboardInset);
    // Below 500 wide the header and the course bar take their compact forms.
    bool isCompact() const { return _compact; }

    const PosModifierSheetState& state() const { return _state; }
    bool isEditing() const { return _existingIndex.has_value(); }
    double _unitPriceWithOptions() const;
    double _totalPriceWithOptions() const;

    // The taps (also reached by tests).
    void _toggleModifier(const QString& groupId, const QString& optionId);
    void _incrementModifier(const QString& groupId, const QString& optionId);
    void _decrementModifier(const QString& groupId, const QString& optionId);
    void _incrementQuantity();
    void _decrementQuantity();
    void _selectCourse(CourseType course);
    void _toggleQuickChip(const QString& chip);
    void _handleConfirm();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tile {
        QString groupId;
        QString optionId;
        QPushButton* button = nullptr;
        QLabel* mark = nullptr;
        QLabel* name = nullptr;
        QLabel* price = nullptr;
        QWidget* stepper = nullptr;
        QLabel* count = nullptr;
        QPushButton* plus = nullptr;
    };
    struct Section {
        QString groupId;
        QLabel* badge = nullptr;
    };

    void _loadModifierGroups();
    bool stillOpen() const;
    // The edited line's place in the cart now; -1 (and a notice) when it changed or went.
    int editedLineNow();
    void closeWith(bool confirmed);
    // The void log's trace of options changed on food the kitchen has, `before` as the line was.
    void _logSentLineChange(const CartProvider& theCart, const CartItem& before);

    QWidget* _buildHeader();
    QWidget* _buildCourseBar();
    QWidget* _buildFooter();
    // The options part (pos_modifier_sheet_options.cpp).
    QWidget* _buildBody();
    void _buildGroupSections();
    QWidget* _buildModifierGroupSection(const ModifierGroup& group, QWidget* parent);
    QPushButton* _buildModifierTile(const ModifierGroup& group, const ProductModifier& option, QWidget* parent);
    QWidget* _buildKitchenInstructionsSection(QWidget* parent);
    void _refreshOptions();
    void _refreshKitchenInstructions();
    // Everything that follows the state: prices, badges, tiles, chips, stepper, buttons.
    void _refresh();

    Product _product;
    std::optional<int> _existingIndex;
    std::optional<CartItem> _existingItem;
    std::optional<CartProvider::LineRef> _line;
    QString _tabId;
    PosModifierSheetState _state;
    bool _compact = false;
    bool _wideFooter = true;
    QSize _sheetSize;
    bool _confirmed = false;
    bool _confirming = false;

    QLabel* _priceLine = nullptr;
    QLabel* _optionsPrice = nullptr;
    QList<std::pair<CourseType, QPushButton*>> _courseChips;
    QStackedWidget* _bodyStack = nullptr;
    QLabel* _banner = nullptr;
    QWidget* _groupsHolder = nullptr;
    QList<Section> _sections;
    QList<Tile> _tiles;
    QList<std::pair<QString, QPushButton*>> _quickChips;
    QLineEdit* _noteField = nullptr;
    QToolButton* _noteClear = nullptr;
    QPushButton* _qtyMinus = nullptr;
    QPushButton* _qtyPlus = nullptr;
    QLabel* _qtyLabel = nullptr;
    QPushButton* _confirmButton = nullptr;
    // The on-screen keyboard, when the root has one; the root's keyboard host gives the sheet
    // its panel while it types into the note.
    QPointer<VirtualKeyboardProvider> _keyboard;
};

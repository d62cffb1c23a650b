// The picker's on-screen keyboard (header and search buttons, fields attached on a tap, the
// local keyboard under the body), the short form of its search bar, and the statement opener.

#include "views/widgets/customer_dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "views/management/customer_statement_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/customer_dialog_list.h"
#include "views/widgets/virtual_keyboard.h"

using namespace CartViews;

void CustomerDialog::installKeyboardHooks()
{
    _headerKeyboard = new QToolButton(this);
    _headerKeyboard->setObjectName(QStringLiteral("customerHeaderKeyboard"));
    _headerKeyboard->setToolTip(QStringLiteral("Clavier tactile"));
    _headerKeyboard->setFont(iconFont(22));
    _headerKeyboard->setText(iconText(QStringLiteral("keyboard")));
    _headerKeyboard->setFixedSize(44, 44);
    _headerKeyboard->hide();
    // In list and form mode alike it brings the keyboard onto the search field.
    connect(_headerKeyboard, &QToolButton::clicked, this, [this] {
        if (!_keyboard)
            return;
        playClick(this);
        if (!_keyboard->isVisible())
            attachField(_searchField, false, QStringLiteral("Recherche client..."));
        _keyboard->toggleVisibility();
    });
    addHeaderAction(_headerKeyboard);
    for (QLineEdit* field : {_searchField, _nameField, _iceField, _phoneField, _townField, _addressField, _creditField})
        field->installEventFilter(this);
}

void CustomerDialog::setKeyboard(VirtualKeyboardProvider* keyboard)
{
    if (_keyboard)
        disconnect(_keyboard, nullptr, this, nullptr);
    _keyboard = keyboard;
    _keyboardLookedUp = true;
    if (_keyboard)
        connect(_keyboard, &VirtualKeyboardProvider::changed, this, &CustomerDialog::updateKeyboardButtons);
    if (_keyboard && keyboardAllowed() && !_localKeyboard) {
        _localKeyboard = new VirtualKeyboard(*_keyboard, false, this);
        _localKeyboard->setObjectName(QStringLiteral("customerLocalKeyboard"));
        setFooter(_localKeyboard);
    }
    updateKeyboardButtons();
    updateSearchBar();
}

void CustomerDialog::setScreenSize(QSize size)
{
    _screenSize = size;
    updateKeyboardButtons();
    updateSearchBar();
}

QSize CustomerDialog::screenSize() const
{
    if (_screenSize)
        return *_screenSize;
    const QScreen* s = screen();
    return s ? s->geometry().size() : QSize(1280, 800);
}

bool CustomerDialog::keyboardAllowed() const
{
    const QSize s = screenSize();
    return _keyboard && std::min(s.width(), s.height()) >= 600;
}

void CustomerDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The keyboard state is looked up once, the first time the dialog is placed on screen.
    if (!_keyboardLookedUp) {
        _keyboardLookedUp = true;
        if (VirtualKeyboardProvider* keyboard = VirtualKeyboardProvider::of(parentWidget()))
            setKeyboard(keyboard);
    }
    updateSearchBar();
}

void CustomerDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    updateSearchBar();
}

bool CustomerDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == _searchField || watched == _list)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return PosDialogShell::eventFilter(watched, event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on no row does nothing here rather than reach the dialog's default button.
            chooseKeyboardRow();
            return true;
        }
        if (moveKeyboardRow(key->key()))
            return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* field = qobject_cast<QLineEdit*>(watched); field && keyboardAllowed())
            attachField(field, true);
    }
    return PosDialogShell::eventFilter(watched, event);
}

void CustomerDialog::attachField(QLineEdit* field, bool autoShow, const QString& hint)
{
    if (!_keyboard || !keyboardAllowed())
        return;
    VirtualKeyboardProvider::AttachOptions options;
    options.autoShow = autoShow;
    options.isNumeric = false;
    if (field == _searchField) {
        // Every key reaches the search through the field's own change.
        options.hint = hint.isEmpty() ? QStringLiteral("Rechercher un client...") : hint;
    } else if (field == _nameField) {
        options.hint = _type == 0 ? QStringLiteral("Raison Sociale") : QStringLiteral("Nom et Prénom");
    } else if (field == _iceField) {
        options.hint = QStringLiteral("ICE (15 chiffres)");
        options.isNumeric = true;
    } else if (field == _phoneField) {
        options.hint = QStringLiteral("Téléphone GSM");
        options.isNumeric = true;
    } else if (field == _townField) {
        options.hint = QStringLiteral("Ville");
    } else if (field == _addressField) {
        options.hint = QStringLiteral("Adresse");
    } else if (field == _creditField) {
        options.hint = QStringLiteral("Plafond Crédit (0 = illimité)");
        options.isNumeric = true;
    } else {
        return;
    }
    _keyboard->attach(field, options);
}

void CustomerDialog::updateKeyboardButtons()
{
    const bool allowed = keyboardAllowed();
    const QColor ink = _keyboard && _keyboard->isVisible() ? AppTheme::accentBlueOf(this) : AppTheme::textMutedOf(this);
    for (QToolButton* button : {_headerKeyboard, _searchKeyboard})
        if (button)
            button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border-radius: 10px; }").arg(colourText(ink)));
    if (_headerKeyboard)
        _headerKeyboard->setVisible(allowed);
    if (_searchKeyboard)
        _searchKeyboard->setVisible(allowed && !_searchCompact);
    if (_localKeyboard)
        _localKeyboard->setVisible(allowed);
    // The height cap and the pages' least height are lifted while the keys are up; the dialog
    // fits the window again (and is centred again) each time they come or go, once the keys
    // have been laid out.
    const bool keysShown = allowed && _keyboard && _keyboard->isVisible();
    if (keysShown != _keysShown) {
        _keysShown = keysShown;
        setHeightCap(keysShown ? std::nullopt : std::optional<int>(kHeightCap));
        _pages->setMinimumHeight(keysShown ? 0 : kPagesHeight);
        QPointer<CustomerDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->isVisible())
                self->fitToWindow();
        });
    }
}

void CustomerDialog::updateSearchBar()
{
    if (!_newCustomer)
        return;
    const QSize screen = screenSize();
    QWidget* listPage = _pages->widget(0);
    const int available = listPage->width() - 32;
    _searchCompact = available < 452 || screen.width() < 480;
    _searchField->setPlaceholderText(_searchCompact ? QStringLiteral("Nom, tél. ou ICE...")
                                                    : QStringLiteral("Rechercher par nom, téléphone ou ICE..."));
    if (_searchCompact) {
        _newCustomer->setText(iconText(QStringLiteral("add")));
        _newCustomer->setToolTip(QStringLiteral("Nouveau Client"));
        styleButton(_newCustomer, AppTheme::accentBlueOf(nullptr), Qt::white, 44, std::nullopt, true);
        _newCustomer->setFont(iconFont(22));
        _newCustomer->setFixedWidth(44);
    } else {
        _newCustomer->setText(iconBeforeWords(QStringLiteral("add"), QStringLiteral("Nouveau Client")));
        _newCustomer->setToolTip(QString());
        styleButton(_newCustomer, AppTheme::accentBlueOf(nullptr), Qt::white, 44, std::nullopt, true);
        _newCustomer->setFont(font());
        _newCustomer->setMinimumWidth(0);
        _newCustomer->setMaximumWidth(QWIDGETSIZE_MAX);
        useIconFallback(_newCustomer);
    }
    // On a narrow bar the walk-in row's sentence takes two lines.
    if (auto* walkIn = findChild<QPushButton*>(QStringLiteral("customerWalkInRow")))
        walkIn->setMinimumHeight(_searchCompact ? 86 : 64);
    _delegate->setScreenWidth(screen.width());
    _list->doItemsLayout();
    updateKeyboardButtons();
}

void CustomerDialog::openStatement(const Customer& customer)
{
    playClick(this);
    CustomerStatementDialog statement(customer, false, this);
    statement.exec();
}

void CustomerDialog::done(int result)
{
    // After this frame the seven fields leave the keyboard, and it hides if shown. The fields
    // may be gone by then (the dialog is usually closed and deleted at once): the keyboard
    // only refers to them, and a field that went is no longer attached.
    if (_keyboard) {
        QPointer<VirtualKeyboardProvider> keyboard = _keyboard;
        QList<QPointer<QLineEdit>> fields;
        for (QLineEdit* field : {_searchField, _nameField, _iceField, _phoneField, _townField, _addressField, _creditField})
            fields << QPointer<QLineEdit>(field);
        QTimer::singleShot(0, keyboard, [keyboard, fields] {
            if (!keyboard)
                return;
            for (const QPointer<QLineEdit>& field : fields)
                if (field)
                    keyboard->detach(field);
            if (keyboard->isVisible())
                keyboard->hide();
        });
    }
    PosDialogShell::done(result);
}

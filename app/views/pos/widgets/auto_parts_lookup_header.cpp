/*
 * Builds the bar at the top of the lookup window, with its titles, the deposit button, an optional
 * keyboard button and the close button. It takes no action itself: each button only emits a signal
 * that the owner connects. The constructor creates the widgets first and leaves sizes, margins and
 * the keyboard icon to setCompact() and keyboardChanged(), which it calls at the end and the owner
 * calls again later.
 */
#include "views/pos/widgets/auto_parts_lookup_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "views/pos/widgets/auto_parts_lookup_look.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/eliding_label.h"

using CartViews::colourText;

AutoPartsLookupHeader::AutoPartsLookupHeader(VirtualKeyboardProvider* keyboard, QWidget* parent)
    : QWidget(parent)
    , _keyboard(keyboard)
{
    setObjectName(QStringLiteral("autoPartsLookupHeader"));
    // A plain QWidget subclass does not paint the background and border of its style sheet without
    // this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#autoPartsLookupHeader { background: %1; border-bottom: 1px solid %2; }")
                      .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("autoPartsLookupIcon"));
    icon->setPixmap(glyphIcon(QStringLiteral("directions_car"), AppTheme::accentBlueOf(this), 30).pixmap(30, 30));
    row->addWidget(icon);

    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    _title = new ElidingLabel(QStringLiteral("CATALOGUE PIÈCES AUTO — Pièces Automobiles & Atelier Garage"), this);
    _title->setObjectName(QStringLiteral("autoPartsLookupTitle"));
    // The Ignored policy keeps the long title from dictating a minimum width for the window; it is
    // shortened to the room between the icon and the buttons. The subtitle does the same.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _title->setStyleSheet(QStringLiteral("color: %1; font-weight: 800;").arg(colourText(AppTheme::textOf(this))));
    titles->addWidget(_title);
    _subtitle = new ElidingLabel(QStringLiteral("Identifiez le véhicule par Carte Grise (VIN), par Marque/Modèle, ou cherchez "
                                                "directement une référence"),
        this);
    _subtitle->setObjectName(QStringLiteral("autoPartsLookupSubtitle"));
    _subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textSubtleOf(this))));
    titles->addWidget(_subtitle);
    row->addLayout(titles, 1);

    _consigne = AutoPartsLookupLook::outlinedButton(QStringLiteral("Consigne / Échange"), QStringLiteral("sync"),
        AppTheme::accentOrangeOf(this), 46, this);
    _consigne->setObjectName(QStringLiteral("autoPartsConsigneButton"));
    // Otherwise Enter in one of the dialog's text fields could press this button. The square
    // buttons need no such line, as QToolButton takes no part in a dialog's default button
    // handling.
    _consigne->setAutoDefault(false);
    connect(_consigne, &QPushButton::clicked, this, &AutoPartsLookupHeader::consigneRequested);
    row->addWidget(_consigne);

    // Gives the shared look only. The fixed size is set in setCompact(), and the keyboard button
    // gets its icon and tooltip in keyboardChanged().
    auto squareButton = [this](const QString& name) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIconSize(QSize(24, 24));
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 10px; }"
                                        "QToolButton:focus { border: 2px solid %3; }")
                             .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this)),
                                 colourText(AppTheme::accentBlueOf(this))));
        return b;
    };
    // Without a provider the button is not created and its pointer stays null, which the two
    // update methods check for.
    if (_keyboard) {
        _keyboardButton = squareButton(QStringLiteral("autoPartsKeyboardButton"));
        connect(_keyboardButton, &QToolButton::clicked, this, &AutoPartsLookupHeader::keyboardToggled);
        row->addWidget(_keyboardButton);
    }
    _close = squareButton(QStringLiteral("autoPartsLookupClose"));
    _close->setToolTip(QStringLiteral("Fermer"));
    _close->setIcon(glyphIcon(QStringLiteral("close"), AppTheme::textOf(this), 24));
    connect(_close, &QToolButton::clicked, this, &AutoPartsLookupHeader::closeRequested);
    row->addWidget(_close);

    _compact = true; // forces the first layout
    // With `_compact` still at false this call would return at once and leave the margins, title
    // font and button sizes unset. It must also come after all the widgets are created, because it
    // uses them without a test, the keyboard button excepted.
    setCompact(false);
    keyboardChanged();
}

// Compact mode saves height in three ways: margins of 6 instead of 12 px, buttons of 42 instead of
// 46 px, and no subtitle. Counting the buttons alone, the bar needs 42 + 12 = 54 px instead of 46
// + 24 = 70.
void AutoPartsLookupHeader::setCompact(bool compact)
{
    if (_compact == compact)
        return;
    _compact = compact;
    layout()->setContentsMargins(16, compact ? 6 : 12, 12, compact ? 6 : 12);
    QFont f = _title->font();
    f.setPixelSize(compact ? 15 : 18);
    _title->setFont(f);
    _subtitle->setVisible(!compact);
    const int height = compact ? 42 : 46;
    _consigne->setFixedHeight(height);
    if (_keyboardButton)
        _keyboardButton->setFixedSize(height, height);
    _close->setFixedSize(height, height);
}

// The header does not listen to the provider, so the owner must call this whenever the keyboard is
// shown or hidden.
void AutoPartsLookupHeader::keyboardChanged()
{
    if (!_keyboardButton || !_keyboard)
        return;
    const bool shown = _keyboard->isVisible();
    // Tooltip and icon name what the next press will do, not the present state: while the keyboard
    // is shown, they offer to hide it.
    _keyboardButton->setToolTip(shown ? QStringLiteral("Masquer le clavier") : QStringLiteral("Afficher le clavier"));
    _keyboardButton->setIcon(glyphIcon(shown ? QStringLiteral("keyboard_hide") : QStringLiteral("keyboard"),
        shown ? AppTheme::accentBlueOf(this) : AppTheme::textMutedOf(this), 24));
}

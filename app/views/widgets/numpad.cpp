#include "views/widgets/numpad.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/typed_amount_key.h"

using namespace CartViews;

namespace {

QColor modeAccent(NumpadTargetMode mode, const QWidget* w)
{
    switch (mode) {
    case NumpadTargetMode::quantity:
        return AppTheme::accentBlueOf(w);
    case NumpadTargetMode::price:
        return AppTheme::primaryGreenOf(w);
    case NumpadTargetMode::discount:
        return AppTheme::accentOrangeOf(w);
    }
    return AppTheme::accentBlueOf(w);
}

constexpr int kModeSpacing = 6;

// Three worded keys share the pad's width (270 px in its column): the common button padding
// would leave "Remise DH" a few pixels short, and a longer symbol ("Remise MAD") more. The key
// keeps a thin padding and its caption steps down in size until it fits whole, never under 10 px.
void fitModeCaption(QPushButton* key, const QString& caption)
{
    constexpr int kSidePadding = 3;
    const QWidget* pad = key->parentWidget();
    const QLayout* column = pad->layout();
    const QMargins margins = column ? column->contentsMargins() : QMargins();
    const int room = (pad->width() - margins.left() - margins.right() - 2 * kModeSpacing) / 3 - 2 * kSidePadding - 2;
    // From the pad's size, not the key's: the key's font already carries the last size chosen,
    // and a caption shrunk for "MAD" would not grow back for "DH".
    QFont f = key->font();
    f.setBold(true);
    int size = QFontInfo(pad->font()).pixelSize();
    f.setPixelSize(size);
    while (size > 10 && QFontMetrics(f).horizontalAdvance(caption) > room)
        f.setPixelSize(--size);
    key->setStyleSheet(key->styleSheet() + QStringLiteral("QPushButton { padding: 4px %1px; font-size: %2px; }").arg(kSidePadding).arg(size));
}

} // namespace

Numpad::Numpad(std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , _onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("numpad"));
    setFixedWidth(270);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    const QColor card = AppTheme::cardOf(this);
    const QColor text = AppTheme::textOf(this);

    auto* display = new QFrame(this);
    display->setObjectName(QStringLiteral("numpadDisplay"));
    display->setStyleSheet(QStringLiteral("#numpadDisplay { background: %1; border: 1px solid %2; border-radius: 12px; }")
                               .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* displayColumn = new QVBoxLayout(display);
    displayColumn->setContentsMargins(10, 8, 10, 8);
    auto* top = new QHBoxLayout();
    _modeChip = new QPushButton(display);
    _modeChip->setObjectName(QStringLiteral("numpadModeChip"));
    useIconFallback(_modeChip);
    connect(_modeChip, &QPushButton::clicked, this, [this] {
        if (_targetMode == NumpadTargetMode::discount)
            toggleDiscountType();
    });
    top->addWidget(_modeChip);
    _lineLabel = new QLabel(display);
    _lineLabel->setObjectName(QStringLiteral("numpadLineLabel"));
    _lineLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _lineLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The label's room changes with the mode chip beside it, not only with the pad's width.
    _lineLabel->installEventFilter(this);
    top->addWidget(_lineLabel, 1);
    auto* close = new QPushButton(iconText(QStringLiteral("close")), display);
    close->setObjectName(QStringLiteral("numpadClose"));
    close->setToolTip(QStringLiteral("Fermer le pavé"));
    close->setFont(iconFont(18));
    close->setFixedSize(40, 40);
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, [this] {
        if (_onClose)
            _onClose();
    });
    top->addWidget(close);
    displayColumn->addLayout(top);
    _display = new QLabel(display);
    _display->setObjectName(QStringLiteral("numpadEntry"));
    _display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _display->setFont(figuresFont(_display->font(), 30, true));
    _display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    displayColumn->addWidget(_display);
    column->addWidget(display);

    auto* modes = new QHBoxLayout();
    modes->setSpacing(kModeSpacing);
    _modeQuantity = new QPushButton(this);
    _modeQuantity->setObjectName(QStringLiteral("numpadModeQuantity"));
    _modePrice = new QPushButton(this);
    _modePrice->setObjectName(QStringLiteral("numpadModePrice"));
    _modeDiscount = new QPushButton(this);
    _modeDiscount->setObjectName(QStringLiteral("numpadModeDiscount"));
    for (QPushButton* b : { _modeQuantity, _modePrice, _modeDiscount }) {
        useIconFallback(b);
        b->setMinimumHeight(52);
        modes->addWidget(b, 1);
    }
    connect(_modeQuantity, &QPushButton::clicked, this, [this] { selectMode(NumpadTargetMode::quantity); });
    connect(_modePrice, &QPushButton::clicked, this, [this] { selectMode(NumpadTargetMode::price); });
    connect(_modeDiscount, &QPushButton::clicked, this, [this] { selectMode(NumpadTargetMode::discount); });
    column->addLayout(modes);

    _presetRow = new QGridLayout();
    _presetRow->setSpacing(6);
    column->addLayout(_presetRow);

    // The keys read 7 8 9 from the left in every language, as on every keypad: mirrored under
    // Arabic they would send fingers to the wrong digits.
    auto* keyGrid = new QWidget(this);
    keyGrid->setObjectName(QStringLiteral("numpadKeys"));
    keyGrid->setLayoutDirection(Qt::LeftToRight);
    auto* keypad = new QGridLayout(keyGrid);
    keypad->setContentsMargins(0, 0, 0, 0);
    keypad->setSpacing(6);
    const QStringList keys { QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("C"),
                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("back"),
                             QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("+"),
                             QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("."), QStringLiteral("-") };
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys.at(i);
        auto* b = new QPushButton(keyGrid);
        b->setObjectName(QStringLiteral("numpadKey_") + key);
        b->setFocusPolicy(Qt::NoFocus);
        QColor fg = text;
        if (key == QStringLiteral("C"))
            fg = AppTheme::accentRedOf(this);
        styleButton(b, card, fg, 48, AppTheme::borderOf(this), true);
        if (key == QStringLiteral("back")) {
            b->setText(iconText(QStringLiteral("backspace")));
            b->setFont(iconFont(20));
            connect(b, &QPushButton::clicked, this, &Numpad::onBackspace);
        } else if (key == QStringLiteral("+")) {
            b->setText(iconText(QStringLiteral("add")));
            b->setFont(iconFont(22));
            connect(b, &QPushButton::clicked, this, &Numpad::handleIncrementSelected);
        } else if (key == QStringLiteral("-")) {
            b->setText(iconText(QStringLiteral("remove")));
            b->setFont(iconFont(22));
            connect(b, &QPushButton::clicked, this, &Numpad::handleDecrementSelected);
        } else if (key == QStringLiteral("C")) {
            b->setText(key);
            connect(b, &QPushButton::clicked, this, &Numpad::onClear);
        } else {
            b->setText(key);
            b->setFont(figuresFont(b->font(), 18, true));
            connect(b, &QPushButton::clicked, this, [this, key] { onDigit(key); });
        }
        keypad->addWidget(b, i / 4, i % 4);
    }
    column->addWidget(keyGrid);

    auto* apply = new QPushButton(QStringLiteral("APPLIQUER"), this);
    apply->setObjectName(QStringLiteral("numpadApply"));
    styleButton(apply, AppTheme::primaryGreenOf(nullptr), Qt::white, 52, std::nullopt, true);
    apply->setFocusPolicy(Qt::NoFocus);
    connect(apply, &QPushButton::clicked, this, [this] { applyToCart(); });
    column->addWidget(apply);

    _lineActions = new QWidget(this);
    auto* actions = new QVBoxLayout(_lineActions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(6);
    _resetDiscount = new QPushButton(_lineActions);
    _resetDiscount->setObjectName(QStringLiteral("numpadResetDiscount"));
    styleButton(_resetDiscount, AppTheme::accentRedOf(nullptr), Qt::white, 44, std::nullopt, true);
    connect(_resetDiscount, &QPushButton::clicked, this, &Numpad::handleResetItemDiscount);
    actions->addWidget(_resetDiscount);
    auto* row = new QHBoxLayout();
    _details = new QPushButton(_lineActions);
    _details->setObjectName(QStringLiteral("numpadDetails"));
    styleButton(_details, card, text, 44, AppTheme::borderOf(this), true);
    connect(_details, &QPushButton::clicked, this, &Numpad::openLineDetails);
    row->addWidget(_details, 1);
    auto* remove = new QPushButton(iconText(QStringLiteral("delete")), _lineActions);
    remove->setObjectName(QStringLiteral("numpadDelete"));
    remove->setToolTip(QStringLiteral("Supprimer cet article"));
    styleButton(remove, AppTheme::accentRedOf(nullptr), Qt::white, 44);
    remove->setFont(iconFont(20));
    remove->setFixedWidth(56);
    connect(remove, &QPushButton::clicked, this, &Numpad::handleDeleteSelected);
    row->addWidget(remove);
    actions->addLayout(row);
    column->addWidget(_lineActions);
    column->addStretch(1);
    // In a dialog (the numpad sheet) Qt would make the first of them the default button, which
    // Enter presses and which is drawn in the default style over a size measured for the plain
    // one: Enter belongs to the pad (keyPressEvent).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
}

void Numpad::bind()
{
    if (_cart)
        return;
    RootHolders* h = holders(this);
    if (!h)
        return;
    _cart = &h->cart();
    _settings = &h->settings();
    if (!_discountTypeSet) {
        _discountType = _settings->defaultDiscountType().toLower() == QStringLiteral("amount") ? DiscountType::amount : DiscountType::percentage;
        _discountTypeSet = true;
    }
    connect(_cart, &CartProvider::changed, this, &Numpad::refresh);
    connect(_settings, &SettingsProvider::changed, this, &Numpad::refresh);
}

void Numpad::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    bind();
    refresh();
}

void Numpad::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideLineLabel();
}

bool Numpad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _lineLabel && event->type() == QEvent::Resize)
        elideLineLabel();
    return QWidget::eventFilter(watched, event);
}

void Numpad::elideLineLabel()
{
    const QString full = _lineLabel->property("fullText").toString();
    const int room = std::max(40, _lineLabel->contentsRect().width());
    _lineLabel->setText(_lineLabel->fontMetrics().elidedText(full, Qt::ElideRight, room));
    _lineLabel->setToolTip(full);
}

bool Numpad::stillShown() const
{
    return isVisible() && _cart;
}

bool Numpad::lineInRange(int index) const
{
    return _cart && index >= 0 && index < _cart->items().size();
}

void Numpad::onDigit(const QString& text)
{
    if (text == QStringLiteral(".") && _entry.contains(u'.'))
        return;
    if (_entry.size() >= 10)
        return;
    playClick(this);
    if (_entry == QStringLiteral("0") && text != QStringLiteral("."))
        _entry = text;
    else
        _entry += text;
    refresh();
}

void Numpad::setTypedEntry(const QVariant& entry)
{
    _entry = entry.toString();
    refresh();
}

void Numpad::onBackspace()
{
    playClick(this);
    if (!_entry.isEmpty())
        _entry.chop(1);
    refresh();
}

void Numpad::onClear()
{
    playDelete(this);
    _entry.clear();
    refresh();
}

void Numpad::selectMode(NumpadTargetMode mode)
{
    if (!_settings)
        return;
    if (mode == NumpadTargetMode::price && !_settings->allowCustomPrice()) {
        showNotice(this, QStringLiteral("La modification manuelle des prix est désactivée dans les paramètres."), NoticeTone::warning);
        return;
    }
    if (mode == NumpadTargetMode::discount && !_settings->singleItemDiscountAllowed()) {
        showNotice(this, QStringLiteral("Remise par ligne désactivée dans les paramètres"), NoticeTone::warning);
        return;
    }
    playClick(this);
    if (mode == NumpadTargetMode::discount) {
        if (_targetMode == NumpadTargetMode::discount)
            _discountType = _discountType == DiscountType::percentage ? DiscountType::amount : DiscountType::percentage;
        else
            _discountType = _settings->defaultDiscountType().toLower() == QStringLiteral("amount") ? DiscountType::amount : DiscountType::percentage;
    }
    _targetMode = mode;
    _entry.clear();
    refresh();
}

void Numpad::toggleDiscountType()
{
    playClick(this);
    _discountType = _discountType == DiscountType::percentage ? DiscountType::amount : DiscountType::percentage;
    _entry.clear();
    refresh();
}

void Numpad::keyPressEvent(QKeyEvent* event)
{
    // A French keyboard types the decimal comma; dropped, "12,5" would read 125.
    if (const QString key = typedAmountKey(event->text()); !key.isEmpty()) {
        onDigit(key);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        onBackspace();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        applyToCart();
        return;
    case Qt::Key_Escape:
        onClear();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Numpad::buildPresets()
{
    const QString symbol = _settings ? _settings->currencySymbol() : QStringLiteral("DH");
    QList<QPair<QString, QString>> chips; // caption, value ("reset" and "+1" are actions)
    switch (_targetMode) {
    case NumpadTargetMode::quantity:
        chips = { { QStringLiteral("+1"), QStringLiteral("+1") }, { QStringLiteral("2"), QStringLiteral("2") },
                  { QStringLiteral("5"), QStringLiteral("5") }, { QStringLiteral("10"), QStringLiteral("10") } };
        break;
    case NumpadTargetMode::price:
        for (const char* n : { "20", "50", "100", "200" })
            chips << qMakePair(QString::fromLatin1(n) + u' ' + symbol, QString::fromLatin1(n));
        break;
    case NumpadTargetMode::discount:
        if (_discountType == DiscountType::percentage)
            chips = { { QStringLiteral("0%"), QStringLiteral("reset") }, { QStringLiteral("5%"), QStringLiteral("5") },
                      { QStringLiteral("10%"), QStringLiteral("10") }, { QStringLiteral("20%"), QStringLiteral("20") } };
        else
            chips = { { QStringLiteral("0"), QStringLiteral("reset") }, { QStringLiteral("5 ") + symbol, QStringLiteral("5") },
                      { QStringLiteral("10 ") + symbol, QStringLiteral("10") }, { QStringLiteral("20 ") + symbol, QStringLiteral("20") } };
        break;
    }
    // Four chips, built once; each reads its value when tapped.
    if (_presets.isEmpty()) {
        for (int i = 0; i < 4; ++i) {
            auto* b = new QPushButton(this);
            b->setObjectName(QStringLiteral("numpadPreset_%1").arg(i));
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoDefault(false); // as the pad's other keys
            connect(b, &QPushButton::clicked, this, [this, b] {
                const QString value = b->property("presetValue").toString();
                if (value == QStringLiteral("reset"))
                    handleResetItemDiscount();
                else if (value == QStringLiteral("+1"))
                    handleIncrementSelected();
                else
                    applyPresetImmediately(value);
            });
            _presetRow->addWidget(b, 0, i);
            _presets << b;
        }
    }
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = _presets.at(i);
        const QString value = chips.at(i).second;
        b->setText(chips.at(i).first);
        b->setProperty("presetValue", value);
        const bool reset = value == QStringLiteral("reset");
        styleButton(b, reset ? withAlpha(AppTheme::accentRedOf(this), 0.12) : AppTheme::chipBgOf(this),
                    reset ? AppTheme::accentRedOf(this) : AppTheme::textOf(this), 38, AppTheme::borderOf(this), true);
    }
}

void Numpad::refresh()
{
    if (!_settings || !_cart)
        return;
    // A mode switched off in the settings falls back to the quantity; the entry stays.
    if ((_targetMode == NumpadTargetMode::discount && !_settings->singleItemDiscountAllowed())
        || (_targetMode == NumpadTargetMode::price && !_settings->allowCustomPrice()))
        _targetMode = NumpadTargetMode::quantity;
    const QString symbol = _settings->currencySymbol();
    const QString discountCaption = _discountType == DiscountType::percentage ? QStringLiteral("Remise %") : QStringLiteral("Remise ") + symbol;
    QString chip;
    switch (_targetMode) {
    case NumpadTargetMode::quantity:
        chip = QStringLiteral("Quantité");
        break;
    case NumpadTargetMode::price:
        chip = QStringLiteral("Prix TTC");
        break;
    case NumpadTargetMode::discount:
        chip = discountCaption + QStringLiteral(" ") + iconText(QStringLiteral("swap_horiz"));
        break;
    }
    const QColor accent = modeAccent(_targetMode, this);
    _modeChip->setText(chip);
    styleButton(_modeChip, withAlpha(accent, 0.14), accent, 30, withAlpha(accent, 0.5), true);
    useIconFallback(_modeChip);

    const std::optional<CartItem> selected = _cart->selectedItem();
    if (selected) {
        _lineLabel->setProperty("fullText", selected->product.label);
        elideLineLabel();
        _lineLabel->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textOf(this))));
    } else {
        _lineLabel->setProperty("fullText", QStringLiteral("Aucun article"));
        elideLineLabel();
        _lineLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textSubtleOf(this))));
    }
    QString unit;
    if (_targetMode == NumpadTargetMode::quantity)
        unit = QStringLiteral(" pcs");
    else if (_targetMode == NumpadTargetMode::price || _discountType == DiscountType::amount)
        unit = u' ' + symbol;
    else
        unit = QStringLiteral(" %");
    const QString shown = (_entry.isEmpty() ? QStringLiteral("0") : _entry) + unit;
    _display->setText(shown);
    QFont f = figuresFont(_display->font(), 30, true);
    while (f.pixelSize() > 14 && QFontMetrics(f).horizontalAdvance(shown) > 230)
        f.setPixelSize(f.pixelSize() - 1);
    _display->setFont(f);

    const auto styleMode = [&](QPushButton* b, NumpadTargetMode mode, const QString& icon, const QString& caption, bool enabled,
                               const QString& disabledIcon) {
        const bool current = _targetMode == mode;
        const QColor a = modeAccent(mode, this);
        b->setText((enabled ? iconText(icon) : iconText(disabledIcon)) + u'\n' + caption);
        if (current)
            styleButton(b, a, Qt::white, 52, std::nullopt, true);
        else
            styleButton(b, enabled ? AppTheme::cardOf(this) : withAlpha(AppTheme::cardOf(this), 0.45),
                        enabled ? AppTheme::textOf(this) : withAlpha(AppTheme::textOf(this), 0.45), 52, AppTheme::borderOf(this), true);
        b->setProperty("modeEnabled", enabled);
        useIconFallback(b);
        fitModeCaption(b, caption);
    };
    styleMode(_modeQuantity, NumpadTargetMode::quantity, QStringLiteral("inventory_2"), QStringLiteral("Quantité"), true, QString());
    styleMode(_modePrice, NumpadTargetMode::price, QStringLiteral("sell"), QStringLiteral("Prix TTC"), _settings->allowCustomPrice(),
              QStringLiteral("lock"));
    styleMode(_modeDiscount, NumpadTargetMode::discount, QStringLiteral("percent"), discountCaption, _settings->singleItemDiscountAllowed(),
              QStringLiteral("block"));
    buildPresets();

    _lineActions->setVisible(selected.has_value());
    if (selected) {
        const bool discounted = selected->discountPercent > 0 || selected->discountAmount > 0;
        _resetDiscount->setVisible(discounted);
        if (discounted)
            _resetDiscount->setText(selected->discountType == DiscountType::amount
                                        ? QStringLiteral("Supprimer remise (-%1)").arg(AppTheme::formatCurrency(selected->discountAmount))
                                        : QStringLiteral("Supprimer remise (-%1%)").arg(Rounding::fixedText(selected->discountPercent, 0)));
        _details->setText(_settings->allowCustomPrice() ? QStringLiteral("Note / Prix") : QStringLiteral("Note / Réf"));
    }
}

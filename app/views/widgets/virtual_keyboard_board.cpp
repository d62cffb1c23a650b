/*
 * Builds the keys of the touch keyboard: rebuild() drops the old panel and makes a new one from
 * the provider's state and the view's page flags, a top bar above either the letter board or the
 * numeric pad. refresh() asks for this only when boardSignature() or the panel's presence no
 * longer matches, so a state that changes how the keys look must be part of that signature. Key
 * clicks go to the provider, or flip a page flag and call refresh(). All keys come from makeKey(),
 * which tells the provider that the press is inside the keyboard.
 */
#include "views/widgets/virtual_keyboard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "views/widgets/virtual_keyboard_key.h"
#include "views/widgets/virtual_keyboard_preview.h"

namespace {

using Role = VirtualKeyboardKey::Role;
using Icon = VirtualKeyboardKey::Icon;

// Splits on spaces and drops empty parts: "0 00" gives two keys, and a space cannot be a key here,
// so the space bar is made by hand in buildLetterBoard().
QStringList keysOf(const char* spaced)
{
    return QString::fromUtf8(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Key texts written as code points; a key of two code points inserts both.
QStringList keysOf(std::initializer_list<std::initializer_list<char16_t>> keys)
{
    QStringList result;
    for (const auto& key : keys) {
        // One inner list is one key: {0x0644, 0x0625} gives a single string of two characters.
        // Each value becomes one QChar, so a code point above 0xFFFF does not fit.
        QString text;
        for (const char16_t c : key)
            text += QChar(c);
        result << text;
    }
    return result;
}

// Built at the first call and then shared by reference; the symbol, Latin and Arabic pages below
// are built anew at each call.
const QStringList& digitRow() { static const QStringList r = keysOf("1 2 3 4 5 6 7 8 9 0"); return r; }
const QStringList& accentRow() { static const QStringList r = keysOf("É È Ê À Â Ç Ô Ù Û Î"); return r; }
const QStringList& arabicAccentRow()
{
    static const QStringList r = keysOf({{0x0623}, {0x0625}, {0x0622}, {0x0630}, {0x064E},
                                         {0x064B}, {0x064F}, {0x0650}, {0x0651}, {0x0652}});
    return r;
}

QList<QStringList> symbolRows()
{
    return {keysOf("@ # $ % & * - + ( )"), keysOf("! ? : ; \" ' / = . ,"), keysOf("[ ] { } \\ | ~ ^ € £")};
}

// Rows may differ in length: the second has 9 keys in QWERTY and 10 in AZERTY. addRow() gives its
// keys equal stretch, so the shorter row just has wider keys.
QList<QStringList> latinRows(bool qwerty)
{
    if (qwerty)
        return {keysOf("Q W E R T Y U I O P"), keysOf("A S D F G H J K L"), keysOf("Z X C V B N M . , -")};
    return {keysOf("A Z E R T Y U I O P"), keysOf("Q S D F G H J K L M"), keysOf("W X C V B N . , - _")};
}

// The caps state picks the page, as Arabic has no capitals. Both pages have rows of 12, 11 and 10
// keys, so the keys keep their places and widths when caps is toggled. A page must have three
// rows, because buildLetterBoard() reads them by index.
QList<QStringList> arabicRows(bool marks)
{
    if (marks)
        return {keysOf({{0x064E}, {0x064B}, {0x064F}, {0x064C}, {0x0644, 0x0625}, {0x0625}, {0x0630}, {0x00F7},
                        {0x00D7}, {0x061B}, {0x003C}, {0x003E}}),
                keysOf({{0x0650}, {0x064D}, {0x005D}, {0x005B}, {0x0644, 0x0623}, {0x0623}, {0x0640}, {0x060C},
                        {0x002F}, {0x003A}, {0x0022}}),
                keysOf({{0x007E}, {0x0652}, {0x0651}, {0x0644, 0x0622}, {0x0622}, {0x2018}, {0x002C}, {0x002E},
                        {0x061F}, {0x0021}})};
    return {keysOf({{0x0636}, {0x0635}, {0x062B}, {0x0642}, {0x0641}, {0x063A}, {0x0639}, {0x0647}, {0x062E},
                    {0x062D}, {0x062C}, {0x062F}}),
            keysOf({{0x0634}, {0x0633}, {0x064A}, {0x0628}, {0x0644}, {0x0627}, {0x062A}, {0x0646}, {0x0645},
                    {0x0643}, {0x0637}}),
            keysOf({{0x0626}, {0x0621}, {0x0624}, {0x0631}, {0x0644, 0x0627}, {0x0649}, {0x0629}, {0x0648},
                    {0x0632}, {0x0638}})};
}

// A lone vowel mark is drawn on a tatweel so that it can be seen; the key still inserts the mark.
QString labelOf(const QString& text)
{
    // U+064E alone is shown as U+0640 U+064E. The size test leaves two-character keys such as
    // lam-alef unchanged.
    if (text.size() == 1 && text.at(0).category() == QChar::Mark_NonSpacing)
        return QChar(0x0640) + text;
    return text.toUpper();
}

} // namespace

// QWERTY with caps on, in a compact window with sound on, gives "QWERTY|1|0|0|0|1|1". The
// separators keep it from being empty, which matters because refresh() uses the empty string for a
// hidden panel. The field's text is not in it, so typing updates the preview without replacing the
// key under the finger.
QString VirtualKeyboard::boardSignature() const
{
    return QStringList{_provider.layout(),
                       QString::number(_provider.isCaps()),
                       QString::number(isNumericPadShown()),
                       QString::number(_showSymbols),
                       QString::number(_showAccents),
                       QString::number(isCompact()),
                       QString::number(_provider.playKeySound())}
        .join(QLatin1Char('|'));
}

VirtualKeyboardKey* VirtualKeyboard::makeKey(QWidget* parent, const QString& label, Role role)
{
    auto* key = new VirtualKeyboardKey(label, role, parent);
    // Connected before a caller adds its own slots, and Qt runs slots in connection order: the
    // provider knows of the press before a backspace key starts its repeat.
    connect(key, &QAbstractButton::pressed, this, &VirtualKeyboard::pointerPressed);
    connect(key, &QAbstractButton::released, this, &VirtualKeyboard::pointerReleased);
    return key;
}

void VirtualKeyboard::wireInsert(VirtualKeyboardKey* key)
{
    // The text is read at click time, so setInsertText() may also come after this call. A key that
    // never gets one inserts its label, as on the numeric pad.
    connect(key, &QAbstractButton::clicked, this, [this, key] {
        clickIfWanted();
        _provider.insert(key->insertText());
    });
}

VirtualKeyboardKey* VirtualKeyboard::makeBackspaceKey(QWidget* parent, int height)
{
    auto* key = makeKey(parent, QString(), Role::control);
    key->setInsertText(QString());
    key->setIcon(Icon::backspace);
    key->setAccessibleName(QStringLiteral("Retour arrière"));
    key->setFixedHeight(height);
    connect(key, &QAbstractButton::pressed, this, &VirtualKeyboard::startBackspaceRepeat);
    connect(key, &QAbstractButton::released, this, &VirtualKeyboard::stopBackspaceRepeat);
    connect(key, &QAbstractButton::clicked, this, [this] {
        // released comes before clicked, so the timers are already stopped here and only the flag
        // tells a tap from a hold. A tap under 360 ms deletes once, in this slot; a hold of 600 ms
        // has deleted at about 360, 445 and 530 ms, and a fourth deletion on release would be one
        // too many.
        if (_backspaceRepeated)
            return;
        clickIfWanted();
        _provider.backspace();
    });
    return key;
}

void VirtualKeyboard::rebuild()
{
    // A held backspace key goes away with the panel and may never send released; its repeat would
    // then go on deleting.
    stopBackspaceRepeat();
    if (_panel) {
        // The key that asked for the rebuild may still be inside its own click handler.
        _panel->hide();
        layout()->removeWidget(_panel);
        _panel->deleteLater();
        _panel = nullptr;
    }
    // Leaves _panel null, which agrees with the empty signature of a hidden panel, so refresh()
    // does not rebuild again until the panel is to be shown.
    if (!isPanelShown()) {
        updateGeometry();
        return;
    }
    const bool compact = isCompact();
    const int barHeight = compact ? 42 : 46;
    const int gap = compact ? 5 : 6;

    _panel = new QWidget(this);
    _panel->setObjectName(QStringLiteral("virtualKeyboardPanel"));
    // Children inherit this, so the rows are not mirrored under a right-to-left interface.
    _panel->setLayoutDirection(Qt::LeftToRight);
    _panel->setAutoFillBackground(true);
    QPalette palette = _panel->palette();
    palette.setColor(QPalette::Window, AppTheme::surfaceOf(this));
    _panel->setPalette(palette);
    // Presses on the padding and between the keys reach no key; the filter reports them as inside
    // the keyboard too.
    _panel->installEventFilter(this);

    auto* column = new QVBoxLayout(_panel);
    column->setContentsMargins(8, 6, 8, 8);
    column->setSpacing(0);
    buildTopBar(_panel, column, barHeight);
    column->addSpacing(2 + gap);
    // The pad's keys are taller but it has four rows against five: in compact size 4 * 50 + 3 * 5
    // = 215 pixels, against 44 + 4 * 46 + 4 * 5 = 248 for the letters.
    if (isNumericPadShown())
        column->addWidget(buildNumericPad(_panel, compact ? 50 : 56, gap));
    else
        column->addWidget(buildLetterBoard(_panel, compact ? 46 : 52, gap));
    layout()->addWidget(_panel);
    _panel->show();
    updateGeometry();
}

void VirtualKeyboard::buildTopBar(QWidget* panel, QVBoxLayout* column, int barHeight)
{
    const bool pad = isNumericPadShown();
    const bool arabic = _provider.isArabicLayout();
    const QString lettersLabel = arabic ? QStringLiteral("أبج") : QStringLiteral("ABC");
    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    // Makes one bar key. With click set, the sound comes before the action, so it follows the
    // sound setting as it was before the tap.
    auto control = [&](const QString& label, Icon icon, std::function<void()> action, bool click = true,
                       Role role = Role::control) {
        auto* key = makeKey(panel, label, role);
        key->setInsertText(QString());
        key->setIcon(icon);
        key->setLabelPixelSize(14);
        key->setFixedHeight(barHeight);
        QFont labelFont = key->font();
        labelFont.setPixelSize(14);
        labelFont.setBold(true);
        // Keys ignore their label's width by default, so the room is worked out here, in the bold
        // 14-pixel font they are painted with. A 60-pixel label with an icon gets 28 + 60 + 20 =
        // 108; an icon alone needs 40, so barHeight (42 or 46) wins and the key is square.
        const int iconRoom = icon == Icon::none ? 0 : 28;
        const int textRoom = label.isEmpty() ? 12 : QFontMetrics(labelFont).horizontalAdvance(label) + 20;
        key->setMinimumWidth(qMax(barHeight, iconRoom + textRoom));
        key->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        connect(key, &QAbstractButton::clicked, this, [this, action = std::move(action), click] {
            if (click)
                clickIfWanted();
            action();
        });
        bar->addWidget(key);
        return key;
    };

    // The layout, symbol and accent keys only concern the letter board, so the pad goes without
    // them.
    if (!pad) {
        auto* layoutKey = control(_provider.layoutDisplayLabel(), Icon::globe, [this] { _provider.toggleLayout(); });
        layoutKey->setActive(arabic);
    }
    auto* numericKey = control(pad ? lettersLabel : QStringLiteral("123"), Icon::none, [this] {
        // isNumericPadShown() is false while the symbols show, so that page is closed as well. The
        // flag belongs to the view, hence the explicit refresh().
        _showSymbols = false;
        _provider.toggleNumeric();
        refresh();
    });
    numericKey->setActive(pad);
    if (!pad) {
        auto* symbolKey = control(_showSymbols ? lettersLabel : QStringLiteral("?@#"), Icon::none, [this] {
            // Symbols and accents exclude each other: opening one closes the other, and closing
            // one returns to plain letters and digits.
            _showSymbols = !_showSymbols;
            if (_showSymbols)
                _showAccents = false;
            refresh();
        });
        symbolKey->setActive(_showSymbols);
        auto* accentKey = control(arabic ? QStringLiteral("أ إ آ") : QStringLiteral("ÉÀÇ"), Icon::none, [this] {
            _showAccents = !_showAccents;
            if (_showAccents)
                _showSymbols = false;
            refresh();
        });
        accentKey->setActive(_showAccents);
    }
    const bool sounding = _provider.playKeySound();
    // Passes false for click and sounds after the toggle instead: switching the sound on is heard,
    // switching it off is silent.
    auto* soundKey = control(QString(), sounding ? Icon::speaker : Icon::speakerMuted, [this] {
        _provider.toggleKeySound();
        if (_provider.playKeySound())
            clickIfWanted();
    }, false);
    soundKey->setDimmed(!sounding);
    soundKey->setAccessibleName(QStringLiteral("Son des touches"));

    // A child of the panel, so it is deleted with it. It starts without content; refresh() fills
    // it through showPreview() right after the rebuild.
    _preview = new VirtualKeyboardPreview(panel);
    _preview->setFixedHeight(barHeight);
    _preview->installEventFilter(this);
    bar->addWidget(_preview, 1);

    // Compact size drops the label to leave room for the preview, so the accessible name is set by
    // hand.
    auto* clearKey = control(isCompact() ? QString() : QStringLiteral("Effacer"), Icon::clear,
                             [this] { _provider.clear(); }, true, Role::clear);
    clearKey->setAccessibleName(QStringLiteral("Effacer"));
    control(QStringLiteral("Masquer"), Icon::hideKeyboard, [this] { _provider.hide(); });
    column->addLayout(bar);
}

QWidget* VirtualKeyboard::buildLetterBoard(QWidget* panel, int keyHeight, int gap)
{
    auto* board = new QWidget(panel);
    board->installEventFilter(this);
    auto* rows = new QVBoxLayout(board);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(gap);
    const bool arabic = _provider.isArabicLayout();

    auto addRow = [&](const QStringList& keys, Role role, int height) {
        auto* row = new QHBoxLayout;
        row->setSpacing(gap);
        for (const QString& text : keys) {
            auto* key = makeKey(board, labelOf(text), role);
            key->setInsertText(text);
            key->setFixedHeight(height);
            wireInsert(key);
            row->addWidget(key, 1);
        }
        rows->addLayout(row);
        return row;
    };

    // The accents replace the digits in the first row; the letters below stay.
    const QStringList& firstRow = !_showAccents ? digitRow() : arabic ? arabicAccentRow() : accentRow();
    addRow(firstRow, Role::number, keyHeight - 2);

    // Symbols win over the layout, and a Latin layout not named QWERTY gets the AZERTY rows.
    const QList<QStringList> page = _showSymbols ? symbolRows()
        : arabic                                 ? arabicRows(_provider.isCaps())
                                                 : latinRows(_provider.layout() == QLatin1String("QWERTY"));
    addRow(page.at(0), Role::letter, keyHeight);
    addRow(page.at(1), Role::letter, keyHeight);

    // Row 3: the caps key and the backspace take two shares each, the keys ten together.
    const int count = static_cast<int>(page.at(2).size());
    auto* third = new QHBoxLayout;
    third->setSpacing(gap);
    auto* caps = makeKey(board, _provider.isCaps() ? (arabic ? QStringLiteral("تشكيل") : QStringLiteral("MAJ")) : QString(),
                         Role::control);
    caps->setInsertText(QString());
    caps->setIcon(Icon::caps);
    caps->setActive(_provider.isCaps());
    caps->setAccessibleName(QStringLiteral("Majuscules"));
    caps->setFixedHeight(keyHeight);
    caps->setLabelPixelSize(13);
    connect(caps, &QAbstractButton::clicked, this, [this] {
        clickIfWanted();
        _provider.toggleCaps();
    });
    // With ten keys the shares are 20 + 10 * 10 + 20 = 140: caps and backspace are each as wide as
    // two keys. All shares grow with count, so these two keep a seventh of the row whatever its
    // length.
    third->addWidget(caps, 2 * count);
    for (const QString& text : page.at(2)) {
        auto* key = makeKey(board, labelOf(text), Role::letter);
        key->setInsertText(text);
        key->setFixedHeight(keyHeight);
        wireInsert(key);
        third->addWidget(key, 10);
    }
    third->addWidget(makeBackspaceKey(board, keyHeight), 2 * count);
    rows->addLayout(third);

    auto* last = new QHBoxLayout;
    last->setSpacing(gap);
    auto* space = makeKey(board, arabic ? QStringLiteral("مسافة") : QStringLiteral("ESPACE"), Role::letter);
    space->setInsertText(QStringLiteral(" "));
    space->setFixedHeight(keyHeight);
    space->setLabelPixelSize(14);
    wireInsert(space);
    last->addWidget(space, 8);
    auto* validate = makeKey(board, arabic ? QStringLiteral("تأكيد") : QStringLiteral("VALIDER"), Role::validate);
    validate->setInsertText(QString());
    validate->setIcon(Icon::check);
    validate->setFixedHeight(keyHeight);
    validate->setLabelPixelSize(15);
    connect(validate, &QAbstractButton::clicked, this, [this] {
        clickIfWanted();
        _provider.submit();
    });
    last->addWidget(validate, 3);
    rows->addLayout(last);
    return board;
}

QWidget* VirtualKeyboard::buildNumericPad(QWidget* panel, int keyHeight, int gap)
{
    auto* holder = new QWidget(panel);
    holder->installEventFilter(this);
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    auto* pad = new QWidget(holder);
    // The pad's stretch of 100 against 1 + 1 gives it nearly the full width up to 640 pixels;
    // beyond that the side stretches share the rest and keep it centred.
    pad->setMaximumWidth(640);
    pad->installEventFilter(this);
    centring->addStretch(1);
    centring->addWidget(pad, 100);
    centring->addStretch(1);

    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(gap);
    const QStringList block = keysOf("7 8 9 4 5 6 1 2 3 . 0 00");
    for (int i = 0; i < block.size(); ++i) {
        auto* key = makeKey(pad, block.at(i), Role::number);
        key->setFixedHeight(keyHeight);
        key->setLabelPixelSize(24);
        wireInsert(key);
        // Fills three columns row by row: "5" is i = 4, so row 1, column 1; "00" is i = 11, so row
        // 3, column 2. Column 3 is left for backspace, clear and validate.
        grid->addWidget(key, i / 3, i % 3);
    }
    grid->addWidget(makeBackspaceKey(pad, keyHeight), 0, 3);
    auto* clearKey = makeKey(pad, QStringLiteral("C"), Role::clear);
    clearKey->setInsertText(QString());
    clearKey->setFixedHeight(keyHeight);
    clearKey->setLabelPixelSize(22);
    connect(clearKey, &QAbstractButton::clicked, this, [this] {
        clickIfWanted();
        _provider.clear();
    });
    grid->addWidget(clearKey, 1, 3);
    auto* validate = makeKey(pad, QStringLiteral("VALIDER"), Role::validate);
    validate->setInsertText(QString());
    validate->setIcon(Icon::check);
    validate->setIconAbove(true);
    validate->setLabelPixelSize(15);
    // Spans rows 2 and 3, so it also covers the gap between them: 2 * 50 + 5 = 105 in compact
    // size.
    validate->setFixedHeight(2 * keyHeight + gap);
    connect(validate, &QAbstractButton::clicked, this, [this] {
        clickIfWanted();
        _provider.submit();
    });
    grid->addWidget(validate, 2, 3, 2, 1);
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    return holder;
}

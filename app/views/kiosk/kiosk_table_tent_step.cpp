/*
 * Takes a table number from the on-screen keypad or a keyboard and passes it to the kiosk
 * provider. Both inputs end in pressDigit(), pressBackspace() and pressValidate(), which write the
 * text and the error to the shared screen state rather than to the widgets. The state's changed
 * signal then leads to refresh(), which redraws the display, the error and the keys. Validating
 * either stores the number, skips the step or raises the error, depending on the input and on
 * whether the settings require a number.
 */
#include "views/kiosk/kiosk_table_tent_step.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/services/sound_service.h"
#include "models/restaurant_visual_identity.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/kiosk_palette.h"
#include "views/kiosk/kiosk_step_page.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;
using KioskStepPage::centredLabel;

namespace {

// With four characters entered, further digits are ignored.
constexpr int kMaxDigits = 4;
const QColor kRed(KioskPalette::errorRed);
const QString kRequiredError = QStringLiteral("Veuillez saisir votre numéro de chevalet pour continuer.");

} // namespace

// The step itself must be able to hold the focus for typed digits to reach keyPressEvent(). The
// widgets are built before the connections and the first refresh(), which writes to them.
KioskTableTentStep::KioskTableTentStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("kioskTableTentStep"));
    setFocusPolicy(Qt::StrongFocus);
    buildLook();
    connect(&_context.state, &KioskScreenState::changed, this, &KioskTableTentStep::refresh);
    connect(&_context.settings, &SettingsProvider::changed, this, &KioskTableTentStep::refresh);
    refresh();
}

KioskTableTentStep::~KioskTableTentStep() = default;

// Makes one keypad button and records it in _keys, which refresh() walks to colour the pad. The
// button has no parent yet: the caller must add it to the grid, whose widget then owns it.
QPushButton* KioskTableTentStep::key(const QString& name, const QString& text, bool isIcon, bool isValidate)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedSize(84, 62);
    button->setCursor(Qt::PointingHandCursor);
    // A tap on a key must not take the focus from the step, or keyboard digits typed afterwards
    // would go to the button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(isIcon ? CartViews::iconFont(28) : CartViews::figuresFont(button->font(), 28, true));
    // Roles are 0 for a digit, 1 for an icon key and 2 for validate. The validate key is an icon
    // too, so its test comes first; refresh() picks the colours from this number.
    button->setProperty("kioskKeyRole", isValidate ? 2 : (isIcon ? 1 : 0));
    _keys.append(button);
    return button;
}

// Runs once and sets structure and fixed texts; what depends on the palette, the settings or the
// input is left to refresh().
void KioskTableTentStep::buildLook()
{
    const KioskStepPage::Frame frame =
        KioskStepPage::scrolledColumn(this, 500, QMargins(20, 20, 20, 20), KioskStepPage::Clearing::Contents);
    // The step itself takes the typed digits.
    frame.scroll->setFocusPolicy(Qt::NoFocus);
    QWidget* body = frame.column;

    auto* column = new QVBoxLayout(body);
    column->setSpacing(12);
    column->addStretch();
    _badge = new QLabel(CartViews::iconText(QStringLiteral("table_restaurant")), body);
    _badge->setFont(CartViews::iconFont(34));
    // The side of 68 goes with the radius of 34 in refresh(), which makes the badge a circle.
    _badge->setFixedSize(68, 68);
    _badge->setAlignment(Qt::AlignCenter);
    column->addWidget(_badge, 0, Qt::AlignHCenter);
    _title = centredLabel(QStringLiteral("kioskTentTitle"), QStringLiteral("NUMÉRO DE CHEVALET DE TABLE"), body);
    column->addWidget(_title);
    _instruction = centredLabel(QStringLiteral("kioskTentInstruction"), QString(), body);
    column->addWidget(_instruction);
    _display = centredLabel(QStringLiteral("kioskTentDisplay"), QString(), body);
    _display->setFixedSize(220, 70);
    column->addWidget(_display, 0, Qt::AlignHCenter);
    _error = centredLabel(QStringLiteral("kioskTentError"), QString(), body);
    // This colour does not follow the palette, so it is set once here and refresh() changes only
    // the text and visibility.
    _error->setStyleSheet(QStringLiteral("color: #DC2626; font-size: 15px; font-weight: bold;"));
    column->addWidget(_error);

    auto* pad = new QWidget(body);
    // Three keys of 84 and two gaps of 12 make 276, so a change to the key size or the spacing
    // must be carried over here.
    pad->setFixedWidth(276);
    // 1 2 3 from the left in every language, as on every keypad, Arabic included.
    pad->setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // Counting from zero gives the cell: 5 becomes 4, so row 1 and column 1; 7 becomes 6, so row 2
    // and column 0. The fourth row holds backspace, 0 and validate.
    for (int digit = 1; digit <= 9; ++digit) {
        const QChar c = QChar(u'0' + digit);
        QPushButton* b = key(QStringLiteral("kioskTentKey%1").arg(c), QString(c), false, false);
        connect(b, &QPushButton::clicked, this, [this, c] { pressDigit(c); });
        grid->addWidget(b, (digit - 1) / 3, (digit - 1) % 3);
    }
    QPushButton* backspace = key(QStringLiteral("kioskTentBackspace"), CartViews::iconText(QStringLiteral("backspace")), true, false);
    // The visible text is an icon-font glyph, which a screen reader could not speak, hence the
    // spoken name here and on validate.
    backspace->setAccessibleName(QStringLiteral("Effacer"));
    connect(backspace, &QPushButton::clicked, this, &KioskTableTentStep::pressBackspace);
    grid->addWidget(backspace, 3, 0);
    QPushButton* zero = key(QStringLiteral("kioskTentKey0"), QStringLiteral("0"), false, false);
    connect(zero, &QPushButton::clicked, this, [this] { pressDigit(u'0'); });
    grid->addWidget(zero, 3, 1);
    QPushButton* validate = key(QStringLiteral("kioskTentValidate"), CartViews::iconText(QStringLiteral("check")), true, true);
    validate->setAccessibleName(QStringLiteral("Valider"));
    connect(validate, &QPushButton::clicked, this, &KioskTableTentStep::pressValidate);
    grid->addWidget(validate, 3, 2);
    column->addWidget(pad, 0, Qt::AlignHCenter);

    _skip = new QPushButton(QStringLiteral("Continuer sans chevalet"), body);
    _skip->setObjectName(QStringLiteral("kioskTentSkip"));
    _skip->setMinimumHeight(48);
    _skip->setCursor(Qt::PointingHandCursor);
    // Leaves any digits already typed unused; refresh() hides this button when a number is
    // required.
    connect(_skip, &QPushButton::clicked, this, [this] { _context.kiosk.skipTableTent(); });
    column->addWidget(_skip, 0, Qt::AlignHCenter);
    column->addStretch();
}

void KioskTableTentStep::refresh()
{
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    const KioskPalette palette = KioskPalette::of(identity);
    // Read again on each refresh, so a change of the setting while the page is open updates the
    // instruction and the skip button.
    const bool required = _context.settings.kioskRequireTentNumber();
    const QString& input = _context.state.tentInput();
    const std::optional<QString>& error = _context.state.tentError();

    _badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 34px;")
                              .arg(colourText(palette.secondary), colourText(withAlpha(palette.secondary, 0.16))));
    _title->setStyleSheet(QStringLiteral("color: %1; font-size: 26px; font-weight: 900;").arg(colourText(palette.textPrimary)));
    _instruction->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(colourText(palette.textSecondary)));
    _instruction->setText(required
        ? QStringLiteral("Numéro de chevalet obligatoire : saisissez le numéro inscrit sur votre chevalet pour être servi à table.")
        : QStringLiteral("Prenez un chevalet à côté de la borne et saisissez son numéro pour le service à table :"));

    // The display's border turns red for as long as the state holds an error.
    const QColor frame = error ? kRed : palette.primary;
    _display->setText(input.isEmpty() ? QStringLiteral("N° —") : input);
    // Built from the step's own font rather than the label's, so switching between 26 for the
    // placeholder and 38 for digits does not build on the previous font.
    _display->setFont(CartViews::figuresFont(font(), input.isEmpty() ? 26 : 38, true));
    _display->setStyleSheet(QStringLiteral("color: %1; background: %2; border: 2px solid %3; border-radius: 14px;")
                                .arg(colourText(input.isEmpty() ? palette.textSecondary : palette.textPrimary),
                                     colourText(palette.surface), colourText(frame)));
    _error->setText(error.value_or(QString()));
    // A hidden label takes no room in the column, so the keypad moves down when an error appears.
    _error->setVisible(error.has_value());

    // Six tenths of the card radius, cut to a whole number and kept within 8 to 18: 10 gives 6 and
    // so 8, 22 gives 13, and 40 gives 24 and so 18.
    const int radius = std::clamp(int(identity.cardBorderRadius * 0.6), 8, 18);
    for (QPushButton* b : _keys) {
        const int role = b->property("kioskKeyRole").toInt();
        QColor fill = palette.surface, border = palette.border, ink = palette.textPrimary;
        if (role == 1)
            ink = palette.textSecondary;
        if (role == 2) {
            fill = border = palette.primary;
            ink = KioskPalette::inkOn(palette.primary);
        }
        // The arguments fill the lowest markers left, so the order counts: three colours for %1 to
        // %3, then the radius for %4 and the pressed fill for %5.
        b->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1.5px solid %3; border-radius: %4px; }"
                                        "QPushButton:pressed { background: %5; }")
                             .arg(colourText(ink), colourText(fill), colourText(border)).arg(radius)
                             .arg(colourText(withAlpha(palette.primary, 0.25))));
    }
    _skip->setVisible(!required);
    _skip->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-size: 16px;"
                                        " font-weight: bold; padding: 0 16px; } QPushButton:focus { border: 2px solid %1; border-radius: 8px; }")
                             .arg(colourText(palette.primary)));
}

// Appends without checking the character, so callers must pass a digit. The input is text, which
// keeps leading zeros: "0" then "7" gives "07". A full input returns early and leaves any error in
// place.
void KioskTableTentStep::pressDigit(QChar digit)
{
    const QString input = _context.state.tentInput();
    if (input.size() >= kMaxDigits)
        return;
    // An accepted key withdraws the earlier error, so the message goes as soon as the customer
    // corrects the entry.
    _context.state.setTentError(std::nullopt);
    _context.state.setTentInput(input + digit);
}

void KioskTableTentStep::pressBackspace()
{
    const QString input = _context.state.tentInput();
    if (input.isEmpty())
        return;
    _context.state.setTentError(std::nullopt);
    _context.state.setTentInput(input.left(input.size() - 1));
}

// Ends in one of three ways: a number is stored, a required but missing number raises the error
// and keeps the customer here, or an optional one is skipped.
void KioskTableTentStep::pressValidate()
{
    const QString input = _context.state.tentInput();
    // Blank input counts as missing, but the stored number is the input as it stands, not the
    // trimmed copy.
    if (!input.trimmed().isEmpty()) {
        _context.state.setTentError(std::nullopt);
        _context.kiosk.setTableTentNumber(input);
        return;
    }
    if (_context.settings.kioskRequireTentNumber()) {
        _context.sounds.playError();
        _context.state.setTentError(kRequiredError);
        return;
    }
    // Reached only with no number and none required, the same outcome as the skip button.
    _context.kiosk.skipTableTent();
}

void KioskTableTentStep::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // isDigit() also accepts digits of other scripts, such as Arabic-Indic ones; the limit of 128
    // keeps only 0 to 9. Testing the text rather than the key code covers the numeric pad as well.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) {
        pressDigit(text.at(0));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        pressBackspace();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pressValidate();
        return;
    default:
        // Other keys go to the base class, which ignores them so that a parent widget can handle
        // them.
        QWidget::keyPressEvent(event);
    }
}

/*
 * Lets the customer compose a kitchen note from quick-note chips, typing or an on-screen keyboard.
 * The line edit holds the one copy of the note: a chip click rewrites its text, and the field's
 * change signal then updates the chips and announces the note. Chip states are derived from that
 * text, so they follow typed changes as well. The keyboard is optional and is attached by an event
 * filter when the field is pressed.
 */
#include "views/kiosk/widgets/kiosk_customizer_note_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "providers/keyboard_provider.h"
#include "views/kiosk/widgets/kiosk_customizer_rules.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;
using CartViews::withAlpha;

KioskCustomizerNotePanel::KioskCustomizerNotePanel(const KioskPalette& palette, QWidget* parent)
    : QFrame(parent)
    , _palette(palette)
{
    setObjectName(QStringLiteral("kioskCustomizerNotePanel"));
    setStyleSheet(QStringLiteral("QFrame#kioskCustomizerNotePanel { background: %1; border: 1px solid %2; border-radius: 14px; }")
                      .arg(colourText(palette.panel), colourText(palette.border)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    head->addWidget(CartViews::iconLabel(QStringLiteral("edit_note"), 22, palette.primary, this));
    auto* title = new QLabel(QStringLiteral("Consigne particulière pour la cuisine"), this);
    title->setObjectName(QStringLiteral("kioskCustomizerNoteTitle"));
    QFont f = title->font();
    f.setPixelSize(16);
    f.setBold(true);
    title->setFont(f);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colourText(palette.textPrimary)));
    head->addWidget(title, 1);
    column->addLayout(head);

    auto* chipsHost = new QWidget(this);
    auto* flow = new ComboBuilderFlowLayout(chipsHost, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const QStringList notes = KioskCustomizerRules::quickNotes();
    for (int i = 0; i < notes.size(); ++i) {
        auto* chip = new QPushButton(notes.at(i), chipsHost);
        chip->setObjectName(QStringLiteral("kioskQuickNote_%1").arg(i));
        chip->setMinimumHeight(44);
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setIconSize(QSize(18, 18));
        const QString text = notes.at(i);
        // The field does not exist yet when this is connected, which is fine because the lambda
        // reads _field at click time. It leaves the chip's look alone: changing the text triggers
        // the refresh.
        connect(chip, &QPushButton::clicked, this, [this, text] {
            _field->setText(KioskCustomizerRules::toggleQuickNote(_field->text(), text));
            // Puts the cursor after the last character, so that typing carries on behind the note
            // just added.
            _field->setCursorPosition(int(_field->text().size()));
        });
        flow->addWidget(chip);
        _chips << chip;
    }
    column->addWidget(chipsHost);

    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("kioskCustomizerNote"));
    _field->setPlaceholderText(QStringLiteral("Ex: Bien cuit, sans sel, sauce servie à part..."));
    _field->setMinimumHeight(48);
    QFont ff = _field->font();
    ff.setPixelSize(16);
    _field->setFont(ff);
    _field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; padding: 0 14px; }"
                                         "QLineEdit:focus { border: 1.5px solid %4; }")
                              .arg(colourText(palette.surface), colourText(palette.textPrimary), colourText(palette.border),
                                   colourText(palette.primary)));
    // The panel watches the field's events instead of subclassing QLineEdit. Without this call a
    // press would not bring up the keyboard.
    _field->installEventFilter(this);
    // Chips are brought up to date before the signal goes out, so listeners find the panel
    // consistent with the new text. textChanged also fires for changes made by code, which is what
    // covers the chip clicks.
    connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        refreshChips();
        emit noteChanged(text);
    });
    column->addWidget(_field);
    // No text change has happened yet, so the chips need this first pass to get their icons and
    // styles.
    refreshChips();
}

QString KioskCustomizerNotePanel::note() const
{
    // Returned as typed, without trimming, so a note of blanks is not empty.
    return _field->text();
}

void KioskCustomizerNotePanel::releaseKeyboard()
{
    if (!_keyboard)
        return;
    // The keyboard may be serving another field by now. Checking the active one first avoids
    // closing it under that field.
    if (_keyboard->activeController() == _field) {
        _keyboard->detach(_field);
        _keyboard->hide();
    }
}

bool KioskCustomizerNotePanel::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard pointer is a QPointer and turns null if the provider is destroyed, so this test
    // covers both a keyboard that was not set and one that is gone. Reaching the field with Tab
    // does not attach it, as a mouse press is what is tested.
    if (watched == _field && event->type() == QEvent::MouseButtonPress && _keyboard) {
        VirtualKeyboardProvider::AttachOptions options;
        options.autoShow = true;
        options.hint = QStringLiteral("Consigne cuisine...");
        // The keyboard types into the field, whose own change signal stores the note.
        _keyboard->attach(_field, options);
    }
    // The press is passed on and not consumed, so the field still takes focus and places its
    // cursor.
    return QFrame::eventFilter(watched, event);
}

void KioskCustomizerNotePanel::refreshChips()
{
    // An empty note stands in while the field has not been created, which leaves the chips to be
    // judged against no text.
    const QString note = _field ? _field->text() : QString();
    for (QPushButton* chip : std::as_const(_chips)) {
        // Matching the text means a quick note typed by hand can light its chip, and deleting it
        // from the field puts the chip out.
        const bool active = KioskCustomizerRules::hasQuickNote(note, chip->text());
        chip->setProperty("active", active);
        const QColor ink = active ? _palette.primary : _palette.textPrimary;
        chip->setIcon(glyphIcon(active ? QStringLiteral("check") : QStringLiteral("add"), ink, 18));
        // The colours are written out for the current state, so this sheet has to be rebuilt
        // whenever that state changes. The 22px radius is half the 44px minimum height and gives a
        // pill shape.
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 22px; padding: 0 16px; font-size: 14px;"
                                           " font-weight: 600; }"
                                           "QPushButton:focus { border: 2px solid %4; }")
                                .arg(colourText(active ? withAlpha(_palette.primary, 0.14) : _palette.surface), colourText(ink),
                                     colourText(active ? _palette.primary : _palette.border), colourText(_palette.textPrimary)));
    }
}

/*
 * Builds the plain widgets that the studio's tabs and dialogs are put together from, coloured from
 * the theme of the widget passed in. Those colours are written into style sheets and palettes when
 * a widget is built, and nothing here applies them again later. textField makes a labelled field,
 * and identityField builds on it by tying the field to one text of the studio state in both
 * directions. releaseKeyboardLater stands apart: it serves a dialog that is closing and does its
 * work after control has returned to the event loop.
 */
#include "views/restaurant/studio/studio_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/restaurant/studio/studio_state.h"

namespace StudioLook {

QColor accent(const QWidget* context)
{
    return AppTheme::isDarkContext(context) ? QColor(0xFF2563EB) : QColor(0xFF0F172A);
}

const QStringList& swatchHexes()
{
    // Built once on the first call, so the returned reference stays valid and callers may keep it.
    // The order here is the order callers get.
    static const QStringList swatches = {
        QStringLiteral("#E11D48"), QStringLiteral("#DC2626"), QStringLiteral("#EA580C"), QStringLiteral("#D97706"),
        QStringLiteral("#B45309"), QStringLiteral("#16A34A"), QStringLiteral("#059669"), QStringLiteral("#10B981"),
        QStringLiteral("#0D9488"), QStringLiteral("#0284C7"), QStringLiteral("#2563EB"), QStringLiteral("#4F46E5"),
        QStringLiteral("#7C3AED"), QStringLiteral("#334155"),
    };
    return swatches;
}

QFrame* sectionCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("studioSectionCard"));
    // The rule is tied to the object name. A bare QFrame rule would also draw the border around
    // the labels inside the card, since QLabel is a QFrame.
    card->setStyleSheet(QStringLiteral("QFrame#studioSectionCard { background: %1; border: 1px solid %2; border-radius: 16px; }")
                            .arg(AppTheme::surfaceOf(parent).name(), AppTheme::borderOf(parent).name()));
    // The layout is installed on the card itself, so a caller adds its content through
    // card->layout().
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    return card;
}

QWidget* sectionHeader(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
{
    const QColor muted = AppTheme::textMutedOf(parent);
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("studioSectionHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto* glyph = new QLabel(header);
    glyph->setPixmap(glyphIcon(icon, muted, 19).pixmap(19, 19));
    glyph->setFixedSize(22, 22);
    glyph->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    // Top alignment keeps the glyph beside the first line when the title or the subtitle wraps.
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto* heading = new QLabel(title, header);
    heading->setObjectName(QStringLiteral("studioSectionTitle"));
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size: 14.5pt; font-weight: 800; color: %1; background: transparent; border: none;")
                               .arg(AppTheme::textOf(parent).name()));
    auto* sub = new QLabel(subtitle, header);
    sub->setObjectName(QStringLiteral("studioSectionSubtitle"));
    sub->setWordWrap(true);
    sub->setStyleSheet(QStringLiteral("font-size: 12pt; color: %1; background: transparent; border: none;").arg(muted.name()));
    texts->addWidget(heading);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    return header;
}

QString neutralFieldStyle(const QWidget* context)
{
    return QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 10px; padding: 0 10px; color: %3;"
                          " font-size: 13pt; font-weight: 600; min-height: 44px; }"
                          "QLineEdit:focus { border: 1.5px solid #2563EB; }")
               .arg(AppTheme::panelRecessedOf(context).name(), AppTheme::borderOf(context).name(), AppTheme::textOf(context).name());
}

// Caption and edit are both children of the row, so placing, hiding or deleting the row takes the
// field along. The returned struct owns nothing: the row belongs to `parent`.
TextField textField(const QString& label, const QString& hint, const QString& icon, QWidget* parent)
{
    const QColor muted = AppTheme::textMutedOf(parent);
    TextField field;
    field.row = new QWidget(parent);
    auto* column = new QVBoxLayout(field.row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* caption = new QLabel(label, field.row);
    caption->setObjectName(QStringLiteral("studioFieldLabel"));
    caption->setStyleSheet(QStringLiteral("font-size: 11pt; font-weight: 700; color: %1; background: transparent; border: none;").arg(muted.name()));
    column->addWidget(caption);
    field.edit = new QLineEdit(field.row);
    field.edit->setPlaceholderText(hint);
    field.edit->setAccessibleName(label);
    field.edit->setStyleSheet(neutralFieldStyle(parent));
    field.edit->setMinimumHeight(44);
    // The hint takes the muted colour at 65 % opacity, which sets it apart from typed text.
    QColor hintColour = muted;
    hintColour.setAlphaF(0.65);
    QPalette palette = field.edit->palette();
    palette.setColor(QPalette::PlaceholderText, hintColour);
    field.edit->setPalette(palette);
    if (!icon.isEmpty())
        field.edit->addAction(glyphIcon(icon, muted, 17), QLineEdit::LeadingPosition);
    // Repeats the 13pt and weight 600 of neutralFieldStyle (DemiBold is 600), so the two have to
    // be changed together.
    QFont f = field.edit->font();
    f.setPointSizeF(13);
    f.setWeight(QFont::DemiBold);
    field.edit->setFont(f);
    column->addWidget(field.edit);
    return field;
}

TextField identityField(VisualIdentityStudioState& state, StudioText which, const QString& label, const QString& hint,
                        const QString& icon, QWidget* parent)
{
    TextField field = textField(label, hint, icon, parent);
    field.edit->setText(state.text(which));
    // setText leaves the cursor at the end, which would scroll a long text to its tail; at 0 the
    // field shows its beginning.
    field.edit->setCursorPosition(0);
    QLineEdit* edit = field.edit;
    // textEdited fires for the user's typing but not for setText, so a text coming from the state
    // is not sent back to it. `state` is the context object, which ends the connection when the
    // state is destroyed.
    QObject::connect(edit, &QLineEdit::textEdited, &state, [&state, which](const QString& text) { state.setText(which, text); });
    QObject::connect(&state, &VisualIdentityStudioState::textChanged, edit, [&state, which, edit](StudioText changed) {
        // Text that the field already shows is left alone: setting it again while the user types
        // in the middle of a word would throw the cursor to the end.
        if (changed == which && edit->text() != state.text(which))
            edit->setText(state.text(which));
    });
    return field;
}

void releaseKeyboardLater(QWidget* dialog)
{
    VirtualKeyboardProvider* found = VirtualKeyboardProvider::of(dialog->parentWidget() ? dialog->parentWidget() : dialog);
    if (!found)
        return;
    QPointer<VirtualKeyboardProvider> keyboard(found);
    // The fields are collected now, while the dialog still stands. The guarded pointers turn null
    // if it is deleted before the timer fires.
    QList<QPointer<QLineEdit>> fields;
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
        fields.append(field);
    // A zero timer runs on the next pass of the event loop. With the provider as its context, the
    // call is dropped if the provider goes first.
    QTimer::singleShot(0, found, [keyboard, fields] {
        if (!keyboard)
            return;
        // A field is detached only if it is the one the keyboard is typing into, so a field
        // outside the dialog keeps its attachment. The hide below happens either way.
        for (const QPointer<QLineEdit>& field : fields)
            if (field && keyboard->activeController() == field.data())
                keyboard->detach(field.data());
        keyboard->hide();
    });
}

} // namespace StudioLook

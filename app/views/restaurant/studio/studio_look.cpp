#include "views/restaurant/studio/studio_look.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/studio/studio_state.h"

namespace StudioLook {

QColor accent(const QWidget* context)
{
    return AppTheme::isDarkContext(context) ? QColor(0xFF2563EB) : QColor(0xFF0F172A);
}

const QStringList& swatchHexes()
{
    static const QStringList swatches = {
        QStringLiteral("#E11D48"), QStringLiteral("#DC2626"), QStringLiteral("#EA580C"), QStringLiteral("#F59E0B"),
        QStringLiteral("#FBBF24"), QStringLiteral("#16A34A"), QStringLiteral("#10B981"), QStringLiteral("#0D9488"),
        QStringLiteral("#0EA5E9"), QStringLiteral("#2563EB"), QStringLiteral("#7C3AED"), QStringLiteral("#DB2777"),
        QStringLiteral("#B45309"), QStringLiteral("#0F172A"),
    };
    return swatches;
}

QFrame* sectionCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("studioSectionCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);
    return card;
}

QWidget* sectionHeader(const QString& icon, const QString& title, const QString& subtitle, QWidget* parent)
{
    Q_UNUSED(icon);
    auto* header = new QWidget(parent);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(title, header));
    column->addWidget(new QLabel(subtitle, header));
    return header;
}

TextField textField(const QString& label, const QString& hint, const QString& icon, QWidget* parent)
{
    Q_UNUSED(icon);
    TextField field;
    field.row = new QWidget(parent);
    auto* column = new QVBoxLayout(field.row);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(label, field.row));
    field.edit = new QLineEdit(field.row);
    field.edit->setPlaceholderText(hint);
    column->addWidget(field.edit);
    return field;
}

TextField identityField(VisualIdentityStudioState& state, StudioText which, const QString& label, const QString& hint,
                        const QString& icon, QWidget* parent)
{
    TextField field = textField(label, hint, icon, parent);
    field.edit->setText(state.text(which));
    QLineEdit* edit = field.edit;
    QObject::connect(edit, &QLineEdit::textEdited, &state, [&state, which](const QString& text) { state.setText(which, text); });
    QObject::connect(&state, &VisualIdentityStudioState::textChanged, edit, [&state, which, edit](StudioText changed) {
        if (changed == which && edit->text() != state.text(which))
            edit->setText(state.text(which));
    });
    return field;
}

} // namespace StudioLook

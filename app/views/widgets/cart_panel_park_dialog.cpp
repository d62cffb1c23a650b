/*
 * Builds a modal form with a name and a note field, and closes as accepted or rejected. The Enter
 * key in either field and the confirm button both lead to confirm(), while the cancel button
 * rejects. Nothing is parked here: the caller reads name() and note() from the dialog, so it must
 * still exist at that point.
 */
#include "views/widgets/cart_panel_park_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Adds a caption and its input to the column and returns the input. Both widgets belong to the
// parent; the object name lets the field be found from outside.
QLineEdit* field(QWidget* parent, QVBoxLayout* column, const QString& icon, const QString& caption, const char* name)
{
    auto* label = new QLabel(iconBeforeWords(icon, caption, QStringLiteral("  ")), parent);
    useIconFallback(label);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    column->addWidget(label);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumHeight(44);
    column->addWidget(edit);
    return edit;
}

} // namespace

CartPanelParkDialog::CartPanelParkDialog(const QString& initialName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("parkOrderDialog"));
    setWindowTitle(QStringLiteral("Mettre le ticket en attente"));
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(10);
    // The label is rich text, so that only the icon takes the orange colour.
    auto* title = new QLabel(QStringLiteral("<span style='color:%1'>%2</span>&nbsp;&nbsp;Mettre le ticket en attente")
                                 .arg(AppTheme::accentOrangeOf(this).name(), iconText(QStringLiteral("pause_circle"))),
                             this);
    title->setObjectName(QStringLiteral("parkOrderTitle"));
    useIconFallback(title);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    title->setFont(bold);
    useIconFallback(title);
    outer->addWidget(title);

    auto* scroll = new QScrollArea(this);
    // The content follows the width of the scroll area, up to the 420 pixels set below, and
    // scrolls when the height is short.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    content->setMaximumWidth(420);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    _nameField = field(content, column, QStringLiteral("receipt"), QStringLiteral("Référence ou nom du ticket"), "parkOrderName");
    _nameField->setText(initialName);
    _noteField = field(content, column, QStringLiteral("sticky_note_2"), QStringLiteral("Note courte (optionnelle)"), "parkOrderNote");
    _noteField->setPlaceholderText(QStringLiteral("ex. Client revient dans 5 min, veste bleue…"));
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    connect(_nameField, &QLineEdit::returnPressed, this, &CartPanelParkDialog::confirm);
    connect(_noteField, &QLineEdit::returnPressed, this, &CartPanelParkDialog::confirm);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("parkOrderCancel"));
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this));
    // Enter in a field already calls confirm(). An auto-default button in a QDialog would be
    // pressed by the same key, so it is off for both buttons.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto* confirmButton = new QPushButton(iconBeforeWords(QStringLiteral("pause_circle"), QStringLiteral("Mettre en attente"), QStringLiteral("  ")), this);
    confirmButton->setObjectName(QStringLiteral("park_order_confirm_btn"));
    styleButton(confirmButton, AppTheme::accentBlueOf(nullptr), Qt::white, 48, std::nullopt, true);
    useIconFallback(confirmButton);
    confirmButton->setAutoDefault(false);
    connect(confirmButton, &QPushButton::clicked, this, &CartPanelParkDialog::confirm);
    buttons->addWidget(confirmButton);
    outer->addLayout(buttons);
    resize(460, 300);
    // The focus moves once the event loop runs, after this constructor has finished. It goes to
    // the note because the name is already filled in. The timer is tied to the field and lapses if
    // the field is destroyed first.
    QTimer::singleShot(0, _noteField, [this] { _noteField->setFocus(); });
}

// May be empty: confirm() accepts blank fields, so a caller that needs a name must check for it.
QString CartPanelParkDialog::name() const
{
    return _nameField->text().trimmed();
}

// A note of spaces alone comes back empty, the same as no note.
QString CartPanelParkDialog::note() const
{
    return _noteField->text().trimmed();
}

// The click sounds first, while the dialog is still open; accept() then closes it with the
// accepted result.
void CartPanelParkDialog::confirm()
{
    playClick(this);
    accept();
}

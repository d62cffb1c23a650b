/*
 * Shared building blocks for dialogs: shell options sized to the parent window, section titles,
 * text fields, an error banner and an on-screen keyboard. A dialog takes its options from here
 * first, then adds the pieces to its own layout. The banner is created hidden and driven through
 * setError, and the keyboard made by fieldKeyboard is what keyboardOnTap attaches fields to.
 */
#include "views/management/repair_order_dialog_frame.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "config/app_theme.h"
#include "views/widgets/cart_panel_support.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"
#include "views/widgets/layout_aligned_label.h"

using namespace CartViews;

namespace GarageDialogFrame {

// Leaves 24 pixels of the window free, within 300 and maxWidth: a 400-pixel window with a maximum
// of 560 gives 376. maxWidth must be at least 300, as std::clamp needs its bounds in order.
// Without a parent, 1280 stands in for the window.
int widthFor(const QWidget* parent, int maxWidth)
{
    const int window = parent ? parent->window()->width() : 1280;
    return std::clamp(window - 24, 300, maxWidth);
}

PosDialogShell::Options options(const QWidget* parent, const QString& title, const QString& icon, const QColor& accent,
                                int maxWidth, double heightShare, int minHeight)
{
    PosDialogShell::Options o;
    o.title = title;
    o.iconName = icon;
    o.accent = accent;
    o.preferredWidth = widthFor(parent, maxWidth);
    const int window = parent ? parent->window()->height() : 900;
    // The minimum wins over the share: 80 % of a 600-pixel window is 480, but a minHeight of 520
    // gives 520.
    o.maximumHeight = std::max(minHeight, static_cast<int>(window * heightShare));
    o.showCloseButton = true;
    return o;
}

QWidget* sectionTitle(const QString& icon, const QString& text, QWidget* parent, QLabel** textOut)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(iconLabel(icon, 20, AppTheme::accentBlueOf(parent), row));
    auto* label = new QLabel(text, row);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(15);
    label->setFont(font);
    // Beside its icon in either direction, not against the buttons at the row's far end.
    alignAlongLayout(label, Qt::AlignLeading | Qt::AlignVCenter);
    layout->addWidget(label, 1);
    // textOut is optional; pass it when the title has to change later.
    if (textOut)
        *textOut = label;
    return row;
}

QLineEdit* lineField(const QString& name, const QString& hint, QWidget* parent)
{
    QLineEdit* edit = FormLook::textField(name, QString(), 48, parent);
    edit->setPlaceholderText(hint);
    return edit;
}

QPlainTextEdit* notesField(const QString& name, const QString& hint, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(hint);
    // Tab moves on to the next field instead of inserting a tab character.
    edit->setTabChangesFocus(true);
    const int line = QFontMetrics(edit->font()).lineSpacing();
    // Two lines of text plus 24 pixels for the frame and padding: a line spacing of 18 gives 60.
    edit->setFixedHeight(2 * line + 24);
    return edit;
}

// The caller places banner.box in its layout. Both widgets belong to the parent through Qt
// ownership, so the returned struct can be copied freely.
ErrorBanner errorBanner(QWidget* parent, const QString& name)
{
    ErrorBanner banner;
    const QColor red = AppTheme::accentRedOf(parent);
    banner.box = new QWidget(parent);
    banner.box->setObjectName(name + QStringLiteral("Box"));
    banner.box->setAttribute(Qt::WA_StyledBackground, true);
    // Selecting by object name keeps the border and background off the icon and label inside the
    // box.
    banner.box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                                  .arg(banner.box->objectName(), colourText(withAlpha(red, 0.10)), colourText(withAlpha(red, 0.45))));
    auto* row = new QHBoxLayout(banner.box);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(iconLabel(QStringLiteral("error_outline"), 20, red, banner.box), 0, Qt::AlignTop);
    banner.text = new QLabel(banner.box);
    banner.text->setObjectName(name);
    banner.text->setWordWrap(true);
    banner.text->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(colourText(red)));
    row->addWidget(banner.text, 1);
    banner.box->hide();
    return banner;
}

// An empty text hides the whole banner, so clearing an error is setError with an empty string.
void setError(const ErrorBanner& banner, const QString& text)
{
    banner.text->setText(text);
    banner.box->setVisible(!text.isEmpty());
}

DialogKeyboard* fieldKeyboard(PosDialogShell* dialog, int width)
{
    // The second size is the given width but at least 680: 500 gives 680, 800 stays 800.
    auto* keyboard = new DialogKeyboard(dialog, {width, std::max(width, 680), 0, 0});
    // The fields are looked up when the dialog finishes, so those added after this call are
    // included. The keyboard is the connection's context, which drops the connection if it is
    // destroyed first.
    QObject::connect(dialog, &QDialog::finished, keyboard, [keyboard, dialog] { keyboard->releaseLater(dialog->findChildren<QLineEdit*>()); });
    return keyboard;
}

void keyboardOnTap(DialogKeyboard* keyboard, QLineEdit* field, const QString& hint, bool numeric)
{
    // Without a keyboard or a provider the field is left as an ordinary one, so callers need no
    // check of their own.
    if (keyboard && keyboard->provider())
        ProductFormFields::attachOnTap(keyboard, field, hint, numeric);
}

} // namespace GarageDialogFrame

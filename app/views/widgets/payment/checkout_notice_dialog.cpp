/*
 * Builds a message dialog from a Content value: the text comes first, then the optional parts
 * (summary grid, framed detail, note), then a footer with the buttons. An empty field in Content
 * leaves its part out, so one class serves plain notices as well as two-button questions. The
 * buttons map straight to QDialog's accept and reject, and ask() turns that result into a bool for
 * callers that want an answer in one call.
 */
#include "views/widgets/payment/checkout_notice_dialog.h"

#include <algorithm>

#include <QFrame>
#include <QLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/payment/payment_ui.h"

CheckoutNoticeDialog::CheckoutNoticeDialog(const Content& content, QWidget* parent)
    : PosDialogShell({ content.title, QString(), content.iconName, content.accent, 520, std::nullopt, false }, parent)
{
    setObjectName(content.objectName);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    auto* text = PaymentUi::label(content.text, body, 14);
    text->setObjectName(QStringLiteral("noticeText"));
    column->addWidget(text);
    if (!content.rows.isEmpty()) {
        auto* box = new QFrame(body);
        box->setObjectName(QStringLiteral("noticeSummary"));
        PaymentUi::styleBox(box, AppTheme::borderOf(this));
        auto* grid = new QGridLayout(box);
        // Counts grid lines, not content rows: a divider takes a line of its own. With a divider
        // before the second row, the values are named noticeValue_0 and noticeValue_2.
        int r = 0;
        for (const Row& row : content.rows) {
            if (row.dividerBefore) {
                auto* line = new QFrame(box);
                line->setFrameShape(QFrame::HLine);
                grid->addWidget(line, r++, 0, 1, 2);
            }
            auto* l = PaymentUi::label(row.label, box, 13, row.bold);
            // Values are always bold; the row's own bold flag changes only the label.
            auto* v = PaymentUi::label(row.value, box, 13, true);
            v->setObjectName(QStringLiteral("noticeValue_%1").arg(r));
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A Row built without a colour holds an invalid QColor, which leaves the value in the
            // label's normal colour.
            if (row.colour.isValid())
                v->setStyleSheet(QStringLiteral("color: %1;").arg(PaymentUi::css(row.colour)));
            grid->addWidget(l, r, 0);
            grid->addWidget(v, r, 1);
            ++r;
        }
        column->addWidget(box);
    }
    if (!content.detail.isEmpty()) {
        auto* detail = PaymentUi::label(content.detail, body, 13);
        detail->setObjectName(QStringLiteral("noticeDetail"));
        // The style hint lets Qt fall back on another fixed-width family where this one is not
        // installed.
        QFont mono(QStringLiteral("DejaVu Sans Mono"));
        mono.setStyleHint(QFont::Monospace);
        mono.setPixelSize(13);
        detail->setFont(mono);
        // Selectable, so that the message can be copied out word for word.
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        detail->setStyleSheet(QStringLiteral("QLabel { color: %1; border: 1px solid %1; border-radius: 8px; padding: 8px; }").arg(PaymentUi::css(content.accent)));
        column->addWidget(detail);
    }
    if (!content.note.isEmpty()) {
        auto* note = PaymentUi::label(content.note, body, 12);
        note->setObjectName(QStringLiteral("noticeNote"));
        column->addWidget(note);
    }
    setBody(body);
    auto* footer = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    if (!content.cancelText.isEmpty()) {
        auto* cancel = new QPushButton(content.cancelText, footer);
        cancel->setObjectName(QStringLiteral("noticeCancel"));
        cancel->setMinimumWidth(110);
        PaymentUi::styleButton(cancel, AppTheme::borderOf(this), false, 48);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(cancel);
    }
    auto* confirm = new QPushButton(content.confirmText, footer);
    confirm->setObjectName(QStringLiteral("noticeConfirm"));
    confirm->setMinimumWidth(170);
    PaymentUi::styleButton(confirm, content.confirmColour, true, 48);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(confirm);
    setFooter(footer);
}

// Blocks until the dialog closes. The dialog lives on the stack, and any way out other than the
// confirmation button gives false.
bool CheckoutNoticeDialog::ask(QWidget* parent, const Content& content)
{
    CheckoutNoticeDialog dialog(content, parent);
    return dialog.exec() == QDialog::Accepted;
}

void CheckoutNoticeDialog::showEvent(QShowEvent* event)
{
    // The base class runs first because the width read below must be the settled one. The height
    // is capped at maximumHeight(), so a long text cannot stretch the dialog past its limit.
    PosDialogShell::showEvent(event);
    // Wrapped texts need their height at the dialog's final width, which the frame only knows now.
    if (layout() && layout()->hasHeightForWidth())
        resize(width(), std::min(layout()->totalHeightForWidth(width()), maximumHeight()));
}

/*
 * Builds a dialog on the stack, runs it to its end and only then reads the answer from its
 * widgets. The chips sit in an exclusive button group whose ids are positions in the list of
 * choices, which is how the checked chip leads back to its text. The entry "Autre" is recognised
 * by its exact text and brings up the free field. Control stays in a nested event loop meanwhile,
 * so the caller's panel and cart may have changed on return and must be checked again.
 */
#include "views/restaurant/widgets/order_reason_prompt.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/pos_dialog_shell.h"

using namespace CartViews;

std::optional<QString> promptOrderReason(QWidget* context, const QStringList& choices, const QString& message, const QString& title)
{
    // The code below reads the first choice and its button unchecked, so an empty list has to
    // leave here.
    if (choices.isEmpty())
        return std::nullopt;
    QWidget* window = context ? context->window() : nullptr;
    const int screenWidth = window ? window->width() : 800;
    // A window 1366 wide gives 1286, cut to 380; one 300 wide gives 220, raised to 240. The shell
    // is then asked for 100 more.
    const int width = std::clamp(screenWidth - 80, 240, 380);
    const QColor red = QColor::fromRgba(OrderPanelStyle::red);
    PosDialogShell dialog({title, QString(), QStringLiteral("edit_note"), red, width + 100, std::nullopt, true}, window);
    dialog.setObjectName(QStringLiteral("orderReasonPrompt"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(10);
    if (!message.isEmpty()) {
        auto* text = new QLabel(message, body);
        text->setObjectName(QStringLiteral("orderReasonMessage"));
        text->setWordWrap(true);
        column->addWidget(text);
    }
    // Two chips a row: the longest preset reasons ("Client VIP / Fidélité") fit whole at the
    // narrowest width.
    auto* chips = new QGridLayout;
    chips->setSpacing(8);
    auto* group = new QButtonGroup(body);
    group->setExclusive(true);
    const QColor accent = AppTheme::accentBlueOf(context);
    for (int i = 0; i < choices.size(); ++i) {
        auto* chip = new QPushButton(choices.at(i), body);
        chip->setObjectName(QStringLiteral("orderReasonChip"));
        chip->setCheckable(true);
        chip->setMinimumHeight(44);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 22px; padding: 0 12px; font-weight: 600; }"
                                           "QPushButton:checked { background: %4; color: white; border-color: %4; }"
                                           "QPushButton:focus { border: 2px solid %4; }")
                                .arg(colourText(AppTheme::cardOf(context)), colourText(AppTheme::textOf(context)), colourText(AppTheme::borderOf(context)),
                                     colourText(accent)));
        // The id is the index into `choices`. The fifth reason, index 4, lands in row 2, column 0.
        group->addButton(chip, i);
        chips->addWidget(chip, i / 2, i % 2);
    }
    column->addLayout(chips);
    auto* other = new QLineEdit(body);
    other->setObjectName(QStringLiteral("orderReasonOther"));
    other->setPlaceholderText(QStringLiteral("Précisez le motif..."));
    other->setMinimumHeight(44);
    other->hide();
    column->addWidget(other);
    dialog.setBody(body);

    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    row->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("orderReasonCancel"));
    styleButton(cancel, AppTheme::cardOf(context), AppTheme::textOf(context), 44, AppTheme::borderOf(context));
    auto* confirm = new QPushButton(QStringLiteral("Confirmer"), footer);
    confirm->setObjectName(QStringLiteral("orderReasonConfirm"));
    styleButton(confirm, red, Qt::white, 44, std::nullopt, true);
    confirm->setMinimumWidth(120);
    row->addWidget(cancel);
    row->addWidget(confirm);
    dialog.setFooter(footer);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(other, &QLineEdit::returnPressed, &dialog, &QDialog::accept);
    const QString autre = QStringLiteral("Autre");
    // The captured references stay valid because exec() runs inside this function, while the
    // locals still exist.
    QObject::connect(group, &QButtonGroup::idClicked, &dialog, [&, context](int id) {
        playClick(context);
        const bool free = choices.at(id) == autre;
        other->setVisible(free);
        if (free)
            other->setFocus();
    });
    group->button(0)->setChecked(true);
    // setChecked() does not emit idClicked, so a list that starts with "Autre" needs its field
    // shown by hand.
    if (choices.first() == autre)
        other->show();
    // With a reason already checked, Enter alone is enough to confirm the first one.
    confirm->setDefault(true);
    confirm->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // checkedId() is -1 when no chip is checked; the lower bound turns that into the first reason
    // instead of an invalid index.
    const QString chosen = choices.at(std::max(0, group->checkedId()));
    // Only the checked chip counts: text typed under "Autre" before going back to a preset reason
    // is ignored.
    if (chosen != autre)
        return chosen;
    const QString typed = other->text().trimmed();
    return typed.isEmpty() ? autre : typed;
}

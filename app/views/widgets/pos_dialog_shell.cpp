#include "views/widgets/pos_dialog_shell.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/layout_aligned_label.h"
#include "utils/material_icons.h"

namespace {

constexpr char kSightCompanion[] = "kavriSightCompanion";

QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

// The field with the lines of text laid out right under it (its hint, its error): they tell
// what to type, so they come into sight with it.
QRect fieldWithNotes(QWidget* field, QWidget* page)
{
    QRect box(field->mapTo(page, QPoint(0, 0)), field->size());
    auto* column = field->parentWidget() ? qobject_cast<QBoxLayout*>(field->parentWidget()->layout()) : nullptr;
    if (!column || (column->direction() != QBoxLayout::TopToBottom))
        return box;
    for (int at = column->indexOf(field) + 1; at > 0 && at < column->count(); ++at) {
        auto* note = qobject_cast<QLabel*>(column->itemAt(at)->widget());
        if (!note)
            break;
        if (note->isVisible())
            box |= QRect(note->mapTo(page, QPoint(0, 0)), note->size());
    }
    return box;
}

} // namespace

PosDialogShell::PosDialogShell(Options options, QWidget* parent)
    : QDialog(parent)
    , _options(std::move(options))
{
    setObjectName(QStringLiteral("posDialogShell"));
    setWindowTitle(_options.title);
    const QSize window = parent ? parent->window()->size() : QSize(1366, 768);
    _compact = isCompactWindow(window);

    auto* outer = new QVBoxLayout(this);
    _outer = outer;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    const QColor recessed = AppTheme::panelRecessedOf(this);
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("posDialogShellHeader"));
    header->setStyleSheet(QStringLiteral("#posDialogShellHeader { background: %1; border-bottom: 1px solid %2; }")
                              .arg(colourText(recessed), colourText(AppTheme::borderOf(this))));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, _compact ? 8 : 12, 12, _compact ? 8 : 12);
    headerRow->setSpacing(12);

    const int square = _compact ? 32 : 40;
    _iconLabel = new QLabel(header);
    _iconLabel->setObjectName(QStringLiteral("posDialogShellIcon"));
    _iconLabel->setFixedSize(square, square);
    _iconLabel->setAlignment(Qt::AlignCenter);
    QColor tint = _options.accent.isValid() ? _options.accent : AppTheme::accentBlueOf(this);
    QColor tintBg = tint;
    tintBg.setAlphaF(0.12);
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(_compact ? 18 : 22);
    _iconLabel->setFont(iconFont);
    _iconLabel->setText(MaterialIcons::named(_options.iconName).text());
    _iconLabel->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;")
                                  .arg(colourText(tint), colourText(tintBg)));
    headerRow->addWidget(_iconLabel);

    auto* titles = new QVBoxLayout();
    titles->setSpacing(2);
    _titleLabel = new ElidingLabel(_options.title, header);
    _titleLabel->setObjectName(QStringLiteral("posDialogShellTitle"));
    QFont titleFont = _titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(_compact ? 15 : 17);
    _titleLabel->setFont(titleFont);
    _titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(this))));
    _titleLabel->setMinimumWidth(0);
    _titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(_titleLabel);
    _subtitleLabel = new ElidingLabel(_options.subtitle, header);
    _subtitleLabel->setObjectName(QStringLiteral("posDialogShellSubtitle"));
    _subtitleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textSubtleOf(this))));
    _subtitleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _subtitleLabel->setVisible(!_options.subtitle.isEmpty());
    titles->addWidget(_subtitleLabel);
    // Beside the icon in either direction: a French title keeps to its own left otherwise,
    // under Arabic across the header from its icon, against the close button.
    alignAlongLayout(_titleLabel, Qt::AlignLeading | Qt::AlignVCenter);
    alignAlongLayout(_subtitleLabel, Qt::AlignLeading | Qt::AlignVCenter);
    headerRow->addLayout(titles, 1);

    _headerActions = new QHBoxLayout();
    _headerActions->setSpacing(8);
    headerRow->addLayout(_headerActions);

    if (_options.showCloseButton) {
        auto* close = new QToolButton(header);
        close->setObjectName(QStringLiteral("posDialogShellClose"));
        close->setToolTip(QStringLiteral("Fermer"));
        close->setFont(iconFont);
        close->setText(MaterialIcons::named(QStringLiteral("close")).text());
        close->setMinimumSize(40, 40);
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        headerRow->addWidget(close);
    }
    outer->addWidget(header);

    _bodyHolder = new QVBoxLayout();
    _bodyHolder->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(_bodyHolder, 1);

    auto* footerBar = new QFrame(this);
    footerBar->setObjectName(QStringLiteral("posDialogShellFooter"));
    footerBar->setStyleSheet(QStringLiteral("#posDialogShellFooter { background: %1; border-top: 1px solid %2; }")
                                 .arg(colourText(recessed), colourText(AppTheme::borderOf(this))));
    _footerHolder = new QVBoxLayout(footerBar);
    _footerHolder->setContentsMargins(16, 10, 16, 10);
    outer->addWidget(footerBar);
    // No footer given, no footer bar.
    footerBar->hide();
}

void PosDialogShell::setBody(QWidget* body)
{
    if (_body)
        _body->deleteLater();
    _body = body;
    if (body)
        _bodyHolder->addWidget(body);
}

void PosDialogShell::setFooter(QWidget* footer)
{
    if (_footer)
        _footer->deleteLater();
    _footer = footer;
    if (footer)
        _footerHolder->addWidget(footer);
    _footerHolder->parentWidget()->setVisible(footer != nullptr);
}

void PosDialogShell::addHeaderAction(QWidget* action)
{
    _headerActions->addWidget(action);
}

void PosDialogShell::setBottomPanel(QWidget* panel)
{
    if (_bottomPanel)
        _bottomPanel->deleteLater();
    _bottomPanel = panel;
    if (panel)
        _outer->addWidget(panel);
}

QSize PosDialogShell::sizeFor(QSize window, int keyboardInset, int preferredWidth, std::optional<int> maximumHeight)
{
    const int insetX = window.width() >= 600 ? 16 : 12;
    const int insetY = window.height() >= 500 ? 16 : 8;
    const int availableWidth = std::max(240, window.width() - 2 * insetX);
    const int availableHeight = std::max(220, window.height() - keyboardInset - 2 * insetY);
    const int width = std::min(preferredWidth, availableWidth);
    const int cap = std::min(maximumHeight.value_or(availableHeight), availableHeight);
    return {width, cap};
}

QWidget* PosDialogShell::hostWindow() const
{
    // A dialog opened over another dialog fits the application's window, not the dialog under
    // it: a statement over the customer picker would otherwise be held to the picker's height.
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    while (host && qobject_cast<QDialog*>(host) && host->parentWidget())
        host = host->parentWidget()->window();
    return host;
}

void PosDialogShell::fitToWindow()
{
    QSize window;
    if (QWidget* host = hostWindow())
        window = host->size();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        window = screen->availableSize();
    else
        window = QSize(1366, 768);
    const QSize size = sizeFor(window, keyboardInset(), _options.preferredWidth, _options.maximumHeight);
    setFixedWidth(size.width());
    setMaximumHeight(size.height());
    // As tall as the content asks, up to what the window leaves, rather than squeezed below
    // its minimum although the window had room.
    const int wanted = contentHeight(this, size.width());
    resize(size.width(), std::clamp(wanted, std::min(minimumHeight(), size.height()), size.height()));
    // Centred over the window it belongs to, which keeps the outer inset on every side.
    if (QWidget* host = hostWindow()) {
        const QRect area = host->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    keepTypedFieldInSight();
}

void PosDialogShell::keepTypedFieldInSight()
{
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget()); field && isAncestorOf(field))
        keepInSight(field);
}

void PosDialogShell::keepInSight(QWidget* field)
{
    // The whole box, not only the text cursor that Qt's ensureWidgetVisible() takes for a line
    // edit (a field cut in half by the keys would pass). Innermost first: an outer area then
    // scrolls to the inner one as it now stands.
    for (QWidget* above = field->parentWidget(); above && !above->isWindow(); above = above->parentWidget()) {
        auto* scroll = qobject_cast<QScrollArea*>(above);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(field))
            continue;
        QRect box = fieldWithNotes(field, scroll->widget());
        const auto companion = field->property(kSightCompanion).value<QPointer<QWidget>>();
        if (companion && companion->isVisible() && scroll->widget()->isAncestorOf(companion))
            box |= QRect(companion->mapTo(scroll->widget(), QPoint(0, 0)), companion->size());
        const QSize room = scroll->viewport()->size();
        // Of a box taller than the view, its top (the field's own, its notes coming after).
        const int shown = std::clamp(box.height(), 0, std::max(0, room.height() - 16));
        scroll->ensureVisible(box.center().x(), box.top() + shown / 2, std::min(box.width() / 2, room.width() / 2), shown / 2 + 8);
    }
}

void PosDialogShell::keepInSightWith(QWidget* field, QWidget* companion)
{
    field->setProperty(kSightCompanion, QVariant::fromValue(QPointer<QWidget>(companion)));
}

int PosDialogShell::contentHeight(QWidget* dialog, int width)
{
    // The layout settles first: a panel just hidden still holds the minimum height up.
    QLayout* layout = dialog->layout();
    if (layout)
        layout->activate();
    if (layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    return dialog->sizeHint().height();
}

int PosDialogShell::keyboardInset() const
{
    // The docked on-screen keyboard of the root window, when it is up. A dialog is a child of
    // that window too: its own keyboard, or another dialog's, is not docked there.
    QWidget* host = hostWindow();
    if (!host)
        return 0;
    for (QWidget* keyboard : host->findChildren<QWidget*>(QStringLiteral("virtualKeyboardPanel"))) {
        if (keyboard->window() == host && keyboard->isVisible())
            return keyboard->height();
    }
    return 0;
}

void PosDialogShell::showEvent(QShowEvent* event)
{
    fitToWindow();
    QDialog::showEvent(event);
}

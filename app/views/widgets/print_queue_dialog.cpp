/*
 * Shows the print jobs of the service as cards and turns taps and keys on them into service calls,
 * then into messages for the cashier. When the service announces a change, rebuild reads the job
 * list again and hands it to the model, which the delegate paints. An action starts from a row,
 * switches at once to the job's id, holds the card busy and frees it when the service has
 * answered. Answers can come after the dialog has closed, so the callbacks test a QPointer and
 * _closed before touching it. A second dialog picks the printer for a reroute.
 */
#include "views/widgets/print_queue_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/hardware/print_queue_service.h"
#include "utils/log.h"
#include "utils/material_icons.h"
#include "views/widgets/print_queue_dialog_model.h"
#include "views/widgets/cell_mirror.h"

namespace {

// Keeps the alpha in the text, as #AARRGGBB, which Qt style sheets read: a fill with alpha 30
// starts with #1e. The plain name() would drop it and paint the fill opaque.
QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

QString titleFor(int count)
{
    return QStringLiteral("File d'impression (") + QString::number(count) + QLatin1Char(')');
}

// One colour gives the text, the border and, at alpha 30 of 255 (about 12 %), the fill. The parent
// owns the button and also supplies the theme for the disabled colour.
QPushButton* actionButton(const QString& text, const QColor& colour, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %1; border-radius: 8px;"
                                         " padding: 0 16px; font-weight: bold; }"
                                         "QPushButton:focus { border-width: 2px; }"
                                         "QPushButton:disabled { color: %3; border-color: %3; }")
                              .arg(colourText(colour), colourText(QColor(colour.red(), colour.green(), colour.blue(), 30)),
                                   colourText(AppTheme::textSubtleOf(parent))));
    return button;
}

} // namespace

// Builds the widgets before the first rebuild, which uses the list, pages, model and header button
// without null checks. setReroutePicker can swap the default picker for another function.
PrintQueueDialog::PrintQueueDialog(PrintQueueService& queue, QWidget* parent)
    : PosDialogShell(Options{titleFor(int(queue.jobs().size())), QStringLiteral("Reprise automatique en cas de bourrage ou coupure réseau"),
                             QStringLiteral("print"), AppTheme::primaryGreenOf(parent), 640, 720, true},
                     parent)
    , _queue(queue)
    , _picker(&PrintQueueReroutePicker::pick)
{
    setObjectName(QStringLiteral("print_queue_dialog"));
    _retryAllButton = actionButton(QStringLiteral("Tout réessayer"), AppTheme::accentBlueOf(this), this);
    _retryAllButton->setObjectName(QStringLiteral("print_queue_retry_all"));
    _retryAllButton->setToolTip(QStringLiteral("Tout réessayer"));
    connect(_retryAllButton, &QPushButton::clicked, this, &PrintQueueDialog::retryAll);
    addHeaderAction(_retryAllButton);

    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    // rebuild selects pages by number: 0 is the empty notice, 1 the list. The numbers come from
    // the order of the addWidget calls, so a page added earlier would shift both.
    _pages = new QStackedWidget(body);

    auto* empty = new QWidget(_pages);
    empty->setObjectName(QStringLiteral("print_queue_empty"));
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    auto* check = new QLabel(MaterialIcons::named(QStringLiteral("check_circle")).text(), empty);
    QFont iconFont(MaterialIcons::fontFamily());
    iconFont.setPixelSize(56);
    check->setFont(iconFont);
    check->setAlignment(Qt::AlignCenter);
    check->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::primaryGreenOf(this))));
    auto* emptyTitle = new QLabel(QStringLiteral("Aucune impression en échec"), empty);
    QFont titleFont = emptyTitle->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(17);
    emptyTitle->setFont(titleFont);
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto* emptyText = new QLabel(QStringLiteral("Tous les tickets de caisse et bons cuisine ont été imprimés."), empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setWordWrap(true);
    emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    emptyLayout->addWidget(check);
    emptyLayout->addWidget(emptyTitle);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();
    _pages->addWidget(empty);

    _model = new PrintQueueJobModel(this);
    _list = new QListView(_pages);
    auto* delegate = new PrintQueueJobDelegate(_list);
    _list->setObjectName(QStringLiteral("print_queue_list"));
    _list->setModel(_model);
    _list->setItemDelegate(delegate);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setResizeMode(QListView::Adjust);
    _list->setMinimumHeight(430);
    _list->installEventFilter(this);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The handlers look the row up in the model at once, before a reload can move it. Whatever is
    // neither retry nor reroute deletes the job, so a new Action value needs its own branch here.
    connect(delegate, &PrintQueueJobDelegate::actionTriggered, this, [this](int row, PrintQueueJobDelegate::Action action) {
        if (action == PrintQueueJobDelegate::Action::retry)
            retryJob(row);
        else if (action == PrintQueueJobDelegate::Action::reroute)
            rerouteJob(row);
        else
            discardJob(row);
    });
    _pages->addWidget(_list);
    layout->addWidget(_pages, 1);

    // Sits below the pages and not in the list page, so a message stays readable when the last job
    // leaves and the empty notice takes over.
    _snack = new QLabel(body);
    _snack->setObjectName(QStringLiteral("print_queue_snack"));
    _snack->setWordWrap(true);
    _snack->setMinimumHeight(40);
    _snack->hide();
    layout->addWidget(_snack);
    setBody(body);

    // Connected before refresh, so a change announced by it reaches rebuild. The rebuild in
    // between shows the jobs the service already holds.
    connect(&_queue, &PrintQueueService::changed, this, &PrintQueueDialog::rebuild);
    rebuild();
    _queue.refresh();
}

// The dialog lives on the stack and is destroyed when openFor returns, while service calls it
// started may still be running. That is why the callbacks hold a QPointer.
void PrintQueueDialog::openFor(QWidget* context, PrintQueueService& queue)
{
    PrintQueueDialog dialog(queue, context);
    dialog.exec();
}

// QDialog's accept and reject both end here. The mark covers the time between closing and
// destruction, when a QPointer is not yet null, for example while the reroute picker's event loop
// still runs on top. It is not cleared again: an instance serves one opening.
void PrintQueueDialog::done(int result)
{
    _closed = true;
    PosDialogShell::done(result);
}

// Returning true stops the key here. Otherwise the list would handle it too, and an Enter left
// unused would reach QDialog, which presses its default button. With no current card the row is -1
// and the key goes its normal way.
bool PrintQueueDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = _list->currentIndex().isValid() ? _list->currentIndex().row() : -1;
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            retryJob(row);
            return true;
        }
        if (row >= 0 && key == Qt::Key_Delete) {
            discardJob(row);
            return true;
        }
    }
    return PosDialogShell::eventFilter(watched, event);
}

// Brings the list, page, header button and title in line with the service and _retryingAll. The
// current id, row and scroll offset must be read before setJobs, because the model reset
// invalidates the view's current index.
void PrintQueueDialog::rebuild()
{
    const QList<PrintJob> jobs = _queue.jobs();
    // The reload resets the list: the keyboard stays on a card, the same job while it is queued,
    // else the one now in its place (the first one when none was chosen yet).
    const QModelIndex current = _list->currentIndex();
    const QString currentId = current.isValid() ? current.data(PrintQueueJobModel::JobIdRole).toString() : QString();
    qsizetype currentRow = current.isValid() ? current.row() : 0;
    // The automatic retry reloads the list while the cashier looks at a card further down: the
    // cards stay where they were scrolled, or the tap meant for one lands on another (its
    // "Supprimer" deleting a ticket still to print). Only the keyboard moves the view to its card.
    QScrollBar* bar = _list->verticalScrollBar();
    const int scrolled = bar->value();
    _model->setJobs(jobs);
    // If the job is still there, its new row wins; if not, the old row number stays and is capped
    // below. With row 4 of five current and that job gone, four remain and min(4, 3) selects row
    // 3.
    for (qsizetype i = 0; i < jobs.size(); ++i)
        if (!currentId.isEmpty() && jobs.at(i).id == currentId)
            currentRow = i;
    if (!jobs.isEmpty()) {
        // With auto-scroll on, setCurrentIndex would scroll to the card it selects and lose the
        // kept position. The old setting comes back afterwards, so the arrow keys go on moving the
        // view.
        const bool followsCurrent = _list->hasAutoScroll();
        _list->setAutoScroll(false);
        _list->setCurrentIndex(_model->index(int(std::min(currentRow, jobs.size() - 1))));
        _list->setAutoScroll(followsCurrent);
        // A reset leaves the layout for later, and a scroll bar limits its value to its present
        // range. Laying out now gives it the range of the new list; if that is shorter, the old
        // offset stops at the end.
        _list->doItemsLayout();
        bar->setValue(scrolled);
    }
    const bool empty = jobs.isEmpty();
    _pages->setCurrentIndex(empty ? 0 : 1);
    _retryAllButton->setVisible(!empty);
    _retryAllButton->setEnabled(!_retryingAll);
    _retryAllButton->setText(_retryingAll ? QStringLiteral("Relance…") : QStringLiteral("Tout réessayer"));
    // This label and the icon below are not created here but found by object name; if a name does
    // not match, that part stays as it was.
    if (auto* title = findChild<QLabel*>(QStringLiteral("posDialogShellTitle")))
        title->setText(titleFor(int(jobs.size())));
    if (auto* icon = findChild<QLabel*>(QStringLiteral("posDialogShellIcon"))) {
        QColor tint = empty ? AppTheme::primaryGreenOf(this) : AppTheme::accentRedOf(this);
        QColor background = tint;
        background.setAlphaF(0.12);
        icon->setText(MaterialIcons::named(empty ? QStringLiteral("print") : QStringLiteral("print_disabled")).text());
        icon->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;").arg(colourText(tint), colourText(background)));
    }
}

void PrintQueueDialog::showMessage(const QString& text, bool error)
{
    _lastMessage = text;
    _lastMessageIsError = error;
    const QColor background = error ? AppTheme::accentRedOf(this) : AppTheme::textOf(this);
    const QColor foreground = error ? QColor(Qt::white) : AppTheme::surfaceOf(this);
    _snack->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px; padding: 8px 12px; }")
                              .arg(colourText(background), colourText(foreground)));
    _snack->setText(text);
    _snack->show();
}

void PrintQueueDialog::setBusy(const QString& id, bool busy)
{
    _model->setBusy(id, busy);
}

// The row serves only to find the job. The list may have been reloaded when the answer comes, so
// the callbacks work with copies of the id, name and target. An unknown row or a busy card is
// ignored without a message.
void PrintQueueDialog::retryJob(int row)
{
    const std::optional<PrintJob> job = _model->jobAt(row);
    if (!job || _model->isBusy(job->id))
        return;
    const QString reference = job->order_ref.value_or(QString()).trimmed();
    const QString shownAs = reference.isEmpty() ? PrintQueueService::labelForJobType(job->job_type) : reference;
    // The automatic retry (or "Tout réessayer") is sending it: its answer updates the list; a
    // second attempt would be refused, and was told as a failure.
    if (_queue.isSending(job->id)) {
        showMessage(QStringLiteral("Impression déjà en cours (") + shownAs + QStringLiteral(")."), false);
        return;
    }
    // Held before the service is called, so a second tap stops at the isBusy test above. Both
    // outcomes below must free the card, or it would go on refusing actions.
    setBusy(job->id, true);
    const QString target = job->target_printer;
    const QString id = job->id;
    // The queue outlives the dialog: a print still running when the dialog is closed finishes
    // there, and its answer then goes nowhere.
    const QPointer<PrintQueueDialog> self(this);
    // With the service as context the callbacks run in its thread and do not need the dialog
    // alive. False is told as a failed reprint; an exception goes to onFailed, which takes no
    // argument and so catches any type.
    _queue.retryJob(id)
        .then(&_queue, [self, id, shownAs, target](bool printed) {
            if (!self || self->_closed)
                return;
            if (printed)
                self->showMessage(QStringLiteral("Impression réussie (") + shownAs + QStringLiteral(")."), false);
            else
                self->showMessage(QStringLiteral("Échec de réimpression sur ") + target + QLatin1Char('.'), true);
            self->setBusy(id, false);
        })
        .onFailed(&_queue, [self, id] {
            qWarning() << "[PrintQueueDialog] retry failed with an error";
            if (self && !self->_closed)
                self->setBusy(id, false);
        });
}

// Sets the flag and rebuilds first, so the header button shows "Relance…" and is disabled before
// the service starts. Cards are not marked busy here: retryJob learns from isSending that a job is
// already on its way.
void PrintQueueDialog::retryAll()
{
    if (_retryingAll)
        return;
    _retryingAll = true;
    rebuild();
    const QPointer<PrintQueueDialog> self(this);
    _queue.retryEligibleJobs()
        .then(&_queue, [self](int printed) {
            if (!self || self->_closed)
                return;
            if (printed == 0) {
                self->showMessage(QStringLiteral("Aucune impression n'a pu aboutir. Vérifiez vos imprimantes."), true);
            } else {
                // French takes the plural from two on: 1 gives "1 impression relancée avec
                // succès.", 2 gives "2 impressions relancées avec succès."
                const QString plural = printed >= 2 ? QStringLiteral("s") : QString();
                self->showMessage(QString::number(printed) + QStringLiteral(" impression") + plural + QStringLiteral(" relancée") + plural
                                      + QStringLiteral(" avec succès."),
                                  false);
            }
            self->_retryingAll = false;
            self->rebuild();
        })
        .onFailed(&_queue, [self] {
            qWarning() << "[PrintQueueDialog] retry of all jobs failed with an error";
            if (self && !self->_closed) {
                self->_retryingAll = false;
                self->rebuild();
            }
        });
}

// Waits twice: for the offered printers and, after the cashier has chosen, for the reroute itself.
// The card is marked busy only once a target is known, so cancelling has nothing to undo.
void PrintQueueDialog::rerouteJob(int row)
{
    const std::optional<PrintJob> job = _model->jobAt(row);
    if (!job || _model->isBusy(job->id))
        return;
    const QString id = job->id;
    const QString current = job->target_printer;
    const QPointer<PrintQueueDialog> self(this);
    _queue.availableRerouteTargets().then(&_queue, [self, id, current](const QStringList& targets) {
        if (!self || self->_closed)
            return;
        const ReroutePicker picker = self->_picker; // the dialog may go while the picker runs
        // The default picker runs its own event loop, so the dialog may be closed or destroyed
        // before it returns; hence the second test below. An empty picker function counts as
        // cancelled, and so does a target of spaces only.
        const std::optional<QString> picked = picker ? picker(self, current, targets) : std::nullopt;
        const QString target = picked.value_or(QString()).trimmed();
        if (target.isEmpty() || !self || self->_closed)
            return;
        self->setBusy(id, true);
        PrintQueueService& queue = self->_queue;
        QFuture<bool> rerouted;
        try {
            rerouted = queue.rerouteJob(id, target);
        } catch (const std::exception& error) {
            // Thrown here, it would end in a future nobody reads and leave the card held.
            kWarning("PrintQueueDialog") << "reroute failed:" << error.what();
            self->setBusy(id, false);
            return;
        }
        rerouted
            .then(&queue, [self, id, target](bool printed) {
                if (!self || self->_closed)
                    return;
                if (printed)
                    self->showMessage(QStringLiteral("Impression redirigée et envoyée vers ") + target + QLatin1Char('.'), false);
                else
                    self->showMessage(QStringLiteral("Redirigée vers ") + target + QStringLiteral(" (en attente de disponibilité)."), true);
                self->setBusy(id, false);
            })
            .onFailed(&queue, [self, id] {
                qWarning() << "[PrintQueueDialog] reroute failed with an error";
                if (self && !self->_closed)
                    self->setBusy(id, false);
            });
    });
}

// Runs without a future: the result is known when discardJob returns or throws. A change announced
// meanwhile can rebuild the list, so the code goes on with the copied id and not the row. An
// exception skips the success message.
void PrintQueueDialog::discardJob(int row)
{
    const std::optional<PrintJob> job = _model->jobAt(row);
    if (!job || _model->isBusy(job->id))
        return;
    const QString id = job->id;
    setBusy(id, true);
    try {
        _queue.discardJob(id);
        showMessage(QStringLiteral("Tâche d'impression supprimée."), false);
    } catch (const std::exception& error) {
        // The job stays listed, as the file still holds it.
        kWarning("PrintQueueDialog") << "job not deleted:" << error.what();
    }
    // Reached after success and failure alike. When the job is gone no row matches, but its id
    // still has to leave the model's busy set.
    setBusy(id, false);
}

PrintQueueReroutePicker::PrintQueueReroutePicker(const QString& current, const QStringList& targets, QWidget* parent)
    : PosDialogShell(Options{QStringLiteral("Rediriger vers une imprimante"),
                             QStringLiteral("Sélectionnez une imprimante de secours ou saisissez une adresse IP:Port."),
                             QStringLiteral("print"), AppTheme::accentBlueOf(parent), 640, 560, true},
                     parent)
{
    setObjectName(QStringLiteral("print_queue_reroute_picker"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* list = new QListWidget(body);
    list->setObjectName(QStringLiteral("print_queue_reroute_targets"));
    QFont iconFont(MaterialIcons::fontFamily());
    // Read from the printer to the chevron pointing on: from the right in Arabic. A row is one
    // text whose pieces run left to right, so they are written in the order they are shown.
    const bool rightToLeft = list->layoutDirection() == Qt::RightToLeft;
    const QString printer = MaterialIcons::named(QStringLiteral("print")).text();
    const QString onward = MaterialIcons::named(CellMirror::along(QStringLiteral("chevron_right"), list->layoutDirection())).text();
    for (const QString& target : targets) {
        const QString gap = QStringLiteral("   ");
        auto* item = new QListWidgetItem(rightToLeft ? onward + gap + target + gap + printer : printer + gap + target + gap + onward, list);
        // The row's text also holds the icons and gaps, so the bare target is kept beside it for
        // choose.
        item->setData(Qt::UserRole, target);
        item->setSizeHint(QSize(0, 48));
        QFont rowFont = item->font();
        rowFont.setPixelSize(15);
        item->setFont(rowFont);
    }
    // Enter on a row arrives as itemActivated, a plain click as itemClicked. Where the platform
    // activates on one click both come, with the same target.
    connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
    layout->addWidget(list, 1);
    auto* fieldLabel = new QLabel(QStringLiteral("Imprimante ou IP:Port personnalisé"), body);
    layout->addWidget(fieldLabel);
    auto* field = new QLineEdit(current, body);
    field->setObjectName(QStringLiteral("print_queue_reroute_field"));
    field->setPlaceholderText(QStringLiteral("ex. 192.168.1.201:9100"));
    field->setMinimumHeight(44);
    fieldLabel->setBuddy(field);
    layout->addWidget(field);
    setBody(body);

    auto* footer = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(12, 8, 12, 12);
    buttons->addStretch();
    auto* cancel = actionButton(QStringLiteral("Annuler"), AppTheme::textMutedOf(this), footer);
    cancel->setObjectName(QStringLiteral("print_queue_reroute_cancel"));
    auto* confirm = actionButton(QStringLiteral("Rediriger"), AppTheme::accentBlueOf(this), footer);
    confirm->setObjectName(QStringLiteral("print_queue_reroute_confirm"));
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    setFooter(footer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Shared by the button and by Enter in the field. Blank text does nothing and leaves the
    // picker open.
    const auto confirmTyped = [this, field] {
        if (!field->text().trimmed().isEmpty())
            choose(field->text().trimmed());
    };
    connect(confirm, &QPushButton::clicked, this, confirmTyped);
    connect(field, &QLineEdit::returnPressed, this, confirmTyped);
    field->setFocus();
}

// Blocks until the picker closes; any way out other than accept gives nullopt, which rerouteJob
// takes as a cancel.
std::optional<QString> PrintQueueReroutePicker::pick(QWidget* parent, const QString& current, const QStringList& targets)
{
    PrintQueueReroutePicker picker(current, targets, parent);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.choice();
}

// Stored before accept, so whatever reacts to the accepted signal already finds the choice.
void PrintQueueReroutePicker::choose(const QString& target)
{
    _choice = target;
    accept();
}

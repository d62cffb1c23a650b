/*
 * Builds the audit journal screen: a header with refresh and CSV export, the filters, and a
 * stacked body that shows a loading page, an error, an empty message or the list of cards. The
 * build functions create the widgets, relayout puts header and filters into their grids according
 * to the width, and redraw brings chips, menus, count and visible page in line with the state
 * fields. Typing reaches loadLogs through a short timer, while clearing the field calls it
 * directly. The model holds the shown entries; the delegate reads them from it, and its moreWanted
 * signal leads to loadNextPage.
 */
#include "views/management/audit_journal_viewer.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "providers/keyboard_provider.h"
#include "views/auth/left_to_right_text.h"
#include "views/management/audit_journal_delegate.h"
#include "views/management/audit_journal_model.h"
#include "views/management/audit_journal_style.h"
#include "views/management/management_blocks.h"
#include "views/management/management_list_tab.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

namespace {

// Each keystroke restarts the wait, so three letters typed 100 ms apart lead to one load, 220 ms
// after the third.
constexpr int kSearchDelayMs = 220;
constexpr int kOneRowFrom = 1180;
constexpr int kTwoRowsFrom = 720;
constexpr int kHeaderStackedBelow = 640;

QPushButton* makeChip(const QString& text, QWidget* parent)
{
    auto* chip = new QPushButton(text, parent);
    chip->setCheckable(true);
    chip->setMinimumHeight(44);
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

void styleChip(QPushButton* chip, bool selected)
{
    const QColor blue = AuditJournalStyle::forAction(QStringLiteral("drawer_open")).colour;
    if (selected)
        CartViews::styleButton(chip, blue, Qt::white, 44, std::nullopt, true);
    else
        CartViews::styleButton(chip, AppTheme::cardOf(chip), AppTheme::textOf(chip), 44, AppTheme::borderOf(chip), true);
    // A click toggles a checkable button by itself; setting the state here puts it back to what
    // the filter says. setChecked does not emit clicked, so choosePeriod is not called again.
    chip->setChecked(selected);
}

QToolButton* makeMenuButton(const QString& icon, const QString& objectName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(glyphIcon(icon, AppTheme::accentBlueOf(parent), 18));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                                         "padding: 4px 12px; font-weight: 600; }"
                                         "QToolButton:focus { border: 2px solid %4; }"
                                         "QToolButton::menu-indicator { image: none; }")
                              .arg(CartViews::colourText(AppTheme::cardOf(parent)), CartViews::colourText(AppTheme::textOf(parent)),
                                   CartViews::colourText(AppTheme::borderOf(parent)), CartViews::colourText(AppTheme::accentBlueOf(parent))));
    button->setMenu(new QMenu(button));
    return button;
}

// Returns the page and hands its label back through `text`, which must not be null. The equal
// stretches above and below keep icon and text in the middle. The page belongs to `parent` and the
// label to the page, so the caller deletes neither.
QWidget* centredMessage(QWidget* parent, const QString& icon, const QColor& colour, QLabel** text, const QString& name)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(CartViews::iconLabel(icon, 44, colour, page), 0, Qt::AlignCenter);
    *text = new QLabel(page);
    (*text)->setObjectName(name);
    (*text)->setWordWrap(true);
    (*text)->setAlignment(Qt::AlignCenter);
    (*text)->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(CartViews::colourText(colour)));
    column->addWidget(*text);
    column->addStretch(1);
    return page;
}

} // namespace

AuditJournalViewer::AuditJournalViewer(QWidget* parent)
    : QWidget(parent)
    , _alive(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("auditJournalViewer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(12);
    _header = new QWidget(this);
    _headerGrid = new QGridLayout(_header);
    _headerGrid->setContentsMargins(0, 0, 0, 0);
    _headerGrid->setHorizontalSpacing(10);
    _headerGrid->setVerticalSpacing(10);
    buildHeader();
    column->addWidget(_header);
    buildFilters();
    column->addWidget(_filters);
    buildListArea();
    column->addWidget(_body, 1);

    _searchTimer = new QTimer(this);
    _searchTimer->setSingleShot(true);
    _searchTimer->setInterval(kSearchDelayMs);
    connect(_searchTimer, &QTimer::timeout, this, [this] { loadLogs(false); });

    rebuildMenus();
    // The build functions leave the header and filter widgets out of their grids; this first call
    // places them. redraw needs the model, the labels and the chips, so it comes after all the
    // building, and the first load comes last.
    relayout();
    redraw();
    loadLogs(true);
}

// Lowers the shared flag, which a holder of a copy can still read once the viewer is gone. The
// on-screen keyboard is then detached, but only if it is typing into this search field. That has
// to happen here, since the field is a child and is deleted after this body has run.
AuditJournalViewer::~AuditJournalViewer()
{
    *_alive = false;
    VirtualKeyboardProvider* keyboard = VirtualKeyboardProvider::of(this);
    if (keyboard && keyboard->activeController() == _search)
        keyboard->detach(_search);
}

// Reacts to presses on the search field only. The event is passed on, not swallowed, so the press
// also places the cursor as usual.
bool AuditJournalViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _search && event->type() == QEvent::MouseButtonPress)
        ManagementBlocks::attachKeyboard(_search, QStringLiteral("Rechercher détails, ticket, utilisateur..."));
    return QWidget::eventFilter(watched, event);
}

void AuditJournalViewer::buildHeader()
{
    _titleBlock = new QWidget(_header);
    auto* titleRow = new QHBoxLayout(_titleBlock);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(12);
    titleRow->addWidget(CartViews::iconLabel(QStringLiteral("verified_user"), 34, AppTheme::accentBlueOf(this), _titleBlock), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Journal d'Audit & Traçabilité"), _titleBlock);
    title->setObjectName(QStringLiteral("auditJournalTitle"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: %1; font-size: 20px; font-weight: 700;").arg(CartViews::colourText(AppTheme::textOf(this))));
    _subtitle = new QLabel(_titleBlock);
    _subtitle->setObjectName(QStringLiteral("auditJournalSubtitle"));
    _subtitle->setWordWrap(true);
    _subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(CartViews::colourText(AppTheme::textMutedOf(this))));
    texts->addWidget(title);
    texts->addWidget(_subtitle);
    titleRow->addLayout(texts, 1);

    _refresh = new QPushButton(glyphIcon(QStringLiteral("refresh"), AppTheme::accentBlueOf(this), 18), QStringLiteral("Actualiser"), _header);
    _refresh->setObjectName(QStringLiteral("auditJournalRefresh"));
    CartViews::styleButton(_refresh, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
    connect(_refresh, &QPushButton::clicked, this, &AuditJournalViewer::refresh);

    const QColor green = AppTheme::outcomeColor(AppTheme::Outcome::success);
    _export = new QPushButton(glyphIcon(QStringLiteral("download"), Qt::white, 18), QStringLiteral("Exporter CSV"), _header);
    _export->setObjectName(QStringLiteral("auditJournalExport"));
    CartViews::styleButton(_export, green, Qt::white, 44, std::nullopt, true);
    _exportRing = new ButtonProgressRing(_export, Qt::white);
    connect(_export, &QPushButton::clicked, this, &AuditJournalViewer::exportCsv);
}

void AuditJournalViewer::buildFilters()
{
    _filters = new QWidget(this);
    _filterGrid = new QGridLayout(_filters);
    _filterGrid->setContentsMargins(0, 0, 0, 0);
    _filterGrid->setHorizontalSpacing(10);
    _filterGrid->setVerticalSpacing(10);
    _actionMenu = makeMenuButton(QStringLiteral("filter_alt"), QStringLiteral("auditJournalActionMenu"), _filters);
    _operatorMenu = makeMenuButton(QStringLiteral("person"), QStringLiteral("auditJournalOperatorMenu"), _filters);
    // Chips are appended in this order, and redraw compares a chip's index with the preset's
    // number, so this list and the enum's values have to run alike.
    for (DatePreset preset : { DatePreset::today, DatePreset::days7, DatePreset::days30, DatePreset::all }) {
        // "7 jours" read as "jours 7" under Arabic: the figure, weak, would go after the word.
        QPushButton* chip = makeChip(leftToRightText(presetLabel(preset)), _filters);
        chip->setObjectName(QStringLiteral("auditJournalPeriod%1").arg(int(preset)));
        connect(chip, &QPushButton::clicked, this, [this, preset] { choosePeriod(preset); });
        _chips << chip;
    }
    _search = new QLineEdit(_filters);
    _search->setObjectName(QStringLiteral("auditJournalSearch"));
    _search->setPlaceholderText(QStringLiteral("Rechercher (détails, réf, opérateur)..."));
    _search->setMinimumHeight(44);
    _search->setMinimumWidth(220);
    _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
    auto* clear = new QAction(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 20), QStringLiteral("Effacer la recherche"), _search);
    clear->setObjectName(QStringLiteral("auditJournalClearSearch"));
    clear->setToolTip(QStringLiteral("Effacer la recherche"));
    _search->addAction(clear, QLineEdit::TrailingPosition);
    // Hidden once the field holds it: the field shows every action it is given.
    clear->setVisible(false);
    connect(clear, &QAction::triggered, this, [this] {
        // With the field's signals blocked the textChanged handler below does not run, so the
        // action has to be hidden by hand. Stopping the timer drops a search still waiting, which
        // would otherwise load again after the immediate load.
        const QSignalBlocker quiet(_search);
        _search->clear();
        _searchTimer->stop();
        findChild<QAction*>(QStringLiteral("auditJournalClearSearch"))->setVisible(false);
        loadLogs(false);
    });
    // textEdited: the field's own typing, not a text set by the on-screen keyboard or code.
    connect(_search, &QLineEdit::textEdited, this, [this] { _searchTimer->start(); });
    // textChanged, unlike textEdited, also fires for text set by code, so the clear button follows
    // the on-screen keyboard too.
    connect(_search, &QLineEdit::textChanged, this, [clear](const QString& text) { clear->setVisible(!text.isEmpty()); });
    _search->installEventFilter(this);
}

void AuditJournalViewer::buildListArea()
{
    _body = new QStackedWidget(this);
    _loadingPage = ManagementListTab::loadingPage(QStringLiteral("auditJournalLoading"), _body);
    _body->addWidget(_loadingPage);

    // The label is kept in _errorLabel because its text changes: redraw fills it from _error. The
    // empty page's text is fixed, so its label is needed only here.
    _errorPage = centredMessage(_body, QStringLiteral("error_outline"), AppTheme::accentRedOf(this), &_errorLabel, QStringLiteral("auditJournalError"));
    _body->addWidget(_errorPage);
    QLabel* emptyText = nullptr;
    _emptyPage = centredMessage(_body, QStringLiteral("shield"), AppTheme::textMutedOf(this), &emptyText, QStringLiteral("auditJournalEmpty"));
    emptyText->setText(QStringLiteral("Aucun événement d'audit trouvé pour cette sélection."));
    _body->addWidget(_emptyPage);

    // The model must exist before the delegate, which keeps a reference to it and reads entries
    // from it directly instead of through data().
    _model = new AuditJournalModel(this);
    _list = new QListView(_body);
    _list->setObjectName(QStringLiteral("auditJournalList"));
    _list->setModel(_model);
    _list->setItemDelegate(new AuditJournalDelegate(*_model, _list));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Card height depends on width, since pieces and details wrap. Adjust lays the rows out again
    // when the view is resized, and non-uniform sizes below make the view ask for each row's own
    // height.
    _list->setResizeMode(QListView::Adjust);
    _list->setUniformItemSizes(false);
    _list->viewport()->setAutoFillBackground(false);
    _list->setAutoFillBackground(false);
    _body->addWidget(_list);
    connect(_model, &AuditJournalModel::moreWanted, this, &AuditJournalViewer::loadNextPage);
}

void AuditJournalViewer::relayout()
{
    // Mode 0 puts the filters on one row from 1180 up, mode 1 on two rows from 720 to 1179, and
    // mode 2 on three rows below that.
    const int mode = width() >= kOneRowFrom ? 0 : (width() >= kTwoRowsFrom ? 1 : 2);
    if (mode == _layoutMode)
        return;
    _layoutMode = mode;
    for (QWidget* w : { static_cast<QWidget*>(_titleBlock), static_cast<QWidget*>(_refresh), static_cast<QWidget*>(_export) })
        _headerGrid->removeWidget(w);
    if (width() < kHeaderStackedBelow) {
        _headerGrid->addWidget(_titleBlock, 0, 0, 1, 2);
        _headerGrid->addWidget(_refresh, 1, 0);
        _headerGrid->addWidget(_export, 1, 1);
        _headerGrid->setColumnStretch(0, 1);
        _headerGrid->setColumnStretch(1, 1);
        _headerGrid->setColumnStretch(2, 0);
    } else {
        _headerGrid->addWidget(_titleBlock, 0, 0);
        _headerGrid->addWidget(_refresh, 0, 1);
        _headerGrid->addWidget(_export, 0, 2);
        _headerGrid->setColumnStretch(0, 1);
        _headerGrid->setColumnStretch(1, 0);
        _headerGrid->setColumnStretch(2, 0);
    }
    _filterGrid->removeWidget(_actionMenu);
    _filterGrid->removeWidget(_operatorMenu);
    _filterGrid->removeWidget(_search);
    for (QPushButton* chip : _chips)
        _filterGrid->removeWidget(chip);
    // A stretch belongs to the column and outlives the widgets in it. Left alone, the 1 given to
    // column 6 on one row would still claim space after a switch to three rows, where nothing
    // stands there. Columns 0 to 6 are used, so eight cover them.
    for (int c = 0; c < 8; ++c)
        _filterGrid->setColumnStretch(c, 0);
    // Over the chips the menus take the chips' width; on one row they keep their own.
    const QSizePolicy::Policy menuWidth = mode == 0 ? QSizePolicy::Preferred : QSizePolicy::Expanding;
    _actionMenu->setSizePolicy(menuWidth, QSizePolicy::Fixed);
    _operatorMenu->setSizePolicy(menuWidth, QSizePolicy::Fixed);
    // Menus in columns 0 and 1, the four chips in 2 to 5, then the search field, whose column
    // alone stretches and takes the spare width.
    if (mode == 0) {
        _filterGrid->addWidget(_actionMenu, 0, 0);
        _filterGrid->addWidget(_operatorMenu, 0, 1);
        for (int i = 0; i < _chips.size(); ++i)
            _filterGrid->addWidget(_chips[i], 0, 2 + i);
        _filterGrid->addWidget(_search, 0, 6);
        _filterGrid->setColumnStretch(6, 1);
    } else if (mode == 1) {
        _filterGrid->addWidget(_actionMenu, 0, 0, 1, 2);
        _filterGrid->addWidget(_operatorMenu, 0, 2, 1, 2);
        _filterGrid->addWidget(_search, 0, 4);
        for (int i = 0; i < _chips.size(); ++i)
            _filterGrid->addWidget(_chips[i], 1, i);
        _filterGrid->setColumnStretch(4, 1);
    } else {
        // With no room at the side, the search field moves to a third row across all four columns,
        // and the chip columns share the width equally.
        _filterGrid->addWidget(_actionMenu, 0, 0, 1, 2);
        _filterGrid->addWidget(_operatorMenu, 0, 2, 1, 2);
        for (int i = 0; i < _chips.size(); ++i) {
            _filterGrid->addWidget(_chips[i], 1, i);
            _filterGrid->setColumnStretch(i, 1);
        }
        _filterGrid->addWidget(_search, 2, 0, 1, 4);
    }
}

void AuditJournalViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Builds both menus anew so that check marks and button texts agree with the current filters.
// clear() deletes the menu's own old actions, and their connections go with them.
void AuditJournalViewer::rebuildMenus()
{
    QMenu* actions = _actionMenu->menu();
    actions->clear();
    for (const AuditJournalStyle::Choice& choice : AuditJournalStyle::actionChoices()) {
        QAction* item = actions->addAction(choice.label);
        item->setCheckable(true);
        item->setChecked(choice.value == _actionFilter);
        connect(item, &QAction::triggered, this, [this, value = choice.value] { chooseAction(value); });
    }
    _actionMenu->setText(AuditJournalStyle::actionChoiceLabel(_actionFilter));

    QMenu* operators = _operatorMenu->menu();
    operators->clear();
    const auto labelOf = [](const QString& value) { return value == QLatin1String("all") ? QStringLiteral("Tous opérateurs") : value; };
    for (const QString& value : _operatorChoices) {
        QAction* item = operators->addAction(labelOf(value));
        item->setCheckable(true);
        item->setChecked(value == _operatorFilter);
        // The value is captured by copy, so the action keeps it even if _operatorChoices is
        // replaced later.
        connect(item, &QAction::triggered, this, [this, value] { chooseOperator(value); });
    }
    _operatorMenu->setText(labelOf(_operatorFilter));
}

// Derives what is shown from _loading, _error, _period, the filters and the model, so it has to be
// called after one of them changes; it starts no load itself.
void AuditJournalViewer::redraw()
{
    const QList<AuditLogEntry>& shown = _model->entries();
    // This is the number of rows loaded so far, which can be lower than the number that match
    // while the model's hasMore is true.
    _subtitle->setText(QString::number(shown.size()) + QStringLiteral(" événement(s) affiché(s) • Horodatage immuable"));
    _refresh->setEnabled(!_loading);
    for (int i = 0; i < _chips.size(); ++i)
        styleChip(_chips[i], int(_period) == i);
    rebuildMenus();
    _errorLabel->setText(_error);
    // The order decides: loading hides an old error, an error hides rows still held, and the empty
    // message shows only when neither applies.
    if (_loading)
        _body->setCurrentWidget(_loadingPage);
    else if (!_error.isEmpty())
        _body->setCurrentWidget(_errorPage);
    else if (shown.isEmpty())
        _body->setCurrentWidget(_emptyPage);
    else
        _body->setCurrentWidget(_list);
}

// Prefers the database of the RootHolders found from this widget and falls back on the shared
// instance when there is none. The viewer does not own what it returns.
PosDatabase& AuditJournalViewer::database() const
{
    if (RootHolders* h = RootHolders::of(this))
        return h->database();
    return PosDatabase::instance();
}

// Returns a copy, so the list a caller holds does not change when the next page arrives.
QList<AuditLogEntry> AuditJournalViewer::shownEntries() const
{
    return _model->entries();
}

bool AuditJournalViewer::isSearchScheduled() const
{
    return _searchTimer->isActive();
}

QString AuditJournalViewer::presetLabel(DatePreset preset)
{
    switch (preset) {
    case DatePreset::today:
        return QStringLiteral("Aujourd'hui");
    case DatePreset::days7:
        return QStringLiteral("7 jours");
    case DatePreset::days30:
        return QStringLiteral("30 jours");
    case DatePreset::all:
        break;
    }
    return QStringLiteral("Tout");
}

// `today` begins at midnight of now's date, while the 7 and 30 day presets are rolling spans of
// 604800 and 2592000 seconds. At 15:30 on the 10th, `today` starts at 00:00 on the 10th and
// `days7` at 15:30 on the 3rd, unless the clocks changed in between. `all` has no start and gives
// nullopt.
std::optional<QDateTime> AuditJournalViewer::presetStartDate(DatePreset preset, const QDateTime& now)
{
    switch (preset) {
    case DatePreset::today:
        return QDateTime(now.date(), QTime(0, 0));
    case DatePreset::days7:
        return now.addSecs(-7 * 24 * 3600);
    case DatePreset::days30:
        return now.addSecs(-30 * 24 * 3600);
    case DatePreset::all:
        break;
    }
    return std::nullopt;
}

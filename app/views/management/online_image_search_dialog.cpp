/*
 * Runs a modal image search whose state lives in a few fields: the candidates, the selected index,
 * an optional error and two busy flags. User actions and finished futures change those fields and
 * then call render(), which brings the widgets in line with them. A search fills the candidates
 * and preselects the first; a download stores the resulting path and accepts the dialog, and
 * show() hands that path to the caller. Both kinds of work come back through a QFutureWatcher
 * owned by the dialog, and their handlers do nothing once it has closed.
 */
#include "views/management/online_image_search_dialog.h"

#include <QAction>
#include <QFutureWatcher>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/product_image_online_service.h"
#include "utils/log.h"
#include "views/management/online_image_search_grid.h"
#include "views/management/online_image_search_preview.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

// These values are also the page indexes of the QStackedWidget. buildContent() inserts the pages
// in this order and render() switches by them, so a new page has to be added at the same position
// in both places.
enum Page { hintPage, searchingPage, messagePage, resultsPage };

PosDialogShell::Options shellOptions(const QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Recherche Intelligente d'Image Produit (Web & E-Commerce)");
    o.subtitle = QStringLiteral("Recherche automatique avec sélection intelligente du meilleur visuel de rayon");
    o.iconName = QStringLiteral("manage_search");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 820;
    o.maximumHeight = 740;
    return o;
}

// A glyph of the icon font as an icon, for the fields' leading marks.
QIcon glyphIcon(const QString& name, const QColor& colour)
{
    QPixmap pixmap(40, 40);
    // A new QPixmap has undefined content, so it is cleared before the glyph is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(iconFont(30));
    painter.setPen(colour);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, iconText(name));
    return QIcon(pixmap);
}

QLabel* mutedLabel(const QString& text, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(colourText(AppTheme::textMutedOf(parent))).arg(pixelSize));
    return label;
}

} // namespace

// The order of the steps matters. The keyboard is hooked to the two fields that buildInputs()
// creates, and render() touches widgets made by all three build methods, so it has to come last.
// No search starts here; showEvent() sees to that.
OnlineImageSearchDialog::OnlineImageSearchDialog(ProductImageOnlineService& service, const QString& query,
                                                 const std::optional<QString>& initialBarcode, QWidget* parent)
    : PosDialogShell(shellOptions(parent), parent)
    , _service(service)
    , _query(query)
    , _initialBarcode(initialBarcode)
{
    setObjectName(QStringLiteral("onlineImageSearchDialog"));
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    column->addWidget(buildInputs());
    column->addWidget(buildContent(), 1);
    setBody(body);
    setFooter(buildFooter());
    setMinimumHeight(560);

    _keyboard = new DialogKeyboard(this, DialogKeyboard::Sizing{820, 820, 600, 0});
    // Tapping a field attaches the keyboard to it, with performSearch() as the action handed over,
    // so a search started there follows the same path as the button.
    _keyboard->onTap(_barcodeCtrl, [this] { _keyboard->attach(_barcodeCtrl, QStringLiteral("Code-barres EAN :"), false, [this] { performSearch(); }, true); });
    _keyboard->onTap(_nameCtrl, [this] {
        _keyboard->attach(_nameCtrl, QStringLiteral("Désignation / Nom du produit :"), false, [this] { performSearch(); }, true);
    });
    render(true);
}

OnlineImageSearchDialog::~OnlineImageSearchDialog() = default;

std::optional<QString> OnlineImageSearchDialog::show(QWidget* context, const QString& query, const std::optional<QString>& initialBarcode)
{
    auto* dialog = new OnlineImageSearchDialog(ProductImageOnlineService::instance(), query, initialBarcode, context ? context->window() : nullptr);
    // exec() runs its own event loop, in which the parent window may be destroyed and take the
    // dialog with it. The guard is then null, and the answer is "nothing chosen" rather than a
    // read from a deleted object.
    QPointer<OnlineImageSearchDialog> guard(dialog);
    dialog->exec();
    if (!guard)
        return std::nullopt;
    const std::optional<QString> path = dialog->resultPath();
    // The path was copied just above, so the dialog can go; deletion waits until control is back
    // in the event loop.
    dialog->deleteLater();
    return path;
}

QWidget* OnlineImageSearchDialog::buildInputs()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    _barcodeCtrl = ProductFormFields::lineEdit(QStringLiteral("onlineImageSearchBarcode"), QStringLiteral("EAN / UPC"), false, box);
    _barcodeCtrl->setText(_initialBarcode.value_or(QString()));
    _barcodeCtrl->setFixedWidth(220);
    _barcodeCtrl->addAction(new QAction(glyphIcon(QStringLiteral("qr_code_scanner"), AppTheme::textMutedOf(this)), QString(), _barcodeCtrl), QLineEdit::LeadingPosition);
    auto* barcodeBox = new QWidget(box);
    barcodeBox->setFixedWidth(220);
    auto* barcodeColumn = new QVBoxLayout(barcodeBox);
    barcodeColumn->setContentsMargins(0, 0, 0, 0);
    barcodeColumn->setSpacing(4);
    barcodeColumn->addWidget(ProductFormFields::caption(QStringLiteral("Code-barres EAN :"), barcodeBox));
    barcodeColumn->addWidget(_barcodeCtrl);
    row->addWidget(barcodeBox, 0, Qt::AlignBottom);

    _nameCtrl = ProductFormFields::lineEdit(QStringLiteral("onlineImageSearchName"), QStringLiteral("Ex : Coca-Cola 33cl"), false, box);
    _nameCtrl->setText(_query);
    // The clear button shows only while the field holds text; clearing does not search.
    _nameCtrl->setClearButtonEnabled(true);
    _nameCtrl->addAction(new QAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this)), QString(), _nameCtrl), QLineEdit::LeadingPosition);
    auto* nameBox = new QWidget(box);
    auto* nameColumn = new QVBoxLayout(nameBox);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(4);
    nameColumn->addWidget(ProductFormFields::caption(QStringLiteral("Désignation / Nom du produit :"), nameBox));
    nameColumn->addWidget(_nameCtrl);
    row->addWidget(nameBox, 1, Qt::AlignBottom);

    _searchButton = new QPushButton(box);
    _searchButton->setObjectName(QStringLiteral("onlineImageSearchButton"));
    // Push buttons in a QDialog are auto-default. Without this, Enter in a field could click the
    // button as well as emit returnPressed.
    _searchButton->setAutoDefault(false);
    styleButton(_searchButton, AppTheme::accentBlueOf(this), Qt::white, 44, std::nullopt, true);
    _searchButton->setMinimumWidth(150);
    useIconFallback(_searchButton);
    row->addWidget(_searchButton, 0, Qt::AlignBottom);

    // Enter in either field and the button share one slot, and performSearch() itself ignores a
    // request made while a search is running.
    connect(_barcodeCtrl, &QLineEdit::returnPressed, this, &OnlineImageSearchDialog::performSearch);
    connect(_nameCtrl, &QLineEdit::returnPressed, this, &OnlineImageSearchDialog::performSearch);
    connect(_searchButton, &QPushButton::clicked, this, &OnlineImageSearchDialog::performSearch);
    return box;
}

// Builds the four pages once and keeps pointers to the parts that change later: the message, the
// grid heading, the preview, the grid and its model. render() fills them and picks the page, so
// nothing here depends on the current state.
QWidget* OnlineImageSearchDialog::buildContent()
{
    _content = new QStackedWidget(this);
    _content->setObjectName(QStringLiteral("onlineImageSearchContent"));

    auto* hint = new QWidget(_content);
    auto* hintColumn = new QVBoxLayout(hint);
    QLabel* hintText = mutedLabel(QStringLiteral("Entrez un code-barres ou une désignation pour lancer la recherche d'image."), 14, hint);
    hintText->setObjectName(QStringLiteral("onlineImageSearchHint"));
    hintColumn->addStretch(1);
    hintColumn->addWidget(iconLabel(QStringLiteral("image"), 48, AppTheme::textMutedOf(this), hint), 0, Qt::AlignHCenter);
    hintColumn->addWidget(hintText);
    hintColumn->addStretch(1);
    _content->insertWidget(hintPage, hint);

    auto* searching = new QWidget(_content);
    searching->setObjectName(QStringLiteral("onlineImageSearchSearching"));
    auto* searchingColumn = new QVBoxLayout(searching);
    auto* spinner = new QProgressBar(searching);
    // An equal minimum and maximum of 0 makes the bar a moving busy indicator, as the search
    // reports no progress.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(220, 8);
    auto* line = new QLabel(QStringLiteral("Recherche et analyse intelligente des photos de produits..."), searching);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color: %1; font-size: 15px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))));
    searchingColumn->addStretch(1);
    searchingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    searchingColumn->addWidget(line);
    searchingColumn->addWidget(mutedLabel(QStringLiteral("Interrogation des bases e-commerce, Amazon, Jumia, Cdiscount & Web..."), 12, searching));
    searchingColumn->addStretch(1);
    _content->insertWidget(searchingPage, searching);

    auto* messagePageWidget = new QWidget(_content);
    auto* messageColumn = new QVBoxLayout(messagePageWidget);
    auto* box = new QFrame(messagePageWidget);
    box->setObjectName(QStringLiteral("onlineImageSearchMessageBox"));
    // Fixed rather than capped: a wrapped label in a centred box otherwise gets the height of one line.
    box->setFixedWidth(520);
    const QColor red = AppTheme::outcomeColor(AppTheme::Outcome::refusal);
    // The selector names the box by its object name, so that the border and background do not
    // spread to the labels inside it.
    box->setStyleSheet(QStringLiteral("#onlineImageSearchMessageBox { background: %1; border: 1px solid %2; border-radius: 14px; }")
                           .arg(colourText(withAlpha(red, 0.08)), colourText(withAlpha(red, 0.45))));
    auto* boxColumn = new QVBoxLayout(box);
    // The side margins of 22 px are the 44 that render() subtracts from the box's width to measure
    // the message. Change them together.
    boxColumn->setContentsMargins(22, 18, 22, 18);
    boxColumn->addWidget(iconLabel(QStringLiteral("error_outline"), 40, red, box), 0, Qt::AlignHCenter);
    _message = new QLabel(box);
    _message->setObjectName(QStringLiteral("onlineImageSearchMessage"));
    _message->setWordWrap(true);
    _message->setAlignment(Qt::AlignCenter);
    _message->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600;").arg(colourText(AppTheme::accentRedOf(this))));
    boxColumn->addWidget(_message);
    messageColumn->addStretch(1);
    messageColumn->addWidget(box, 0, Qt::AlignHCenter);
    messageColumn->addStretch(1);
    _content->insertWidget(messagePage, messagePageWidget);

    auto* results = new QWidget(_content);
    auto* resultsRow = new QHBoxLayout(results);
    resultsRow->setContentsMargins(0, 0, 0, 0);
    resultsRow->setSpacing(14);
    _preview = new OnlineImageSearchPreview(results);
    resultsRow->addWidget(_preview);
    auto* gridColumn = new QVBoxLayout();
    gridColumn->setSpacing(6);
    auto* headingRow = new QHBoxLayout();
    _gridHeading = new QLabel(results);
    _gridHeading->setObjectName(QStringLiteral("onlineImageSearchGridHeading"));
    _gridHeading->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 13px;").arg(colourText(AppTheme::textOf(this))));
    headingRow->addWidget(_gridHeading, 1);
    auto* tip = new QLabel(QStringLiteral("Cliquez sur une photo pour la choisir"), results);
    tip->setStyleSheet(QStringLiteral("color: %1; font-size: 11px;").arg(colourText(AppTheme::textMutedOf(this))));
    headingRow->addWidget(tip);
    gridColumn->addLayout(headingRow);
    _grid = new OnlineImageCandidateGrid(results);
    // QListView does not take ownership of its model or its delegate. Giving both the grid as
    // parent ties their lifetime to it.
    _model = new OnlineImageCandidateModel(_grid);
    _grid->setModel(_model);
    _grid->setItemDelegate(new OnlineImageCandidateDelegate(_grid));
    gridColumn->addWidget(_grid, 1);
    resultsRow->addLayout(gridColumn, 1);
    _content->insertWidget(resultsPage, results);

    connect(_grid, &QListView::clicked, this, [this](const QModelIndex& index) {
        // Kept before select() overwrites it. With tile 0 chosen, a double tap on tile 4 first
        // stores 0 and selects 4; the double-click handler then puts 0 back and downloads 4.
        _selectedBeforeTap = _selected;
        select(index.row());
    });
    // A double tap downloads its tile without choosing it: the tap that began it is undone.
    connect(_grid, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        // downloadAndApply() does not test for a running download itself, so this handler and the
        // footer button both do it before calling.
        if (_isDownloading)
            return;
        // The stored index may date from an earlier, longer list. The bound keeps _selected valid
        // for the at() call in render().
        if (_selectedBeforeTap && *_selectedBeforeTap < _candidates.size()) {
            _selected = _selectedBeforeTap;
            render();
        }
        downloadAndApply(index.row());
    });
    return _content;
}

QWidget* OnlineImageSearchDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    auto* cancel = new QPushButton(iconBeforeWords(QStringLiteral("close"), QStringLiteral("Annuler")), footer);
    cancel->setObjectName(QStringLiteral("onlineImageSearchCancel"));
    cancel->setAutoDefault(false);
    useIconFallback(cancel);
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this), true);
    // QDialog::reject() ends in done(), so cancelling sets _closed like the other ways out, and a
    // result still on its way is ignored.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch(1);
    _useButton = new QPushButton(footer);
    _useButton->setObjectName(QStringLiteral("onlineImageSearchUse"));
    _useButton->setAutoDefault(false);
    useIconFallback(_useButton);
    styleButton(_useButton, AppTheme::outcomeColor(AppTheme::Outcome::success), Qt::white, 48, std::nullopt, true);
    connect(_useButton, &QPushButton::clicked, this, [this] {
        // _selected is tested before it is dereferenced, even though render() hides the button
        // while nothing is chosen.
        if (_selected && !_isDownloading)
            downloadAndApply(*_selected);
    });
    row->addWidget(_useButton);
    return footer;
}

// Starts the first search by itself when the caller passed a barcode or a name that is more than
// spaces. With neither, the hint page stays until the user types something.
void OnlineImageSearchDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // A widget can receive several show events, after being hidden for instance; the automatic
    // search belongs to the first one.
    if (_started)
        return;
    _started = true;
    const bool hasBarcode = !_initialBarcode.value_or(QString()).trimmed().isEmpty();
    // The zero timer lets the show event finish before the search begins. The dialog may have been
    // closed by the time it fires, hence the test of _closed, and `this` as context drops the call
    // if the dialog is destroyed.
    if (hasBarcode || !_query.trimmed().isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (!_closed)
                performSearch();
        });
}

// QDialog's accept() and reject() both come through here, which makes it the one place to mark the
// dialog as closed. The flag is set before the base class ends the modal loop, so the handlers of
// pending futures see it and leave without touching the state.
void OnlineImageSearchDialog::done(int result)
{
    _closed = true;
    _keyboard->releaseLater({_barcodeCtrl, _nameCtrl});
    PosDialogShell::done(result);
}

// Starts a search from the trimmed fields, one of which is enough. The earlier list is dropped at
// once, even when both fields are empty and the call ends with an error message. The service
// returns a future, and the handler below turns its outcome into candidates or an error.
void OnlineImageSearchDialog::performSearch()
{
    if (_isSearching || _closed)
        return;
    const QString barcode = _barcodeCtrl->text().trimmed();
    const QString name = _nameCtrl->text().trimmed();
    _candidates.clear();
    // Has to be reset along with the list: render() reads the candidate at *_selected, which would
    // be out of range once the list is empty.
    _selected.reset();
    if (barcode.isEmpty() && name.isEmpty()) {
        _errorMessage = QStringLiteral("Veuillez renseigner un code-barres ou une désignation produit.");
        render(true);
        return;
    }
    _isSearching = true;
    _errorMessage.reset();
    render(true);
    // The handler captures this number and compares it with the counter when it runs. The first
    // search carries 1, and its answer is taken only while the counter still stands at 1.
    const int generation = ++_searchGeneration;
    auto* watcher = new QFutureWatcher<QList<OnlineImageCandidate>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // The watcher is still emitting its signal, so it cannot be deleted on the spot. Deferred
        // deletion also leaves its result readable below.
        watcher->deleteLater();
        if (_closed || generation != _searchGeneration)
            return;
        _isSearching = false;
        // result() rethrows an exception stored in the future. It is caught here because letting
        // one escape from a slot into Qt's event loop is not supported.
        try {
            _candidates = watcher->result();
            if (_candidates.isEmpty())
                _errorMessage = QStringLiteral("Aucune image trouvée sur le Web pour ces critères. Essayez de simplifier le nom (ex: enlever les références complexes).");
            else
                _selected = 0;
        } catch (const std::exception& error) {
            _errorMessage = QStringLiteral("Erreur lors de la recherche sur Internet : ") + QString::fromUtf8(error.what());
        } catch (...) {
            _errorMessage = QStringLiteral("Erreur lors de la recherche sur Internet : ") + QStringLiteral("erreur inconnue");
        }
        render(true);
    });
    // The future is set after the connection is made, so that finished is not missed when the work
    // ends very quickly.
    watcher->setFuture(_service.searchImages(barcode, name));
}

// Downloads one candidate and closes the dialog on success. An index outside the list is ignored.
// The index need not be the selected one, as a double tap downloads its tile while the earlier
// choice stays.
void OnlineImageSearchDialog::downloadAndApply(int candidateIndex)
{
    if (_closed || candidateIndex < 0 || candidateIndex >= _candidates.size())
        return;
    const OnlineImageCandidate candidate = _candidates.at(candidateIndex);
    _isDownloading = true;
    // An error takes precedence over the results in render(), so the old one is cleared to keep
    // the results page in view during the download.
    _errorMessage.reset();
    render();
    const QString barcode = _barcodeCtrl->text().trimmed();
    const QString name = _nameCtrl->text().trimmed();
    // The base name handed to the service is the barcode, else the name, else "prod". With no
    // barcode and the name "Lait 1L" it is "Lait 1L". Both fields are read now, so edits made
    // since the search count.
    const QString base = !barcode.isEmpty() ? barcode : !name.isEmpty() ? name : QStringLiteral("prod");
    auto* watcher = new QFutureWatcher<std::optional<QString>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (_closed)
            return;
        _isDownloading = false;
        // Starts empty, so a thrown error and an answer without a path both end in the single
        // failure branch below.
        std::optional<QString> path;
        try {
            path = watcher->result();
        } catch (const std::exception& error) {
            // The dialog says the download failed; the reason goes to the log.
            kDebug("OnlineImageSearchDialog").noquote() << QStringLiteral("Download error: ") + QString::fromUtf8(error.what());
        } catch (...) {
            kDebug("OnlineImageSearchDialog") << "Download error";
        }
        if (!path) {
            _errorMessage = QStringLiteral("Impossible de télécharger cette photo. Veuillez en sélectionner une autre.");
            render();
            return;
        }
        // Stored before accept(), because accepting ends exec() and show() reads the path right
        // after that.
        _resultPath = path;
        accept();
    });
    watcher->setFuture(_service.downloadAndSaveLocally(candidate.imageUrl, candidate.thumbnailUrl, base));
}

// Choosing the same tile again changes nothing and skips the redraw. An empty _selected never
// equals an index, so a first choice goes through.
void OnlineImageSearchDialog::select(int index)
{
    if (index < 0 || index >= _candidates.size() || _selected == index)
        return;
    _selected = index;
    render();
}

// Derives the widgets from the fields; callers change the fields first. _selected must be empty or
// a valid index into _candidates. Pass listChanged when the candidates may have been replaced,
// otherwise the grid would keep showing the old ones.
void OnlineImageSearchDialog::render(bool listChanged)
{
    _searchButton->setEnabled(!_isSearching);
    _searchButton->setText(_isSearching ? iconBeforeWords(QStringLiteral("sync"), QStringLiteral("Recherche..."))
                                        : iconBeforeWords(QStringLiteral("search"), QStringLiteral("Chercher")));
    // The order sets the precedence: a running search hides the rest, an error hides the results,
    // and the hint is left for when there is neither an error nor a candidate.
    if (_isSearching)
        _content->setCurrentIndex(searchingPage);
    else if (_errorMessage) {
        _message->setText(*_errorMessage);
        // The box's layout does not ask a wrapped label for its height at the box's width.
        _message->ensurePolished();
        // 520 - 44 = 476 px is the box's width less its side margins. The label is polished first
        // so that the height is measured with the style sheet's 14 px font.
        _message->setMinimumHeight(_message->heightForWidth(520 - 44));
        _content->setCurrentIndex(messagePage);
    } else if (!_candidates.isEmpty())
        _content->setCurrentIndex(resultsPage);
    else
        _content->setCurrentIndex(hintPage);

    // Replacing the list resets the model, and a reset makes the view drop its current item. A
    // mere change of choice goes through setSelected(), which touches two rows at most.
    if (listChanged)
        _model->setCandidates(_candidates, _selected.value_or(-1));
    else
        _model->setSelected(_selected.value_or(-1));
    _gridHeading->setText(QStringLiteral("Autres photos disponibles (") + QString::number(_candidates.size()) + QStringLiteral(") :"));
    // The second argument is true for the first candidate alone; an empty _selected does not
    // compare equal to 0.
    _preview->showCandidate(_selected ? std::optional<OnlineImageCandidate>(_candidates.at(*_selected)) : std::nullopt, _selected == 0);

    _useButton->setVisible(_selected.has_value());
    _useButton->setEnabled(!_isDownloading);
    _useButton->setText(_isDownloading ? iconBeforeWords(QStringLiteral("sync"), QStringLiteral("Téléchargement et association..."))
                                       : iconBeforeWords(QStringLiteral("check"), QStringLiteral("Utiliser cette photo pour le produit (1 clic)")));
}

/*
 * Builds and runs the dialog that edits the price, serial and note of one ticket line, then passes
 * the results back through callbacks. openForLine copies the line, takes a reference that can find
 * it again later, and blocks while the dialog is open. Typed, scanned and quick-note input ends up
 * in the three fields, and save() reads them in a fixed order: serial check, price checks,
 * approval, price callback, then serial and note callback. A refusal at one of those checks
 * returns early with the dialog still open and the later steps not run. The scanner listener is
 * registered in the constructor under the dialog's own address and must be removed in the
 * destructor.
 */
#include "views/widgets/item_details_dialog.h"

#include <cmath>

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/hardware/barcode_scanner_service.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "providers/combo_selection_result.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/figure_limits.h"
#include "utils/log.h"
#include "utils/rounding.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/scan_phone_imei_dialog.h"

using namespace CartViews;

namespace {

// Each entry becomes one chip whose object name ends in its position here, so reordering the list
// also changes which text "itemDetailsQuickNote_0" stands for.
const QStringList kQuickNotes { QStringLiteral("Garantie 1 an SAV"),           QStringLiteral("Garantie 6 mois"),
                                QStringLiteral("Neuf sous blister"),           QStringLiteral("Écran d'origine remplacé"),
                                QStringLiteral("Vendu avec chargeur + câble"), QStringLiteral("Occasion testée bon état") };

// Without a settings provider the answer is true, so the price field is then offered.
bool allowsCustomPrice(QWidget* parent)
{
    SettingsProvider* s = settings(parent);
    return s ? s->allowCustomPrice() : true;
}

// A free function because the base class needs its options before the dialog's members exist:
// _allowCustomPrice cannot be read yet, so the setting is asked here and again for the member.
// Both must give the same answer, or the title would announce a price that the body shows as
// read-only.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = allowsCustomPrice(parent) ? QStringLiteral("Prix, IMEI / Série & Note") : QStringLiteral("Numéro IMEI / Série & Note");
    o.subtitle = QStringLiteral("Traçabilité SAV, garantie et facture Kavri");
    o.iconName = QStringLiteral("edit_note");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 560;
    o.showCloseButton = true;
    return o;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(11);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(parent))));
    return l;
}

// Turns a blank field into "no value", so the save callback can tell a removed serial or note from
// a text: "   " gives nullopt, " AB12 " gives "AB12".
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

} // namespace

// Joins with a bullet only when there is something to join to: " Neuf sous blister " plus
// "Garantie 6 mois" gives "Neuf sous blister • Garantie 6 mois", while a blank note becomes the
// quick note alone. Nothing looks for duplicates, so the same chip tapped twice adds its text
// twice.
QString ItemDetailsDialog::quickNoteAppended(const QString& note, const QString& quickNote)
{
    const QString current = note.trimmed();
    return current.isEmpty() ? quickNote : current + QStringLiteral(" • ") + quickNote;
}

// Builds the body, then the footer, then the wiring. The item is copied, so the dialog compares
// against the price and serial the line had at opening, whatever happens to the ticket afterwards.
// _priceField stays null when custom prices are off, and every later use tests it first.
// wireKeyboard comes last because it attaches to fields that must already exist.
ItemDetailsDialog::ItemDetailsDialog(const CartItem& item, SaveCallback onSave, PriceCallback onPriceChanged, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _item(item)
    , _onSave(std::move(onSave))
    , _onPriceChanged(std::move(onPriceChanged))
    , _allowCustomPrice(allowsCustomPrice(parent))
{
    setObjectName(QStringLiteral("itemDetailsDialog"));
    SettingsProvider* s = settings(parent);
    const QString symbol = s ? s->currencySymbol() : QStringLiteral("DH");

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the keyboard panel under the buttons the fields keep room enough to be seen typing.
    scroll->setMinimumHeight(230);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* strip = new QFrame(body);
    strip->setObjectName(QStringLiteral("itemDetailsStrip"));
    strip->setStyleSheet(QStringLiteral("#itemDetailsStrip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                             .arg(colourText(AppTheme::panelRecessedOf(this)), colourText(AppTheme::borderOf(this))));
    auto* stripRow = new QHBoxLayout(strip);
    const IconGlyph category = AppTheme::categoryIconFor(item.product.category);
    auto* categoryIcon = new QLabel(category.text(), strip);
    categoryIcon->setFont(iconFont(22));
    categoryIcon->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::accentBlueOf(this))));
    stripRow->addWidget(categoryIcon);
    auto* stripTexts = new QVBoxLayout();
    auto* label = new QLabel(item.product.label, strip);
    label->setObjectName(QStringLiteral("itemDetailsLabel"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // The label's width is left out of the layout's sums, so a long article name is cut rather
    // than widening the dialog.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stripTexts->addWidget(label);
    auto* refLine = new QLabel(QStringLiteral("Réf: %1 • P.U: %2").arg(item.product.ref, AppTheme::formatCurrency(item.unitPriceTtc)), strip);
    refLine->setObjectName(QStringLiteral("itemDetailsRef"));
    refLine->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    stripTexts->addWidget(refLine);
    stripRow->addLayout(stripTexts, 1);
    column->addWidget(strip);

    if (_allowCustomPrice) {
        column->addWidget(caption(QStringLiteral("PRIX UNITAIRE TTC (%1)").arg(symbol), body));
        auto* priceRow = new QHBoxLayout();
        // Shown with two decimals whatever the real price holds; save() formats the original price
        // the same way to tell an untouched field from an edited one, so both must keep the same
        // number of decimals.
        _priceField = new QLineEdit(Rounding::fixedText(item.unitPriceTtc, 2), body);
        _priceField->setObjectName(QStringLiteral("itemDetailsPrice"));
        _priceField->setPlaceholderText(QStringLiteral("0.00"));
        _priceField->setMinimumHeight(44);
        _priceField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        _priceField->setFont(figuresFont(_priceField->font(), 16, true));
        priceRow->addWidget(_priceField, 1);
        priceRow->addWidget(new QLabel(symbol, body));
        column->addLayout(priceRow);
    } else {
        column->addWidget(caption(QStringLiteral("PRIX UNITAIRE TTC (LECTURE SEULE)"), body));
        auto* readOnly = new QLabel(iconBeforeWords(QStringLiteral("lock"), AppTheme::formatCurrency(item.unitPriceTtc), QStringLiteral("  ")), body);
        readOnly->setObjectName(QStringLiteral("itemDetailsPriceReadOnly"));
        useIconFallback(readOnly);
        readOnly->setMinimumHeight(40);
        column->addWidget(readOnly);
    }

    column->addWidget(caption(QStringLiteral("NUMÉRO DE SÉRIE / IMEI SMARTPHONE"), body));
    auto* serialRow = new QHBoxLayout();
    _serialField = new QLineEdit(item.serialNumber().value_or(QString()), body);
    _serialField->setObjectName(QStringLiteral("itemDetailsSerial"));
    _serialField->setPlaceholderText(QStringLiteral("Scannez le code IMEI ou tapez ici..."));
    _serialField->setMinimumHeight(44);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    _serialField->setFont(mono);
    serialRow->addWidget(_serialField, 1);
    auto* clearSerial = new QPushButton(iconText(QStringLiteral("close")), body);
    clearSerial->setObjectName(QStringLiteral("itemDetailsSerialClear"));
    clearSerial->setToolTip(QStringLiteral("Effacer"));
    clearSerial->setFont(iconFont(18));
    clearSerial->setFixedSize(44, 44);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
    // then click one of them besides running save() through returnPressed. That is why this one
    // and the others of this dialog turn it off.
    clearSerial->setAutoDefault(false);
    clearSerial->setVisible(!_serialField->text().isEmpty());
    connect(clearSerial, &QPushButton::clicked, _serialField, &QLineEdit::clear);
    // A refusal concerns the text that was checked, so any change to the serial, whether typed,
    // scanned or cleared, takes the message away. The lambda reads _serialError, which is created
    // a few lines below: the serial's text must not be changed between this connection and that
    // creation.
    connect(_serialField, &QLineEdit::textChanged, clearSerial, [clearSerial, this](const QString& t) {
        clearSerial->setVisible(!t.isEmpty());
        _serialError->hide();
    });
    serialRow->addWidget(clearSerial);
    column->addLayout(serialRow);
    _serialError = new QLabel(body);
    _serialError->setObjectName(QStringLiteral("itemDetailsSerialError"));
    _serialError->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::accentRedOf(this))));
    _serialError->hide();
    column->addWidget(_serialError);

    column->addWidget(caption(QStringLiteral("NOTE DE LIGNE / CONDITIONS DE GARANTIE"), body));
    // A menu's note carries its components' marker, which the provider keeps; it is not text to edit.
    const QString shownNote = ComboSelectionResult::noteWithoutMarker(item.note);
    _noteField = new QLineEdit(shownNote, body);
    _noteField->setObjectName(QStringLiteral("itemDetailsNote"));
    _noteField->setPlaceholderText(QStringLiteral("Ex: Garantie 12 mois SAV..."));
    _noteField->setMinimumHeight(44);
    column->addWidget(_noteField);
    auto* chips = new QGridLayout();
    chips->setSpacing(8);
    for (int i = 0; i < kQuickNotes.size(); ++i) {
        auto* chip = new QPushButton(kQuickNotes.at(i), body);
        chip->setObjectName(QStringLiteral("itemDetailsQuickNote_%1").arg(i));
        styleButton(chip, AppTheme::chipBgOf(this), AppTheme::textOf(this), 36, AppTheme::borderOf(this));
        chip->setAutoDefault(false);
        // The chip's text is captured by value because the lambda outlives this loop.
        const QString text = kQuickNotes.at(i);
        connect(chip, &QPushButton::clicked, this, [this, text] { addQuickNote(text); });
        // Two chips to a row: number 3 goes to row 1, column 1, and the six notes fill three rows.
        chips->addWidget(chip, i / 2, i % 2);
    }
    column->addLayout(chips);
    column->addStretch(1);
    scroll->setWidget(body);
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    // Judged on the note without its marker, so a menu line with no note of its own does not offer
    // to erase something the cashier cannot see. It is decided once at opening; text typed later
    // does not bring the button up.
    const bool hadInfos = item.serialNumber().has_value() || !shownNote.trimmed().isEmpty();
    if (hadInfos) {
        auto* wipe = new QPushButton(QStringLiteral("Effacer les infos"), footer);
        wipe->setObjectName(QStringLiteral("itemDetailsClearInfos"));
        styleButton(wipe, AppTheme::cardOf(this), AppTheme::accentRedOf(this), 48, AppTheme::borderOf(this));
        wipe->setAutoDefault(false);
        connect(wipe, &QPushButton::clicked, this, &ItemDetailsDialog::clearInfos);
        row->addWidget(wipe);
    }
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    cancel->setObjectName(QStringLiteral("itemDetailsCancel"));
    styleButton(cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    auto* apply = new QPushButton(QStringLiteral("Appliquer"), footer);
    apply->setObjectName(QStringLiteral("itemDetailsApply"));
    styleButton(apply, AppTheme::primaryGreenOf(nullptr), Qt::white, 48, std::nullopt, true);
    apply->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, &ItemDetailsDialog::save);
    row->addWidget(apply);
    setFooter(footer);
    connect(_serialField, &QLineEdit::returnPressed, this, &ItemDetailsDialog::save);
    connect(_noteField, &QLineEdit::returnPressed, this, &ItemDetailsDialog::save);
    if (_priceField)
        connect(_priceField, &QLineEdit::returnPressed, this, &ItemDetailsDialog::save);
    // A keyboard-wedge scanner types straight into the serial field: while the dialog is open a
    // scan that reaches it (the serial field or no field focused; the price and the note keep
    // scans out) is the line's serial, and never reaches the sales screen as an article to add.
    _serialField->setProperty("searchField", true);
    QPointer<QLineEdit> serial(_serialField);
    // Each scan replaces the whole serial instead of adding to it. The pointer is guarded so that
    // a scan delivered once the field is gone does nothing.
    BarcodeScannerService::instance().addListenerCallback(this, [serial](const QString& code) {
        if (serial)
            serial->setText(code);
    });
    wireKeyboard(symbol);
    // Put off until the event loop runs, when the dialog is being shown, so that the focus lands
    // on the serial field and a scan can be typed there at once. With the field as context, the
    // call is dropped if the field is destroyed first.
    QTimer::singleShot(0, _serialField, [this] { _serialField->setFocus(); });
}

// The scanner service outlives the dialog, and its listener is keyed by this address; left
// registered, it would stay behind for a dialog that no longer exists.
ItemDetailsDialog::~ItemDetailsDialog()
{
    BarcodeScannerService::instance().removeListenerCallback(this);
}

void ItemDetailsDialog::addQuickNote(const QString& text)
{
    _noteField->setText(quickNoteAppended(_noteField->text(), text));
}

// Runs for the Apply button, for Enter in a field and for the on-screen keyboard's submit. Every
// check comes before the first callback, so a bad serial, a bad price or a refused approval leaves
// the line untouched and the typed text in place.
void ItemDetailsDialog::save()
{
    // The approval prompt and the callbacks may let events run, during which the dialog can be
    // closed or destroyed; this pointer turns null in that case, and members must not be touched
    // before testing it.
    const QPointer<ItemDetailsDialog> self(this);
    std::optional<QString> serial = trimmedOrNone(_serialField->text());
    // A phone's IMEI is kept as the IMEI dialog keeps it, without its spaces and dashes, so
    // the sold-serial register finds it again however it is typed next time.
    if (serial && _item.requiresImei())
        serial = ScanPhoneImeiDialog::storedForm(*serial);
    // A blank serial skips the check: removing a serial is allowed, and so is saving a phone line
    // without one.
    if (serial && _serialCheck) {
        if (const std::optional<QString> refusal = _serialCheck(*serial)) {
            playError(this);
            _serialError->setText(*refusal);
            _serialError->show();
            return;
        }
    }
    if (_allowCustomPrice && _priceField) {
        // Text that gives no amount and negative amounts stop here; zero passes this test.
        const std::optional<double> price = parseTypedAmount(_priceField->text());
        if (!price || *price < 0) {
            showNotice(this, QStringLiteral("Veuillez saisir un prix unitaire TTC valide."), NoticeTone::warning, 4000);
            return;
        }
        // Refused before the supervisor is asked: the cart would refuse it after, the dialog
        // closing on the old price without a word.
        if (const std::optional<QString> refusal = FigureLimits::amountRefusal(*price)) {
            showNotice(this, *refusal, NoticeTone::warning, 4000);
            return;
        }
        // The field shows the price to the cent: left as shown, a pack's 1.875 is not changed
        // into 1.88.
        const bool asShown = _priceField->text().trimmed() == Rounding::fixedText(_item.unitPriceTtc, 2);
        // Approval is asked for a real change only. The margin absorbs floating-point noise and
        // stays below one cent: 12.51 typed over 12.50 differs by 0.01 and asks, while 12.500 over
        // 12.50 differs by nothing and goes on without a prompt.
        if (!asShown && std::abs(*price - _item.unitPriceTtc) > 0.004) {
            if (!ask(this, QStringLiteral("MODIFICATION DU PRIX"),
                     QStringLiteral("Modifier le prix de vente de %1 à %2.").arg(_item.product.label, AppTheme::formatCurrency(*price)),
                     QStringLiteral("changePrice"))
                || !self || !isVisible())
                return;
            // The price goes out before the serial and the note, and only once nothing in this
            // method can refuse any more, so a price is never changed by a save that then stops on
            // an error.
            if (_onPriceChanged)
                _onPriceChanged(*price);
        }
    }
    if (_onSave)
        _onSave(serial, trimmedOrNone(_noteField->text()));
    // Closes only a dialog that is still there and still shown; accepting one that was closed
    // during a callback would end it twice.
    if (self && isVisible())
        accept();
}

// Saves "no serial" and "no note" whatever the fields hold. It goes past save(), so neither the
// serial check nor the price is involved, and a price typed but not applied is dropped.
void ItemDetailsDialog::clearInfos()
{
    if (_onSave)
        _onSave(std::nullopt, std::nullopt);
    accept();
}

// The tests run from the cheapest to the database lookup, and the first that fails gives the text
// shown under the field. A line that needs no IMEI, or an index outside the ticket, is accepted
// without a test, so other articles may carry a free-form serial.
std::optional<QString> ItemDetailsDialog::imeiRefusal(QWidget* context, int index, const QString& serial)
{
    CartProvider* c = cart(context);
    if (!c || index < 0 || index >= c->items().size() || !c->items().at(index).requiresImei())
        return std::nullopt;
    const QString imei = serial.trimmed();
    if (!CartProvider::isValidImeiLuhn(imei))
        return QStringLiteral("IMEI invalide (15 chiffres + clé Luhn requise)");
    QString digits;
    for (const QChar ch : imei)
        if (ch.isDigit())
            digits += ch;
    // The field edits the line's first serial: the others of the line are as taken as those of
    // the other lines, and any of them, however it was written, refuses this one.
    const QStringList own = c->items().at(index).effectiveSerialNumbers();
    // Both sides are compared in normalised form, since a plain text comparison would let the same
    // IMEI through when it was written with other separators.
    QSet<QString> taken;
    for (const QString& serial : c->collectCartSerials(index))
        taken.insert(ScanPhoneImeiDialog::normalised(serial));
    // Starts at 1 because entry 0 is the serial being edited. If a line holds A and B, typing B is
    // refused as already in the cart, while typing A again gets past this test.
    for (qsizetype i = 1; i < own.size(); ++i)
        taken.insert(ScanPhoneImeiDialog::normalised(own.at(i)));
    const QString key = ScanPhoneImeiDialog::normalised(imei);
    if (taken.contains(key))
        return QStringLiteral("Cet IMEI est déjà dans le panier");
    // The line's own serial, kept as it was, was checked when it was first taken.
    if (!own.isEmpty() && ScanPhoneImeiDialog::normalised(own.first()) == key)
        return std::nullopt;
    RootHolders* h = holders(context);
    try {
        // The register is asked for the IMEI as given and, if that differs, for its digits alone,
        // so a sale recorded in either form is found. When both are equal the second query is
        // skipped.
        if (h && (h->database().sales().isSerialAlreadySold(imei) || (digits != imei && h->database().sales().isSerialAlreadySold(digits))))
            return QStringLiteral("Cet IMEI a déjà été vendu");
    } catch (const std::exception& error) {
        kWarning("ItemDetailsDialog") << "sold-serial check failed:" << error.what();
        // A lookup that fails refuses the serial instead of accepting it, because an unread
        // register cannot show that the phone is unsold.
        return QStringLiteral("Vérification de l'IMEI impossible : %1").arg(QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

// The index is used only at opening. Lines may be added, removed or moved while the dialog is up,
// so each callback looks up the current index from the reference and does nothing when the result
// is negative.
void ItemDetailsDialog::openForLine(QWidget* context, int index)
{
    CartProvider* c = cart(context);
    if (!c || index < 0 || index >= c->items().size())
        return;
    const CartItem line = c->items().at(index);
    // The dialog stays open a while (a note typed, a serial scanned) and the ticket may change
    // meanwhile: what it saves goes to the line it was opened on, or nowhere.
    const CartProvider::LineRef chosen = c->lineRef(index);
    const QPointer<QWidget> guard(context);
    ItemDetailsDialog dialog(
        line,
        [c, chosen, guard](const std::optional<QString>& serial, const std::optional<QString>& note) {
            const int now = lineAfterDialog(guard, *c, chosen);
            // The callback receives the serial first, but the cart takes the note first. Both are
            // optional strings, so a swap here would compile and write each into the other's
            // place.
            if (now >= 0)
                c->setItemSerialAndNote(now, note, serial);
        },
        [c, chosen, guard](double price) {
            const int now = lineAfterDialog(guard, *c, chosen);
            if (now >= 0)
                c->setItemPrice(now, price);
        },
        context->window());
    // Runs inside save(), before the callbacks. A line that has left the ticket is reported as a
    // refusal, which keeps the dialog open with its text; a context that is gone gives no refusal,
    // as there is no cart to ask through it.
    dialog.setSerialCheck([guard, c, chosen](const QString& serial) -> std::optional<QString> {
        if (!guard)
            return std::nullopt;
        const int now = c->indexOfLine(chosen);
        if (now < 0)
            return lineChangedMeanwhileText();
        return imeiRefusal(guard, now, serial);
    });
    dialog.exec();
}

/*
 * Builds the pairing card and ties it to the mesh service in both directions. A click or a switch
 * change calls the service, and its changed signal leads back to refresh(), which reads the code
 * and the rule again and rewrites the labels and the switch. The card keeps no copy of either
 * value. The one state of its own is the short notice after a copy, ended by a timer or by
 * refresh() when the displayed code changes.
 */
#include "views/settings/mesh_pairing_card.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/network/lan_mesh_service.h"
#include "core/services/sound_service.h"
#include "views/auth/left_to_right_text.h"
#include "views/setup/setup_wizard_widgets.h"
#include "views/widgets/toggle_switch.h"

namespace {

// The switch row: a press anywhere on it toggles the switch, as on the setup pages.
class PairingSwitchRow : public QWidget {
public:
    // Keeps a bare pointer to a switch built beforehand. The switch must then become a direct
    // child of this row, because the release handler compares the mouse position with its
    // geometry().
    PairingSwitchRow(QCheckBox* toggle, QWidget* parent)
        : QWidget(parent)
        , _toggle(toggle)
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release has to land inside the row, so dragging off it before letting go cancels the
        // toggle. The area of the switch is left out because the switch handles its own clicks,
        // and a second toggle here would undo the first. toggle() emits toggled, so the row
        // follows the same path as the switch itself.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !_toggle->geometry().contains(event->position().toPoint()))
            _toggle->toggle();
        QWidget::mouseReleaseEvent(event);
    }

private:
    QCheckBox* _toggle;
};

} // namespace

MeshPairingCard::MeshPairingCard(LanMeshService& mesh, QWidget* parent)
    : QWidget(parent)
    , _mesh(mesh)
{
    using namespace SetupWidgets;
    // The name has to be set before the style sheet is built: objectName() is read there to turn
    // the "#setupWizardCard" selectors into "#meshPairingCard".
    setObjectName(QStringLiteral("meshPairingCard"));
    setProperty("box", true);
    // A QWidget subclass with no paintEvent of its own needs this attribute to draw the background
    // and border of a style sheet.
    setAttribute(Qt::WA_StyledBackground);
    // The setup pages' look, scoped to this card.
    setStyleSheet(SetupWidgets::styleSheet(parent ? parent : this).replace(QStringLiteral("#setupWizardCard"), QStringLiteral("#") + objectName()));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(glyph(this, QStringLiteral("lock"), 20, AppTheme::accentBlueOf(this)));
    auto* heading = new QLabel(QStringLiteral("APPAIRAGE & SÉCURITÉ LAN"), this);
    heading->setProperty("role", QStringLiteral("rowTitle"));
    headingRow->addWidget(heading, 1);
    column->addLayout(headingRow);

    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(8);
    _code = new QLabel(this);
    _code->setObjectName(QStringLiteral("meshPairingCode"));
    _code->setAlignment(Qt::AlignCenter);
    _code->setMinimumHeight(64);
    _code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont codeFont = font();
    codeFont.setPixelSize(34);
    codeFont.setWeight(QFont::ExtraBold);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    _code->setFont(codeFont);
    _code->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 10px; color: %3;")
                             .arg(AppTheme::panelRecessedOf(this).name(), AppTheme::borderOf(this).name(), AppTheme::textOf(this).name()));
    codeRow->addWidget(_code, 1);
    auto* copy = button(this, QStringLiteral("meshPairingCopy"), QString(), QStringLiteral("content_copy"), QStringLiteral("plain"));
    copy->setToolTip(QStringLiteral("Copier le code"));
    copy->setMinimumSize(56, 56);
    connect(copy, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        // The code comes from the service and not from the label, whose text is grouped and
        // carries direction marks. With "123 456" on screen, "123456" goes to the clipboard.
        const QString code = _mesh.pairingCode();
        QGuiApplication::clipboard()->setText(code);
        _notice->setText(QStringLiteral("Code PIN LAN copié : ") + code);
        _notice->show();
        // Starting a running timer begins its interval again, so a second copy keeps the notice up
        // for two more seconds.
        _noticeTimer->start();
    });
    codeRow->addWidget(copy);
    auto* renew = button(this, QStringLiteral("meshPairingRenew"), QString(), QStringLiteral("refresh"), QStringLiteral("plain"));
    renew->setToolTip(QStringLiteral("Nouveau code PIN"));
    renew->setMinimumSize(56, 56);
    connect(renew, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        // The label is not touched here: the new code appears when the service emits changed and
        // refresh() runs.
        _mesh.regeneratePairingCode();
    });
    codeRow->addWidget(renew);
    column->addLayout(codeRow);

    _autoApprove = new ToggleSwitch(this);
    _autoApprove->setObjectName(QStringLiteral("meshAutoApprove"));
    _autoApprove->setProperty("switch", true);
    _autoApprove->setCursor(Qt::PointingHandCursor);
    auto* row = new PairingSwitchRow(_autoApprove, this);
    row->setObjectName(QStringLiteral("meshAutoApproveRow"));
    row->setProperty("switchRow", true);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setMinimumHeight(56);
    row->setCursor(Qt::PointingHandCursor);
    // Puts the switch in the row's coordinates, as PairingSwitchRow needs. It was created under
    // the card because the row's constructor takes it as an argument.
    _autoApprove->setParent(row);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(12, 8, 12, 8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* rowTitle = new QLabel(QStringLiteral("Auto-approbation sur ce Wi-Fi"), row);
    rowTitle->setProperty("role", QStringLiteral("rowTitle"));
    _subtitle = new QLabel(row);
    _subtitle->setObjectName(QStringLiteral("meshAutoApproveSubtitle"));
    _subtitle->setProperty("role", QStringLiteral("muted"));
    _subtitle->setWordWrap(true);
    texts->addWidget(rowTitle);
    texts->addWidget(_subtitle);
    rowLayout->addLayout(texts, 1);
    rowLayout->addWidget(_autoApprove);
    // The switch on means "no code needed".
    connect(_autoApprove, &QCheckBox::toggled, this, [this](bool on) {
        SoundService::instance().playClick();
        // The value is inverted here and again in refresh(): switch on sends false, and a service
        // that then reports false gets the switch checked.
        _mesh.setRequirePairingCode(!on);
    });
    column->addWidget(row);

    _notice = new QLabel(this);
    _notice->setObjectName(QStringLiteral("meshPairingNotice"));
    _notice->setProperty("role", QStringLiteral("success"));
    _notice->setWordWrap(true);
    _notice->hide();
    column->addWidget(_notice);
    _noticeTimer = new QTimer(this);
    _noticeTimer->setSingleShot(true);
    _noticeTimer->setInterval(2000);
    connect(_noticeTimer, &QTimer::timeout, _notice, &QWidget::hide);

    connect(&_mesh, &LanMeshService::changed, this, &MeshPairingCard::refresh);
    // Has to follow the creation of the labels, the switch and the notice timer, since refresh()
    // uses them without a null check.
    refresh();
}

QString MeshPairingCard::shownCode(const QString& code)
{
    if (code.isEmpty())
        return QStringLiteral("------");
    // At exactly six characters the two halves cover the whole code. With five they would overlap,
    // "12345" becoming "123 345", so other lengths pass through unsplit.
    if (code.size() == 6)
        return code.left(3) + QLatin1Char(' ') + code.right(3);
    return code;
}

void MeshPairingCard::refresh()
{
    // Two groups of digits under an Arabic layout would swap places without the marks.
    const QString shown = leftToRightText(shownCode(_mesh.pairingCode()));
    // The comparison has to come before setText() below, while the label still holds the former
    // text. A change of the code rule alone leaves the notice in place.
    if (shown != _code->text()) {
        // A notice about the code just replaced would name a code that no longer works.
        _noticeTimer->stop();
        _notice->hide();
    }
    _code->setText(shown);
    const bool required = _mesh.pairingCodeRequired();
    _subtitle->setText(required ? QStringLiteral("Code à 6 chiffres exigé à la connexion") : QStringLiteral("Connexion 1-clic sans saisir le code"));
    // Blocks toggled until the function returns. Otherwise setChecked() would play the click sound
    // and send the value just read back to the service as if the user had chosen it.
    const QSignalBlocker blocker(_autoApprove);
    _autoApprove->setChecked(!required);
}

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "test_support.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/shifts/shift_notice.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/payment_notice.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/product_grid_notice.h"

// A notice floats for seconds over the bottom of the screen, where the till's buttons are (the
// pay button, the grid's tiles): a tap on a button under it reaches the button.
TEST(FloatingNotice, ATapUnderANoticeReachesTheButtonBelow)
{
    QWidget window;
    window.resize(800, 600);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    // As tall as the window: there is no room above it, so the notice stands over it.
    auto* pay = new QPushButton(QStringLiteral("Encaisser"), &window);
    pay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(pay);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TestSupport::settleLayouts();
    CartViews::showNotice(&window, QStringLiteral("Huile d'olive 1L ajouté au panier"), CartViews::NoticeTone::success, 4000);
    auto* notice = window.findChild<QLabel*>(QStringLiteral("floatingNotice"));
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->isVisible());
    ASSERT_TRUE(notice->geometry().intersects(pay->geometry()));
    QSignalSpy clicked(pay, &QPushButton::clicked);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, notice->geometry().center());
    EXPECT_EQ(clicked.count(), 1);
}

namespace {

struct NoticeKind {
    const char* name;
    std::function<QWidget*(QWidget*)> show;
};

const std::vector<NoticeKind>& noticeKinds()
{
    static const std::vector<NoticeKind> kinds{
        {"payment", [](QWidget* w) -> QWidget* { return PaymentNotice::show(w, QStringLiteral("Destinataire refusé (550) : no such user"), PaymentPalette::failure()); }},
        {"floating", [](QWidget* w) -> QWidget* { return FloatingNotice::show(w, QStringLiteral("Article ajouté"), FloatingNotice::Tone::success, 4000); }},
        {"shift", [](QWidget* w) -> QWidget* { return new ShiftNotice(w, QStringLiteral("Prélèvement enregistré"), QColor(Qt::darkGreen), 4000); }},
        {"cart",
         [](QWidget* w) -> QWidget* {
             CartViews::showNotice(w, QStringLiteral("Huile d'olive 1L ajouté au panier"), CartViews::NoticeTone::success, 4000);
             return w->findChild<QLabel*>(QStringLiteral("floatingNotice"), Qt::FindDirectChildrenOnly);
         }},
        {"login",
         [](QWidget* w) -> QWidget* {
             LockScreenDialog::showLoginNotice(w, std::nullopt, QStringLiteral("Samira Benali, responsable de la salle du soir"));
             return w->findChild<QLabel*>(QStringLiteral("floatingNotice"), Qt::FindDirectChildrenOnly);
         }},
    };
    return kinds;
}

// A dialog of the payment's size: a field, then "Annuler" and "Envoyer" along its bottom edge.
struct FooterDialog {
    QWidget window;
    QPushButton* cancel = nullptr;
    QPushButton* send = nullptr;

    explicit FooterDialog(QSize size)
    {
        window.resize(size);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new QLabel(QStringLiteral("Adresse e-mail du destinataire"), &window));
        column->addStretch(1);
        auto* footer = new QHBoxLayout;
        cancel = new QPushButton(QStringLiteral("Annuler"), &window);
        send = new QPushButton(QStringLiteral("Envoyer"), &window);
        for (QPushButton* b : {cancel, send}) {
            b->setMinimumHeight(48);
            footer->addWidget(b);
        }
        column->addLayout(footer);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        TestSupport::settleLayouts();
    }
};

}

// A notice lasts a few seconds, but the footer's buttons are what the cashier reaches for next:
// every kind of notice stands above them, and over them only when the window has no room left.
TEST(FloatingNotice, EveryKindStandsAboveTheFooterButtonsWhenThereIsRoom)
{
    for (const NoticeKind& kind : noticeKinds()) {
        SCOPED_TRACE(kind.name);
        FooterDialog dialog(QSize(460, 380));
        QWidget* notice = kind.show(&dialog.window);
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->geometry().intersects(dialog.cancel->geometry())) << notice->geometry().bottom();
        EXPECT_FALSE(notice->geometry().intersects(dialog.send->geometry()));
        EXPECT_GE(notice->y(), 0);
        if (std::string(kind.name) == "payment")
            dialog.window.grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("notice_above_footer.png")));

        // Narrowed, it follows the window and still clears the footer.
        dialog.window.resize(320, 380);
        TestSupport::settleLayouts();
        EXPECT_LE(notice->geometry().right(), dialog.window.width());
        EXPECT_FALSE(notice->geometry().intersects(dialog.send->geometry()));

        // Too short to stand above them: at the bottom edge, as before.
        dialog.window.resize(460, 120);
        TestSupport::settleLayouts();
        EXPECT_GT(notice->geometry().bottom(), dialog.send->geometry().top());
    }
}

// Only what lies under the notice and shows counts: a button off to the side or one scrolled out
// of its list leaves it at the bottom edge.
TEST(FloatingNotice, ButtonsBesideItOrOutOfSightLeaveItAtTheBottomEdge)
{
    QWidget window;
    window.resize(800, 600);
    auto* aside = new QPushButton(QStringLiteral("Encaisser"), &window);
    aside->setGeometry(700, 540, 90, 50);
    auto* scroll = new QScrollArea(&window);
    // The list ends 100 px above the bottom edge; its row's button lies just under the list's
    // edge, over the window's last pixels, but out of sight.
    scroll->setGeometry(250, 300, 300, 200);
    auto* page = new QWidget;
    page->resize(300, 1200);
    auto* hidden = new QPushButton(QStringLiteral("Supprimer"), page);
    hidden->setGeometry(0, 250, 300, 50);
    scroll->setWidget(page);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const NoticeKind& kind : noticeKinds()) {
        SCOPED_TRACE(kind.name);
        QWidget* notice = kind.show(&window);
        ASSERT_NE(notice, nullptr);
        EXPECT_GT(notice->geometry().bottom(), 600 - 40);
        delete notice;
    }
}

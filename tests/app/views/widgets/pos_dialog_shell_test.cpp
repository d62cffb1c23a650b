#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "test_support.h"
#include "views/widgets/form_look.h"
#include "views/widgets/pos_dialog_shell.h"

namespace {

// Content that asks for a height and scrolls when given less, as a dialog's body does.
class AskingBody : public QWidget {
public:
    explicit AskingBody(int height) : _height(height) {}
    QSize sizeHint() const override { return {400, _height}; }
    QSize minimumSizeHint() const override { return {200, 120}; }

private:
    int _height;
};

} // namespace

// A dialog is as tall as its content asks, up to what its window leaves (16 px above and
// below): not held to two thirds of the screen, which on a till's 768-high screen is 512 and
// squeezed a refund dialog with its keyboard below its own minimum.
TEST(PosDialogShellSize, ADialogTakesTheHeightItsContentAsksUpToTheWindow)
{
    QWidget window;
    window.resize(1024, 768);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The test platform's screen is 800 high: its two thirds (533) cut the 640 case.
    for (const int content : {300, 640, 1200}) {
        PosDialogShell shell(PosDialogShell::Options {QStringLiteral("Retour"), {}, QStringLiteral("edit"), Qt::red}, &window);
        auto* body = new AskingBody(content);
        shell.setBody(body);
        shell.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
        TestSupport::settleLayouts();
        const int fit = std::min(shell.sizeHint().height(), 768 - 32);
        EXPECT_EQ(shell.height(), fit) << content;
        EXPECT_GE(body->height(), std::min(content, fit - 100)) << content;
        EXPECT_LE(shell.height(), 736) << content;
    }
}

// A dialog opened over a smaller dialog fits the application's window, centred on it, not the
// dialog under it.
TEST(PosDialogShellSize, ADialogOverASmallerDialogFitsTheWindow)
{
    QWidget window;
    window.resize(1024, 768);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PosDialogShell picker(PosDialogShell::Options {QStringLiteral("Client"), {}, QStringLiteral("group"), Qt::blue}, &window);
    picker.setBody(new AskingBody(300));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    TestSupport::settleLayouts();
    PosDialogShell statement(PosDialogShell::Options {QStringLiteral("Relevé"), {}, QStringLiteral("receipt"), Qt::blue}, &picker);
    statement.setBody(new AskingBody(640));
    statement.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&statement));
    TestSupport::settleLayouts();
    EXPECT_LT(picker.height(), 500);
    EXPECT_EQ(statement.height(), std::min(statement.sizeHint().height(), 768 - 32));
    EXPECT_GT(statement.height(), picker.height());
    EXPECT_EQ(statement.hostWindow(), &window);
    EXPECT_NEAR(statement.geometry().center().y(), window.geometry().center().y(), 3);
    // A form's own refit takes the same window.
    const int fitted = statement.height();
    FormLook::fitFormHeight(&statement);
    EXPECT_EQ(statement.height(), fitted);
    EXPECT_NEAR(statement.geometry().center().y(), window.geometry().center().y(), 3);
}

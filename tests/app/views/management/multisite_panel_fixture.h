#pragma once

#include <QPushButton>
#include <QSignalSpy>

#include "management_tab_fixture.h"
#include "views/shifts/shift_fitted_label.h"

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// The text of a fitted label below parent, or a marker naming the one that is missing.
inline QString fitted(QWidget* parent, const QString& name)
{
    auto* label = parent ? parent->findChild<ShiftFittedLabel*>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

// A multi-site panel that reads its figures in the background and tells when it is done.
template <typename Panel, auto readFinished>
class MultisitePanelTest : public ManagementTabTest<Panel> {
protected:
    void openPanel(int width)
    {
        this->open(width, 900);
        waitRead();
    }

    void waitRead()
    {
        if (this->tab->isLoading()) {
            QSignalSpy finished(this->tab, readFinished);
            ASSERT_TRUE(finished.wait(10000));
        }
        TestSupport::settleLayouts();
    }

    QPushButton* button(const QString& name) { return this->tab->template findChild<QPushButton*>(name); }
};

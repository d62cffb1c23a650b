/*
 * Drives the audit journal viewer against a database: entries are written first, open() builds the
 * viewer and waits for its first load, and then filters, search, paging, refresh and export are
 * used as a supervisor would. Loads and typed searches finish after the call that starts them, so
 * the shown entries are read after settle() or another wait. Exports ask a replaceable path
 * chooser instead of a real save dialog; it is set on the class, not on one viewer, and is
 * therefore cleared after each test. The CSV text and the role labels are also checked directly,
 * without a viewer.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <limits>

#include "reading_order.h"
#include "replace_question.h"
#include "../widgets/cart_panel_fixture.h"
#include "core/database/audit_store.h"
#include "views/management/audit_journal_model.h"
#include "views/management/audit_journal_viewer.h"

namespace {

using Preset = AuditJournalViewer::DatePreset;

// Fills only what the filters and the sorting need. Role, amount, supervisor, entity and station
// keep the defaults of AuditLogEntry until a test sets them.
AuditLogEntry entry(const QString& id, const QString& action, const QString& user, const QDateTime& at, const QString& details = QString())
{
    AuditLogEntry e;
    e.id = id;
    e.created_at = at;
    e.user_name = user;
    e.action = action;
    e.details = details;
    return e;
}

// Keeps the order of the entries, so comparing ids also checks that the newest come first.
QStringList idsOf(const QList<AuditLogEntry>& entries)
{
    QStringList ids;
    for (const AuditLogEntry& e : entries)
        ids << e.id;
    return ids;
}

class AuditJournalViewerTest : public CartViewTest {
protected:
    // Owned by the fixture. A test that deletes it to open another size sets it to null before
    // calling open() again.
    AuditJournalViewer* viewer = nullptr;
    QTemporaryDir exports;

    void TearDown() override
    {
        // The chooser is static and would outlive the test, along with lambdas that refer to the
        // test's local variables. The viewer is then deleted before the base class tears down the
        // rest, including the window it was built on.
        AuditJournalViewer::setSavePathChooserForTests({});
        delete viewer;
        viewer = nullptr;
        CartViewTest::TearDown();
    }

    // Goes straight to the store. A viewer that is already open shows the entry only after its
    // next load.
    void write(const AuditLogEntry& e) { db().audit().insertAuditLog(e); }

    // Opens the viewer and waits for its first load.
    void open(int width = 1400, int height = 820)
    {
        window->resize(width, height);
        viewer = new AuditJournalViewer(window.get());
        viewer->resize(width, height);
        window->show();
        viewer->show();
        // The data comes first and the layouts after, because the loaded rows change what has to
        // be laid out.
        settle();
        TestSupport::settleLayouts();
    }

    // Until the last load asked for has been applied (or failed).
    void settle()
    {
        // Both conditions are needed: a typed search is first scheduled and starts loading only
        // later, so isLoading() alone would be false in the gap and the wait would end too early.
        KAVRI_WAIT_TRUE(!viewer->isLoading() && !viewer->isSearchScheduled(), 10000);
    }

    // The keys are added to the text already in the field, so a test that wants a fresh search
    // clears it first. The check on isSearchScheduled() shows that typing does not load at once.
    void type(const QString& ascii)
    {
        viewer->searchField()->setFocus();
        QTest::keyClicks(viewer->searchField(), ascii);
        EXPECT_TRUE(viewer->isSearchScheduled());
        settle();
    }
};

} // namespace

// One journal, every filter: the action, the operator, the period and the free search, alone
// and together. Times are relative to the day of the run, never to its clock time.
TEST_F(AuditJournalViewerTest, FiltersNarrowTheJournal)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Written on the exact limits of the day: midnight itself belongs to today, and one second
    // earlier to yesterday.
    const QDateTime midnight(now.date(), QTime(0, 0));
    write(entry("today", "discount", "Sara", midnight, "Remise fidélité ticket TK-10"));
    write(entry("yesterday", "refund", "Karim", midnight.addSecs(-1), "Retour TK-11"));
    // Ten minutes inside the seven-day limit, so the entry does not drop out while the test runs.
    // The 30-day entry has the same margin. The name is in lower case for the operator filter,
    // which ignores case.
    write(entry("week", "void_item", "sara", now.addSecs(-7 * 86400 + 600), "Ligne retirée"));
    write(entry("month", "void_order", "Amina", now.addSecs(-30 * 86400 + 600), "Commande annulée en cuisine"));
    write(entry("old", "drawer_open", "Karim", now.addSecs(-90 * 86400), "Tiroir sans vente"));
    // An hour ahead of now, yet expected in each period below: a period limits how old an entry
    // may be, not how recent.
    AuditLogEntry supervised = entry("future", "price_override", "Sara", now.addSecs(3600), "Prix ajusté");
    supervised.authorized_by = QStringLiteral("Amina");
    supervised.station_name = QStringLiteral("Caisse Terrasse");
    write(supervised);
    open();
    // The first load: 7 days, every action, every operator.
    EXPECT_EQ(idsOf(viewer->shownEntries()), QStringList({ "future", "today", "yesterday", "week" }));
    EXPECT_EQ(viewer->subtitle()->text(), QStringLiteral("4 événement(s) affiché(s) • Horodatage immuable"));

    struct Case {
        const char* name;
        QString action;
        QString user;
        Preset period;
        QString search;
        QStringList ids;
    };
    // Expected ids are listed newest first. "tk-" finds TK-10 and TK-11 whatever the case, "void"
    // matches action codes that the details do not contain, and "terrasse" matches a station name.
    // "tk" under today leaves out yesterday's refund, which shows that search and period apply
    // together.
    const QList<Case> cases{
        { "today starts at midnight", "all", "all", Preset::today, "", { "future", "today" } },
        { "thirty days", "all", "all", Preset::days30, "", { "future", "today", "yesterday", "week", "month" } },
        { "everything", "all", "all", Preset::all, "", { "future", "today", "yesterday", "week", "month", "old" } },
        { "one action", "refund", "all", Preset::all, "", { "yesterday" } },
        { "an unlabelled code only under all", "void_order", "all", Preset::all, "", { "month" } },
        { "operator ignoring case", "all", "Sara", Preset::all, "", { "future", "today", "week" } },
        { "operator and action", "drawer_open", "Karim", Preset::all, "", { "old" } },
        { "search in details", "all", "all", Preset::all, "tk-", { "today", "yesterday" } },
        { "search by the label", "all", "all", Preset::all, "remise", { "today" } },
        { "search by the code", "all", "all", Preset::all, "void", { "week", "month" } },
        { "search the supervisor and station", "all", "all", Preset::all, "terrasse", { "future" } },
        { "search within the period", "all", "all", Preset::today, "tk", { "today" } },
        { "nothing found", "refund", "Sara", Preset::all, "", {} },
    };
    for (const Case& c : cases) {
        // All four filters are set again for each case, so none depends on what the previous case
        // left behind.
        viewer->chooseAction(c.action);
        viewer->chooseOperator(c.user);
        viewer->choosePeriod(c.period);
        viewer->searchField()->clear();
        if (!c.search.isEmpty())
            type(c.search);
        // type() has already waited, but a case without a search has not: its filters may still be
        // loading here.
        settle();
        EXPECT_EQ(idsOf(viewer->shownEntries()), c.ids) << c.name;
        EXPECT_EQ(viewer->subtitle()->text(), QString::number(c.ids.size()) + QStringLiteral(" événement(s) affiché(s) • Horodatage immuable")) << c.name;
    }
    // Relies on the last case being the one that finds nothing; a case added after it would have
    // to be empty too.
    EXPECT_EQ(labelText(viewer, "auditJournalEmpty"), QStringLiteral("Aucun événement d'audit trouvé pour cette sélection."));
}

// The clear button empties the field and loads at once; the pending timed search is dropped.
TEST_F(AuditJournalViewerTest, ClearingTheSearchLoadsAtOnce)
{
    const QDateTime now = QDateTime::currentDateTime();
    write(entry("a", "discount", "Sara", now.addSecs(-60), "Remise TK-1"));
    write(entry("b", "refund", "Karim", now.addSecs(-30), "Retour"));
    open();
    auto* clear = viewer->findChild<QAction*>(QStringLiteral("auditJournalClearSearch"));
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible());
    type(QStringLiteral("tk"));
    EXPECT_EQ(idsOf(viewer->shownEntries()), QStringList({ "a" }));
    EXPECT_TRUE(clear->isVisible());
    // Sends the key directly instead of through type(), which would wait for the search and leave
    // nothing pending to drop.
    QTest::keyClicks(viewer->searchField(), QStringLiteral("x"));
    ASSERT_TRUE(viewer->isSearchScheduled());
    clear->trigger();
    // Checked right after the trigger, with no waiting: the timed search is gone and the load has
    // already begun.
    EXPECT_FALSE(viewer->isSearchScheduled());
    EXPECT_TRUE(viewer->isLoading());
    EXPECT_TRUE(viewer->searchField()->text().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    settle();
    EXPECT_EQ(idsOf(viewer->shownEntries()), QStringList({ "b", "a" }));
}

// The operator menu: users and the names of the fetched entries, trimmed, once each, sorted
// ignoring case; a chosen name that is gone falls back to every operator.
TEST_F(AuditJournalViewerTest, OperatorChoicesComeFromUsersAndEntries)
{
    people.addUser(QStringLiteral("zoé"), QStringLiteral("cashier"), QStringLiteral("2580"));
    const QDateTime now = QDateTime::currentDateTime();
    // The spaces around the first name must go, so that these two entries give a single choice.
    write(entry("a", "discount", " Bilal ", now.addSecs(-60)));
    write(entry("b", "discount", "Bilal", now.addSecs(-50)));
    write(entry("c", "discount", "amine", now.addSecs(-40)));
    open();
    const QStringList choices = viewer->operatorChoices();
    ASSERT_FALSE(choices.isEmpty());
    EXPECT_EQ(choices.first(), QStringLiteral("all"));
    EXPECT_TRUE(choices.contains(QStringLiteral("zoé")));
    EXPECT_EQ(choices.count(QStringLiteral("Bilal")), 1);
    // With plain character codes the capital B would come before the small a, so this order holds
    // only when case is ignored.
    EXPECT_LT(choices.indexOf(QStringLiteral("amine")), choices.indexOf(QStringLiteral("Bilal")));
    EXPECT_LT(choices.indexOf(QStringLiteral("Bilal")), choices.indexOf(QStringLiteral("zoé")));

    // A name that is in neither source is still accepted as a filter, and finds nothing. Only the
    // refresh further down notices that it is not among the choices and goes back to "all".
    viewer->chooseOperator(QStringLiteral("Fantôme"));
    settle();
    EXPECT_TRUE(viewer->shownEntries().isEmpty());
    EXPECT_EQ(viewer->findChild<QToolButton*>(QStringLiteral("auditJournalOperatorMenu"))->text(), QStringLiteral("Fantôme"));
    viewer->findChild<QPushButton*>(QStringLiteral("auditJournalRefresh"))->click();
    settle();
    EXPECT_EQ(viewer->operatorFilter(), QStringLiteral("all"));
    EXPECT_EQ(viewer->findChild<QToolButton*>(QStringLiteral("auditJournalOperatorMenu"))->text(), QStringLiteral("Tous opérateurs"));
}

// A journal far larger than a page: the first page holds 500 entries, scrolling to the end
// brings the next ones, newest first, none twice, and an export holds what is on screen.
TEST_F(AuditJournalViewerTest, ScrollingPagesThroughALargeJournal)
{
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    {
        // One transaction for all the entries, since committing 1203 inserts separately would be
        // slow. The block ends it before the viewer opens.
        Transaction batch(*db().writer());
        // i / 3 gives three entries the same second, so time alone does not settle their order.
        // Pages must still join without losing or repeating one of them. Odd numbers are
        // discounts, 601 of the 1203, which is more than one page as well.
        for (int i = 0; i < 1203; ++i)
            write(entry(QStringLiteral("e%1").arg(i, 5, 10, QLatin1Char('0')), i % 2 ? "discount" : "refund", "Sara", start.addSecs(i / 3),
                        QStringLiteral("Entrée %1").arg(i)));
        batch.commit();
    }
    open(1000, 700);
    ASSERT_EQ(viewer->shownEntries().size(), AuditJournalViewer::kPageSize);
    EXPECT_TRUE(viewer->model()->hasMore());
    QSignalSpy pages(viewer, &AuditJournalViewer::pageFinished);
    // The pages hold 500, 500 and 203 entries, so the totals after the first page are 1000 and
    // 1203.
    for (int expected : { 1000, 1203 }) {
        viewer->list()->scrollToBottom();
        viewer->list()->verticalScrollBar()->setValue(viewer->list()->verticalScrollBar()->maximum());
        KAVRI_WAIT_EQ(int(viewer->shownEntries().size()), expected, 10000);
        // The scroll range has to take in the new rows before the next round, or its "end" would
        // be the old one.
        TestSupport::settleLayouts();
    }
    EXPECT_FALSE(viewer->model()->hasMore());
    const QStringList ids = idsOf(viewer->shownEntries());
    // Entries 1200, 1201 and 1202 share the latest second, so this also fixes their order: the
    // highest id first.
    EXPECT_EQ(ids.first(), QStringLiteral("e01202"));
    EXPECT_EQ(ids.last(), QStringLiteral("e00000"));
    // A set drops repeated ids, so a size of 1203 means that none came twice.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 1203);

    // A filter starts again from its first page.
    viewer->chooseAction(QStringLiteral("discount"));
    settle();
    // Down from 1203 to 500: the pages loaded under the previous filter are not carried over.
    EXPECT_EQ(viewer->shownEntries().size(), AuditJournalViewer::kPageSize);
    for (const AuditLogEntry& e : viewer->shownEntries())
        ASSERT_EQ(e.action, QStringLiteral("discount"));
}

TEST_F(AuditJournalViewerTest, AnEmptyJournalShowsItsMessageAndExportsNothing)
{
    bool asked = false;
    // Only notes that it was called. With nothing to export, the viewer must say so before asking
    // for a path.
    AuditJournalViewer::setSavePathChooserForTests([&asked](QWidget*, const QString&, const QString&) {
        asked = true;
        return QString();
    });
    open();
    EXPECT_TRUE(viewer->shownEntries().isEmpty());
    // A journal without entries is a normal result, not an error.
    EXPECT_TRUE(viewer->errorText().isEmpty());
    EXPECT_EQ(viewer->subtitle()->text(), QStringLiteral("0 événement(s) affiché(s) • Horodatage immuable"));
    EXPECT_TRUE(viewer->findChild<QLabel*>(QStringLiteral("auditJournalEmpty"))->isVisible());
    CartViewTest::picture(viewer, QStringLiteral("audit_journal_empty"));
    viewer->findChild<QPushButton*>(QStringLiteral("auditJournalExport"))->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(notice(), QStringLiteral("Aucun événement d'audit à exporter pour les filtres actifs."));
}

TEST_F(AuditJournalViewerTest, TheCsvFollowsItsColumnsAndEscapes)
{
    // The details hold the characters that need care: quotes are doubled, the semicolon puts the
    // field in quotes, \r\n and \n each become one space, and a lone \r stays as it is.
    AuditLogEntry full = entry("a", "discount", "Sara", QDateTime(QDate(2025, 6, 3), QTime(9, 5, 7)), "Remise \"VIP\"; ticket\r\nTK-1\nfin\rx");
    full.user_role = QStringLiteral(" Manager ");
    full.amount = 1234.5;
    full.authorized_by = QStringLiteral("Amina");
    full.entity_type = QStringLiteral("sale");
    full.entity_id = QStringLiteral("TK-1");
    full.station_name = QStringLiteral("POS 1 - Comptoir");
    // Shows the fallbacks: no role gives Caissier, an action without a French label repeats its
    // code in both columns, and an amount that was not set leaves its column empty instead of
    // writing 0.
    AuditLogEntry bare = entry("b", "void_order", "Karim", QDateTime(QDate(2025, 6, 3), QTime(23, 59, 59)), "Simple");
    bare.user_role = QString();
    AuditLogEntry negative = bare;
    // Halfway between -0.12 and -0.13 and exact in binary, so the result shows the rounding
    // itself: away from zero, to -0,13.
    negative.amount = -0.125;
    negative.user_role = QStringLiteral("serveur");
    EXPECT_EQ(AuditJournalViewer::buildCsvContent({ full, bare, negative }),
              QString(QChar(0xFEFF))
                  + QStringLiteral("Date;Heure;Action;Code Action;Opérateur;Rôle;Autorisé par;Montant;Entité;Référence;Poste;Détails\n"
                                   "03/06/2025;09:05:07;Remise Appliquée;discount;Sara;Responsable;Amina;1234,50;sale;TK-1;POS 1 - Comptoir;"
                                   "\"Remise \"\"VIP\"\"; ticket TK-1 fin\rx\"\n"
                                   "03/06/2025;23:59:59;void_order;void_order;Karim;Caissier;;;;;;Simple\n"
                                   "03/06/2025;23:59:59;void_order;void_order;Karim;Serveur;;-0,13;;;;Simple\n"));
    struct Role {
        const char* role;
        const char* label;
    };
    // Spaces and case are ignored, and "manager" and "responsable" share a label. An empty or
    // unknown role falls back to Caissier.
    for (const Role& r : { Role{ "admin", "Admin" }, Role{ "Manager ", "Responsable" }, Role{ "responsable", "Responsable" },
                           Role{ "WAITER", "Serveur" }, Role{ "cashier", "Caissier" }, Role{ "", "Caissier" }, Role{ "stagiaire", "Caissier" } })
        EXPECT_EQ(AuditJournalViewer::roleLabelFr(QString::fromUtf8(r.role)), QString::fromUtf8(r.label)) << r.role;
}

// The export writes what is on screen; a name without extension gets ".csv", another
// extension is kept, missing folders are made, and a file that cannot be written says why.
TEST_F(AuditJournalViewerTest, ExportWritesTheShownEntries)
{
    const QDateTime now = QDateTime::currentDateTime();
    write(entry("a", "discount", "Sara", now.addSecs(-60), "Remise 5%"));
    write(entry("b", "refund", "Karim", now.addSecs(-30), "Retour"));
    open();
    // Leaves one of the two entries on screen, so the file and the "1 lignes" of the notice prove
    // that the filter applies to the export.
    viewer->chooseAction(QStringLiteral("refund"));
    settle();

    struct Case {
        QString chosen;
        QString written;
    };
    const QList<Case> cases{
        { exports.filePath("journal"), exports.filePath("journal.csv") },
        { exports.filePath("sous/dossier/journal.txt"), exports.filePath("sous/dossier/journal.txt") },
    };
    for (const Case& c : cases) {
        QString title;
        QString proposed;
        AuditJournalViewer::setSavePathChooserForTests([&](QWidget*, const QString& t, const QString& p) {
            title = t;
            proposed = p;
            // The viewer already counts as exporting while the path is being chosen, not just
            // while the file is written.
            EXPECT_TRUE(viewer->isExporting());
            return c.chosen;
        });
        QSignalSpy done(viewer, &AuditJournalViewer::exportFinished);
        viewer->exportCsv();
        // Checked without waiting: exportCsv() has finished, with its signal sent, by the time it
        // returns.
        ASSERT_EQ(done.size(), 1);
        EXPECT_TRUE(done.first().first().toBool());
        EXPECT_FALSE(viewer->isExporting());
        EXPECT_EQ(title, QStringLiteral("Exporter le Journal d'Audit (CSV)"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^kavri_journal_audit_\\d{8}_\\d{6}\\.csv$")).match(proposed).hasMatch()) << proposed.toStdString();
        QFile file(c.written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written.toStdString();
        const QByteArray bytes = file.readAll();
        // These three bytes are U+FEFF, the first character of the CSV, in UTF-8. The literal is
        // split because D and a are hexadecimal digits and would otherwise be read as part of the
        // last \x escape.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Date;Heure;"));
        EXPECT_EQ(bytes, AuditJournalViewer::buildCsvContent(viewer->shownEntries()).toUtf8());
        EXPECT_EQ(notice(), QStringLiteral("Journal d'audit exporté (1 lignes) : ") + c.written);
    }

    // "journal" again: the dialog asked about that name, not about the "journal.csv" already
    // written, so the user is asked before it is replaced.
    {
        // The inner block closes the file, so its content is on disk before the export looks at
        // it. The marker text then tells whether it was replaced.
        QFile kept(exports.filePath("journal.csv"));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("ANCIEN");
    }
    AuditJournalViewer::setSavePathChooserForTests([&](QWidget*, const QString&, const QString&) { return exports.filePath("journal"); });
    {
        ReplaceQuestionAnswer keep(QStringLiteral("Annuler"));
        QSignalSpy declined(viewer, &AuditJournalViewer::exportFinished);
        viewer->exportCsv();
        ASSERT_EQ(declined.size(), 1);
        // Declining still ends the export with one signal, but it carries false.
        EXPECT_FALSE(declined.first().first().toBool());
        EXPECT_EQ(keep.questions, QStringList{QStringLiteral("Le fichier « journal.csv » existe déjà.\nVoulez-vous le remplacer ?")});
        QFile kept(exports.filePath("journal.csv"));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("ANCIEN"));
    }

    // An ordinary file with the name the next path uses for a folder: the folder cannot be made,
    // so the export has to fail.
    QFile blocker(exports.filePath("fichier"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AuditJournalViewer::setSavePathChooserForTests([&](QWidget*, const QString&, const QString&) { return exports.filePath("fichier/journal.csv"); });
    QSignalSpy failed(viewer, &AuditJournalViewer::exportFinished);
    viewer->exportCsv();
    ASSERT_EQ(failed.size(), 1);
    EXPECT_FALSE(failed.first().first().toBool());
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Échec de l'export CSV : "))) << notice().toStdString();

    // A path made only of spaces counts as no choice. The export still ends with its signal, and
    // isExporting() goes back to false, so a later export can start.
    AuditJournalViewer::setSavePathChooserForTests([](QWidget*, const QString&, const QString&) { return QStringLiteral("  "); });
    QSignalSpy cancelled(viewer, &AuditJournalViewer::exportFinished);
    viewer->exportCsv();
    ASSERT_EQ(cancelled.size(), 1);
    EXPECT_FALSE(viewer->isExporting());
}

TEST_F(AuditJournalViewerTest, AFailedLoadKeepsTheRowsBehindItsError)
{
    write(entry("a", "discount", "Sara", QDateTime::currentDateTime().addSecs(-60), "Remise"));
    open();
    ASSERT_EQ(viewer->shownEntries().size(), 1);
    // Closes the database and has its reopening refused with a known text, so the next load fails
    // and the message can be traced to this cause.
    db().closeDatabaseForRestore();
    db().refuseOpening(QStringLiteral("disque indisponible"));
    viewer->refresh();
    // A failed load also ends the loading state, so the same wait serves here.
    settle();
    EXPECT_TRUE(viewer->errorText().startsWith(QStringLiteral("Erreur de chargement du journal d'audit : "))) << viewer->errorText().toStdString();
    EXPECT_TRUE(viewer->errorText().contains(QStringLiteral("disque indisponible")));
    // The row from the first load is still there: an error does not empty the list.
    EXPECT_EQ(viewer->shownEntries().size(), 1);
    EXPECT_EQ(labelText(viewer, "auditJournalError"), viewer->errorText());
    CartViewTest::picture(viewer, QStringLiteral("audit_journal_load_error"));
}

// Pictures of the journal as a supervisor sees it, wide and narrow, and right to left.
TEST_F(AuditJournalViewerTest, PicturesWideAndNarrow)
{
    const QDateTime now = QDateTime::currentDateTime().addSecs(-600);
    // Long details and all the optional fields, to fill the row. The next entry has no details at
    // all, so the pictures show both extremes.
    AuditLogEntry a = entry("a", "discount", "Sara", now, "Remise de 10 % accordée sur le ticket TK-20251231-0042 pour un client fidèle");
    a.amount = 1234.5;
    a.authorized_by = QStringLiteral("Karim Benali");
    a.entity_id = QStringLiteral("TK-20251231-0042");
    a.station_name = QStringLiteral("POS 1 - Comptoir");
    a.user_role = QStringLiteral("cashier");
    write(a);
    AuditLogEntry b = entry("b", "void_item", "Amina", now.addSecs(-60), "");
    b.user_role = QStringLiteral("admin");
    write(b);
    AuditLogEntry c = entry("c", "po_receive", "Karim", now.addSecs(-120), "Réception du bon de commande BC-0012 : 24 articles, livraison complète sans écart.");
    c.user_role = QStringLiteral("manager");
    c.entity_id = QStringLiteral("BC-0012");
    c.amount = 8750.0;
    write(c);
    write(entry("d", "void_order", "Youssef", now.addSecs(-180), "Commande de table annulée"));
    write(entry("e", "db_restore", "Système", now.addSecs(-240), "Restauration de la sauvegarde du 30/12"));
    write(entry("f", "voucher_issue", "Sara", now.addSecs(-300), "Bon d'avoir BA-778 émis"));
    open(1400, 820);
    CartViewTest::picture(viewer, QStringLiteral("audit_journal_wide"));
    // Each size gets a new viewer, so that its first layout is done at that size. The old one is
    // deleted first, because open() overwrites the pointer.
    delete viewer;
    viewer = nullptr;
    open(520, 900);
    CartViewTest::picture(viewer, QStringLiteral("audit_journal_narrow"));
    delete viewer;
    viewer = nullptr;
    // Set before open(), so that the viewer is built right to left from the start.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    open(900, 760);
    CartViewTest::picture(viewer, QStringLiteral("audit_journal_rtl"));
    // The period chips read as in French, the figure first: "7 jours", not "jours 7".
    for (Preset preset : {Preset::days7, Preset::days30}) {
        // The chips are named after the number of their preset in the enum, so a name that no
        // longer matches is caught by the check for null.
        auto* chip = viewer->findChild<QPushButton*>(QStringLiteral("auditJournalPeriod%1").arg(int(preset)));
        ASSERT_NE(chip, nullptr);
        const QString figure = preset == Preset::days7 ? QStringLiteral("7") : QStringLiteral("30");
        EXPECT_LT(ReadingOrder::drawnAt(chip, figure), ReadingOrder::drawnAt(chip, QStringLiteral("jours"))) << chip->text().toStdString();
    }
}

// The designer window: mouse and keys, palette, properties, preview and closing.

#include "DesignerFixture.h"
#include "MessageRecorder.h"

#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateFile.h"
#include "platform/report/designer/BandView.h"
#include "platform/report/designer/DesignerEntry.h"
#include "platform/report/designer/DesignerWindow.h"
#include "platform/report/designer/PropertyEditor.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace report;
using namespace report::designer;
using testing_support::MessageRecorder;

namespace {

// Prepares a report the way a program would before it opens the designer: pipeline registered,
// template loaded. The recorder takes the place of the user for message boxes and modal dialogs.
class DesignerWindowTest : public designer_test::DesignerFixture {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because it writes the template that loadFromFile reads
        // below.
        DesignerFixture::SetUp();
        // The designer keeps Designer.ini in the application folder, so this sends it to the
        // scratch folder and each test starts without stored settings.
        platform::setAppDir(dir.path());
        report.registerPipeline(sales.get());
        report.loadFromFile(file);
    }
    // The path is global state; without the reset, later tests would inherit this test's scratch
    // folder.
    void TearDown() override { platform::setAppDir(QString()); }

    // Opens the designer through its entry point and runs `body` on the window.
    void withDesigner(const std::function<int(DesignerWindow &)> &body)
    {
        // The handler has to be in place before openDesigner is called, because the window runs as
        // a modal dialog inside that call. By the time withDesigner returns, the body has run and
        // the window is closed, so tests check files and messages after it.
        recorder.onNextModal([&](QDialog *dialog) {
            auto *window = qobject_cast<DesignerWindow *>(dialog);
            EXPECT_TRUE(window);
            // EXPECT_TRUE does not stop the function, hence the separate null check. An ASSERT
            // cannot be used here: it returns without a value, and this lambda has to return an
            // int.
            return window ? body(*window) : 0;
        });
        openDesigner(report, file);
    }

    MessageRecorder recorder;
    // Members of the derived class are destroyed before those of the base, so the report goes
    // before the `sales` pipeline registered with it.
    Report report{QStringLiteral("ppRDesigned")};
};

// The key goes straight to the widget, so the test does not depend on which window has the
// keyboard focus.
void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

}  // namespace

TEST_F(DesignerWindowTest, OpensMaximisedShowingTheTemplatesBands)
{
    withDesigner([](DesignerWindow &w) {
        w.show();
        // Mouse positions are worked out from the view's geometry, so tests that use the mouse
        // also wait until the window is really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_TRUE(w.isMaximized());
        EXPECT_EQ(w.objectName(), QStringLiteral("ppDDesigned"));
        // The captions follow the order on the design surface, where the summary stands above the
        // page footer. Group bands carry their group's name.
        EXPECT_EQ(w.bandView()->bandCaptions(),
                  (QStringList{"Title", "Header", "Group Header: grpStore", "Detail", "Group Footer: grpStore",
                               "Summary", "Footer"}));
        EXPECT_FALSE(w.bandView()->componentArea(QStringLiteral("ppDBTextItem")).isEmpty());
        w.reject();
        return 0;
    });
    EXPECT_TRUE(recorder.texts().isEmpty());  // nothing changed: closing does not ask
}

// Every step works on ppDBTextAmount, which starts at left 3000, top 0, with width 1500. The order
// matters, since each expected number builds on the steps before it.
TEST_F(DesignerWindowTest, MouseAndKeyboardMoveAndResizeTheSelection)
{
    withDesigner([](DesignerWindow &w) {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        BandView *view = w.bandView();
        DesignDocument &doc = w.document();
        // componentArea() is in scene coordinates, while mouse events need pixels of the viewport.
        const QPoint at = view->mapFromScene(view->componentArea(QStringLiteral("ppDBTextAmount")).center());
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        // The press alone selects the component; the drag that follows then moves it.
        EXPECT_EQ(doc.selection(), QStringList{"ppDBTextAmount"});
        QTest::mouseMove(view->viewport(), at + QPoint(48, 0));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at + QPoint(48, 0));
        // 48 pixels at 96 per inch and 100 %: half an inch.
        EXPECT_EQ(doc.component(QStringLiteral("ppDBTextAmount"))->left, 3500);

        press(view, Qt::Key_Right);
        press(view, Qt::Key_Down);
        press(view, Qt::Key_Right, Qt::ShiftModifier);
        const Component *c = doc.component(QStringLiteral("ppDBTextAmount"));
        // Right and Down each move by 10, from 3500 to 3510 and from 0 to 10. Shift with Right
        // widens instead, from 1500 to 1510.
        EXPECT_EQ(c->rect(), QRect(3510, 10, 1510, 200));
        // The detail band's lower edge, clear of its components, sets its height.
        const QRectF detail = view->bandArea({QString(), BandKind::Detail, -1});
        const QPoint edge = view->mapFromScene(QPointF(600, detail.bottom()));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, edge + QPoint(0, 24));
        // 24 pixels are a quarter of an inch, so the band grows from 200 by 250 to 450. No move
        // event was sent, so the release position alone decides the height.
        EXPECT_EQ(doc.layout().body->detail->height, 450);
        EXPECT_TRUE(doc.selection().isEmpty());
        // Takes back the height only. Pressing on the band's edge emptied the selection, so the
        // component is selected again for the Delete key to act on.
        doc.undoStack().undo();
        doc.select({QStringLiteral("ppDBTextAmount")});

        press(view, Qt::Key_Delete);
        EXPECT_FALSE(doc.component(QStringLiteral("ppDBTextAmount")));
        w.action(QStringLiteral("actUndo"))->trigger();
        EXPECT_TRUE(doc.component(QStringLiteral("ppDBTextAmount")));
        w.reject();
        return 0;
    });
    // The recorder answers Yes when no answer was queued, so closing saved the file. The delete
    // had been undone, which is why the component is found in it, at the position reached by drag
    // and arrow key.
    EXPECT_EQ(recorder.texts().size(), 1);  // asked about the changes (answered Yes)
    EXPECT_EQ(loadTemplate(file).find(QStringLiteral("ppDBTextAmount"))->left, 3510);
}

TEST_F(DesignerWindowTest, ClosingWithChangesAsksAndNoLeavesTheFile)
{
    // The answer is queued before the window opens, because the question comes up inside
    // withDesigner.
    recorder.answerNext(false);
    withDesigner([](DesignerWindow &w) {
        w.document().select({QStringLiteral("ppLabel1")});
        w.document().moveSelection(100, 0);
        w.reject();
        return 0;
    });
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].kind, platform::MessageKind::Confirmation);
    EXPECT_TRUE(recorder.lastText().contains(file));
    EXPECT_EQ(dir.read(QStringLiteral("Designed.rtm")), original);
}

// An armed kind is good for one click: the component is placed and selected, and the palette
// button is released again.
TEST_F(DesignerWindowTest, PaletteArmsAKindThatTheNextClickPlaces)
{
    withDesigner([](DesignerWindow &w) {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        BandView *view = w.bandView();
        auto *button = w.findChild<QAbstractButton *>(QStringLiteral("palDBCalc"));
        EXPECT_TRUE(button);
        button->click();
        const BandRef summary{QString(), BandKind::Summary, -1};
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->mapFromScene(view->toScene(summary, {2000, 300})));
        EXPECT_EQ(w.document().selection(), QStringList{"ppDBCalc1"});
        EXPECT_EQ(w.document().bandOf(QStringLiteral("ppDBCalc1")), summary);
        EXPECT_FALSE(button->isChecked());
        // Undoing the only change leaves the document unmodified, so accept() closes without a
        // question and no message is recorded.
        w.document().undoStack().undo();
        w.accept();
        return 0;
    });
    EXPECT_TRUE(recorder.texts().isEmpty());
}

TEST_F(DesignerWindowTest, PropertyEditorSetsCaptionAndShowsRefusals)
{
    withDesigner([](DesignerWindow &w) {
        w.document().select({QStringLiteral("ppLabel1")});
        // Without this, editorOf() would look at the table as it was before the selection changed.
        QCoreApplication::processEvents();  // the table refreshes after the signal
        auto *caption = qobject_cast<QLineEdit *>(w.propertyEditor()->editorOf(QStringLiteral("caption")));
        EXPECT_TRUE(caption);
        if (!caption)
            return 0;
        caption->setText(QStringLiteral("Sales by store"));
        // setText() clears the modified flag, so it has to be set afterwards to look like typing.
        // editingFinished is emitted by hand for the same reason: setText() does not send it.
        caption->setModified(true);
        emit caption->editingFinished();
        EXPECT_EQ(static_cast<Label *>(w.document().component(QStringLiteral("ppLabel1")))->caption,
                  QStringLiteral("Sales by store"));
        // The caption change refreshes the table again, so the name editor is fetched only after
        // that has happened.
        QCoreApplication::processEvents();
        auto *name = qobject_cast<QLineEdit *>(w.propertyEditor()->editorOf(QStringLiteral("name")));
        // ppLabel4 is another component of the template, so this rename must be refused with an
        // error message.
        name->setText(QStringLiteral("ppLabel4"));
        name->setModified(true);
        emit name->editingFinished();
        // The refused rename left no undo step, so one undo takes back the caption and the
        // document is unmodified. Closing then asks nothing, which keeps the message count at one.
        w.document().undoStack().undo();
        w.reject();
        return 0;
    });
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(recorder.lastText().contains(QStringLiteral("already exists")));
}

// The preview runs on the caller's own report, which holds the edited layout while the preview is
// open. Afterwards both its layout and its output device must be as they were before.
TEST_F(DesignerWindowTest, PreviewShowsTheEditedLayoutAndLeavesTheReportAsItWas)
{
    report.setDevice(Device::Printer);
    const QByteArray before = writeTemplate(report.layout());
    QStringList previewTexts;
    withDesigner([&](DesignerWindow &w) {
        w.document().select({QStringLiteral("ppLabel1")});
        w.document().setProperty(QStringLiteral("caption"), QStringLiteral("PREVIEWED"));
        // This handler is for the preview, a second modal dialog opened while the designer's own
        // handler is still running. It must be set before the action is triggered.
        recorder.onNextModal([&](QDialog *dialog) {
            EXPECT_TRUE(qobject_cast<PreviewWindow *>(dialog));
            // The caption is read while the preview is open, the only time the report shows the
            // edit. A missing label gives an empty text and so a failed comparison, not a crash.
            previewTexts.append(report.layout().find(QStringLiteral("ppLabel1")) ?
                                    static_cast<Label *>(report.layout().find(QStringLiteral("ppLabel1")))->caption :
                                    QString());
            return 0;
        });
        w.action(QStringLiteral("actPreview"))->trigger();
        // The caption change is still unsaved, so closing asks; No keeps the template file as it
        // was.
        recorder.answerNext(false);
        w.reject();
        return 0;
    });
    EXPECT_EQ(previewTexts, QStringList{"PREVIEWED"});
    EXPECT_EQ(writeTemplate(report.layout()), before);
    EXPECT_EQ(report.device(), Device::Printer);
}

TEST_F(DesignerWindowTest, KeepsItsWindowSettingsInDesignerIni)
{
    withDesigner([](DesignerWindow &w) {
        auto *zoom = w.findChild<QComboBox *>(QStringLiteral("cboZoom"));
        zoom->setCurrentIndex(zoom->findData(150));
        // Qt sends activated() only when a user picks an entry, not on setCurrentIndex(), so the
        // test emits it.
        emit zoom->activated(zoom->currentIndex());
        w.reject();
        return 0;
    });
    // The settings are read once the window has closed. The second opening then shows that the
    // stored zoom is used again and not just written.
    platform::IniFile ini(dir.file(QStringLiteral("Designer.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Designer"), QStringLiteral("Zoom")), 150);
    withDesigner([](DesignerWindow &w) {
        EXPECT_EQ(w.bandView()->zoom(), 150);
        w.reject();
        return 0;
    });
}

TEST_F(DesignerWindowTest, UnreadableTemplateShowsTheLoadersMessage)
{
    QFile::remove(file);
    // Called directly and not through withDesigner, because no window is expected and its handler
    // would never run.
    openDesigner(report, file);
    EXPECT_TRUE(recorder.modalNames().isEmpty());
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_TRUE(recorder.lastText().contains(QStringLiteral("Cannot open the report template")));
}

// A setting this version does not know is reported by name as information, and the designer opens
// all the same.
TEST_F(DesignerWindowTest, UnknownSettingsOfANewerFileAreNamedBeforeItOpens)
{
    QByteArray newer = original;
    // The line is put just before the end of the template. If the closing line were not found, the
    // file would stay unchanged and the message count below would be 0.
    newer.replace("end report-template\n", "      glow = true\nend report-template\n");
    dir.write(QStringLiteral("Designed.rtm"), newer);
    withDesigner([](DesignerWindow &w) {
        w.reject();
        return 0;
    });
    // The one message is the notice itself: opening such a file does not count as a change, so
    // closing does not ask.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].kind, platform::MessageKind::Information);
    EXPECT_TRUE(recorder.lastText().contains(QStringLiteral("unknown property \"glow\"")));
}

TEST_F(DesignerWindowTest, BodyChooserShowsASubreportsOwnBands)
{
    withDesigner([](DesignerWindow &w) {
        const QString sub =
            w.document().addComponent(ComponentKind::SubReport, {QString(), BandKind::Summary, -1}, {0, 0});
        QComboBox *bodies = w.bodyChooser();
        // Entry 0 is the report's own body and entry 1 the new subreport.
        EXPECT_EQ(bodies->count(), 2);
        bodies->setCurrentIndex(1);
        // As with the zoom box, setting the index from code does not send activated(), which makes
        // the view change over.
        emit bodies->activated(1);
        EXPECT_EQ(w.bandView()->bandCaptions(), QStringList{"Detail"});
        w.document().undoStack().undo();  // the subreport goes: back to the report's bands
        EXPECT_EQ(w.bandView()->bandCaptions().size(), 7);
        EXPECT_EQ(bodies->count(), 1);
        w.reject();
        return 0;
    });
}

TEST_F(DesignerWindowTest, DraggedOntoAnotherBandTheComponentMovesThereAndUndoBringsItBack)
{
    withDesigner([](DesignerWindow &w) {
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        BandView *view = w.bandView();
        DesignDocument &doc = w.document();
        const BandRef detail{QString(), BandKind::Detail, -1};
        const BandRef summary{QString(), BandKind::Summary, -1};
        const QRectF from = view->componentArea(QStringLiteral("ppDBTextItem"));
        // The component is gripped 4 pixels inside its corner. The same 4 pixels are added to the
        // drop point, so they cancel out and the corner lands where it is meant to.
        const QPoint at = view->mapFromScene(from.topLeft() + QPointF(4, 4));
        // Dropped a tenth of an inch below the summary band's top.
        const QPointF landing = view->bandArea(summary).topLeft() + QPointF(from.left() + 4, 9.6 + 4);
        const QPoint drop = view->mapFromScene(landing);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseMove(view->viewport(), drop);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, drop);
        EXPECT_EQ(doc.bandOf(QStringLiteral("ppDBTextItem")), summary);
        // The drop point is 9.6 pixels below the band's top, which is 100 thousandths of an inch
        // at 96 pixels per inch. Mouse positions are whole pixels of about 10.4 thousandths each,
        // hence the tolerance of 11.
        EXPECT_NEAR(doc.component(QStringLiteral("ppDBTextItem"))->top, 100, 11);  // within a pixel
        EXPECT_FALSE(view->componentArea(QStringLiteral("ppDBTextItem")).isEmpty());
        // The change of band and the new position form one undo step, so a single undo restores
        // both and leaves the document unmodified.
        w.action(QStringLiteral("actUndo"))->trigger();
        EXPECT_EQ(doc.bandOf(QStringLiteral("ppDBTextItem")), detail);
        EXPECT_FALSE(doc.isModified());
        w.reject();
        return 0;
    });
}

// The font dialog changes only what the user changes in it: a family that
// is not installed opens as another one, and pressing OK must not store
// that; a style the user picks is stored, whether bold is turned off or on.
TEST_F(DesignerWindowTest, FontDialogStoresOnlyWhatTheUserChanged)
{
    // What the user picks in the dialog, on the font it shows (the style
    // by its weight and slant, not by the name it had).
    const auto picked = [](std::function<void(QFont &)> change) {
        // `change` is captured by value because the returned function is called long after
        // picked() has ended.
        return [change](QFontDialog &d) {
            QFont f = d.currentFont();
            // A style name left in the font can override weight and slant when the font is
            // matched, and would then hide the change made next.
            f.setStyleName(QString());
            change(f);
            d.setCurrentFont(f);
        };
    };
    const struct {
        const char *name;
        const char *label;  // Arial, not installed here
        std::function<void(QFontDialog &)> change;
        bool bold;
        double size;
    } cases[] = {
        {"OK with nothing changed", "ppLblName", [](QFontDialog &) {}, true, 12},
        {"only the size changed", "ppLblName", picked([](QFont &f) { f.setPointSize(14); }), true, 14},
        {"bold turned off", "ppLblName", picked([](QFont &f) { f.setBold(false); }), false, 12},
        {"bold turned on", "ppLabel1", picked([](QFont &f) { f.setBold(true); }), true, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same template, whatever the one before it did.
        dir.write(QStringLiteral("Designed.rtm"), original);
        withDesigner([&](DesignerWindow &w) {
            const QString label = QString::fromLatin1(c.label);
            // A copy, not a reference: it has to keep the font as opened for the comparison after
            // the dialog has changed the component.
            const FontSpec opened = w.document().component(label)->font;
            w.document().select({label});
            QCoreApplication::processEvents();
            auto *button = qobject_cast<QPushButton *>(w.propertyEditor()->editorOf(QStringLiteral("font")));
            EXPECT_TRUE(button);
            // The font dialog is modal and opens inside click(), so its handler has to be ready
            // before the button is pressed.
            recorder.onNextModal([&](QDialog *dialog) {
                auto *fonts = qobject_cast<QFontDialog *>(dialog);
                EXPECT_TRUE(fonts);
                if (fonts)
                    c.change(*fonts);
                dialog->accept();
                return int(QDialog::Accepted);
            });
            if (button)
                button->click();
            const FontSpec &font = w.document().component(label)->font;
            // The family must still be Arial, even though the dialog showed another font in its
            // place.
            EXPECT_EQ(font.family, QStringLiteral("Arial"));
            EXPECT_EQ(font.bold, c.bold);
            EXPECT_FALSE(font.italic);
            EXPECT_EQ(font.pointSize, c.size);
            // OK with nothing changed must leave the document unmodified: ppLblName opens with 12
            // points and bold and is expected to keep both. The other three cases differ in size
            // or bold and count as a change.
            EXPECT_EQ(w.document().isModified(), c.size != opened.pointSize || c.bold != opened.bold);
            recorder.answerNext(false);
            w.reject();
            return 0;
        });
    }
}

// Templates name fields in any letter case; the choice lists show the
// pipeline's field they are bound to.
TEST_F(DesignerWindowTest, FieldChoicesShowAFieldNamedInAnotherLetterCase)
{
    QByteArray mixed = original;
    mixed.replace("field = ITEM", "field = Item").replace("field = STORE", "field = Store");
    dir.write(QStringLiteral("Designed.rtm"), mixed);
    withDesigner([](DesignerWindow &w) {
        const struct {
            const char *key;
            // Each row is reached in its own way: `field` belongs to a selected component,
            // `groupField` to the current band.
            std::function<void(DesignDocument &)> show;
            const char *shown;
        } cases[] = {
            {"field", [](DesignDocument &d) { d.select({QStringLiteral("ppDBTextItem")}); }, "ITEM"},
            {"groupField",
             [](DesignDocument &d) {
                 // The selection is emptied first, so that the rows shown are those of the group
                 // header and not of the component from the case before.
                 d.select({});
                 d.setCurrentBand(BandRef{QString(), BandKind::GroupHeader, 0});
             },
             "STORE"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.key);
            c.show(w.document());
            QCoreApplication::processEvents();
            auto *combo = qobject_cast<QComboBox *>(w.propertyEditor()->editorOf(QString::fromLatin1(c.key)));
            EXPECT_TRUE(combo);
            if (combo) {
                // The template says Item and Store, but the list shows the pipeline's spelling,
                // ITEM and STORE.
                EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.shown));
            }
        }
        EXPECT_FALSE(w.document().isModified());  // showing changes nothing
        w.reject();
        return 0;
    });
}

TEST_F(DesignerWindowTest, CopyEnablesPasteAndToolBarCaptionsStayFixed)
{
    withDesigner([](DesignerWindow &w) {
        QAction *paste = w.action(QStringLiteral("actPaste"));
        EXPECT_FALSE(paste->isEnabled());
        w.document().select({QStringLiteral("ppLabel1")});
        w.action(QStringLiteral("actCopy"))->trigger();
        // Checked straight after the copy, with no events processed in between: the action is
        // enabled at once.
        EXPECT_TRUE(paste->isEnabled());
        paste->trigger();
        // Pasting selects the copy, which takes the first free number because ppLabel1 is in use.
        EXPECT_EQ(w.document().selection(), QStringList{"ppLabel2"});
        // The step's name goes to the tool tip; the button keeps its width.
        EXPECT_EQ(w.action(QStringLiteral("actUndo"))->text(), QStringLiteral("Undo"));
        EXPECT_TRUE(w.action(QStringLiteral("actUndo"))->toolTip().startsWith(QStringLiteral("Undo ")));
        w.action(QStringLiteral("actUndo"))->trigger();
        // Undo removes the pasted label, and the step then waits to be redone. The document is
        // unmodified again, so closing does not ask.
        EXPECT_FALSE(w.document().component(QStringLiteral("ppLabel2")));
        EXPECT_TRUE(w.action(QStringLiteral("actRedo"))->isEnabled());
        w.reject();
        return 0;
    });
}

// Closing with changes: Yes saves and closes, No closes and leaves the file,
// Cancel (or Escape) goes back to designing.
TEST_F(DesignerWindowTest, ClosePromptOffersYesNoAndCancel)
{
    const struct {
        platform::Answer answer;
        bool closed;
        bool saved;
    } cases[] = {
        {platform::Answer::Yes, true, true},
        {platform::Answer::No, true, false},
        {platform::Answer::Cancel, false, false},
    };
    for (const auto &c : cases) {
        // The answer is shown as a number, since a scoped enum cannot be printed directly.
        SCOPED_TRACE(int(c.answer));
        // The Yes case saves over the file, so the template is written anew before each case.
        dir.write(QStringLiteral("Designed.rtm"), original);
        // Clears the messages of the previous case, so that the first message below belongs to
        // this one.
        recorder.clear();
        withDesigner([&](DesignerWindow &w) {
            // The window has to be visible first, or the check after reject() could not tell
            // closed from open.
            w.show();
            w.document().select({QStringLiteral("ppLabel1")});
            w.document().moveSelection(100, 0);
            recorder.answerNext(c.answer);
            w.reject();
            EXPECT_EQ(!w.isVisible(), c.closed);
            // Only saving clears the modified state. After No the window closes with its changes
            // still unsaved, and after Cancel they are kept for further editing.
            EXPECT_EQ(w.document().isModified(), !c.saved);
            // After Cancel the window is still open, so it is closed a second time with No. That
            // adds a second question, but only the first message is checked.
            if (!c.closed) {
                recorder.answerNext(platform::Answer::No);
                w.reject();
                EXPECT_FALSE(w.isVisible());
            }
            return 0;
        });
        EXPECT_EQ(recorder.messages()[0].kind, platform::MessageKind::Confirmation);
        EXPECT_EQ(dir.read(QStringLiteral("Designed.rtm")) != original, c.saved);
    }
}

// A subreport takes its bands and components with it, so deleting one is confirmed, by the Delete
// key and by the action alike.
TEST_F(DesignerWindowTest, DeletingASubreportAsksFirst)
{
    withDesigner([&](DesignerWindow &w) {
        DesignDocument &doc = w.document();
        const QString sub = doc.addComponent(ComponentKind::SubReport, {QString(), BandKind::Summary, -1}, {0, 0});
        recorder.answerNext(false);
        // addComponent left the new subreport selected, so Delete acts on it. With No as the
        // answer it must stay.
        press(w.bandView(), Qt::Key_Delete);
        EXPECT_TRUE(doc.component(sub));
        recorder.answerNext(true);
        w.action(QStringLiteral("actDelete"))->trigger();
        EXPECT_FALSE(doc.component(sub));
        doc.select({QStringLiteral("ppLabel1")});
        w.action(QStringLiteral("actDelete"))->trigger();  // a plain component goes without asking
        EXPECT_FALSE(doc.component(QStringLiteral("ppLabel1")));
        // The label's deletion is still unsaved, so closing asks as well; this is the third and
        // last question.
        recorder.answerNext(false);
        w.reject();
        return 0;
    });
    // Three texts in order: the refused delete, the confirmed delete and the question on closing.
    // A text for the plain label would make the list longer and fail the test.
    EXPECT_EQ(recorder.texts(),
              (QStringList{"Delete the subreport \"ppSubReport1\" with all its bands and components?",
                           "Delete the subreport \"ppSubReport1\" with all its bands and components?",
                           "Save the changes to the report template \"" + file + "\"?"}));
}

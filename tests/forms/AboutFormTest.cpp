// The About dialog: its definition, its link and how it closes, and the two
// drawn controls it brings along (the depth label and the bottom-line bevel).
#include "ModalCloser.h"
#include "controls/Bevel.h"
#include "controls/DepthLabel.h"
#include "controls/Fonts.h"
#include "controls/LinkLabel.h"
#include "controls/QtTranslations.h"
#include "controls/Shell.h"
#include "forms/AboutFrm.h"
#include "forms/AboutSettings.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QtTest>

#include <algorithm>

// Checks the dialog in three ways: by reading the properties of a form that is never shown, by
// acting on it from inside its own modal loop, and by comparing rendered pixels with known
// colours. The modal tests go through ExecWith(), which has a ModalCloser run the test's steps
// while exec() blocks. The drawing tests share one palette and one render helper, and the depth
// label's expected layers are checked first as a list and then as pixels. Tests with many cases
// take them from data tables, and this declaration lets a list of layers be a column in one.
Q_DECLARE_METATYPE(QList<TDepthLayer>)

namespace {

// Shows `form` modally; `during` runs while it is up. Returns whether the
// dialog was still open after `during`, and leaves it to the closer to end
// the showing if it was.
bool ExecWith(TAboutForm& form, ModalCloser& closer, const std::function<void()>& during) {
    // Stays false if the closer never gets to run the steps, so a caller that expects an open
    // dialog fails in that case too.
    bool stillOpen = false;
    // Registered before exec(), which does not return until the dialog has closed.
    closer.expect([&](QWidget*) {
        during();
        // Read here and not after exec(), because by then the form is hidden whichever way it was
        // closed.
        stillOpen = form.isVisible();
    });
    form.exec();
    return stillOpen;
}

// Gives each role used in drawing its own colour, so a pixel's colour tells which role painted it.
// The text colour is the same in the active and inactive groups, so the result does not depend on
// whether a window has the focus.
QPalette DistinctPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(112, 112, 112));
    palette.setColor(QPalette::Dark, QColor(10, 20, 30));
    palette.setColor(QPalette::Light, QColor(250, 251, 252));
    palette.setColor(QPalette::Active, QPalette::WindowText, QColor(200, 0, 0));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(200, 0, 0));
    return palette;
}

// A widget drawn onto a plain image in the palette's window colour.
QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and DrawChildren without DrawWindowBackground leaves
    // the widget's own background out, so this fill is the only background there is.
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once for each row.
class TestAboutForm : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any test builds a form, so the fonts and translations are in place for
    // every dialog made here.
    void initTestCase() {
        InstallFontSubstitutions();
        InstallQtTranslations();
    }
    // Runs after every test, also one that a failed check has left early. The hook set in
    // linkClick() refers to a list local to that test, so it must not outlive it.
    void cleanup() { SetOpenUrlHook({}); }

    void dialogDefinition() {
        TAboutForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(form.size(), QSize(351, 249));
        // Minimum and maximum equal to the size make the dialog one that cannot be resized.
        QCOMPARE(form.minimumSize(), QSize(351, 249));
        QCOMPARE(form.maximumSize(), QSize(351, 249));
        QCOMPARE(form.font().family(), QStringLiteral("宋体"));
        QCOMPARE(form.font().pixelSize(), 12);

        const Qt::WindowFlags flags = form.windowFlags();
        QCOMPARE(form.windowType(), Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

        QCOMPARE(form.cxLabel2->depth(), 8);
        // QDialog makes its push buttons auto-default unless told otherwise. Both flags must be
        // off for Enter to leave the dialog open, which closing() tries out.
        QVERIFY(!form.cxButton1->isDefault());
        QVERIFY(!form.cxButton1->autoDefault());
        // Building a form does not set the global pointer; whoever shows the dialog through it
        // assigns it, as successiveDialogsAreIndependent() does.
        QCOMPARE(AboutForm, nullptr);
    }

    void controls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");

        const QString dialogFace = QStringLiteral("宋体");
        const QString comic = QStringLiteral("Comic Sans MS");
        const QString sans = QStringLiteral("MS Sans Serif");
        // The row's name is also the control's object name, and controls() looks the control up by
        // it, so the two must stay the same.
        auto row = [](const char* name, const char* kind, QRect geometry, const QString& text,
                      const QString& family, int pixelSize, bool bold) {
            QTest::newRow(name) << QString::fromLatin1(kind) << geometry << text << family
                                << pixelSize << bold;
        };
        row("Image1", "QLabel", {21, 24, 32, 32}, {}, dialogFace, 12, false);
        row("cxLabel1", "QLabel", {68, 16, 86, 30}, "Brixel", comic, 19, false);
        row("cxLabel2", "TDepthLabel", {65, 48, 205, 43}, "Vemora", QStringLiteral("华文中宋"), 25,
            true);
        row("cxLabel3", "QLabel", {68, 86, 95, 25}, "Version: 3.2", comic, 15, true);
        row("cxLabel4", "QLabel", {68, 121, 122, 17}, AboutSettings::Copyright.toString(),
            dialogFace, 12, false);
        row("cxLabel5", "QLabel", {188, 121, 102, 17}, "Brixel Corporation", sans, 11, false);
        row("cxLabel7", "QLabel", {68, 143, 130, 17}, AboutSettings::Author.toString(), dialogFace,
            12, false);
        row("cxLabel6", "TLinkLabel", {68, 165, 116, 17}, AboutSettings::WebAddress.toString(),
            sans, 11, false);
        row("Bevel1", "TBevel", {71, 190, 217, 5}, {}, dialogFace, 12, false);
        row("cxButton1", "QPushButton", {215, 200, 75, 25}, QStringLiteral("确定"), dialogFace, 12,
            false);
    }

    void controls() {
        QFETCH(QString, kind);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);

        TAboutForm form;
        const QHash<QString, QWidget*> members = {
            {"Image1", form.Image1},       {"cxLabel1", form.cxLabel1}, {"cxLabel2", form.cxLabel2},
            {"cxLabel3", form.cxLabel3},   {"cxLabel4", form.cxLabel4}, {"cxLabel5", form.cxLabel5},
            {"cxLabel6", form.cxLabel6},   {"cxLabel7", form.cxLabel7}, {"Bevel1", form.Bevel1},
            {"cxButton1", form.cxButton1},
        };
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        QWidget* control = form.findChild<QWidget*>(name);
        QVERIFY(control);
        // The lookup by object name and the form's member pointer must lead to the same widget;
        // this catches a name given to the wrong control.
        QCOMPARE(members.value(name), control);
        QCOMPARE(control->parentWidget(), &form);
        // The class name is compared exactly, so a plain QLabel in place of a TLinkLabel fails
        // although one can stand in for the other in a cast.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
        // A label may be wider than the layout's where its text needs it.
        auto* label = qobject_cast<QLabel*>(control);
        // Only the right edge moves, as setWidth() keeps the left one. A row 102 wide whose label
        // asks for 110 is expected at 110; if it asks for 90, it stays at 102.
        if (label && !text.isEmpty())
            geometry.setWidth(std::max(geometry.width(), label->sizeHint().width()));
        QCOMPARE(control->geometry(), geometry);
        QCOMPARE(control->font().family(), family);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
        if (label)
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), text);
    }

    // The texts that are ours to choose must show whole in their labels.
    void settingsFitTheirLabels_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("copyright") << "cxLabel4";
        QTest::newRow("author") << "cxLabel7";
        QTest::newRow("web address") << "cxLabel6";
    }

    void settingsFitTheirLabels() {
        QFETCH(QString, name);
        TAboutForm form;
        auto* label = form.findChild<QLabel*>(name);
        QVERIFY(label);
        QVERIFY(!label->text().isEmpty());
        // Measured with the label's own font, so a longer setting or a larger font fails here
        // before it is cut off on screen.
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->text()));
        QVERIFY(metrics.height() <= label->height());
    }

    void settingsAreOurs() {
        // Only the host is fixed; the scheme and path of the address may change without failing
        // this.
        QCOMPARE(QUrl(AboutSettings::WebAddress.toString()).host(), QStringLiteral("example.com"));
        QCOMPARE(AboutSettings::Copyright, u"Copyright © 2026");
        QVERIFY(AboutSettings::Author.contains(u"开发组"));
    }

    void iconIsTheProgramsPicture() {
        const QImage picture(QStringLiteral(":/icons/vemora.png"));
        QCOMPARE(picture.size(), QSize(32, 32));
        // colorCount() is 0 for an image without a colour table, so this requires an indexed
        // picture and the next line limits its table to 16 entries.
        QVERIFY(picture.colorCount() > 0);
        QVERIFY(picture.colorCount() <= 16);

        TAboutForm form;
        // Both sides are converted to one format first, since a pixmap need not keep the file's
        // indexed format and images of different formats do not compare equal.
        QCOMPARE(form.Image1->pixmap().size(), QSize(32, 32));
        QCOMPARE(form.Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 picture.convertToFormat(QImage::Format_ARGB32));

        // The Windows icon file carries the same picture, 16 colours.
        const QImage windowsIcon(QStringLiteral(VEMORA_RESOURCES_DIR "/vemora.ico"));
        QCOMPARE(windowsIcon.size(), QSize(32, 32));
        const QImage a = windowsIcon.convertToFormat(QImage::Format_ARGB32);
        const QImage b = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                QCOMPARE(qAlpha(pa), qAlpha(pb));
                // The colour stored under a fully transparent pixel never shows, so the two files
                // may differ there.
                if (qAlpha(pb) != 0)
                    QCOMPARE(pa, pb);
            }
    }

    void linkLooksLikeALink() {
        TAboutForm form;
        QCOMPARE(form.cxLabel6->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form.cxLabel6->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // The blue must belong to the link alone: a neighbouring label still has the form's text
        // colour.
        QCOMPARE(form.cxLabel4->palette().color(QPalette::WindowText),
                 form.palette().color(QPalette::WindowText));
    }

    void linkClick_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<bool>("opens");
        // Every row presses at (10, 8). The label is 17 pixels high, so a release at y = 8 is
        // inside it and one at y = 40 is below it.
        QTest::newRow("left click") << Qt::LeftButton << QPoint(10, 8) << true;
        QTest::newRow("dragged off before release") << Qt::LeftButton << QPoint(10, 40) << false;
        QTest::newRow("right click") << Qt::RightButton << QPoint(10, 8) << false;
    }

    // The link opens the address it shows, and the dialog stays open.
    void linkClick() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, releaseAt);
        QFETCH(bool, opens);
        QList<QUrl> opened;
        // Records the address instead of handing it to the desktop, so no browser starts during
        // the test.
        SetOpenUrlHook([&](const QUrl& url) { opened.append(url); });

        TAboutForm form;
        ModalCloser closer;
        const bool stillOpen = ExecWith(form, closer, [&] {
            QTest::mousePress(form.cxLabel6, button, {}, QPoint(10, 8));
            QTest::mouseRelease(form.cxLabel6, button, {}, releaseAt);
        });
        QVERIFY(stillOpen);
        QCOMPARE(closer.unexpected(), 0);
        // One window seen, and it is the dialog itself, means the click brought up no other
        // window.
        QCOMPARE(closer.seen().size(), 1);
        QCOMPARE(closer.seen()[0].className, QStringLiteral("TAboutForm"));
        // Nothing was recorded in these rows, so the checks below would index an empty list.
        if (!opens) {
            QVERIFY(opened.isEmpty());
            return;
        }
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].toString(), form.cxLabel6->text());
        QCOMPARE(opened[0], QUrl(AboutSettings::WebAddress.toString()));
    }

    void closing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("确定 clicked") << "ok" << true;
        QTest::newRow("close box") << "close box" << true;
        QTest::newRow("Esc: no cancel button") << "Escape" << false;
        QTest::newRow("Enter: no default button") << "Return" << false;
    }

    void closing() {
        QFETCH(QString, how);
        QFETCH(bool, closes);
        TAboutForm form;
        ModalCloser closer;
        const bool stillOpen = ExecWith(form, closer, [&] {
            if (how == "ok")
                QTest::mouseClick(form.cxButton1, Qt::LeftButton);
            else if (how == "close box")
                form.close(); // what the window manager's close request does
            else {
                // An auto-default button becomes the dialog's default when it gets the focus, so
                // focusing it gives Enter its best chance to close the dialog. The key goes to the
                // form, where QDialog handles Enter and Esc.
                form.cxButton1->setFocus();
                QTest::keyClick(&form, how == "Escape" ? Qt::Key_Escape : Qt::Key_Return);
            }
        });
        QCOMPARE(stillOpen, !closes);
        // Holds in every row: where the action left the dialog open, the closer has ended the
        // showing.
        QVERIFY(!form.isVisible());
        QCOMPARE(closer.unexpected(), 0);
    }

    void centredOnTheScreenNotOverItsOwner() {
        QWidget owner;
        // A small owner in the corner, centred near (109, 84), keeps centring over the owner apart
        // from centring on the screen.
        owner.setGeometry(10, 10, 200, 150);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        TAboutForm form(&owner);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QPoint screenCentre = form.screen()->availableGeometry().center();
        // manhattanLength() adds the two distances, so the limit below is on their sum: an offset
        // of (6, -9) counts 15 and passes, (10, -7) counts 17 and fails.
        const QPoint offset = form.frameGeometry().center() - screenCentre;
        // The frame is guessed from the owner's before the first showing.
        QVERIFY2(offset.manhattanLength() <= 16,
                 qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // Each showing builds the dialog anew, the way the main window does it.
    void successiveDialogsAreIndependent() {
        // One closer serves both showings, which is why it has seen two windows at the end.
        ModalCloser closer;
        for (int showing = 0; showing < 2; ++showing) {
            AboutForm = new TAboutForm;
            // A QPointer turns null when its object is destroyed, which shows after the delete
            // that the dialog is really gone.
            QPointer<TAboutForm> shown = AboutForm;
            // On the second pass these three checks would find the moved and renamed label or the
            // changed address if anything were carried over.
            QCOMPARE(AboutForm->cxLabel1->geometry(), QRect(68, 16, 86, 30));
            QCOMPARE(AboutForm->cxLabel6->text(), AboutSettings::WebAddress.toString());
            QCOMPARE(AboutForm->cxLabel1->text(), QStringLiteral("Brixel"));
            ExecWith(*AboutForm, closer, [&] {
                // Leave marks a second showing must not inherit.
                AboutForm->cxLabel1->move(0, 0);
                AboutForm->cxLabel1->setText(QStringLiteral("changed"));
                AboutForm->cxLabel6->setText(QStringLiteral("https://changed.example.com/"));
                QTest::mouseClick(AboutForm->cxButton1, Qt::LeftButton);
            });
            delete AboutForm;
            AboutForm = nullptr;
            QVERIFY(shown.isNull());
        }
        QCOMPARE(closer.seen().size(), 2);
        QCOMPARE(closer.unexpected(), 0);
    }

    // The lists are in painting order, so a later layer covers an earlier one. The farthest copy
    // lies at depth + 2 and the nearest at 3; the shadow, highlight and text follow at every
    // depth.
    void depthLayers_data() {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QList<TDepthLayer>>("expected");
        const QColor shadow(10, 20, 30), highlight(250, 251, 252), text(200, 0, 0);
        auto grey = [](int v) { return QColor(v, v, v); };
        // From the window's 240 to the grey text's 112 in eight steps of 16.
        QTest::newRow("depth 8") << 8
                                 << QList<TDepthLayer>{{{10, 10}, grey(224)}, {{9, 9}, grey(208)},
                                                       {{8, 8}, grey(192)},   {{7, 7}, grey(176)},
                                                       {{6, 6}, grey(160)},   {{5, 5}, grey(144)},
                                                       {{4, 4}, grey(128)},   {{3, 3}, grey(112)},
                                                       {{0, 0}, shadow},      {{2, 2}, highlight},
                                                       {{1, 1}, text}};
        // A single step covers the whole way from 240 to 112, and the one copy lies at 1 + 2 = 3.
        QTest::newRow("depth 1: one copy, in grey")
            << 1
            << QList<TDepthLayer>{
                   {{3, 3}, grey(112)}, {{0, 0}, shadow}, {{2, 2}, highlight}, {{1, 1}, text}};
        QTest::newRow("depth 0: the lowered rim only")
            << 0 << QList<TDepthLayer>{{{0, 0}, shadow}, {{2, 2}, highlight}, {{1, 1}, text}};
    }

    void depthLayers() {
        QFETCH(int, depth);
        QFETCH(QList<TDepthLayer>, expected);
        // The sizes are compared before the loop, so indexing the expected list stays in range.
        const QList<TDepthLayer> layers = DepthLayers(DistinctPalette(), depth);
        QCOMPARE(layers.size(), expected.size());
        for (qsizetype i = 0; i < layers.size(); ++i) {
            QCOMPARE(layers[i].offset, expected[i].offset);
            QCOMPARE(layers[i].colour, expected[i].colour);
        }
    }

    // Drawn with a solid block, each pass shows at a known pixel along the
    // diagonal: the shadow at the top-left corner, the text one pixel in,
    // and from the far corner inwards the copies, farthest first, then the
    // highlight and the text.
    void depthLabelPaintsTheLayersInOrder() {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(20);
        // Smoothed edges would blend neighbouring layers, and no pixel there would match a layer's
        // colour exactly.
        font.setStyleStrategy(QFont::NoAntialias);
        const QChar block(0x2588);
        // A glyph borrowed from another font could have another size or shape, and the positions
        // sampled below would no longer hold.
        if (!QFontMetrics(font).inFont(block))
            QSKIP("no font with a full block glyph");

        TDepthLabel label;
        label.setPalette(DistinctPalette());
        label.setFont(font);
        label.setText(QString(block));
        label.resize(60, 60);
        const QImage image = Render(label);

        // The far corner serves as the background, which is right only if the drawing stops short
        // of it; the last check of this test confirms that.
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    ink |= QRect(x, y, 1, 1);
        // Two pixels are sampled from the near corner and ten from the far one. A block more than
        // 12 pixels each way keeps the two groups apart.
        QVERIFY(ink.width() > 12 && ink.height() > 12);

        // With depth 8, entries 0 to 7 are the copies, 8 is the shadow, 9 the highlight and 10 the
        // text.
        const QList<TDepthLayer> layers = DepthLayers(DistinctPalette(), 8);
        auto at = [&](QPoint p) { return QColor(image.pixel(p)); };
        QCOMPARE(at(ink.topLeft()), layers[8].colour);                 // shadow
        QCOMPARE(at(ink.topLeft() + QPoint(1, 1)), layers[10].colour); // text
        // For a block B pixels wide, the copy at offset 10 ends at B + 9 and the one at offset 9
        // ends at B + 8. Each layer thus leaves one pixel of the one before it uncovered, and
        // stepping inwards by j meets copy j.
        for (int j = 0; j < 8; ++j)                                    // copies
            QCOMPARE(at(ink.bottomRight() - QPoint(j, j)), layers[j].colour);
        QCOMPARE(at(ink.bottomRight() - QPoint(8, 8)), layers[9].colour); // highlight
        QCOMPARE(at(ink.bottomRight() - QPoint(9, 9)), layers[10].colour);
        // The whole trail stays inside the label.
        QVERIFY(ink.right() < label.width() - 1 && ink.bottom() < label.height() - 1);
    }

    void bevelIsALoweredBottomLine() {
        TBevel bevel;
        bevel.setPalette(DistinctPalette());
        bevel.resize(217, 5);
        const QImage image = Render(bevel);
        const QColor window(240, 240, 240), shadow(10, 20, 30), highlight(250, 251, 252);
        // Every column is checked, so the line must run the full width without gaps or end caps.
        for (int x = 0; x < bevel.width(); ++x) {
            // The upper three of the five rows keep the fill colour. The dark line at row 3 above
            // the light one at row 4 is what makes the edge look lowered.
            for (int y = 0; y < 3; ++y)
                QCOMPARE(QColor(image.pixel(x, y)), window);
            QCOMPARE(QColor(image.pixel(x, 3)), shadow);
            QCOMPARE(QColor(image.pixel(x, 4)), highlight);
        }
    }
};

// The test class is declared in a source file, so its moc output has to be included below; without
// it the class's meta-object would have no definition and the program would not link.
VEMORA_GUI_TEST_MAIN(TestAboutForm)
#include "AboutFormTest.moc"

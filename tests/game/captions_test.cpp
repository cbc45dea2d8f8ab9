// Every caption whole, at the scales desktops offer (100, 125, 150 and 200 %),
// in the font that actually serves on this system: each button's caption
// inside the room the style leaves it, each label clear of the labels beside
// it and inside its box where the box is fixed, the table's pictures whole
// to their last row and column, and the arrows drawn where a click takes them.
//
//   captions_test SCALE            the windows scaled by Qt's scale factor
//   captions_test --system SCALE   the scale the system gives (under Wine,
//                                  Windows' dots per inch), which must be SCALE
//
// SCALE is 1, 1.25, 1.5 or 2. The scale factor is the test's own, not the
// environment's (Wine hands a Windows program no variable whose name begins
// with QT_).

#include "GameFixture.h"

#include "Buttons.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

std::vector<vcl::TForm*> Forms() { return {Form1, Form2, Form3, Form4, Form5}; }

QString Where(const vcl::TForm* form, const QString& text)
{
    return QStringLiteral("%1 \"%2\"").arg(form->Caption(), text);
}

// The room QPushButton's style leaves the caption: the contents rectangle it
// draws the text into, centred, cut at its edges.
qreal CaptionRoom(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.features = button->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// The dark pixels of a grab within a rectangle of layout pixels, as a
// rectangle of layout pixels.
QRectF InkIn(const QImage& grab, const QRect& layout)
{
    const qreal scale = grab.devicePixelRatio();
    const QRect device = QRectF(layout.x() * scale, layout.y() * scale, layout.width() * scale,
                                layout.height() * scale).toAlignedRect() & grab.rect();
    QRect ink;
    for (int y = device.top(); y <= device.bottom(); ++y)
        for (int x = device.left(); x <= device.right(); ++x) {
            const QColor c = grab.pixelColor(x, y);
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                ink |= QRect(x, y, 1, 1);
        }
    return QRectF(ink.x() / scale, ink.y() / scale, ink.width() / scale, ink.height() / scale);
}

bool Near(QColor a, QColor b)
{
    // JPEG's blocks and a scaled picture's smoothing move a colour a little.
    return std::abs(a.red() - b.red()) < 48 && std::abs(a.green() - b.green()) < 48
        && std::abs(a.blue() - b.blue()) < 48;
}

// Where a label's words are inked, measured in the font that serves: their
// glyphs' own bounds, placed in the box by its alignment on the line's baseline.
// Lines may overlap where the glyphs do not (a large font's descent reaches
// the next line's ascent).
QRectF Words(vcl::TLabel& label)
{
    const QFontMetricsF metrics(label.Font().QtFont(), label.Owner()->QtSurface());
    const QString text = label.QtShownCaption();
    const qreal width = metrics.horizontalAdvance(text);
    const QRect box = label.QtBounds();
    qreal left = box.x();
    if (label.Alignment() == vcl::taCenter)
        left += (box.width() - width) / 2;
    else if (label.Alignment() == vcl::taRightJustify)
        left += box.width() - width;
    return metrics.tightBoundingRect(text).translated(left, box.y() + metrics.ascent());
}

} // namespace

class Captions : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_game = new GameFixture;
        // The purses show their largest amounts, every side window is built.
        m_game->SignUp("Вася", "100000");
    }

    void cleanup()
    {
        delete m_game;
        m_game = nullptr;
    }

    void buttonCaptionsFitTheirButtons()
    {
        int checked = 0;
        for (vcl::TForm* form : Forms()) {
            for (const vcl::TWinControl* control : form->QtWindowed()) {
                const auto* button = qobject_cast<const QPushButton*>(control->QtWidget());
                if (!button)
                    continue;
                const QString shown = vcl::QtShownText(button->text());
                const qreal needed = QFontMetricsF(button->font(), button).horizontalAdvance(shown);
                const qreal room = CaptionRoom(button);
                QVERIFY2(needed <= room, qPrintable(QStringLiteral("%1: %2 px in %3 of %4 px, room for %5")
                                                        .arg(Where(form, shown)).arg(needed)
                                                        .arg(QFontInfo(button->font()).family())
                                                        .arg(button->font().pixelSize()).arg(room)));
                ++checked;
            }
        }
        QVERIFY(checked >= 10);
    }

    // The words of every two labels of a window stay apart (their boxes may
    // share a row: the title's box and the message line's do), and a label
    // whose box is fixed holds its words.
    void labelsKeepApartAndInsideTheirBoxes()
    {
        for (vcl::TForm* form : Forms()) {
            std::vector<std::pair<QString, QRectF>> words;
            for (vcl::TGraphicControl* control : form->QtGraphics()) {
                auto* label = dynamic_cast<vcl::TLabel*>(control);
                if (!label || !label->Visible() || label->QtShownCaption().trimmed().isEmpty())
                    continue;
                const QRectF written = Words(*label);
                const QString where = Where(form, label->QtShownCaption());
                // An automatic box is the words' advance a line high: their ink may
                // pass its edges by a bearing, as on any desktop.
                QVERIFY2(label->AutoSize() || QRectF(label->QtBounds()).contains(written),
                         qPrintable(QStringLiteral("%1: %2 px wide in a box of %3 (%4)")
                                        .arg(where).arg(written.width()).arg(label->Width())
                                        .arg(QFontInfo(label->Font().QtFont()).family())));
                for (const auto& [other, box] : words)
                    QVERIFY2(!written.intersects(box), qPrintable(QStringLiteral("%1 runs into \"%2\"").arg(where, other)));
                words.emplace_back(label->QtShownCaption(), written);
            }
        }
    }

    // Each picture reaches its box's last row and column on the screen: its
    // corners, where nothing stands over them, show the picture's own corners.
    void picturesAreWhole()
    {
        Form1->Image2->Show(); // the pot's banknotes
        Form1->Image3->Show();
        int corners = 0;
        for (vcl::TForm* form : Forms()) {
            form->Show();
            const QImage grab = form->QtSurface()->grab().toImage();
            const qreal scale = grab.devicePixelRatio();
            for (vcl::TGraphicControl* control : form->QtGraphics()) {
                auto* image = dynamic_cast<vcl::TImage*>(control);
                if (!image || !image->Visible())
                    continue;
                const QImage picture = image->Picture().QtImage();
                const QRect box = image->Stretch() ? image->QtBounds()
                                                   : QRect(image->QtBounds().topLeft(), picture.size());
                for (const auto& [inBox, inPicture] :
                     {std::pair{box.topLeft(), QPoint(0, 0)},
                      std::pair{box.topRight(), QPoint(picture.width() - 1, 0)},
                      std::pair{box.bottomLeft(), QPoint(0, picture.height() - 1)},
                      std::pair{box.bottomRight(), QPoint(picture.width() - 1, picture.height() - 1)}}) {
                    const QColor colour = picture.pixelColor(inPicture);
                    const bool covered = form->QtControlAt(inBox) != image
                        || std::any_of(form->QtWindowed().begin(), form->QtWindowed().end(),
                                       [&](const vcl::TWinControl* c) { return c->Visible() && c->QtBounds().contains(inBox); });
                    if (covered || (image->Transparent() && colour == Qt::white))
                        continue;
                    // The device pixel that holds the box's corner pixel's far side.
                    const QPoint device(inPicture.x() ? int(std::ceil((inBox.x() + 1) * scale)) - 1 : int(inBox.x() * scale),
                                        inPicture.y() ? int(std::ceil((inBox.y() + 1) * scale)) - 1 : int(inBox.y() * scale));
                    const QColor shown = grab.pixelColor(device);
                    QVERIFY2(Near(shown, colour),
                             qPrintable(QStringLiteral("%1 picture at %2,%3: corner %4,%5 is %6, the picture's %7")
                                            .arg(form->Caption()).arg(box.x()).arg(box.y()).arg(inBox.x()).arg(inBox.y())
                                            .arg(shown.name(), colour.name())));
                    ++corners;
                }
            }
        }
        QVERIFY(corners >= 12);
    }

    // The arrows are drawn inside the boxes a click takes them in.
    void arrowsAreClickableWhereDrawn()
    {
        for (vcl::TSpeedButton* arrow : {Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton3})
            arrow->Show();
        Form1->Refresh();
        const QImage grab = Form1->QtSurface()->grab().toImage();
        for (vcl::TSpeedButton* arrow : {Form1->SpeedButton1, Form1->SpeedButton2, Form1->SpeedButton3}) {
            // Around the box, short of the cups above it.
            const QRectF ink = InkIn(grab, arrow->QtBounds().adjusted(-8, -4, 8, 8));
            QVERIFY2(!ink.isEmpty(), qPrintable(arrow->AccessibleName()));
            QVERIFY2(QRectF(arrow->QtBounds()).contains(ink),
                     qPrintable(QStringLiteral("%1: drawn at %2,%3 %4x%5")
                                    .arg(arrow->AccessibleName()).arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
            QCOMPARE(Form1->QtControlAt(ink.center().toPoint()), arrow);
        }
    }

private:
    GameFixture* m_game = nullptr;
};

int main(int argc, char** argv)
{
    const bool system = argc > 1 && std::strcmp(argv[1], "--system") == 0;
    if (argc < 2 + system) {
        std::fprintf(stderr, "usage: %s [--system] SCALE [TEST ARGUMENTS]\n", argv[0]);
        return 2;
    }
    const char* scale = argv[1 + system];
    if (!system)
        qputenv("QT_SCALE_FACTOR", scale);
    // The test's own arguments go; QtTest's stay.
    int rest = argc - 1 - system;
    argv[1 + system] = argv[0];
    char** arguments = argv + 1 + system;
    QApplication app(rest, arguments);
    if (qGuiApp->devicePixelRatio() != std::atof(scale)) {
        std::fprintf(stderr, "captions_test: the windows are scaled by %g, not %s\n", qGuiApp->devicePixelRatio(),
                     scale);
        return 1;
    }
    Captions test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, rest, arguments);
}
#include "captions_test.moc"

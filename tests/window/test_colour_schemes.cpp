#include "tests/window/picture.h"
#include "tests/window/window_fixture.h"
#include "window/system_colours.h"

#include <QApplication>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <memory>

namespace {

enum class Scheme
{
    Light,
    Dark,
    Black,
};

QPalette paletteOf(Scheme scheme)
{
    const auto made = [](QColor window, QColor text, QColor base) {
        QPalette palette(text, window, window.lighter(150), window.darker(200), window.darker(150),
                         text, text, base, window);
        palette.setColor(QPalette::Highlight, QColor(61, 174, 233));
        palette.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
        return palette;
    };
    switch (scheme) {
    case Scheme::Light: {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        return fusion->standardPalette();
    }
    case Scheme::Dark: // KDE's Breeze Dark
        return made(QColor(49, 54, 59), QColor(239, 240, 241), QColor(35, 38, 41));
    case Scheme::Black: // a high-contrast scheme: white on black
        return made(Qt::black, Qt::white, Qt::black);
    }
    return {};
}

// Apart enough to see at a glance; the eye tells about one step of L* apart.
constexpr double kPlainlyApart = 10;
constexpr double kVisiblyApart = 5;

} // namespace

class TestColourSchemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void theShadeRecedesAndOutlinesStandOut_data();
    void theShadeRecedesAndOutlinesStandOut();
    void theWindowShowsEveryBoxAndOption_data();
    void theWindowShowsEveryBoxAndOption();

private:
    WindowFixture ui_;
    QPalette desktop_;
};

void TestColourSchemes::initTestCase()
{
    // The style dark schemes are most often shown in, and the one in which
    // outlines came out invisible.
    QApplication::setStyle(QStringLiteral("Fusion"));
    desktop_ = QApplication::palette();
}

void TestColourSchemes::cleanup()
{
    ui_.close();
    QApplication::setPalette(desktop_);
}

void TestColourSchemes::theShadeRecedesAndOutlinesStandOut_data()
{
    QTest::addColumn<Scheme>("scheme");
    QTest::addColumn<bool>("shadeIsDarker");
    QTest::newRow("light scheme: the shaded box is darker") << Scheme::Light << true;
    QTest::newRow("dark scheme: the shaded box is darker, not lighter") << Scheme::Dark << true;
    QTest::newRow("black scheme: no room below black, the shade lifts") << Scheme::Black << false;
}

void TestColourSchemes::theShadeRecedesAndOutlinesStandOut()
{
    QFETCH(Scheme, scheme);
    QFETCH(bool, shadeIsDarker);
    const QPalette palette = paletteOf(scheme);
    const QColor window = systemColour(SystemColour::Menu, palette);
    const QColor box = systemColour(SystemColour::WindowInterior, palette);
    const QColor shaded = systemColour(SystemColour::ScrollBar, palette);

    QCOMPARE(window, palette.color(QPalette::Window));
    QCOMPARE(box, palette.color(QPalette::Base));
    QCOMPARE(lightness(shaded) < lightness(box), shadeIsDarker);
    QVERIFY2(lightnessApart(shaded, box) >= kVisiblyApart,
             qPrintable(QString::number(lightnessApart(shaded, box))));

    const QColor outline = outlineColour(palette);
    QVERIFY2(lightnessApart(outline, window) >= kPlainlyApart,
             qPrintable(QString::number(lightnessApart(outline, window))));
    QVERIFY2(lightnessApart(outline, box) >= kPlainlyApart,
             qPrintable(QString::number(lightnessApart(outline, box))));
    QVERIFY2(lightnessApart(outline, shaded) >= kVisiblyApart,
             qPrintable(QString::number(lightnessApart(outline, shaded))));
}

void TestColourSchemes::theWindowShowsEveryBoxAndOption_data()
{
    QTest::addColumn<Scheme>("scheme");
    QTest::newRow("light") << Scheme::Light;
    QTest::newRow("dark") << Scheme::Dark;
    QTest::newRow("black") << Scheme::Black;
}

void TestColourSchemes::theWindowShowsEveryBoxAndOption()
{
    QFETCH(Scheme, scheme);
    QApplication::setPalette(paletteOf(scheme));
    ui_.open();
    const QImage image = picture(ui_.window.get());
    const QColor window = image.pixelColor(2, 2);
    QCOMPARE(window, systemColour(SystemColour::Menu, QApplication::palette()));

    // Every box: its outline apart from the window around it and from its inside.
    for (QLineEdit* box : ui_.window->findChildren<QLineEdit*>()) {
        const QRect at = box->geometry();
        const int y = at.center().y();
        const QColor outside = image.pixelColor(at.left() - 2, y);
        const QColor frame = image.pixelColor(at.left(), y);
        const QColor inside = image.pixelColor(at.left() + 4, y);
        QVERIFY2(
            lightnessApart(frame, outside) >= kPlainlyApart &&
                lightnessApart(frame, inside) >= kPlainlyApart,
            qPrintable(QStringLiteral("%1: outline %2 between %3 and %4")
                           .arg(box->objectName(), frame.name(), outside.name(), inside.name())));
    }

    // The shaded period box recedes behind the enabled one.
    const auto insideOf = [&](BoxId box) {
        return image.pixelColor(ui_.box(box)->geometry().center());
    };
    const QColor enabled = insideOf(BoxId::txtMonth);
    const QColor shaded = insideOf(BoxId::txtYear);
    QCOMPARE(lightness(shaded) < lightness(enabled), scheme != Scheme::Black);
    QVERIFY(lightnessApart(shaded, enabled) >= kVisiblyApart);

    // Both option buttons: a ring apart from the window and from the disc.
    for (const char* name : {"optMonth", "optYear"}) {
        auto* option = ui_.window->findChild<QRadioButton*>(QLatin1String(name));
        QStyleOptionButton styleOption;
        styleOption.initFrom(option);
        const QRect indicator =
            option->style()
                ->subElementRect(QStyle::SE_RadioButtonIndicator, &styleOption, option)
                .translated(option->pos());
        const int y = indicator.center().y() + 1;
        const QColor disc = image.pixelColor(indicator.center().x() - indicator.width() / 4, y);
        double ring = 0;
        for (int x = indicator.left() - 1; x <= indicator.center().x(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            ring = std::max(ring,
                            std::min(lightnessApart(pixel, window), lightnessApart(pixel, disc)));
        }
        QVERIFY2(ring >= kPlainlyApart, qPrintable(QStringLiteral("%1: %2").arg(name).arg(ring)));
    }
}

QTEST_MAIN(TestColourSchemes)
#include "test_colour_schemes.moc"

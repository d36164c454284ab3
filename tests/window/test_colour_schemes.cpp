#include "tests/window/picture.h"
#include "tests/window/window_fixture.h"
#include "window/appearance/colour_measures.h"
#include "window/appearance/system_colours.h"

#include <QApplication>
#include <QColorSpace>
#include <QColorTransform>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

enum class Scheme
{
    Light,
    Dark,
    Black,
    NavyOnNavy,
    DarkerWindow,
};

// What a figure of the colour measures is measured in.
enum class Measure
{
    Contrast,
    Difference,
};

// Where the shade goes from the boxes: a step down where there is room for
// one the eye sees, up near black.
enum class Shade
{
    Darker,
    Lighter,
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
    case Scheme::NavyOnNavy: // qt6ct's waves: boxes as dark as the window, and blue
        return made(QColor(0x01, 0x0b, 0x2c), QColor(0xb0, 0xb0, 0xb0), QColor(0x01, 0x0b, 0x2c));
    case Scheme::DarkerWindow: // qt6ct's darker: grey boxes on a window near black
        return made(QColor(0x22, 0x20, 0x20), Qt::white, QColor(0x3d, 0x3d, 0x3d));
    }
    return {};
}

// Apart enough to see at a glance; the eye tells about one step of L* apart.
constexpr double kPlainlyApart = 10;
constexpr double kVisiblyApart = 5;
// The step between an enabled box and the shaded one, in WCAG's luminance
// contrast: white against #bfbfbf in the light scheme is 1.84.
constexpr double kShadeContrast = 1.5;

// qt6ct's airy, whose inactive colours are darker than its active ones.
QPalette airy()
{
    QPalette palette = paletteOf(Scheme::Light);
    const auto set = [&](QPalette::ColorGroup group, QColor window, QColor text, QColor base) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::Text, text);
    };
    set(QPalette::Active, QColor(0xff, 0xff, 0xff), QColor(0x00, 0x00, 0x00),
        QColor(0xc8, 0xc8, 0xc8));
    set(QPalette::Inactive, QColor(0xc8, 0xc8, 0xc8), QColor(0x32, 0x32, 0x32),
        QColor(0x96, 0x96, 0x96));
    return palette;
}

// How far apart two hues are, in degrees around the circle.
int hueApart(const QColor& a, const QColor& b)
{
    const int apart = std::abs(a.hsvHue() - b.hsvHue()) % 360;
    return std::min(apart, 360 - apart);
}

void addSchemeRows()
{
    QTest::addColumn<Scheme>("scheme");
    QTest::addColumn<Shade>("shade");
    QTest::newRow("light scheme: the shaded box is darker") << Scheme::Light << Shade::Darker;
    QTest::newRow("Breeze Dark: no visible step below the boxes, the shade lifts")
        << Scheme::Dark << Shade::Lighter;
    QTest::newRow("black scheme: no room below black, the shade lifts")
        << Scheme::Black << Shade::Lighter;
    QTest::newRow("qt6ct's waves, navy boxes on navy: the shade lifts")
        << Scheme::NavyOnNavy << Shade::Lighter;
    QTest::newRow("grey boxes on a near-black window: the shade goes darker")
        << Scheme::DarkerWindow << Shade::Darker;
}

} // namespace

class TestColourSchemes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void theMeasuresGiveThePublishedFigures_data();
    void theMeasuresGiveThePublishedFigures();
    void greysAreMeasuredAsSrgbAndCieDefineThem();

    void theShadeRecedesAndOutlinesStandOut_data();
    void theShadeRecedesAndOutlinesStandOut();
    void theShadeKeepsTheSchemesOwnHue_data();
    void theShadeKeepsTheSchemesOwnHue();
    void theActiveWindowIsDrawnInTheActiveColours();
    void theWindowShowsEveryBoxAndOption_data();
    void theWindowShowsEveryBoxAndOption();
    void aNewSchemeRecoloursTheWindowAsIfItStartedInIt_data();
    void aNewSchemeRecoloursTheWindowAsIfItStartedInIt();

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

// Every test here judges the shades by the measures that chose them; so the
// measures themselves are held to figures that come from elsewhere: WCAG's
// contrasts as its checkers give them, CIE L*a*b* as its tables give sRGB's
// primaries (D65).
void TestColourSchemes::theMeasuresGiveThePublishedFigures_data()
{
    QTest::addColumn<QColor>("one");
    QTest::addColumn<QColor>("other");
    QTest::addColumn<Measure>("measure");
    QTest::addColumn<double>("figure");

    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor red(Qt::red);
    const QColor green(Qt::green);
    const QColor blue(Qt::blue);
    QTest::newRow("WCAG: black on white") << black << white << Measure::Contrast << 21.0;
    QTest::newRow("WCAG: #777777 on white")
        << QColor(0x77, 0x77, 0x77) << white << Measure::Contrast << 4.48;
    QTest::newRow("WCAG: red on white") << red << white << Measure::Contrast << 4.0;
    QTest::newRow("WCAG: blue on white") << blue << white << Measure::Contrast << 8.59;
    QTest::newRow("WCAG: green on black") << green << black << Measure::Contrast << 15.3;
    // Red (53.2408, 80.0925, 67.2032), green (87.7347, -86.1827, 83.1793)
    // and blue (32.2970, 79.1875, -107.8602).
    QTest::newRow("L*a*b*: white from black") << white << black << Measure::Difference << 100.0;
    QTest::newRow("L*a*b*: red from black") << red << black << Measure::Difference << 117.33;
    QTest::newRow("L*a*b*: green from black") << green << black << Measure::Difference << 148.47;
    QTest::newRow("L*a*b*: blue from black") << blue << black << Measure::Difference << 137.65;
    QTest::newRow("L*a*b*: red from green") << red << green << Measure::Difference << 170.57;
    QTest::newRow("L*a*b*: red from blue") << red << blue << Measure::Difference << 176.31;
}

void TestColourSchemes::theMeasuresGiveThePublishedFigures()
{
    QFETCH(QColor, one);
    QFETCH(QColor, other);
    QFETCH(Measure, measure);
    QFETCH(double, figure);
    const double measured =
        measure == Measure::Contrast ? contrast(one, other) : difference(one, other);
    // The figures are published to two decimals.
    QVERIFY2(std::fabs(measured - figure) <= 0.05, qPrintable(QString::number(measured)));
}

// The darkest schemes' boxes have channels at or below 10 of 255, which sRGB
// decodes along a straight line and not the curve: Qt's own colour
// management decodes every grey for the luminance, and CIE L* is held where
// its definition gives round figures, its own straight line near black
// included (903.3 times the luminance).
void TestColourSchemes::greysAreMeasuredAsSrgbAndCieDefineThem()
{
    const QColorSpace srgb(QColorSpace::SRgb);
    const QColorSpace linear(QColorSpace::SRgbLinear);
    const QColorTransform decode = srgb.transformationToColorSpace(linear);
    const QColorTransform encode = linear.transformationToColorSpace(srgb);
    for (int level = 0; level <= 255; ++level) {
        const QColor grey(level, level, level);
        const double light = decode.map(grey).redF();
        QVERIFY2(
            std::fabs(luminance(grey) - light) <= 1e-5,
            qPrintable(
                QStringLiteral("grey %1: %2, not %3").arg(level).arg(luminance(grey)).arg(light)));
    }
    const std::pair<double, double> cie[] = {
        {0, 0}, {0.001, 0.9033}, {216.0 / 24389, 8}, {0.184187, 50}, {1, 100}};
    for (const auto& [light, figure] : cie) {
        const auto y = static_cast<float>(light);
        const QColor grey = encode.map(QColor::fromRgbF(y, y, y));
        const QString seen = QStringLiteral("luminance %1: L* %2, from black %3")
                                 .arg(light)
                                 .arg(lightness(grey))
                                 .arg(difference(grey, Qt::black));
        QVERIFY2(std::fabs(lightness(grey) - figure) <= 0.02, qPrintable(seen));
        QVERIFY2(std::fabs(difference(grey, Qt::black) - figure) <= 0.02, qPrintable(seen));
    }
}

void TestColourSchemes::theShadeRecedesAndOutlinesStandOut_data()
{
    addSchemeRows();
}

void TestColourSchemes::theShadeRecedesAndOutlinesStandOut()
{
    QFETCH(Scheme, scheme);
    QFETCH(Shade, shade);
    const QPalette palette = paletteOf(scheme);
    const QColor window = systemColour(SystemColour::Menu, palette);
    const QColor box = systemColour(SystemColour::WindowInterior, palette);
    const QColor shaded = systemColour(SystemColour::ScrollBar, palette);

    QCOMPARE(window, palette.color(QPalette::Window));
    QCOMPARE(box, palette.color(QPalette::Base));
    QCOMPARE(lightness(shaded) < lightness(box), shade == Shade::Darker);
    QVERIFY2(contrast(shaded, box) >= kShadeContrast, qPrintable(QStringLiteral("%1 against %2: %3")
                                                                     .arg(shaded.name(), box.name())
                                                                     .arg(contrast(shaded, box))));

    const QColor outline = outlineColour(palette);
    QVERIFY2(lightnessApart(outline, window) >= kPlainlyApart,
             qPrintable(QString::number(lightnessApart(outline, window))));
    QVERIFY2(lightnessApart(outline, box) >= kPlainlyApart,
             qPrintable(QString::number(lightnessApart(outline, box))));
    QVERIFY2(lightnessApart(outline, shaded) >= kVisiblyApart,
             qPrintable(QString::number(lightnessApart(outline, shaded))));
}

void TestColourSchemes::theShadeKeepsTheSchemesOwnHue_data()
{
    addSchemeRows();
}

// The shade is of the scheme: as grey as its boxes and its text, or of their
// hue where they have one, and never of its highlight, which stands for
// something chosen.
void TestColourSchemes::theShadeKeepsTheSchemesOwnHue()
{
    QFETCH(Scheme, scheme);
    const QPalette palette = paletteOf(scheme);
    const QColor shaded = systemColour(SystemColour::ScrollBar, palette);
    const QColor base = palette.color(QPalette::Base);
    double saturation = 0;
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Text})
        saturation = std::max(saturation, palette.color(role).hsvSaturationF() + 0.0);
    const QString seen = QStringLiteral("%1 for boxes of %2").arg(shaded.name(), base.name());
    QVERIFY2(shaded.hsvSaturationF() <= saturation + 0.02, qPrintable(seen));
    if (shaded.hsvSaturationF() > 0.1)
        QVERIFY2(hueApart(shaded, base) <= 15, qPrintable(seen));
}

void TestColourSchemes::theActiveWindowIsDrawnInTheActiveColours()
{
    const QPalette palette = airy();
    QApplication::setPalette(palette);
    ui_.open();
    QCOMPARE(QApplication::activeWindow(), ui_.window.get());
    const QImage image = picture(ui_.window.get());
    const auto insideOf = [&](BoxId box) {
        return image.pixelColor(ui_.box(box)->geometry().center());
    };
    QCOMPARE(image.pixelColor(2, 2), palette.color(QPalette::Active, QPalette::Window));
    QCOMPARE(insideOf(BoxId::txtMonth), palette.color(QPalette::Active, QPalette::Base));
    // The shade too comes of the active colours alone.
    QPalette activeOnly = palette;
    activeOnly.setCurrentColorGroup(QPalette::Active);
    activeOnly.setColorGroup(QPalette::Inactive, palette.windowText(), palette.button(),
                             palette.light(), palette.dark(), palette.mid(), palette.text(),
                             palette.brightText(), palette.base(), palette.window());
    QCOMPARE(insideOf(BoxId::txtYear).rgb(),
             systemColour(SystemColour::ScrollBar, activeOnly).rgb());
}

void TestColourSchemes::theWindowShowsEveryBoxAndOption_data()
{
    addSchemeRows();
}

void TestColourSchemes::theWindowShowsEveryBoxAndOption()
{
    QFETCH(Scheme, scheme);
    QFETCH(Shade, shade);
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
    QCOMPARE(lightness(shaded) < lightness(enabled), shade == Shade::Darker);
    QVERIFY2(contrast(shaded, enabled) >= kShadeContrast,
             qPrintable(QStringLiteral("%1 against %2").arg(shaded.name(), enabled.name())));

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

void TestColourSchemes::aNewSchemeRecoloursTheWindowAsIfItStartedInIt_data()
{
    QTest::addColumn<Scheme>("before");
    QTest::addColumn<Scheme>("after");
    QTest::addColumn<bool>("years");
    QTest::newRow("light to Breeze Dark, counting in months")
        << Scheme::Light << Scheme::Dark << false;
    QTest::newRow("Breeze Dark to light, counting in years")
        << Scheme::Dark << Scheme::Light << true;
    QTest::newRow("light to navy boxes on navy, counting in years")
        << Scheme::Light << Scheme::NavyOnNavy << true;
    QTest::newRow("black to grey boxes on a near-black window, counting in months")
        << Scheme::Black << Scheme::DarkerWindow << false;
}

// A desktop that follows the time of day, or a user who picks a dark scheme,
// hands the running program a new application palette. Everything the window
// colours itself, the shaded period box too, must follow, not only what the
// palette reaches by itself.
void TestColourSchemes::aNewSchemeRecoloursTheWindowAsIfItStartedInIt()
{
    QFETCH(Scheme, before);
    QFETCH(Scheme, after);
    QFETCH(bool, years);
    const auto openIn = [&](Scheme scheme) {
        QApplication::setPalette(paletteOf(scheme));
        ui_.open();
        if (years)
            ui_.click("optYear");
        ui_.typeInto(years ? BoxId::txtYear : BoxId::txtMonth, QStringLiteral("12"));
        ui_.button("cndSum")->setFocus(); // no caret blinking in one picture only
    };
    openIn(after);
    const QImage started = picture(ui_.window.get());
    ui_.close();

    openIn(before);
    QApplication::setPalette(paletteOf(after));
    const auto difference = [&] {
        const QImage now = picture(ui_.window.get());
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                if (now.pixel(x, y) != started.pixel(x, y))
                    return QStringLiteral("at (%1, %2): %3, started so: %4")
                        .arg(x)
                        .arg(y)
                        .arg(now.pixelColor(x, y).name(), started.pixelColor(x, y).name());
            }
        }
        return QString();
    };
    QTRY_VERIFY2(difference().isEmpty(), qPrintable(difference()));
}

QTEST_MAIN(TestColourSchemes)
#include "test_colour_schemes.moc"

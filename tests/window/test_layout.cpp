// The layout written out a second time, on purpose: apart from
// window/control_table.json, this is the one place that states where every
// control stands, what it says and where it comes in the tab order, by hand,
// so that a slip in either shows up here. Every other test reads the layout
// from the JSON, but for what the accessibility test restates of what each
// box is heard as.

#include "tests/window/picture.h"
#include "tests/window/window_fixture.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The window as drawn, in twips.
struct Drawn
{
    const char* name;
    char kind; // i input, o output, c command, r option, l heading, u unit
    int left, top, width, height;
    int tabIndex;
    const char* caption; // labels and buttons; the accessible name of boxes and options
};

// clang-format off
constexpr Drawn kDrawn[] = {
    {"txtEn",      'i',  240,  480, 1815, 360,  5, "円建て元本"},
    {"txtTTS",     'i',  240, 1300, 1095, 360,  6, "購入時の為替レート(TTS)"},
    {"txtRiritsu", 'i',  240, 2040, 1455, 360,  7, "年利"},
    {"txtMonth",   'i',  480, 2830,  495, 360,  8, "預入期間 ヶ月"},
    {"txtYear",    'i', 1680, 2830,  495, 360,  9, "預入期間 年"},
    {"txtTesu",    'i',  240, 3600, 1815, 360, 10, "片道為替手数料"},
    {"txtGan",     'o', 2640,  480, 1815, 360,  4, "外貨建て元本"},
    {"txtRisoku",  'o', 2640, 1300, 1815, 360,  3, "課税後の外貨建て利息"},
    {"txtMotori",  'o', 2640, 2040, 1815, 360,  2, "満期時外貨建て元利合計額"},
    {"txtBunki",   'o', 2640, 2830, 1815, 360,  1, "損益分岐レート(TTB)"},
    {"txtTTM",     'o', 2640, 3600, 1815, 360,  0, "損益分岐レート(TTM)"},
    {"Command1",   'c',  240, 4200, 1000, 375, 12, "全てクリア"},
    {"cmdEnd",     'c', 1320, 4200, 1000, 375, 13, "終了"},
    {"cndSum",     'c', 2640, 4200, 2040, 375, 11, "計算"},
    {"optMonth",   'r',  225, 2900,  255, 255, 35, "ヶ月"},
    {"optYear",    'r', 1420, 2900,  255, 255, 36, "年"},
    {"Label1",     'l',  240,  240,  885, 180, 17, "円建て元本"},
    {"Label8",     'u', 2160,  600,  180, 180, 25, "円"},
    {"Label2",     'l',  240, 1080, 1965, 180, 14, "購入時の為替レート(TTS)"},
    {"Label9",     'u', 1420, 1440,  570, 180, 26, "円/ドル"},
    {"Label3",     'l',  240, 1845,  360, 180, 15, "年利"},
    {"Label7",     'u', 1800, 2160,  225, 180, 24, "％"},
    {"Label4",     'l',  240, 2600,  720, 180, 16, "預入期間"},
    {"Label5",     'u', 1005, 3000,  315, 180, 22, "ヶ月"},
    {"Label6",     'u', 2205, 3000,  180, 180, 23, "年"},
    {"Label17",    'l',  240, 3360, 1260, 180, 33, "片道為替手数料"},
    {"Label18",    'u', 2160, 3720,  180, 180, 34, "円"},
    {"Label11",    'l', 2640,  240, 1065, 180, 18, "外貨建て元本"},
    {"Label10",    'u', 4500,  600,  300, 180, 27, "ドル"},
    {"Label23",    'l', 2640, 1080, 1785, 180, 19, "課税後の外貨建て利息"},
    {"Label12",    'u', 4500, 1440,  300, 180, 28, "ドル"},
    {"Label28",    'l', 2640, 1845, 2175, 180, 20, "満期時外貨建て元利合計額"},
    {"Label13",    'u', 4500, 2160,  300, 180, 29, "ドル"},
    {"Label33",    'l', 2640, 2600, 1620, 180, 21, "損益分岐レート(TTB)"},
    {"Label14",    'u', 4500, 2920,  300, 180, 30, "ドル"},
    {"Label15",    'l', 2640, 3360, 1635, 180, 31, "損益分岐レート(TTM)"},
    {"Label16",    'u', 4500, 3720,  300, 180, 32, "ドル"},
};
// clang-format on

int px(int twips)
{
    return qRound(twips / 15.0);
}

QRect drawnRect(const Drawn& d)
{
    return {px(d.left), px(d.top), px(d.width), px(d.height)};
}

#ifdef Q_OS_WIN
// Windows has later Japanese families to fall back to, and a UI font that
// serves labels and buttons.
constexpr const char* kBoxChain[] = {"ＭＳ Ｐゴシック", "MS PGothic", "Yu Gothic", "Meiryo",
                                     "MS UI Gothic"};
constexpr bool kUiTakesBoxFamily = false;
#else
constexpr const char* kBoxChain[] = {"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic"};
constexpr bool kUiTakesBoxFamily = true;
#endif

// The first of the chain the boxes ask for that this machine has; with none
// of them, the default font's, which Qt's fallback then goes on from.
QStringList japaneseFamilies()
{
    for (const char* family : kBoxChain) {
        if (QFontDatabase::hasFamily(family))
            return {family};
    }
    return QFont().families();
}

// Labels and buttons: the boxes' family at 9 points, or the desktop's UI font.
void checkUiFont(const QWidget* widget)
{
    if (!kUiTakesBoxFamily) {
        QCOMPARE(widget->font(), QApplication::font());
        return;
    }
    QCOMPARE(widget->font().families(), japaneseFamilies());
    QCOMPARE(widget->font().pixelSize(), 12); // 9 points
}

} // namespace

class TestLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { desktopFont_ = QApplication::font(); }
    void init() { ui_.open(); }
    void cleanup()
    {
        ui_.close();
        QApplication::setFont(desktopFont_);
    }

    void everyControlIsWhereItWasDrawn_data();
    void everyControlIsWhereItWasDrawn();
    void theDividerRunsBetweenTheColumns();
    void theFocusChainFollowsTheTabIndices();
    void nothingOverlapsAndEverythingFits();
    void boxesAndCaptionsDrawInAProportionalFont();
    void labelsAreMeasuredAgainWhenTheDesktopFontChanges_data();
    void labelsAreMeasuredAgainWhenTheDesktopFontChanges();
    void everyFigureTypedIsSeenWhole_data();
    void everyFigureTypedIsSeenWhole();

private:
    WindowFixture ui_;
    QFont desktopFont_;
};

void TestLayout::everyControlIsWhereItWasDrawn_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(kDrawn)); ++i)
        QTest::newRow(kDrawn[i].name) << i;
}

void TestLayout::everyControlIsWhereItWasDrawn()
{
    QFETCH(int, row);
    const Drawn& d = kDrawn[row];
    auto* widget = ui_.window->findChild<QWidget*>(d.name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), ui_.window.get());
    QCOMPARE(widget->isEnabled(), QByteArray(d.name) != "txtYear");

    switch (d.kind) {
    case 'i':
    case 'o': {
        auto* box = qobject_cast<QLineEdit*>(widget);
        QVERIFY(box);
        QCOMPARE(box->geometry(), drawnRect(d));
        QCOMPARE(box->isReadOnly(), d.kind == 'o');
        QCOMPARE(bool(box->focusPolicy() & Qt::TabFocus), d.kind == 'i');
        QCOMPARE(box->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(box->accessibleName(), d.caption);
        QCOMPARE(box->font().families(), japaneseFamilies());
        QCOMPARE(box->font().pixelSize(), 16); // 12 points
        QVERIFY(box->font().bold());
        break;
    }
    case 'c': {
        auto* button = qobject_cast<QPushButton*>(widget);
        QVERIFY(button);
        QCOMPARE(button->geometry(), drawnRect(d));
        QCOMPARE(button->text(), d.caption);
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
        checkUiFont(button);
        break;
    }
    case 'r': {
        auto* option = qobject_cast<QRadioButton*>(widget);
        QVERIFY(option);
        QCOMPARE(option->geometry(), drawnRect(d));
        QCOMPARE(option->text(), QString());
        QCOMPARE(option->accessibleName(), d.caption);
        QCOMPARE(option->isChecked(), QByteArray(d.name) == "optMonth");
        break;
    }
    case 'l':
    case 'u': {
        auto* label = qobject_cast<QLabel*>(widget);
        QVERIFY(label);
        QCOMPARE(label->text(), d.caption);
        // Labels size themselves to their caption in the font they draw
        // with, never below the drawn size, and keep their left edge (the
        // centre of a centred label) where it was drawn. A heading keeps its
        // bottom line over its box; a unit keeps the line of the figures
        // beside it, which the picture check looks at.
        const QRect drawn = drawnRect(d);
        const bool centred = QByteArray(d.name) == "Label28";
        if (centred)
            QVERIFY2(qAbs(label->geometry().center().x() - drawn.center().x()) <= 1,
                     qPrintable(QStringLiteral("centre %1, drawn %2")
                                    .arg(label->geometry().center().x())
                                    .arg(drawn.center().x())));
        else
            QCOMPARE(label->x(), drawn.x());
        if (d.kind == 'l')
            QCOMPARE(label->geometry().bottom(), drawn.bottom());
        QVERIFY(label->width() >= drawn.width());
        QVERIFY(label->height() >= drawn.height());
        // Whole: nothing of the caption is cut off, with a pixel to spare
        // for glyphs reaching past the font's line.
        QVERIFY2(label->width() > label->sizeHint().width() &&
                     label->height() > label->sizeHint().height(),
                 qPrintable(QStringLiteral("%1x%2 holds a caption of %3x%4")
                                .arg(label->width())
                                .arg(label->height())
                                .arg(label->sizeHint().width())
                                .arg(label->sizeHint().height())));
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask,
                 centred ? Qt::AlignHCenter : Qt::AlignLeft);
        QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
        checkUiFont(label);
        QVERIFY(!label->font().bold());
        break;
    }
    default:
        QFAIL("unknown kind");
    }
}

void TestLayout::theDividerRunsBetweenTheColumns()
{
    auto* line = ui_.window->findChild<QFrame*>("Line1");
    QVERIFY(line);
    QCOMPARE(line->frameShape(), QFrame::VLine);
    // Heard as what it is, or not at all; never as an unnamed frame.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Separator);
    QCOMPARE(line->geometry().center().x(), px(2500));
    QCOMPARE(line->geometry().top(), px(120));
    QCOMPARE(line->geometry().bottom() + 1, px(4560));
}

void TestLayout::theFocusChainFollowsTheTabIndices()
{
    std::vector<const Drawn*> byIndex;
    for (const Drawn& d : kDrawn) {
        if (d.kind != 'l' && d.kind != 'u')
            byIndex.push_back(&d);
    }
    std::ranges::sort(byIndex, {}, &Drawn::tabIndex);
    QStringList expected;
    for (const Drawn* d : byIndex)
        expected << d->name;

    QStringList chain;
    for (QWidget* w = ui_.window->nextInFocusChain(); w != ui_.window.get();
         w = w->nextInFocusChain()) {
        if (w->focusPolicy() != Qt::NoFocus)
            chain << w->objectName();
    }
    // The chain is a ring: start it at the lowest tab index.
    const qsizetype first = chain.indexOf(expected.first());
    QVERIFY(first >= 0);
    chain = chain.mid(first) + chain.mid(0, first);
    QCOMPARE(chain, expected);
}

void TestLayout::nothingOverlapsAndEverythingFits()
{
    QCOMPARE(ui_.window->size(), QSize(px(4875), px(4710)));
    const QRect client = ui_.window->rect();
    QList<QWidget*> controls;
    for (const Drawn& d : kDrawn)
        controls << ui_.window->findChild<QWidget*>(d.name);
    // No caption may reach across the divider either.
    controls << ui_.window->findChild<QWidget*>("Line1");
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QVERIFY2(client.contains(controls[i]->geometry()), qPrintable(controls[i]->objectName()));
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QVERIFY2(
                !controls[i]->geometry().intersects(controls[j]->geometry()),
                qPrintable(controls[i]->objectName() + " overlaps " + controls[j]->objectName()));
        }
    }
}

// The layout was drawn in a proportional Gothic. A desktop that names its
// fonts in Japanese must not leave the window with the fixed-pitch IPAGothic,
// whose wide digits the boxes were never drawn for.
void TestLayout::boxesAndCaptionsDrawInAProportionalFont()
{
    const QWidget* heading = ui_.window->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(heading);
    for (const QWidget* widget : {static_cast<const QWidget*>(ui_.box(BoxId::txtEn)), heading}) {
        const QFontInfo drawn(widget->font());
        QVERIFY2(
            !drawn.fixedPitch(),
            qPrintable(QStringLiteral("%1 draws in %2").arg(widget->objectName(), drawn.family())));
    }
}

void TestLayout::labelsAreMeasuredAgainWhenTheDesktopFontChanges_data()
{
    QTest::addColumn<QFont>("changed");
    QFont bold = QApplication::font();
    bold.setBold(true);
    QTest::newRow("the desktop's font turns bold") << bold;
    QFont other = QApplication::font();
    other.setFamily(QStringLiteral("Noto Sans CJK JP"));
    QTest::newRow("the desktop's font becomes Noto Sans CJK JP") << other;
}

// Whatever the desktop's font leaves to the window, the labels and the units
// beside the boxes take from it: after it changes, every label stands where
// it stands in a window started with that font.
void TestLayout::labelsAreMeasuredAgainWhenTheDesktopFontChanges()
{
    QFETCH(QFont, changed);
    const auto labels = [](const QWidget* window) {
        QMap<QString, QRect> rects;
        for (const QLabel* label : window->findChildren<QLabel*>())
            rects.insert(label->objectName(), label->geometry());
        return rects;
    };
    QApplication::setFont(changed);
    CalculatorWindow started;
    started.show();
    QVERIFY(QTest::qWaitForWindowExposed(&started));
    QTRY_COMPARE(labels(ui_.window.get()), labels(&started));
}

void TestLayout::everyFigureTypedIsSeenWhole_data()
{
    QTest::addColumn<BoxId>("box");
    QTest::addColumn<QString>("typed");

    QTest::newRow("the longest period in months") << BoxId::txtMonth << "255";
    QTest::newRow("the longest period in years") << BoxId::txtYear << "255";
    QTest::newRow("ten digits of yen") << BoxId::txtEn << "9999999999";
    QTest::newRow("a commission to the last sen") << BoxId::txtTesu << "1234567.89";
}

// The narrow period boxes and the amounts in yen show every digit as it is
// typed, in any font: a figure too wide is drawn smaller, not cut.
void TestLayout::everyFigureTypedIsSeenWhole()
{
    QFETCH(BoxId, box);
    QFETCH(QString, typed);

    if (box == BoxId::txtYear)
        ui_.click("optYear");
    QLineEdit* edit = ui_.box(box);
    ui_.typeInto(box, typed);
    QCOMPARE(edit->text(), typed);
    for (const bool caretAtStart : {false, true}) {
        if (caretAtStart) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Home);
        }
        // The box keeps where its caret is; its focus frame and caret draw no
        // ink among the digits once the focus is elsewhere.
        ui_.button("cndSum")->setFocus();
        const QRect room = textRoom(edit);
        const auto [left, right] = inkedColumns(edit);
        QVERIFY2(left > room.left() - kLineEditMargin && right < room.right() + kLineEditMargin,
                 qPrintable(QStringLiteral("%1 inked from %2 to %3 in %4..%5, font %6 px")
                                .arg(typed)
                                .arg(left)
                                .arg(right)
                                .arg(room.left())
                                .arg(room.right())
                                .arg(edit->font().pixelSize())));
    }
}

QTEST_MAIN(TestLayout)
#include "test_layout.moc"

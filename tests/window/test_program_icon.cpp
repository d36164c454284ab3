#include "tests/window/window_fixture.h"

#include <QIcon>
#include <QImage>

class TestProgramIcon : public QObject
{
    Q_OBJECT

private slots:
    void init() { ui_.open(); }
    void cleanup() { ui_.close(); }

    void theIconShowsTheDrawing_data();
    void theIconShowsTheDrawing();

private:
    WindowFixture ui_;
};

void TestProgramIcon::theIconShowsTheDrawing_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {ZELMORAN_ICON_SIZES})
        QTest::newRow(qPrintable(QStringLiteral("%1 x %1").arg(size))) << size;
}

void TestProgramIcon::theIconShowsTheDrawing()
{
    QFETCH(int, size);
    // The largest sizes come once the window has been drawn.
    QTRY_VERIFY(ui_.window->windowIcon().availableSizes().contains(QSize(256, 256)));
    // Each size is its own PNG from data/icons/, as drawn or rendered.
    const QImage drawn =
        QImage(QStringLiteral(ZELMORAN_SOURCE_DIR "/data/icons/zelmoran-%1.png").arg(size))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!drawn.isNull());
    const QImage shown = ui_.window->windowIcon()
                             .pixmap(QSize(size, size), 1.0)
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(shown.size(), QSize(size, size));
    QCOMPARE(shown, drawn);
    // Drawn at that size, not scaled from another.
    QVERIFY(ui_.window->windowIcon().availableSizes().contains(QSize(size, size)));
}

QTEST_MAIN(TestProgramIcon)
#include "test_program_icon.moc"

// Fuzzes the Calculate command through a recording view.
//
// Input: byte 0 chooses the period unit (bit 0 set: months, clear: years)
// and, with its other bits, the locale. The remaining bytes are the six input
// texts in box order, txtEn, txtTTS, txtRiritsu, txtMonth, txtYear, txtTesu,
// each UTF-8 and separated by the byte 0xFF, which UTF-8 never uses; texts
// not given are empty, and anything after the sixth stays in it.

#include "core/box_id.h"
#include "core/box_units.h"
#include "core/break_even.h"
#include "core/calculator_state.h"
#include "core/number_conversions.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/recording_view.h"
#include "tests/support/shown_message.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

// The principal is written once by the command and again by keisan1 or
// keisan3; a stop leaves a prefix of this.
constexpr std::array kWriteOrder = {BoxId::txtGan,    BoxId::txtGan,   BoxId::txtRisoku,
                                    BoxId::txtMotori, BoxId::txtBunki, BoxId::txtTTM};

struct Prompt
{
    std::u16string_view text;
    BoxId box;        // the box whose emptiness it reports
    bool movesFocus;  // into that box
    int writesBefore; // how many result writes precede it
};
constexpr std::array kPrompts = {
    Prompt{kEnterYen, BoxId::txtEn, true, 0},       Prompt{kEnterTts, BoxId::txtTTS, true, 0},
    Prompt{kEnterRate, BoxId::txtRiritsu, true, 1}, Prompt{kEnterMonths, BoxId::txtMonth, false, 1},
    Prompt{kEnterYears, BoxId::txtYear, false, 1},
};

struct Input
{
    bool months = true;
    QLocale locale;
    std::array<QString, kInputBoxes.size()> texts;

    const QString& text(BoxId box) const { return texts[static_cast<std::size_t>(box)]; }
    BoxId periodBox() const { return months ? BoxId::txtMonth : BoxId::txtYear; }
    BoxId otherPeriodBox() const { return months ? BoxId::txtYear : BoxId::txtMonth; }
};

Input decode(const std::uint8_t* data, std::size_t size)
{
    Input in;
    const std::uint8_t header = size > 0 ? data[0] : 0;
    in.months = (header & 1) != 0;
    in.locale = useLocale(header >> 1);

    std::size_t pos = size > 0 ? 1 : 0;
    for (std::size_t field = 0; field < in.texts.size() && pos <= size; ++field) {
        std::size_t end = pos;
        if (field + 1 < in.texts.size()) {
            while (end < size && data[end] != 0xff)
                ++end;
        } else {
            end = size;
        }
        in.texts[field] = QString::fromUtf8(reinterpret_cast<const char*>(data + pos),
                                            static_cast<qsizetype>(end - pos));
        pos = end + 1;
    }
    return in;
}

RecordingView viewFor(const Input& in)
{
    RecordingView view;
    for (std::size_t i = 0; i < kInputBoxes.size(); ++i)
        view.type(kInputBoxes[i], in.texts[i]);
    // What an earlier calculation left on screen.
    for (const BoxId box : kResultBoxes)
        view.type(box, QStringLiteral("前回"));
    return view;
}

CalculatorState freshState(bool months)
{
    CalculatorState state;
    state.blnMonthMode = months;
    return state;
}

// Figures a previous, unrelated calculation might have left behind.
CalculatorState staleState(bool months)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CalculatorState state{nan, -1, 1e30f, 200, 7, nan, -3, 1e25f, 1e-30f, months, nan};
    return state;
}

QStringList run(CalculatorState& state, RecordingView& view)
{
    view.clearLog();
    calculate(state, view);
    return view.log();
}

QString describeInput(const Input& in)
{
    QString out =
        QStringLiteral("locale %1, %2 mode\n")
            .arg(in.locale.name(), in.months ? QStringLiteral("month") : QStringLiteral("year"));
    for (std::size_t i = 0; i < kInputBoxes.size(); ++i)
        out += QStringLiteral("  %1 = %2\n").arg(boxName(kInputBoxes[i]), visible(in.texts[i]));
    return out;
}

QString describeLog(const QStringList& log)
{
    QString out;
    for (const QString& line : log)
        out += QStringLiteral("  | %1\n").arg(visible(line));
    return out;
}

struct Write
{
    BoxId box;
    QString text;
};

std::optional<BoxId> boxNamed(QStringView name)
{
    for (const BoxId box : kAllBoxes) {
        if (boxName(box) == name)
            return box;
    }
    return std::nullopt;
}

// What the box's text reads as, with what the box takes around a number.
std::optional<float> readBack(const QString& text, BoxId box)
{
    try {
        return toSingle(numberIn(text, box));
    } catch (const ConversionFailure&) {
        return std::nullopt;
    }
}

bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Checks one run: its log reads as the five result boxes emptied in order,
// then result writes in their order, then at most one message and at most
// one focus move; the message fits the inputs; the boxes show the figures.
void checkLog(const Input& in, const CalculatorState& state, const RecordingView& view,
              const QStringList& log)
{
    const auto describe = [&] { return describeInput(in) + describeLog(log); };

    std::vector<Write> writes;
    std::optional<QString> message;
    std::optional<BoxId> focus;
    for (qsizetype i = 0; i < log.size(); ++i) {
        const QString& line = log[i];
        const bool clearing = i < qsizetype(kResultBoxes.size());
        if (line.startsWith(QLatin1String("setText "))) {
            require(!message, "nothing is written after the message", describe);
            const qsizetype nameEnd = line.indexOf(u' ', 8);
            const auto box = boxNamed(QStringView(line).sliced(8, nameEnd - 8));
            require(box.has_value() && isOutputBox(*box), "only result boxes are written",
                    describe);
            const QString text = line.sliced(nameEnd + 1);
            if (clearing) {
                require(*box == kResultBoxes[i] && text.isEmpty(),
                        "the five result boxes are emptied first, in order", describe);
            } else {
                writes.push_back({*box, text});
            }
        } else if (line.startsWith(QLatin1String("message "))) {
            require(!clearing, "the result boxes are emptied before anything else", describe);
            require(!message, "at most one message is shown", describe);
            message = line.sliced(8);
        } else if (line.startsWith(QLatin1String("setFocus "))) {
            require(message && !focus, "the focus moves only once, after a prompt", describe);
            focus = boxNamed(QStringView(line).sliced(9));
        } else {
            require(false, "the command only writes boxes, shows a message, moves the focus",
                    describe);
        }
    }
    require(log.size() >= qsizetype(kResultBoxes.size()),
            "the five result boxes are emptied first, in order", describe);

    require(writes.size() <= kWriteOrder.size(), "no result box is written out of turn", describe);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        require(writes[i].box == kWriteOrder[i], "results are written in their order", describe);
        require(!writes[i].text.isEmpty(), "a result write is never empty", describe);
        if (writes[i].box == BoxId::txtGan)
            require(isGeneralText(writes[i].text, in.locale),
                    "the principal shows in its general form", describe);
        else
            require(isFixed2Text(writes[i].text, in.locale),
                    "amounts and rates show with two decimals", describe);
    }
    if (writes.size() >= 2)
        require(writes[0].text == writes[1].text,
                "keisan1 and keisan3 write the principal the command wrote", describe);

    // Which message, if any, and what it implies.
    const QString failure = shownMessage(kNotANumber);
    require(in.text(BoxId::txtEn).isEmpty() == (message == shownMessage(kPrompts[0].text)),
            "an empty principal is always the first thing reported", describe);
    if (!message) {
        require(writes.size() >= 5, "a calculation without a message shows every result", describe);
        require((writes.size() == 6) == !in.text(BoxId::txtTesu).isEmpty(),
                "the TTM is written exactly when a commission is given", describe);
        for (const BoxId box : {BoxId::txtEn, BoxId::txtTTS, BoxId::txtRiritsu, in.periodBox()})
            require(!in.text(box).isEmpty(), "a calculation needs every required input", describe);
    } else if (*message == failure) {
        require(!focus, "the general message leaves the focus alone", describe);
    } else {
        const auto prompt = std::find_if(kPrompts.begin(), kPrompts.end(), [&](const Prompt& p) {
            return *message == shownMessage(p.text);
        });
        require(prompt != kPrompts.end(), "every message is one of the six", describe);
        require(in.text(prompt->box).isEmpty(), "a prompt names an empty box", describe);
        require(prompt->box != in.otherPeriodBox(), "only the period of the current unit is asked",
                describe);
        require(int(writes.size()) == prompt->writesBefore, "a prompt comes at its own step",
                describe);
        require(prompt->movesFocus ? focus == prompt->box : !focus,
                "a prompt moves the focus into its box, or not at all", describe);
    }

    // What the boxes show agrees with the figures computed.
    require(state.blnMonthMode.raw() == (in.months ? -1 : 0),
            "the command leaves the period unit alone", describe);
    if (writes.size() >= 1)
        require(view.text(BoxId::txtGan) == singleToText(state.sngGan),
                "the principal box shows sngGan", describe);
    if (writes.size() >= 3)
        require(view.text(BoxId::txtRisoku) == formatFixed2(state.sngRisoku),
                "the interest box shows sngRisoku", describe);
    if (writes.size() >= 4) {
        require(view.text(BoxId::txtMotori) == formatFixed2(state.sngMotori),
                "the maturity box shows sngMotori", describe);
        require(sameBits(state.sngMotori,
                         static_cast<float>(double{state.sngGan} + double{state.sngRisoku})),
                "the maturity total is principal plus interest", describe);
    }
    if (writes.size() >= 5) {
        require(view.text(BoxId::txtBunki) == formatFixed2(state.sngBunki),
                "the break-even box shows sngBunki", describe);
        const auto yen = readBack(in.text(BoxId::txtEn), BoxId::txtEn);
        require(yen && sameBits(state.sngEn, *yen), "sngEn holds the yen principal typed",
                describe);
        require(sameBits(state.sngBunki,
                         static_cast<float>(double{state.sngEn} / double{state.sngMotori})),
                "the break-even TTB is the yen principal over the maturity total", describe);
    }
    if (writes.size() >= 6) {
        const auto commission = readBack(in.text(BoxId::txtTesu), BoxId::txtTesu);
        require(commission && sameBits(state.sngTesu, *commission),
                "sngTesu holds the commission typed", describe);
        require(view.text(BoxId::txtTTM) == formatFixed2(static_cast<float>(
                                                double{state.sngTesu} + double{state.sngBunki})),
                "the break-even TTM is the commission plus the break-even TTB", describe);
    }
    for (const BoxId box : kResultBoxes) {
        const bool written = std::any_of(writes.begin(), writes.end(),
                                         [&](const Write& write) { return write.box == box; });
        if (!written)
            require(view.text(box).isEmpty(), "a result box not reached stays empty", describe);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Input in = decode(data, size);

    CalculatorState state = freshState(in.months);
    RecordingView view = viewFor(in);
    const QStringList first = run(state, view);
    checkLog(in, state, view, first);

    const auto differs = [&](const QStringList& again) {
        return describeInput(in) + QStringLiteral("first:\n") + describeLog(first) +
               QStringLiteral("again:\n") + describeLog(again);
    };

    // Pressing 計算 again on what is now on screen.
    const QStringList second = run(state, view);
    require(second == first, "a second press writes the same texts",
            [&] { return differs(second); });

    // Figures left by some other calculation are never read before written.
    CalculatorState stale = staleState(in.months);
    RecordingView staleView = viewFor(in);
    const QStringList third = run(stale, staleView);
    require(third == first, "the result does not depend on earlier figures",
            [&] { return differs(third); });

    // The period box of the other unit plays no part.
    RecordingView otherView = viewFor(in);
    otherView.type(in.otherPeriodBox(),
                   in.text(in.otherPeriodBox()).isEmpty() ? QStringLiteral("x") : QString());
    CalculatorState otherState = freshState(in.months);
    const QStringList fourth = run(otherState, otherView);
    require(fourth == first, "the other unit's period box is never read",
            [&] { return differs(fourth); });
    return 0;
}

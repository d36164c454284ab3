#pragma once

// A CalculatorView without a window: boxes are strings, and every call that
// changes something is logged in order, one readable line a call.

#include "core/calculator_view.h"

#include <QString>
#include <QStringList>

#include <array>

class RecordingView final : public CalculatorView
{
public:
    QString getText(BoxId box) const override;
    void setText(BoxId box, const QString& text) override;
    void setFocus(BoxId box) override;
    void showMessage(const QString& prompt, const QString& title) override;
    void setEnabled(BoxId box, bool enabled) override;
    void setBackColor(BoxId box, SystemColour colour) override;
    void close() override;

    // Fills a box as a user would, without logging it.
    void type(BoxId box, const QString& text) { texts_[index(box)] = text; }
    QString text(BoxId box) const { return texts_[index(box)]; }

    // Lines such as "setText txtGan 9090.91", "setFocus txtEn",
    // "message 入力エラー: TTSの値を入力してください".
    const QStringList& log() const { return log_; }
    void clearLog() { log_.clear(); }
    // Only the messages, as "title: prompt".
    QStringList messages() const;

private:
    static std::size_t index(BoxId box) { return static_cast<std::size_t>(box); }

    std::array<QString, kBoxCount> texts_;
    QStringList log_;
};

#pragma once

// What the Calculate command says when it stops: the title every message
// bears, the one message for a figure it cannot read or compute with, and
// the prompt that names each missing input.

#include <string_view>

inline constexpr std::u16string_view kMessageTitle = u"入力エラー";
inline constexpr std::u16string_view kNotANumber =
    u"数字以外は入力できません。入力を確認してください";

inline constexpr std::u16string_view kEnterYen = u"円建て元本の値を入力してください";
inline constexpr std::u16string_view kEnterTts = u"TTSの値を入力してください";
inline constexpr std::u16string_view kEnterRate = u"利率を入力してください";
inline constexpr std::u16string_view kEnterMonths = u"月数を入力してください";
inline constexpr std::u16string_view kEnterYears = u"年数を入力してください";

#include "controls/Fonts.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutions() {
    // "宋体" is SimSun's own Chinese name, found as it is on a Chinese Windows;
    // Microsoft YaHei is on every Windows since Vista, for one without SimSun.
    const QStringList cjk = {"SimSun",
                             "NSimSun",
                             "Microsoft YaHei",
                             "Noto Sans CJK SC",
                             "Noto Serif CJK SC",
                             "WenQuanYi Micro Hei",
                             "WenQuanYi Zen Hei",
                             "AR PL UMing CN",
                             "Droid Sans Fallback"};
    QFont::insertSubstitutions(QStringLiteral("宋体"), cjk);
    QFont::insertSubstitutions(QStringLiteral("华文中宋"), QStringList{"STZhongsong"} + cjk);
    QFont::insertSubstitutions(
        QStringLiteral("Comic Sans MS"),
        {"Comic Neue", "DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans"});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {"Microsoft Sans Serif", "DejaVu Sans", "Liberation Sans"});
}

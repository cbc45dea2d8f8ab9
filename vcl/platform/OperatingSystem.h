#pragma once
// What differs by operating system rather than by window system: the timer the
// waits run on, and where the classic fonts come from and how they are drawn.
// One implementation per operating system (unix/, windows/), chosen by the
// build. Qt-facing; used by the layer only.

#include <QFont>
#include <QString>

namespace vcl {

// Makes the waits as exact as the system allows (the timer's slack, its tick).
void QtTuneTiming();
// How late past its deadline the system's timer may end a wait now, in
// nanoseconds, as the system has it: the timer's slack, or the period of its
// tick that the program holds.
long long QtTimerGranularity();

// The folder that holds Qt's own translations (qtbase_ru.qm ...).
QString QtQtTranslationsFolder();

// Starts reading the system's font configuration on a thread of its own while
// the toolkit connects to the desktop, where that reading is long. Called
// before the application object exists, and only then.
void QtStartFontConfiguration();
// Waits until that reading is done (at once if none was started).
void QtAwaitFontConfiguration();

// Makes one of the classic bitmap fonts ("MS Sans Serif", "Small Fonts") known
// to Qt by its family name, from its file's name in the system's folder of
// their free look-alikes; true where the system has the font. Says on standard
// error which one is missing.
bool QtAddClassicFont(const char* file, const char* family);

// The outline font that stands in for "MS Sans Serif" at the given pixel height.
QFont QtOutlineFont(int pixels);

// The font that draws the symbol font's ("Wingdings") arrows at the given
// character height, and the text that draws them from the symbol font's codes.
QFont QtSymbolFont(int pixels);
QString QtSymbolText(const QString& codes);

} // namespace vcl

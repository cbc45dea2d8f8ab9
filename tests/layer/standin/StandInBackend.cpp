/*
 * Stands in for a window-system backend, so that tests can set its answers and see which questions
 * were asked. Asked() returns the one record shared by the whole program: most calls add their
 * name to its list, while the exposed region and the bitmap-strikes answer are read from it. The
 * record outlives any single backend, so its contents carry over until changed.
 */
#include "StandInBackend.h"

#include <memory>

namespace standin {

Record& Asked()
{
    static Record record;
    return record;
}

namespace {

void Note(const char* question) { Asked().asked << QString::fromLatin1(question); }

class StandInBackend : public vcl::QtBackend {
public:
    const char* Platform() const override { return "offscreen"; }
    bool FindsDisplay(int, char**) override { return true; }
    void Prepare() override { Note("Prepare"); }
    std::string CannotStart() const override { return "stand-in: cannot start"; }
    void Watch() override { Note("Watch"); }
    void StopWatching() override { Note("StopWatching"); }
    QRegion TakeExposed(QWidget*) override
    {
        Note("TakeExposed");
        // Taking empties the region: a second call returns nothing until a test sets it again.
        const QRegion exposed = Asked().exposed;
        Asked().exposed = {};
        return exposed;
    }
    void AskNoTitleButtons(QWidget*) override { Note("AskNoTitleButtons"); }
    QMargins FrameBeforeShow(QWidget*) override
    {
        Note("FrameBeforeShow");
        return {};
    }
    bool ReachesBitmapStrikes() const override { return Asked().bitmapStrikes; }
    void ReadDuringWait() override { Note("ReadDuringWait"); }
};

} // namespace

} // namespace standin

namespace vcl {

// The factory the list's line names.
std::unique_ptr<QtBackend> QtMakeStandInBackend() { return std::make_unique<standin::StandInBackend>(); }

} // namespace vcl

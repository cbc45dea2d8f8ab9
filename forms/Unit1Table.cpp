// The table model: which cup stands in which slot, where the ball is, how a cup
// is lifted and lowered, and the three exchange moves the cheat shuffles with.

#include "Unit1.h"

using namespace vcl;

TShape* CupAt1;
TShape* CupAt2;
TShape* CupAt3;
int MoveNo;
int HandTop;

namespace {

constexpr int kCupDownTop = 200;
constexpr int kCupUpTop = 150;

TShape*& CupAt(int slot)
{
    switch (slot) {
    case 1: return CupAt1;
    case 2: return CupAt2;
    default: return CupAt3;
    }
}

} // namespace

int BallLeft(int slot) { return 36 + 100 * (slot - 1); }

void LiftCup(int slot)
{
    TShape* cup = CupAt(slot);
    cup->SetTop(kCupUpTop);
    cup->SetHeight(100);
    cup->SetShape(stRectangle);
}

namespace {

void LowerCup(int slot)
{
    TShape* cup = CupAt(slot);
    cup->SetTop(kCupDownTop);
    cup->SetHeight(75);
    cup->SetShape(stCircle);
}

// One frame of an exchange: where the two cups stand. A value of kStay leaves it.
constexpr int kStay = -1;
struct Frame {
    int leftA, topA, leftB, topB;
};
using Frames = Frame[4];

// Cup A comes from the left slot, cup B from the right one. In the neighbours'
// exchanges A passes below and B above; in the long one they pass the middle
// cup, A above it and B below it.
constexpr Frames kSwap12 = {{43, 240, 77, 160}, {60, kStay, 60, kStay}, {77, kStay, 43, kStay}, {110, 200, 10, 200}};
constexpr Frames kSwap23 = {{143, 240, 177, 160}, {160, kStay, 160, kStay}, {177, kStay, 143, kStay}, {210, 200, 110, 200}};
constexpr Frames kSwap13 = {{43, 240, 177, 160}, {110, 125, 110, 275}, {177, 240, 43, 160}, {210, 200, 10, 200}};

void Place(TShape* cup, int left, int top)
{
    cup->SetLeft(left);
    if (top != kStay)
        cup->SetTop(top);
}

void Swap(int a, int b, const Frames& frames, int delay)
{
    // The hidden ball goes with the cup that covers it.
    TShape* ball = Form1->Shape4;
    if (ball->Left() == BallLeft(a))
        ball->SetLeft(BallLeft(b));
    else if (ball->Left() == BallLeft(b))
        ball->SetLeft(BallLeft(a));

    TShape* cupA = CupAt(a);
    TShape* cupB = CupAt(b);
    for (const Frame& frame : frames) {
        Sleep(delay);
        Place(cupA, frame.leftA, frame.topA);
        Place(cupB, frame.leftB, frame.topB);
        Form1->Refresh();
    }
    CupAt(a) = cupB;
    CupAt(b) = cupA;
}

} // namespace

void LiftCup1() { LiftCup(1); }
void LiftCup2() { LiftCup(2); }
void LiftCup3() { LiftCup(3); }
void LowerCup1() { LowerCup(1); }
void LowerCup2() { LowerCup(2); }
void LowerCup3() { LowerCup(3); }

void Swap12(int delay) { Swap(1, 2, kSwap12, delay); }
void Swap23(int delay) { Swap(2, 3, kSwap23, delay); }
void Swap13(int delay) { Swap(1, 3, kSwap13, delay); }

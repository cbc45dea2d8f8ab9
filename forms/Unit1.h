#pragma once
// The game table: the main window, the cups and the ball, the whole game played on it.

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Spin.h"
#include "StdCtrls.h"

class TForm1 : public vcl::TForm {
public:
    TForm1();

    // Graphic controls, in the order they are painted.
    vcl::TShape* Shape1; // the cups
    vcl::TShape* Shape2;
    vcl::TShape* Shape3;
    vcl::TShape* Shape4; // the ball
    vcl::TLabel* Label1; // title
    vcl::TLabel* Label2; // the message line: everything the cheat says
    vcl::TSpeedButton* SpeedButton1; // the arrows under the slots
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* SpeedButton3;
    vcl::TImage* Image1; // emblem
    vcl::TImage* Image2; // the pot: banknote, face side
    vcl::TImage* Image3; // the pot: banknote, back side
    vcl::TImage* Image4; // the cheat's hand
    vcl::TImage* Image5; // the player's hand
    vcl::TLabel* Label4; // the player's name
    vcl::TShape* Shape5; // upper curtain, hides the cheat's hand
    vcl::TShape* Shape6; // lower curtain, hides the player's hand
    vcl::TLabel* Label5;
    vcl::TLabel* Label6;
    vcl::TLabel* Label7;
    vcl::TLabel* Label3;
    vcl::TLabel* Label8;
    vcl::TLabel* Label9; // the cheat's purse
    vcl::TLabel* Label10;
    vcl::TLabel* Label11; // the player's purse
    vcl::TLabel* Label12; // round counter
    vcl::TLabel* Label13;

    // Windowed controls, in tab order.
    vcl::TEdit* Edit1;
    vcl::TButton* Button3; // OK for the name
    vcl::TButton* Button4; // OK for the amount
    vcl::TButton* Button1; // start a round
    vcl::TButton* Button2; // exit
    vcl::TSpinEdit* SpinEdit1; // the stake, in hundreds of rubles
    vcl::TButton* Button5; // About
    vcl::TButton* Button6; // Help

    void FormCreate();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

private:
    void CreateTable();
    void CreateControls();
    void PickCup(int slot);
    void EndRound();
};

extern TForm1* Form1;

// The largest starting amount the cheat accepts.
constexpr int MaxAmount = 100000;

// The table: the cup standing in each slot (1, 2, 3 from the left). The ball's
// slot is the ball's Left: 36, 136 or 236.
extern vcl::TShape* CupAt1;
extern vcl::TShape* CupAt2;
extern vcl::TShape* CupAt3;
// The move of the shuffle being played, and the Top of the moving hand.
extern int MoveNo;
extern int HandTop;

// The ball's Left when it lies in the slot.
int BallLeft(int slot);
// Lifts the cup standing in the slot (1, 2 or 3).
void LiftCup(int slot);
void LiftCup1();
void LiftCup2();
void LiftCup3();
void LowerCup1();
void LowerCup2();
void LowerCup3();
// The exchange moves: four frames, each after a wait of delay milliseconds.
void Swap12(int delay);
void Swap23(int delay);
void Swap13(int delay);

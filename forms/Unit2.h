#pragma once
// The exit confirmation: the cheat taunts a player who wants to leave.

#include "Forms.h"
#include "StdCtrls.h"

class TForm2 : public vcl::TForm {
public:
    TForm2();

    vcl::TLabel* Label1;
    vcl::TButton* Button1; // OK: leave the game
    vcl::TButton* Button2; // Cancel: back to the table

    void Button1Click();
    void Button2Click();
};

extern TForm2* Form2;

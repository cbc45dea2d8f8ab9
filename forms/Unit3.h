#pragma once
// The end of the game: who is ruined, in words and a picture.

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TForm3 : public vcl::TForm {
public:
    TForm3();

    // The cheat is ruined.
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TImage* Image1;
    // The player is ruined.
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TImage* Image2;
    vcl::TButton* Button1; // ends the program

    void Button1Click();
};

extern TForm3* Form3;
